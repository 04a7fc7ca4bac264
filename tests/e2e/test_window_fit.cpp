// The window's first size on X11 with a window manager (openbox, whose frame
// adds a title bar and a border): the largest whole scale whose window with
// its frame fits the screen, a remembered scale shrunk when it no longer
// fits, a smaller scale asked for kept.
#include "harness.h"
#include "screen_text.h"
#include "title_menu.h"

namespace e2e {
namespace {

const Ms START_TIMEOUT = Seconds(30);
const Ms STEP_TIMEOUT = Seconds(10);

struct FitCase {
    const char* name;
    int screenW, screenH;
    std::vector<std::string> arguments;
    std::string settings;  // the settings file, empty for none
    int windowW, windowH;  // the window's client area expected
};

class WindowFitTest : public GameTest {
protected:
    void TearDown() override
    {
        GameTest::TearDown();
        UseXServer(XServerConfig{});
    }
};

TEST_F(WindowFitTest, TheWindowWithItsFrameFitsTheScreen)
{
    const FitCase cases[] = {
        // 2x would be 1600 x 1200 inside a frame taller than the screen.
        {"1920x1200 at 1x", 1920, 1200, {}, "", 800, 600},
        {"2560x1440 at 2x", 2560, 1440, {}, "", 1600, 1200},
        {"remembered 4x shrunk on 1920x1200", 1920, 1200, {}, "scale=4\n", 800, 600},
        {"remembered 3x shrunk on 2560x1440", 2560, 1440, {}, "scale=3\n", 1600, 1200},
        {"1x asked for on 2560x1440", 2560, 1440, {"--scale", "1"}, "", 800, 600},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        XServerConfig screen;
        screen.width = c.screenW;
        screen.height = c.screenH;
        screen.windowManager = true;
        ASSERT_TRUE(UseXServer(screen).Running()) << XServer::Shared().Error();
        GameOptions options;
        options.arguments = c.arguments;
        if (!c.settings.empty())
            options.files["config/vantrell/settings.ini"] = c.settings;
        Image font = FontSheetFor(options);
        ASSERT_NO_FATAL_FAILURE(Launch(options));
        ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
        // The menu drawn at the window's final size: every item at the whole
        // scale, read off the picture at 1x when the window is 1x.
        Image shot;
        ASSERT_TRUE(game->WaitForScreen(
            [&](const Image& s) { return s.Width() == c.windowW && s.Height() == c.windowH && !s.AllBlack(); },
            STEP_TIMEOUT, &shot))
            << "window " << shot.Width() << "x" << shot.Height() << ", expected " << c.windowW << "x" << c.windowH
            << "\n"
            << game->Describe();
        if (c.windowW == 800) {
            EXPECT_TRUE(WaitForMenuSelection(*game, font, MENU_START_NEW_GAME, STEP_TIMEOUT)) << game->Describe();
        }
        game->Kill();
    }
}

}  // namespace
}  // namespace e2e
