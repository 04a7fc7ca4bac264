// Saving on quit and the title menu's other items, in the real game under
// Xvfb with real keys:
//   * a game quit with Escape leaves vantrell.sav in its working directory;
//     started again on that file, LOAD SAVED GAME shows the same readouts, and
//     the crew member walked before quitting stands where he was left;
//   * LOAD SAVED GAME without a file says "NO SAVED GAME" under the items and
//     the menu goes on working;
//   * a damaged file says "SAVED GAME CANNOT BE READ", is logged with the
//     reason and is left byte for byte as it was;
//   * VIEW TUTORIAL turns its pages with Right, Left and Enter, numbers them,
//     and Escape or Enter on the last page brings the menu back.
#include <X11/keysym.h>

#include <filesystem>
#include <thread>

#include "engine/save_io.h"
#include "game_flow.h"
#include "harness.h"
#include "screen_text.h"
#include "support/basics.h"
#include "title_menu.h"

namespace e2e {
namespace {

const Ms STEP_TIMEOUT = Seconds(10);
const Ms EXIT_TIMEOUT = Seconds(30);

constexpr int MENU_VIEW_TUTORIAL = 2;
constexpr int NOTICE_Y = 492;
constexpr int NOTICE_COLOUR = 0;
constexpr int READOUT_COLOUR = 3;
constexpr int COORDINATE_COLOUR = 3;
constexpr int PAGE_Y = 560;
constexpr int PAGE_COLOUR = 6;
// More pages than the tutorial will ever have; the count is read off the
// screen, not assumed.
constexpr int MAX_PAGES = 60;

// TAM RIVEK, roster entry 1, starts here facing east.
constexpr int TAM_START_X = 2253;
constexpr int TAM_START_Y = 2096;

bool NoticeShown(const Image& s, const Image& font, const std::string& text)
{
    return TextShown(s, font, text, CentredTextX(text), NOTICE_Y, NOTICE_COLOUR);
}

// Some of the map is drawn: the view area is far from black.
bool MapDrawn(const Image& s)
{
    return s.CountIf({16, 16, 768, 576}, [](Rgb c) { return !IsBlack(c); }) > 768 * 576 / 2;
}

// The MAP X readout of the deck map, or -1 when no value in range is shown.
int ShownMapX(const Image& s, const Image& font, int from, int to)
{
    for (int x = from; x <= to; ++x)
        if (TextShown(s, font, "MAP X: " + std::to_string(x), 0, 87, COORDINATE_COLOUR))
            return x;
    return -1;
}

bool MapYShown(const Image& s, const Image& font, int y)
{
    return TextShown(s, font, "MAP Y: " + std::to_string(y), 0, 100, COORDINATE_COLOUR);
}

// The space view's readouts of the player's ship, as far as they are shown
// exactly: the texts found of each kind.
struct Readouts {
    std::string degree, x, y, signature;
};

std::string FindReadout(const Image& s, const Image& font, const std::string& label, int from, int to, int y)
{
    for (int v = from; v <= to; ++v) {
        std::string text = label + " " + std::to_string(v);
        if (TextShown(s, font, text, 0, y, READOUT_COLOUR))
            return text;
    }
    return "";
}

Readouts ReadReadouts(const Image& s, const Image& font)
{
    return {FindReadout(s, font, "KALVERON DEGREE", 0, 359, 100), FindReadout(s, font, "KALVERON X", 0, 20000, 113),
            FindReadout(s, font, "KALVERON Y", 0, 20000, 126),
            FindReadout(s, font, "KALVERON SIGNATURE", 0, 100, 87)};
}

// The page number the tutorial shows: (page, of), or (0, 0) for none.
std::pair<int, int> ShownPage(const Image& s, const Image& font)
{
    for (int of = 1; of <= MAX_PAGES; ++of) {
        // Page 1 and the last page first: those are the ones tests look for.
        for (int page = 1; page <= of; ++page) {
            std::string text = "PAGE " + std::to_string(page) + " OF " + std::to_string(of);
            if (TextShown(s, font, text, CentredTextX(text), PAGE_Y, PAGE_COLOUR))
                return {page, of};
        }
    }
    return {0, 0};
}

class SaveResumeTest : public TitleMenuTest {
protected:
    std::string SavePath() const { return game->WorkDir() + "/vantrell.sav"; }

    // EXIT GAME from wherever the highlight is: a clean exit with code 0.
    void ExitFromMenu()
    {
        ASSERT_TRUE(ChooseTitleMenuItem(*game, font, MENU_EXIT_GAME, STEP_TIMEOUT)) << game->Describe();
        int code = -1;
        ASSERT_TRUE(game->WaitForExit(EXIT_TIMEOUT, &code)) << game->Describe();
        EXPECT_EQ(code, 0) << game->Describe();
        ExpectNormalShutdown(*game);
    }
};

TEST_F(SaveResumeTest, QuittingSavesAndLoadSavedGameResumesWhereTheGameWasLeft)
{
    ASSERT_NO_FATAL_FAILURE(LaunchToMenu());
    ASSERT_TRUE(StartNewGame(*game, font, STEP_TIMEOUT)) << game->Describe();

    // 1 shows TAM RIVEK's deck map; holding Up walks him east.
    auto atStart = [&](const Image& s) {
        return ShownMapX(s, font, TAM_START_X, TAM_START_X) == TAM_START_X && MapYShown(s, font, TAM_START_Y) &&
               MapDrawn(s);
    };
    Image shot;
    Clock::time_point seen;
    ASSERT_TRUE(TapUntilScreen(*game, XK_1, SpaceViewShown, atStart, Clock::now(), STEP_TIMEOUT, &shot, &seen))
        << "1 did not show TAM RIVEK's deck map" << game->Describe();
    std::this_thread::sleep_until(seen + COMMAND_KEY_SETTLE);
    game->Press(XK_Up);
    bool walked = game->WaitForScreen(
        [&](const Image& s) { return ShownMapX(s, font, TAM_START_X + 20, TAM_START_X + 400) > 0; }, STEP_TIMEOUT);
    game->Release(XK_Up);
    ASSERT_TRUE(walked) << "holding Up did not walk him 20 pixels" << game->Describe();
    // Where he stopped: the same MAP X on two grabs in a row.
    int walkedX = -1;
    ASSERT_TRUE(game->WaitForScreen(
        [&](const Image& s) {
            int x = ShownMapX(s, font, TAM_START_X, TAM_START_X + 1000);
            bool same = x > 0 && x == walkedX;
            walkedX = x;
            return same && MapYShown(s, font, TAM_START_Y);
        },
        STEP_TIMEOUT))
        << game->Describe();

    // 0 back to the space view; its readouts as the game is quit.
    ASSERT_TRUE(TapUntilScreen(*game, XK_0, MapDrawn, SpaceViewShown, Clock::now(), STEP_TIMEOUT, &shot, &seen))
        << game->Describe();
    const Readouts before = ReadReadouts(game->Grab(), font);
    ASSERT_FALSE(before.degree.empty() || before.x.empty() || before.y.empty()) << "readouts not found";
    int code = -1;
    ASSERT_TRUE(QuitWithEscape(*game, seen + COMMAND_KEY_SETTLE, EXIT_TIMEOUT, &code)) << game->Describe();
    EXPECT_EQ(code, 0) << game->Describe();
    ExpectNormalShutdown(*game);
    ASSERT_TRUE(std::filesystem::is_regular_file(SavePath())) << "no vantrell.sav after quitting";
    const std::string save = ReadFile(SavePath());
    ASSERT_GT(save.size(), SAVE_HEADER_SIZE);
    EXPECT_EQ(save.substr(0, 8), "VNTRSAVE");
    EXPECT_FALSE(std::filesystem::exists(SavePath() + ".tmp")) << "the temporary file was left behind";

    // Started again on the file: LOAD SAVED GAME resumes in the space view
    // with the same readouts ...
    ASSERT_NO_FATAL_FAILURE(LaunchToMenu(save));
    ASSERT_TRUE(ChooseTitleMenuItem(*game, font, MENU_LOAD_SAVED_GAME, STEP_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(game->WaitForScreen(SpaceViewShown, STEP_TIMEOUT, &shot)) << game->Describe();
    const Readouts after = ReadReadouts(game->Grab(), font);
    EXPECT_EQ(after.degree, before.degree);
    EXPECT_EQ(after.x, before.x);
    EXPECT_EQ(after.y, before.y);
    EXPECT_FALSE(after.signature.empty()) << "no signature readout";

    // ... and TAM RIVEK stands where he was left, not at his start.
    auto whereLeft = [&](const Image& s) {
        return ShownMapX(s, font, walkedX, walkedX) == walkedX && MapYShown(s, font, TAM_START_Y) && MapDrawn(s);
    };
    ASSERT_TRUE(TapUntilScreen(*game, XK_1, SpaceViewShown, whereLeft, Clock::now() + COMMAND_KEY_SETTLE,
                               STEP_TIMEOUT, &shot, &seen))
        << "TAM RIVEK is not at MAP X " << walkedX << game->Describe();

    ASSERT_TRUE(TapUntilScreen(*game, XK_0, MapDrawn, SpaceViewShown, seen + COMMAND_KEY_SETTLE, STEP_TIMEOUT,
                               &shot, &seen))
        << game->Describe();
    ASSERT_TRUE(QuitWithEscape(*game, seen + COMMAND_KEY_SETTLE, EXIT_TIMEOUT, &code)) << game->Describe();
    EXPECT_EQ(code, 0) << game->Describe();
    ExpectNormalShutdown(*game);
}

TEST_F(SaveResumeTest, LoadWithoutASavedGameSaysSoAndTheMenuGoesOn)
{
    ASSERT_NO_FATAL_FAILURE(LaunchToMenu());
    ASSERT_TRUE(ChooseTitleMenuItem(*game, font, MENU_LOAD_SAVED_GAME, STEP_TIMEOUT)) << game->Describe();
    Image shot;
    ASSERT_TRUE(game->WaitForScreen(
        [&](const Image& s) {
            return NoticeShown(s, font, "NO SAVED GAME") && ShownMenuSelection(s, font) == MENU_LOAD_SAVED_GAME;
        },
        STEP_TIMEOUT, &shot))
        << "no \"NO SAVED GAME\" under the menu" << game->Describe();
    // The notice goes after its two seconds; the menu stays.
    ASSERT_TRUE(game->WaitForScreen(
        [&](const Image& s) {
            return !NoticeShown(s, font, "NO SAVED GAME") && ShownMenuSelection(s, font) == MENU_LOAD_SAVED_GAME;
        },
        STEP_TIMEOUT))
        << game->Describe();
    ASSERT_NO_FATAL_FAILURE(ExitFromMenu());
    EXPECT_FALSE(std::filesystem::exists(SavePath())) << "leaving from the menu saved a game";
}

TEST_F(SaveResumeTest, ADamagedSaveIsReportedLoggedAndLeftAsItWas)
{
    // A right header over a payload that was changed after it was written.
    const std::vector<uint8_t> payload = {'C', 'O', 'R', 'E', 1, 0, 0, 0, 1, 0, 0, 0};
    std::vector<uint8_t> file = FrameSavePayload(payload);
    file[SAVE_HEADER_SIZE + 4] ^= 0x40;
    const std::string damaged(file.begin(), file.end());

    ASSERT_NO_FATAL_FAILURE(LaunchToMenu(damaged));
    ASSERT_TRUE(ChooseTitleMenuItem(*game, font, MENU_LOAD_SAVED_GAME, STEP_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(game->WaitForScreen(
        [&](const Image& s) {
            return NoticeShown(s, font, "SAVED GAME CANNOT BE READ") &&
                   ShownMenuSelection(s, font) == MENU_LOAD_SAVED_GAME;
        },
        STEP_TIMEOUT))
        << "no \"SAVED GAME CANNOT BE READ\" under the menu" << game->Describe();
    ASSERT_NO_FATAL_FAILURE(ExitFromMenu());

    EXPECT_EQ(ReadFile(SavePath()), damaged) << "the damaged file was changed";
    int why = 0;
    for (const std::string& line : game->LogLines())
        why += line.find("Saved game vantrell.sav cannot be read: its checksum does not match") != std::string::npos;
    EXPECT_EQ(why, 1) << "the log does not say once why the file cannot be read";
}

TEST_F(SaveResumeTest, TheTutorialTurnsItsNumberedPagesAndReturnsToTheMenu)
{
    ASSERT_NO_FATAL_FAILURE(LaunchToMenu());
    ASSERT_TRUE(ChooseTitleMenuItem(*game, font, MENU_VIEW_TUTORIAL, STEP_TIMEOUT)) << game->Describe();
    int pages = 0;
    ASSERT_TRUE(game->WaitForScreen(
        [&](const Image& s) {
            std::pair<int, int> p = ShownPage(s, font);
            pages = p.second;
            return p.first == 1;
        },
        STEP_TIMEOUT))
        << "no \"PAGE 1 OF ...\"" << game->Describe();
    ASSERT_GT(pages, 1);

    // Each key waits for the page it leads to before the next is pressed.
    auto turn = [&](unsigned long key, int from, int to) {
        auto on = [&](int page) {
            return [&, page](const Image& s) { return ShownPage(s, font) == std::make_pair(page, pages); };
        };
        return TapUntilScreen(*game, key, on(from), on(to), Clock::now(), STEP_TIMEOUT);
    };
    for (int page = 1; page < pages; ++page)
        ASSERT_TRUE(turn(XK_Right, page, page + 1)) << "Right on page " << page << game->Describe();
    ASSERT_TRUE(turn(XK_Left, pages, pages - 1)) << game->Describe();
    ASSERT_TRUE(turn(XK_Return, pages - 1, pages)) << "Enter did not turn the page" << game->Describe();

    // Enter on the last page: back on the menu with VIEW TUTORIAL highlighted.
    game->Tap(XK_Return);
    ASSERT_TRUE(WaitForMenuSelection(*game, font, MENU_VIEW_TUTORIAL, STEP_TIMEOUT))
        << "Enter on the last page did not return to the menu" << game->Describe();

    // Again, and Escape from page 2 comes back too.
    game->Tap(XK_Return);
    ASSERT_TRUE(game->WaitForScreen([&](const Image& s) { return ShownPage(s, font).first == 1; }, STEP_TIMEOUT))
        << game->Describe();
    ASSERT_TRUE(turn(XK_Right, 1, 2)) << game->Describe();
    game->Tap(XK_Escape);
    ASSERT_TRUE(WaitForMenuSelection(*game, font, MENU_VIEW_TUTORIAL, STEP_TIMEOUT))
        << "Escape did not return to the menu" << game->Describe();
    EXPECT_TRUE(game->Running()) << "Escape in the tutorial quit the game";

    // The menu still works.
    ASSERT_NO_FATAL_FAILURE(ExitFromMenu());
}

}  // namespace
}  // namespace e2e
