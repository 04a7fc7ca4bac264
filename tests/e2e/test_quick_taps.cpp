// Keys sent as one press-and-release with nothing between them, as xdotool,
// on-screen keyboards, remote desktops and switch-access tools send them,
// reach every kind of screen of the real game under Xvfb and act once each:
// the title menu, the options screen, the space view, the deck map and a
// console.
#include <X11/keysym.h>

#include <functional>
#include <string>
#include <thread>

#include "config/options_rows.h"
#include "game_flow.h"
#include "harness.h"
#include "play/game_state.h"
#include "screen_text.h"
#include "screens/options_screen.h"
#include "title_menu.h"

namespace e2e {
namespace {

// Each step sends one instantaneous tap, waits for the screen it should lead to, and then watches
// that this screen stays. The steps of a test form a chain: every tap starts from the screen the
// previous one left, so their order can't be changed freely. One test walks from the title menu
// through the options and back; the other resumes a save in the space view and goes through a
// console and the deck map before quitting.
const Ms STEP_TIMEOUT = Seconds(10);
const Ms EXIT_TIMEOUT = Seconds(30);
// Long enough for a second, wrong action of the same tap to show.
const Ms STAYS = Ms(400);

const char* const NAVIGATION_TITLE = "NAVIGATION CONSOLE";
constexpr int CONSOLE_TEXT_COLOUR = 2;
// Roster entry of the operator whom the save puts at the navigation console.
constexpr int BRUN_HOL = 5;

// Returns at once when the moment has already passed, so passing Clock::now() means no delay.
void WaitUntil(Clock::time_point moment) { std::this_thread::sleep_until(moment); }

class QuickTapTest : public TitleMenuTest {
protected:
    bool MenuOn(const Image& s, int item) const { return ShownMenuSelection(s, font) == item; }

    // Both texts must be in the selected colour, so this also proves that the music row is the
    // chosen one, the row Left acts on.
    bool MusicAt(const Image& s, int volume) const
    {
        int y = OPTIONS_ROW_TOP + OPTIONS_ROW_MUSIC * OPTIONS_ROW_STEP;
        return TextShown(s, font, "MUSIC VOLUME", OPTIONS_LABEL_X, y, OPTIONS_SELECTED_COLOUR) &&
               TextShown(s, font, std::to_string(volume), OPTIONS_VALUE_X, y, OPTIONS_SELECTED_COLOUR);
    }

    // Taps key at once, no earlier than notBefore, and waits for `after`,
    // which must then hold for STAYS.
    void TapOnceUntil(unsigned long key, Clock::time_point notBefore,
                      const std::function<bool(const Image&)>& after, const char* what)
    {
        WaitUntil(notBefore);
        game->TapAtOnce(key);
        ASSERT_TRUE(game->WaitForScreen(after, STEP_TIMEOUT)) << what << game->Describe();
        // A tap taken twice shows here or in the wait above: Left from 10 would end at 8, not 9,
        // and a second N would undo the first.
        EXPECT_TRUE(game->ScreenStaysUntil(after, Clock::now() + STAYS)) << what << ", once only" << game->Describe();
    }

    // Needs the title menu on screen.
    void QuitFromTheMenu()
    {
        ASSERT_TRUE(ChooseTitleMenuItem(*game, font, MENU_EXIT_GAME, STEP_TIMEOUT)) << game->Describe();
        int code = -1;
        ASSERT_TRUE(game->WaitForExit(EXIT_TIMEOUT, &code)) << game->Describe();
        EXPECT_EQ(code, 0);
    }
};

}  // namespace

TEST_F(QuickTapTest, TheTitleMenuAndTheOptionsScreenTakeEachTapOnce)
{
    ASSERT_NO_FATAL_FAILURE(LaunchToMenu());
    ASSERT_NO_FATAL_FAILURE(TapOnceUntil(
        XK_Down, Clock::now(), [&](const Image& s) { return MenuOn(s, MENU_LOAD_SAVED_GAME); },
        "Down moved the highlight to LOAD SAVED GAME"));
    ASSERT_NO_FATAL_FAILURE(TapOnceUntil(
        XK_Up, Clock::now(), [&](const Image& s) { return MenuOn(s, MENU_START_NEW_GAME); }, "Up moved it back"));
    ASSERT_NO_FATAL_FAILURE(
        TapOnceUntil(XK_o, Clock::now(), [&](const Image& s) { return MusicAt(s, 10); }, "O opened the options"));
    ASSERT_NO_FATAL_FAILURE(TapOnceUntil(
        XK_Left, Clock::now(), [&](const Image& s) { return MusicAt(s, 9); }, "Left turned the music to 9"));
    ASSERT_NO_FATAL_FAILURE(TapOnceUntil(
        XK_Escape, Clock::now(), [&](const Image& s) { return MenuOn(s, MENU_START_NEW_GAME); },
        "Escape went back to the menu"));
    ASSERT_NO_FATAL_FAILURE(QuitFromTheMenu());
}

TEST_F(QuickTapTest, TheDeckMapAConsoleAndTheSpaceViewTakeEachTap)
{
    // The operator is seated but the saved state is the space view, so the game resumes there and
    // N has a console to open.
    std::string save = SeatedConsoleSave({{BRUN_HOL, CONSOLE_NAVIGATION}}, STATE_SPACE_VIEW);
    ASSERT_FALSE(save.empty()) << "the save with a seated operator could not be made";
    ASSERT_NO_FATAL_FAILURE(LaunchToMenu(save));
    ASSERT_TRUE(ChooseTitleMenuItem(*game, font, MENU_LOAD_SAVED_GAME, STEP_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(game->WaitForScreen(SpaceViewShown, STEP_TIMEOUT)) << game->Describe();

    auto navigation = [&](const Image& s) {
        return TextShown(s, font, NAVIGATION_TITLE, CentredTextX(NAVIGATION_TITLE), 45, CONSOLE_TEXT_COLOUR);
    };
    ASSERT_NO_FATAL_FAILURE(
        TapOnceUntil(XK_n, Clock::now() + COMMAND_KEY_SETTLE, navigation, "N opened the navigation console"));
    ASSERT_NO_FATAL_FAILURE(
        TapOnceUntil(XK_n, Clock::now() + COMMAND_KEY_SETTLE, SpaceViewShown, "N closed it again"));
    // Any screen other than the space view passes here.
    ASSERT_NO_FATAL_FAILURE(TapOnceUntil(
        XK_1, Clock::now() + COMMAND_KEY_SETTLE, [](const Image& s) { return !SpaceViewShown(s); },
        "1 showed the deck map"));
    ASSERT_NO_FATAL_FAILURE(
        TapOnceUntil(XK_0, Clock::now() + COMMAND_KEY_SETTLE, SpaceViewShown, "0 on the deck map went back"));
    // Escape ends the game and leaves no screen to watch, so this tap is made without TapOnceUntil
    // and judged by the exit code.
    WaitUntil(Clock::now() + COMMAND_KEY_SETTLE);
    game->TapAtOnce(XK_Escape);
    int code = -1;
    ASSERT_TRUE(game->WaitForExit(EXIT_TIMEOUT, &code)) << "Escape did not quit" << game->Describe();
    EXPECT_EQ(code, 0);
}

}  // namespace e2e
