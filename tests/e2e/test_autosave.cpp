// Autosave in the real game under Xvfb: with a one-minute interval in the
// settings file, a game left in the space view has saved itself a minute of
// play later, while it runs; killed with SIGKILL (nothing of the quit runs),
// the next start resumes that game with LOAD SAVED GAME.
#include <X11/keysym.h>

#include <filesystem>
#include <thread>

#include "game_flow.h"
#include "harness.h"
#include "screen_text.h"
#include "support/basics.h"
#include "title_menu.h"

namespace e2e {
namespace {

const Ms STEP_TIMEOUT = Seconds(10);
constexpr int READOUT_COLOUR = 3;
constexpr int DEGREE_Y = 100;

const char* const SETTINGS = "# autosave every minute of play\nautosave = 1\n";

// The KALVERON DEGREE readout of the space view, or -1.
int ShownDegree(const Image& s, const Image& font)
{
    for (int d = 0; d < 360; ++d)
        if (TextShown(s, font, "KALVERON DEGREE " + std::to_string(d), 0, DEGREE_Y, READOUT_COLOUR))
            return d;
    return -1;
}

class AutosaveTest : public TitleMenuTest {
protected:
    // The degree readout once it shows the same value on two grabs in a row.
    int SteadyDegree()
    {
        int last = -2, steady = -1;
        game->WaitForScreen(
            [&](const Image& s) {
                int d = ShownDegree(s, font);
                bool same = d >= 0 && d == last;
                last = d;
                steady = same ? d : -1;
                return same;
            },
            STEP_TIMEOUT);
        return steady;
    }
};

TEST_F(AutosaveTest, AMinuteOfPlaySavesTheGameWhichResumesAfterAKill)
{
    ASSERT_NO_FATAL_FAILURE(LaunchToMenu("", SETTINGS));
    ASSERT_TRUE(StartNewGame(*game, font, STEP_TIMEOUT)) << game->Describe();
    const Clock::time_point playFrom = Clock::now();
    const std::string save = game->WorkDir() + "/vantrell.sav";

    // No save before a minute of play (play is never faster than the wall
    // clock); one by 70 s, with the game still running.
    while (!std::filesystem::exists(save) && Clock::now() < playFrom + Seconds(70) && game->Running())
        std::this_thread::sleep_for(Ms(250));
    const int64_t savedAfter = MsBetween(playFrom, Clock::now());
    ASSERT_TRUE(std::filesystem::exists(save)) << "no vantrell.sav 70 s into play" << game->Describe();
    EXPECT_GE(savedAfter, 59000) << "saved before a minute of play";
    ASSERT_TRUE(game->Running()) << game->Describe();
    EXPECT_TRUE(SpaceViewShown(game->Grab())) << "the space view is still up" << game->Describe();

    // Killed: nothing of the quit save runs. The file got its name by the
    // rename that ended the write, so it is whole.
    game->Kill();
    EXPECT_FALSE(std::filesystem::exists(save + ".tmp")) << "a second autosave was not due yet";
    const std::string saved = ReadFile(save);
    ASSERT_GT(saved.size(), 20u);
    EXPECT_EQ(saved.substr(0, 8), "VNTRSAVE");

    // A new start on the file: LOAD SAVED GAME resumes the game, with the
    // ship's readouts, rather than saying NO SAVED GAME or that it cannot be
    // read.
    ASSERT_NO_FATAL_FAILURE(LaunchToMenu(saved, SETTINGS));
    ASSERT_TRUE(ChooseTitleMenuItem(*game, font, MENU_LOAD_SAVED_GAME, STEP_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(game->WaitForScreen(SpaceViewShown, STEP_TIMEOUT)) << "the saved game did not load"
                                                                  << game->Describe();
    EXPECT_GE(SteadyDegree(), 0) << "no degree readout in the resumed game";
    int loadFailures = 0;
    for (const std::string& line : game->LogLines())
        loadFailures += line.find("cannot be read") != std::string::npos;
    EXPECT_EQ(loadFailures, 0);
}

}  // namespace
}  // namespace e2e
