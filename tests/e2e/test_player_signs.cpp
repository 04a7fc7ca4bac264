// What the player is shown so as not to be left guessing, in the real game
// under Xvfb with real keys: P puts "PAUSED" in the middle of the picture and
// the second P takes it away; Down on the weapons console moves the frame
// that marks the selected button (and the colour of its label); the
// navigation console names the planets it knows while none is shown, and
// typing one of those names shows that planet.
#include <X11/keysym.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "consoles/weapons_console.h"
#include "game_flow.h"
#include "harness.h"
#include "play/game_state.h"
#include "screen_text.h"
#include "title_menu.h"

namespace e2e {
namespace {

const Ms STEP_TIMEOUT = Seconds(10);
const Ms EXIT_TIMEOUT = Seconds(30);

// While typing, the console reads the keys only in passes at least 50 ms
// apart, so a 60 ms tap may fall between two reads; a typist's key stays down
// longer. A letter is held until the box shows it (a key held 150 ms past
// that would type it again); Enter, which shows nothing, this long.
const Ms TYPING_HOLD(110);
// The input box, grabbed alone while typing so that each look is quick.
const Rect INPUT_BOX = {250, 510, 351, 17};

constexpr int CONSOLE_TEXT_COLOUR = 2;
constexpr int SELECTED_TEXT_COLOUR = 4;
const char* const PAUSED = "PAUSED";
// Roster entries of the weapons officer and the navigator.
constexpr int MIRRA_OSTVALE = 3, BRUN_HOL = 5;

// The planets' names in the built game's planets.dat: the second word of
// each record.
std::vector<std::string> PlanetNames()
{
    std::ifstream in(GameDir() + "/DAT/planets.dat");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string label, name;
        if (words >> label >> name)
            names.push_back(name);
    }
    return names;
}

bool TitleShown(const Image& s, const Image& font, const std::string& title)
{
    return TextShown(s, font, title, CentredTextX(title), 45, CONSOLE_TEXT_COLOUR);
}

Rect RectOf(const SheetRect& r)
{
    return {r.left, r.top, r.Width(), r.Height()};
}

bool SamePixels(const Image& a, const Image& b, Rect r)
{
    for (int y = r.y; y < r.y + r.h; ++y)
        for (int x = r.x; x < r.x + r.w; ++x)
            if (a.At(x, y) != b.At(x, y))
                return false;
    return true;
}

// Keeps a screenshot as <name>.png in the directory named by
// VANTRELL_SCREENSHOT_DIR, when that is set.
void KeepShot(const Image& shot, const std::string& name)
{
    if (const char* dir = std::getenv("VANTRELL_SCREENSHOT_DIR"))
        shot.SavePng(std::string(dir) + "/" + name + ".png");
}

unsigned long KeysymFor(char c)
{
    if (c >= 'A' && c <= 'Z')
        return XK_a + (c - 'A');
    if (c >= '0' && c <= '9')
        return XK_0 + (c - '0');
    return XK_space;
}

class PlayerSignsTest : public TitleMenuTest {
protected:
    void ResumeOn(const std::string& save, const std::string& title)
    {
        ASSERT_FALSE(save.empty()) << "no saved game with the console open could be made";
        ASSERT_NO_FATAL_FAILURE(LaunchToMenu(save));
        ASSERT_TRUE(ChooseTitleMenuItem(*game, font, MENU_LOAD_SAVED_GAME, STEP_TIMEOUT)) << game->Describe();
        ASSERT_TRUE(game->WaitForScreen([&](const Image& s) { return TitleShown(s, font, title); }, STEP_TIMEOUT,
                                        &shown))
            << title << " not shown" << game->Describe();
        shownAt = Clock::now();
    }

    void QuitNormally()
    {
        int code = -1;
        ASSERT_TRUE(QuitWithEscape(*game, Clock::now() + COMMAND_KEY_SETTLE, EXIT_TIMEOUT, &code)) << game->Describe();
        EXPECT_EQ(code, 0) << game->Describe();
    }

    Image shown;
    Clock::time_point shownAt;
};

TEST_F(PlayerSignsTest, PShowsPausedInTheMiddleAndTheSecondPTakesItAway)
{
    ASSERT_NO_FATAL_FAILURE(LaunchToMenu());
    ASSERT_TRUE(StartNewGame(*game, font, STEP_TIMEOUT)) << game->Describe();
    const int x = (800 - TextWidth(PAUSED)) / 2, y = (600 - 12) / 2;
    auto paused = [&](const Image& s) { return TextShown(s, font, PAUSED, x, y, SELECTED_TEXT_COLOUR); };
    auto playing = [&](const Image& s) { return SpaceViewShown(s) && !paused(s); };

    Image shot;
    ASSERT_TRUE(TapUntilScreen(*game, XK_p, playing, paused, Clock::now() + COMMAND_KEY_SETTLE, STEP_TIMEOUT, &shot))
        << "no PAUSED after P" << game->Describe();
    KeepShot(shot, "paused");
    // The game sleeps: the sign stays while nothing is pressed.
    EXPECT_TRUE(game->ScreenStaysUntil(paused, Clock::now() + Ms(500))) << game->Describe();

    ASSERT_TRUE(TapUntilScreen(*game, XK_p, paused, playing, Clock::now(), STEP_TIMEOUT, &shot))
        << "PAUSED stayed after the second P" << game->Describe();
    ASSERT_NO_FATAL_FAILURE(QuitNormally());
}

TEST_F(PlayerSignsTest, DownOnTheWeaponsConsoleMovesTheSelectedButtonsFrame)
{
    // MIRRA OSTVALE at the weapons seat (61, 66).
    ASSERT_NO_FATAL_FAILURE(ResumeOn(SeatedConsoleSave({{MIRRA_OSTVALE, CONSOLE_WEAPONS}}, STATE_WEAPONS_CONSOLE),
                                     "WEAPONS CONSOLE"));
    const Rect first = RectOf(WeaponsSelectionFrame(0)), second = RectOf(WeaponsSelectionFrame(1));
    const SheetRect fire = WeaponsLabelBox(0);
    auto fireLabel = [&](const Image& s, int colour) {
        return TextShown(s, font, WeaponsButtonLabel(0), fire.left, fire.top, colour);
    };
    auto firstSelected = [&](const Image& s) { return fireLabel(s, SELECTED_TEXT_COLOUR); };
    ASSERT_TRUE(game->WaitForScreen(firstSelected, STEP_TIMEOUT, &shown))
        << "the first button, FIRE, is selected at first" << game->Describe();
    const Image before = shown;

    Image after;
    auto moved = [&](const Image& s) {
        return fireLabel(s, CONSOLE_TEXT_COLOUR) && !SamePixels(s, before, first) && !SamePixels(s, before, second);
    };
    ASSERT_TRUE(TapUntilScreen(*game, XK_Down, firstSelected, moved, Clock::now() + COMMAND_KEY_SETTLE, STEP_TIMEOUT,
                               &after))
        << "Down left the selected button's picture as it was" << game->Describe();
    KeepShot(before, "weapons-first-selected");
    KeepShot(after, "weapons-second-selected");
    ASSERT_NO_FATAL_FAILURE(QuitNormally());
}

TEST_F(PlayerSignsTest, TheNavigationConsoleNamesThePlanetsAndShowsTheOneAskedFor)
{
    const std::vector<std::string> names = PlanetNames();
    ASSERT_FALSE(names.empty()) << "no planets in " << GameDir() << "/DAT/planets.dat";
    // BRUN HOL at the navigation seat (64, 66).
    ASSERT_NO_FATAL_FAILURE(ResumeOn(SeatedConsoleSave({{BRUN_HOL, CONSOLE_NAVIGATION}}, STATE_NAVIGATION_CONSOLE),
                                     "NAVIGATION CONSOLE"));

    // Some name of planets.dat stands somewhere inside the grid (200..600,
    // 70..470) in the console's colour.
    const Rect grid = {200, 70, 400, 400};
    std::string listed;
    int listedX = -1, listedY = -1;
    auto findName = [&](const Image& s) {
        for (const std::string& name : names)
            for (int y = grid.y; y + 12 <= grid.y + grid.h; ++y)
                for (int x = grid.x; x + TextWidth(name) <= grid.x + grid.w; ++x)
                    if (TextShown(s, font, name, x, y, CONSOLE_TEXT_COLOUR)) {
                        listed = name;
                        listedX = x;
                        listedY = y;
                        return true;
                    }
        return false;
    };
    ASSERT_TRUE(game->WaitForScreen(findName, STEP_TIMEOUT, &shown))
        << "no planet's name on the navigation console" << game->Describe();
    KeepShot(shown, "navigation-list");
    EXPECT_TRUE(TextShown(shown, font, "NO INFORMATION", 205, 75, CONSOLE_TEXT_COLOUR));

    // Enter, past the debounce of the last action (its button lights only
    // for a moment, so the first letter typed shows that it was taken), the
    // name letter by letter (each seen in the input box), Enter.
    auto console = [&](const Image& s) { return TitleShown(s, font, "NAVIGATION CONSOLE"); };
    ASSERT_TRUE(TapUntilScreen(*game, XK_Return, console, console, Clock::now() + COMMAND_KEY_SETTLE, STEP_TIMEOUT))
        << game->Describe();
    std::string typed;
    for (char c : listed) {
        std::string before = typed + "-", after = typed + c + "-";
        auto inBox = [&](const std::string& text) {
            return [&, text](const Image& s) { return TextShown(s, font, text, 253, 513, CONSOLE_TEXT_COLOUR); };
        };
        ASSERT_TRUE(game->WaitForScreen(INPUT_BOX, inBox(before), STEP_TIMEOUT))
            << "the box does not show " << before << game->Describe();
        game->Press(KeysymFor(c));
        bool taken = game->WaitForScreen(INPUT_BOX, inBox(after), STEP_TIMEOUT);
        game->Release(KeysymFor(c));
        ASSERT_TRUE(taken) << "typing " << c << " of " << listed << game->Describe();
        typed += c;
    }
    auto planetShown = [&](const Image& s) {
        return TextShown(s, font, "PLANET NAME:", 205, 230, CONSOLE_TEXT_COLOUR) &&
               TextShown(s, font, listed, 350, 230, CONSOLE_TEXT_COLOUR);
    };
    Image found;
    ASSERT_TRUE(game->WaitForScreen(planetShown, STEP_TIMEOUT, &found))
        << "asking for " << listed << " (listed at " << listedX << ", " << listedY << ") showed no planet"
        << game->Describe();
    KeepShot(found, "navigation-found");
    // Still typing: Enter ends it, and N then closes the console instead of
    // typing an N.
    // Typing shows no sign of its own, so Enter is only seen by what N does.
    game->Tap(XK_Return, TYPING_HOLD);
    auto closed = [&](const Image& s) { return !TitleShown(s, font, "NAVIGATION CONSOLE"); };
    Image last;
    ASSERT_TRUE(TapUntilScreen(*game, XK_n, planetShown, closed, Clock::now() + COMMAND_KEY_SETTLE, STEP_TIMEOUT,
                               &last))
        << "N did not close the console after Enter"
        << (TextShown(last, font, listed + "N-", 253, 513, CONSOLE_TEXT_COLOUR) ? " (it typed an N)" : "")
        << game->Describe();
}

}  // namespace
}  // namespace e2e
