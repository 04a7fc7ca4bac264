// Window sizes the game cannot present: a window resized from outside far
// beyond the bound (32767 x 32767, the X protocol's largest) or to odd sizes,
// on the window-surface path and the GPU renderer (Mesa's software
// rasteriser here). The game lives on, says so in its log, its memory stays
// that of a picture within the bound, and the title menu shows again once
// the window is back at 800 x 600. Fullscreen without a window manager stays
// a window, its picture whole.
#include <X11/keysym.h>

#include <fstream>
#include <string>

#include "harness.h"
#include "platform/window.h"
#include "screen_text.h"
#include "title_menu.h"
#include "window_manager.h"

namespace e2e {
namespace {

const Ms START_TIMEOUT = Seconds(30);
const Ms STEP_TIMEOUT = Seconds(10);
// The game with an 8K drawable: the picture, its surface or texture and the
// X server's copy, far below the 1.6 GB a 20000-square window once took.
constexpr long MEMORY_BOUND_KB = 900 * 1024;
// Through a GPU renderer on Mesa's software rasteriser the driver keeps
// buffers of its own at the drawable's size, 133 MB each at 8K, and how many
// are alive at the peak varies from run to run (564 MB to 1.3 GB seen here).
// Still far below one buffer of a window left at 32767 square (4.3 GB).
constexpr long GPU_MEMORY_BOUND_KB = 2048 * 1024;

long ResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

bool LogHas(Game& game, const std::string& text)
{
    for (const std::string& line : game.LogLines())
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

class WindowSizeTest : public TitleMenuTest {};

TEST_F(WindowSizeTest, HugeAndOddSizesOnBothRenderersNeitherCrashNorGrowTheMemory)
{
    for (const char* renderer : {"software", "gpu"}) {
        SCOPED_TRACE(renderer);
        GameOptions options;
        options.arguments = {"--renderer", renderer};
        font = FontSheetFor(options);
        ASSERT_NO_FATAL_FAILURE(Launch(options));
        ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
        ASSERT_TRUE(WaitForMenuSelection(*game, font, MENU_START_NEW_GAME, START_TIMEOUT)) << game->Describe();

        long peakKb = 0;
        struct Size {
            int w, h;
        };
        for (Size s : {Size{32767, 32767}, Size{20000, 20000}, Size{7681, 4321}, Size{32767, 1}, Size{1, 32767},
                       Size{7680, 4320}, Size{801, 601}}) {
            ASSERT_TRUE(ResizeWindowFromOutside(*game, s.w, s.h));
            // Each size is taken in: the window comes back within the bound.
            // Its size is asked of the X server, not grabbed: a grab makes an
            // image of the window's size, seconds at 32767 x 32767, and the
            // first one would outlast the wait.
            bool settled = false;
            Clock::time_point deadline = Clock::now() + STEP_TIMEOUT;
            while (!settled && Clock::now() < deadline && game->Running()) {
                int width = 0, height = 0;
                settled = game->WindowSize(&width, &height) && width <= MAX_WINDOW_WIDTH && height <= MAX_WINDOW_HEIGHT;
                std::this_thread::sleep_for(Ms(50));
            }
            ASSERT_TRUE(game->Running()) << s.w << " x " << s.h << game->Describe();
            EXPECT_TRUE(settled) << s.w << " x " << s.h << " was not brought within the bound";
            peakKb = std::max(peakKb, ResidentKb(game->Pid()));
        }
        EXPECT_TRUE(LogHas(*game, "more than the game presents (7680 x 4320 at most)")) << game->Describe();
        const long boundKb = std::string(renderer) == "gpu" ? GPU_MEMORY_BOUND_KB : MEMORY_BOUND_KB;
        EXPECT_LT(peakKb, boundKb) << "resident memory peaked at " << peakKb << " kB";
        std::printf("[ figure   ] %s renderer: resident memory peak %ld kB over the huge sizes\n", renderer, peakKb);

        ASSERT_TRUE(ResizeWindowFromOutside(*game, 800, 600));
        ASSERT_TRUE(WaitForMenuSelection(*game, font, MENU_START_NEW_GAME, STEP_TIMEOUT))
            << "the menu did not show again at 800 x 600" << game->Describe();
        ASSERT_TRUE(ChooseTitleMenuItem(*game, font, MENU_EXIT_GAME, STEP_TIMEOUT)) << game->Describe();
        int code = -1;
        ASSERT_TRUE(game->WaitForExit(Seconds(30), &code)) << game->Describe();
        EXPECT_EQ(code, 0) << game->Describe();
    }
}

// Xvfb without a window manager: nobody makes the window fullscreen, so the
// game stays in its window and says why; the menu shows whole, at 800 x 600.
TEST_F(WindowSizeTest, FullscreenWithoutAWindowManagerStaysAWholeWindow)
{
    GameOptions options;
    options.arguments = {"--fullscreen"};
    font = FontSheetFor(options);
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(WaitForMenuSelection(*game, font, MENU_START_NEW_GAME, START_TIMEOUT)) << game->Describe();
    Image shot = game->Grab();
    EXPECT_EQ(shot.Width(), 800);
    EXPECT_EQ(shot.Height(), 600);
    EXPECT_TRUE(LogHas(*game, "Fullscreen needs a window manager")) << game->Describe();
    // Alt+Enter asks again, and is refused the same way: the menu stays whole.
    game->Press(XK_Alt_L);
    game->Tap(XK_Return);
    game->Release(XK_Alt_L);
    Clock::time_point deadline = Clock::now() + STEP_TIMEOUT;
    auto refusals = [&] {
        int n = 0;
        for (const std::string& line : game->LogLines())
            n += line.find("Fullscreen needs a window manager") != std::string::npos;
        return n;
    };
    while (refusals() < 2 && Clock::now() < deadline && game->Running())
        std::this_thread::sleep_for(Ms(20));
    EXPECT_EQ(refusals(), 2) << "Alt+Enter was not refused with its log line" << game->Describe();
    ASSERT_TRUE(game->ScreenStaysUntil(
        [&](const Image& s) { return s.Width() == 800 && ShownMenuSelection(s, font) == MENU_START_NEW_GAME; },
        Clock::now() + Ms(500)))
        << game->Describe();
}

}  // namespace
}  // namespace e2e
