// The end of a battle in the real game under Xvfb with real keys: a saved
// game in which the Kalveron has been breaking up for two seconds is loaded
// from the title menu; when its final blast has played the defeat screen
// shows its title and figures, the saved game is gone, Tab brings the title
// menu back, LOAD SAVED GAME then says NO SAVED GAME, and the game exits
// cleanly without writing the finished game back.
#include <X11/keysym.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/game_clock.h"
#include "engine/log.h"
#include "engine/save_io.h"
#include "game_flow.h"
#include "harness.h"
#include "play/new_game.h"
#include "play/save_game.h"
#include "screen_text.h"
#include "screens/end_screen.h"
#include "space/ship_records.h"
#include "space/star_system.h"
#include "title_menu.h"

namespace e2e {
namespace {

const Ms START_TIMEOUT = Seconds(30);
const Ms STEP_TIMEOUT = Seconds(10);
const Ms EXIT_TIMEOUT = Seconds(30);

constexpr int NOTICE_Y = 492;
constexpr int NOTICE_COLOUR = 0;

// Breaking up for this long when saved: the final blast comes about three
// seconds after the game is loaded.
constexpr int64_t BREAKING_UP_FOR_MS = 2000;

// A new game set up from the working directory's data, with the Kalveron's
// hull gone and its break-up under way, saved there as vantrell.sav by the
// game's own writer.
bool WriteSaveOfABreakingKalveron(const std::string& workDir)
{
    char previous[4096];
    if (!getcwd(previous, sizeof previous) || chdir(workDir.c_str()) != 0)
        return false;
    const bool logWas = LogEnabled;
    LogEnabled = false;
    FillDirectionTables();
    GameClock.now = GameClock.last = 10000000;
    SetUpNewGame();
    PlayerShip->systems[SYSTEM_HULL] = 0;
    PlayerShip->mode = ModeBreakingUp;
    PlayerShip->breakupTime = GameClock.now - BREAKING_UP_FOR_MS;
    std::string why;
    bool written = WriteFileAtomically(SaveFileName, FrameSavePayload(SaveGamePayload()), why);
    DiscardGame();
    LogEnabled = logWas;
    return chdir(previous) == 0 && written;
}

bool TitleShown(const Image& s, const Image& font, const std::string& title)
{
    return TextShown(s, font, title, CentredTextX(title), END_TITLE_Y, END_COLOUR_TITLE);
}

class EndScreenTest : public GameTest {};

}  // namespace

TEST_F(EndScreenTest, TheKalveronLostShowsTheDefeatScreenAndTabReturnsToATitleMenuWithNoSavedGame)
{
    GameOptions options;
    Image font = FontSheetFor(options);
    options.prepare = WriteSaveOfABreakingKalveron;
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(WaitForMenuSelection(*game, font, MENU_START_NEW_GAME, START_TIMEOUT)) << game->Describe();
    const std::string save = game->WorkDir() + "/" + SaveFileName;
    ASSERT_TRUE(std::filesystem::is_regular_file(save));

    ASSERT_TRUE(ChooseTitleMenuItem(*game, font, MENU_LOAD_SAVED_GAME, STEP_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(game->WaitForScreen(SpaceViewShown, STEP_TIMEOUT)) << "the saved game did not resume"
                                                                    << game->Describe();
    const Clock::time_point resumed = Clock::now();

    Image shot;
    const std::string title = "THE KALVERON IS LOST";
    ASSERT_TRUE(game->WaitForScreen([&](const Image& s) { return TitleShown(s, font, title); }, STEP_TIMEOUT, &shot))
        << "no defeat screen" << game->Describe();
    // The rest of the break-up (3 s and up to 0.1 s more) and the blast's six
    // frames come first.
    EXPECT_GE(std::chrono::duration_cast<Ms>(Clock::now() - resumed).count(), 2500);
    EXPECT_TRUE(TextShown(shot, font, "HITS TAKEN", END_LABEL_X, END_FIGURES_TOP + 2 * END_FIGURE_STEP,
                          END_COLOUR_TEXT));
    EXPECT_TRUE(TextShown(shot, font, "0", END_VALUE_X, END_FIGURES_TOP + 2 * END_FIGURE_STEP, END_COLOUR_VALUE));
    const std::string hint = "PRESS TAB FOR THE TITLE MENU";
    EXPECT_TRUE(TextShown(shot, font, hint, CentredTextX(hint), END_HINT_Y, END_COLOUR_HINT));
    shot.SavePng(ArtifactDir() + "/endgame-defeat-screen.png");
    EXPECT_FALSE(std::filesystem::exists(save)) << "the finished game's save is still there";

    game->Tap(XK_Tab);
    ASSERT_TRUE(WaitForMenuSelection(*game, font, MENU_START_NEW_GAME, STEP_TIMEOUT))
        << "Tab did not bring the title menu back" << game->Describe();
    ASSERT_TRUE(ChooseTitleMenuItem(*game, font, MENU_LOAD_SAVED_GAME, STEP_TIMEOUT)) << game->Describe();
    EXPECT_TRUE(game->WaitForScreen(
        [&](const Image& s) {
            return TextShown(s, font, "NO SAVED GAME", CentredTextX("NO SAVED GAME"), NOTICE_Y, NOTICE_COLOUR);
        },
        STEP_TIMEOUT))
        << game->Describe();

    ASSERT_TRUE(ChooseTitleMenuItem(*game, font, MENU_EXIT_GAME, STEP_TIMEOUT)) << game->Describe();
    int code = -1;
    ASSERT_TRUE(game->WaitForExit(EXIT_TIMEOUT, &code)) << game->Describe();
    EXPECT_EQ(code, 0) << game->Describe();
    ExpectNormalShutdown(*game);
    EXPECT_FALSE(std::filesystem::exists(save)) << "the finished game was written back";
}

}  // namespace e2e
