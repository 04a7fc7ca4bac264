// The display going away under the game (the X server ended, as a logout
// ends it) in the space view, on the deck map and in a console: the game
// saves as on any quit, names the cause in its log and exits with code 0; in
// a new X server LOAD SAVED GAME resumes on the screen it was on.
#include <X11/keysym.h>

#include <filesystem>
#include <functional>

#include "engine/save_io.h"
#include "game_flow.h"
#include "harness.h"
#include "play/game_state.h"
#include "screen_text.h"
#include "support/basics.h"
#include "title_menu.h"

namespace e2e {
namespace {

const Ms STEP_TIMEOUT = Seconds(10);
const Ms EXIT_TIMEOUT = Seconds(30);

const char* const CAUSE = "The display connection was lost (the X server went away)";
const char* const NAVIGATION_TITLE = "NAVIGATION CONSOLE";
constexpr int CONSOLE_TEXT_COLOUR = 2;
constexpr int BRUN_HOL = 5;  // roster entry of the navigator

bool MapDrawn(const Image& s)
{
    return s.CountIf({16, 16, 768, 576}, [](Rgb c) { return !IsBlack(c); }) > 768 * 576 / 2;
}

bool NavigationConsoleShown(const Image& s, const Image& font)
{
    return TextShown(s, font, NAVIGATION_TITLE, CentredTextX(NAVIGATION_TITLE), 45, CONSOLE_TEXT_COLOUR);
}

class DisplayLossTest : public TitleMenuTest {};

TEST_F(DisplayLossTest, TheGameIsSavedAndEndsWithCodeZeroOnEveryScreen)
{
    struct Case {
        const char* screen;
        // From the title menu onto the screen; true when it is shown.
        std::function<bool()> reach;
        std::function<bool(const Image&, const Image&)> shown;
    };
    const Case cases[] = {
        {"space view",
         [this] {
             LaunchToMenu();
             return StartNewGame(*game, font, STEP_TIMEOUT);
         },
         [](const Image& s, const Image&) { return SpaceViewShown(s); }},
        {"deck map",
         [this] {
             LaunchToMenu();
             return StartNewGame(*game, font, STEP_TIMEOUT) &&
                    TapUntilScreen(*game, XK_1, SpaceViewShown, MapDrawn, Clock::now(), STEP_TIMEOUT);
         },
         [](const Image& s, const Image&) { return MapDrawn(s); }},
        {"navigation console",
         [this] {
             std::string save = SeatedConsoleSave({{BRUN_HOL, CONSOLE_NAVIGATION}}, STATE_NAVIGATION_CONSOLE);
             if (save.empty())
                 return false;
             LaunchToMenu(save);
             return ChooseTitleMenuItem(*game, font, MENU_LOAD_SAVED_GAME, STEP_TIMEOUT) &&
                    game->WaitForScreen([&](const Image& s) { return NavigationConsoleShown(s, font); },
                                          STEP_TIMEOUT);
         },
         NavigationConsoleShown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        ASSERT_TRUE(c.reach()) << "the " << c.screen << " was not reached" << game->Describe();
        const std::string savePath = game->WorkDir() + "/vantrell.sav";
        const std::string before = ReadFile(savePath);

        RestartSharedXServer();
        ASSERT_TRUE(XServer::Shared().Running()) << XServer::Shared().Error();
        int code = -1;
        ASSERT_TRUE(game->WaitForExit(EXIT_TIMEOUT, &code)) << game->Describe();
        EXPECT_EQ(code, 0) << game->Describe();
        std::vector<std::string> log = game->LogLines();
        bool named = false;
        for (const std::string& line : log)
            named = named || line.find(CAUSE) != std::string::npos;
        EXPECT_TRUE(named) << "the log does not name the lost display" << game->Describe();

        // A new save, whole, that the game's reader takes.
        const std::string save = ReadFile(savePath);
        ASSERT_FALSE(save.empty()) << "no vantrell.sav" << game->Describe();
        EXPECT_NE(save, before) << "the save was not written when the display went";
        std::vector<uint8_t> file(save.begin(), save.end()), payload;
        std::string why;
        EXPECT_TRUE(UnframeSavePayload(file, payload, why)) << why;

        // In a new X server LOAD SAVED GAME resumes on the same screen.
        ASSERT_NO_FATAL_FAILURE(LaunchToMenu(save));
        ASSERT_TRUE(ChooseTitleMenuItem(*game, font, MENU_LOAD_SAVED_GAME, STEP_TIMEOUT)) << game->Describe();
        EXPECT_TRUE(game->WaitForScreen([&](const Image& s) { return c.shown(s, font); }, STEP_TIMEOUT))
            << "LOAD SAVED GAME did not resume on the " << c.screen << game->Describe();
        game->Kill();
    }
}

}  // namespace
}  // namespace e2e
