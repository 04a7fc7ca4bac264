// The navigation console over real main-loop passes: the planet looked up by
// the typed name, its distance and bearing from the player's ship, the list
// of the planets' names while none is shown and its layout inside the grid, typing
// with its 50 ms pass spacing and 150 ms key repeat, and the command keys
// shut out while typing. A pass whose keys start a busy wait (Return,
// Backspace) runs on a manual clock that moves on by 1 ms per read, so the
// wait ends; every other pass sees exactly the time the test gives it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "consoles/console_frame.h"
#include "consoles/navigation_console.h"
#include "engine/images.h"
#include "engine/text.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "play/save_game.h"
#include "space/star_system.h"
#include "support/console_screen.h"

namespace {

constexpr int TEXT_COLOUR = 2;

class NavigationConsoleTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        if (IsSkipped())
            return;
        Planet& p = Planets[1];
        p.name = "NOVA7";
        p.planetType = 1;
        p.government = 1;
        p.x = 20000;
        p.y = 30000;
        OpenConsole(CONSOLE_NAVIGATION, VKEY_N, STATE_NAVIGATION_CONSOLE);
    }

    // Puts the ship at (planet + dx, planet + dy), facing heading, at rest.
    void PlaceShip(double dx, double dy, int heading)
    {
        PlayerShip->x = Planets[1].x + dx;
        PlayerShip->y = Planets[1].y + dy;
        PlayerShip->heading = PlayerShip->desiredHeading = heading;
        PlayerShip->speed = PlayerShip->targetSpeed = 0.0f;
    }

    void Type(int vk) { TapAfter(160, vk); }

    // A pass whose key makes the console wait.
    void TapWaiting(uint32_t ms, int vk)
    {
        SetManualClockStep(1);
        TapAfter(ms, vk);
        SetManualClockStep(0);
    }
};

}  // namespace

TEST_F(NavigationConsoleTest, DistanceAndBearingOfTheNamedPlanet)
{
    struct Case {
        double dx, dy;  // ship minus planet
        int heading;
        const char* distance;
        const char* bearing;
    };
    const Case cases[] = {
        {-300, 0, 0, "3 SPACIALS", "0"},         // planet straight ahead
        {-300, 0, 90, "3 SPACIALS", "-90"},      // ahead of a ship facing up: turn right
        {0, 500, 270, "5 SPACIALS", "180"},      // straight above a ship facing down
        {-1000, -176, 10, "10 SPACIALS", "-20"}, // bearing 350
        {-1000, 177, 350, "10 SPACIALS", "20"},  // bearing 10
        {1000, 1000, 0, "14 SPACIALS", "134"},   // 135 less the short pi, truncated
    };
    NavInput = "NOVA7";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bearing);
        PlaceShip(c.dx, c.dy, c.heading);
        PassAfter(1);
        EXPECT_TRUE(TextAt("DISTANCE: ", 205, 269, TEXT_COLOUR));
        EXPECT_TRUE(TextAt(c.distance, 350, 269, TEXT_COLOUR));
        EXPECT_TRUE(TextAt("BEARING:", 205, 282, TEXT_COLOUR));
        EXPECT_TRUE(TextAt(c.bearing, 350, 282, TEXT_COLOUR));
    }
}

TEST_F(NavigationConsoleTest, PlanetLinesAndPicture)
{
    NavInput = "NOVA7";
    PlaceShip(-300, 0, 0);
    PassAfter(1);
    const SheetRect& pic = Planets[1].picture;
    EXPECT_TRUE(RegionShows(205, 75, GetImage(IMAGE_PLANET), pic.left, pic.top, pic.Width(), pic.Height()));
    EXPECT_TRUE(TextAt("PLANET NAME:", 205, 230, TEXT_COLOUR));
    EXPECT_TRUE(TextAt("NOVA7", 350, 230, TEXT_COLOUR));
    EXPECT_TRUE(TextAt("PLANET TYPE:", 205, 243, TEXT_COLOUR));
    EXPECT_TRUE(TextAt("POPULATED", 350, 243, TEXT_COLOUR));
    EXPECT_TRUE(TextAt("GOVERNMENT:", 205, 256, TEXT_COLOUR));
    EXPECT_TRUE(TextAt("FEDERATION", 350, 256, TEXT_COLOUR));
    EXPECT_TRUE(TextAt("NOVA7-", 253, 513, TEXT_COLOUR));
    EXPECT_TRUE(FilledWith(590, 510, 600, 526, 0, 200, 0)) << "the input box";
    EXPECT_TRUE(FilledWith(250, 510, 252, 526, 0, 200, 0));
    SaveScreenshot("navigation");

    Planets[1].planetType = 0;
    Planets[1].government = 0;
    PassAfter(1);
    EXPECT_TRUE(TextAt("UNPOPULATED", 350, 243, TEXT_COLOUR));
    EXPECT_TRUE(TextAt("FREE WORLD", 350, 256, TEXT_COLOUR));
}

TEST_F(NavigationConsoleTest, WhileNoPlanetIsShownItListsThePlanetsNamesInsideTheGrid)
{
    const char* const names[PLANET_COUNT] = {"VESTRA", "NOVA7", "DUSKMERE"};
    for (int i = 0; i < PLANET_COUNT; ++i)
        Planets[i].name = names[i];
    PlanetListPlace places[PLANET_COUNT];
    LayOutPlanetList(Planets, PLANET_COUNT, PlanetListBox(), places);

    for (const char* input : {"", "NOVA"}) {
        SCOPED_TRACE(input);
        NavInput = input;
        PassAfter(1);
        EXPECT_TRUE(TextAt("NO INFORMATION", 205, 75, TEXT_COLOUR));
        EXPECT_TRUE(TextAt("PLANETS OF THIS SYSTEM:", 205, 101, TEXT_COLOUR));
        for (int i = 0; i < PLANET_COUNT; ++i) {
            ASSERT_EQ(places[i].length, static_cast<int>(std::string(names[i]).size()));
            EXPECT_TRUE(TextAt(names[i], places[i].x, places[i].y, TEXT_COLOUR)) << names[i];
            EXPECT_GT(places[i].y, 101 + 12) << "below the heading";
            EXPECT_GE(places[i].x, 200);
            EXPECT_LE(places[i].y + 12, 470) << "inside the grid";
        }
    }
    SaveScreenshot("navigation-list");

    // Asking for a listed name shows that planet, and the list gives way.
    NavInput = "DUSKMERE";
    PassAfter(1);
    EXPECT_TRUE(TextAt("DUSKMERE", 350, 230, TEXT_COLOUR));
    EXPECT_FALSE(TextAt("PLANETS OF THIS SYSTEM:", 205, 101, TEXT_COLOUR));
    EXPECT_FALSE(TextAt("NO INFORMATION", 205, 75, TEXT_COLOUR));
}

namespace {

int NameWidth(const std::string& name, int length)
{
    int w = 0;
    for (int i = 0; i < length; ++i) {
        unsigned char c = static_cast<unsigned char>(name[i]);
        if (c >= GLYPH_FIRST && c <= GLYPH_LAST)
            w += GLYPH_TABLE[c - GLYPH_FIRST].Width();
    }
    return w;
}

}  // namespace

// The layout over boxes and names that force columns and cuts; whatever it
// does, every name shown lies wholly inside the box and no two overlap.
TEST(PlanetListLayout, KeepsEveryNameInsideTheBox)
{
    FillGlyphRects(Images[IMAGE_FONTS]);
    const std::string wide(40, 'W');  // 40 x 14 pixels, wider than any box here
    struct Case {
        const char* what;
        SheetRect box;
        std::string names[PLANET_COUNT];
        int columnOf[PLANET_COUNT];  // -1: not shown
        int rowOf[PLANET_COUNT];
        bool whole[PLANET_COUNT];
    };
    const Case cases[] = {
        {"the game's grid: one column", PlanetListBox(), {"VESTRA", "KORRATH", "DUSKMERE"}, {0, 0, 0}, {0, 1, 2},
         {true, true, true}},
        {"two lines a column", {215, 114, 595, 140}, {"VESTRA", "KORRATH", "DUSKMERE"}, {0, 0, 1}, {0, 1, 0},
         {true, true, true}},
        {"a name wider than the box is cut", {215, 114, 400, 465}, {"VESTRA", wide, "DUSKMERE"}, {0, 0, 0},
         {0, 1, 2}, {true, false, true}},
        {"no room for a second column", {215, 114, 300, 127}, {"VESTRA", wide, "DUSKMERE"}, {0, -1, -1},
         {0, 0, 0}, {true, false, false}},
        {"a planet without a name takes no line", {215, 114, 595, 465}, {"VESTRA", "", "DUSKMERE"}, {0, -1, 0},
         {0, 0, 1}, {true, false, true}},
        {"a box lower than a line shows nothing", {215, 114, 595, 120}, {"VESTRA", "KORRATH", "DUSKMERE"},
         {-1, -1, -1}, {0, 0, 0}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Planet planets[PLANET_COUNT];
        for (int i = 0; i < PLANET_COUNT; ++i)
            planets[i].name = c.names[i];
        PlanetListPlace places[PLANET_COUNT];
        LayOutPlanetList(planets, PLANET_COUNT, c.box, places);
        int columnLeft[PLANET_COUNT] = {c.box.left, -1, -1};
        for (int i = 0; i < PLANET_COUNT; ++i) {
            SCOPED_TRACE(testing::Message() << "planet " << i);
            const PlanetListPlace& p = places[i];
            if (c.columnOf[i] < 0) {
                EXPECT_EQ(p.length, 0);
                continue;
            }
            ASSERT_GT(p.length, 0);
            const int size = static_cast<int>(c.names[i].size());
            EXPECT_EQ(p.length == size, c.whole[i]);
            EXPECT_GE(p.x, c.box.left);
            EXPECT_LE(p.x + NameWidth(c.names[i], p.length), c.box.right);
            EXPECT_GE(p.y, c.box.top);
            EXPECT_LE(p.y + 12, c.box.bottom);
            EXPECT_EQ(p.y, c.box.top + 13 * c.rowOf[i]);
            if (columnLeft[c.columnOf[i]] < 0)
                columnLeft[c.columnOf[i]] = p.x;
            EXPECT_EQ(p.x, columnLeft[c.columnOf[i]]) << "names of a column stand one under the other";
            for (int j = 0; j < i; ++j) {
                if (places[j].length == 0 || places[j].y != p.y)
                    continue;
                EXPECT_GE(p.x, places[j].x + NameWidth(c.names[j], places[j].length))
                    << "overlaps planet " << j;
            }
        }
    }
}

TEST_F(NavigationConsoleTest, OnlyTheExactNameFindsAPlanet)
{
    for (const char* input : {"", "NOVA", "NOVA7 ", "NOVA77"}) {
        SCOPED_TRACE(input);
        NavInput = input;
        PassAfter(1);
        EXPECT_TRUE(TextAt("NO INFORMATION", 205, 75, TEXT_COLOUR));
        EXPECT_FALSE(TextAt("PLANET NAME:", 205, 230, TEXT_COLOUR));
    }
    // With all three planets of one name the first one answers.
    for (Planet& p : Planets)
        p.name = "TWIN";
    Planets[0].government = 1;
    Planets[1].government = 0;
    NavInput = "TWIN";
    PassAfter(1);
    EXPECT_TRUE(TextAt("FEDERATION", 350, 256, TEXT_COLOUR));
}

TEST_F(NavigationConsoleTest, TypingTakesLettersThatWouldOtherwiseOpenConsolesAndReturnEndsIt)
{
    TapWaiting(250, VKEY_ENTER);
    ASSERT_TRUE(NavTyping);
    for (int vk : {int{VKEY_N}, int{'O'}, int{'V'}, int{'A'}, int{VKEY_SPACE}, VKEY_0 + 7, int{'X'}})
        Type(vk);
    EXPECT_EQ(NavInput, "NOVA 7X");
    EXPECT_EQ(GameState, STATE_NAVIGATION_CONSOLE) << "N typed a letter instead of closing the console";
    TapWaiting(60, VKEY_BACKSPACE);
    TapWaiting(60, VKEY_BACKSPACE);
    TapWaiting(60, VKEY_BACKSPACE);
    EXPECT_EQ(NavInput, "NOVA");
    Type('7');
    TapWaiting(60, VKEY_ENTER);
    EXPECT_FALSE(NavTyping);
    EXPECT_EQ(NavInput, "NOVA7");
    PassAfter(1);
    EXPECT_TRUE(TextAt("NOVA7", 350, 230, TEXT_COLOUR));

    // Not typing, the letters are command keys again.
    TapAfter(250, VKEY_N);
    EXPECT_EQ(GameState, STATE_SPACE_VIEW);
    EXPECT_EQ(NavInput, "NOVA7") << "the name is kept when the console closes";
}

// Letters typed while the console waits for Return to be let go reach the
// name at the first pass after the wait, in the order they came. The passes
// here are the loop's own, 16 ms apart, through the wait.
TEST_F(NavigationConsoleTest, LettersTypedDuringTheWaitAfterReturnAreKept)
{
    auto pass = [] {
        AdvanceManualClock(16);
        RunMainLoopPass();
    };
    AdvanceManualClock(250);
    PressKey(VKEY_ENTER);
    RunMainLoopPass();
    ReleaseKey(VKEY_ENTER);
    ASSERT_TRUE(NavTyping);
    for (int vk : {int{'E'}, int{'V'}}) {
        PressKey(vk);
        ReleaseKey(vk);
        pass();
        ASSERT_TRUE(NavigationConsoleWaiting()) << "the letter fell inside the wait";
    }
    for (int i = 0; i < 12; ++i)
        pass();
    EXPECT_EQ(NavInput, "EV");
}

// A game controller types by turning the last letter up and down through
// A to Z, 0 to 9 and space (round), adding a letter, rubbing out and ending
// with its buttons.
TEST_F(NavigationConsoleTest, AControllerTypesByTurningTheLastLetter)
{
    TapWaiting(250, VKEY_BUTTON_SOUTH);
    ASSERT_TRUE(NavTyping);
    struct Step {
        int code;
        const char* typed;
    };
    const Step steps[] = {
        {VKEY_BUTTON_DPAD_UP, "A"},     {VKEY_STICK_UP, "B"},          {VKEY_BUTTON_DPAD_DOWN, "A"},
        {VKEY_STICK_DOWN, " "},         {VKEY_BUTTON_DPAD_DOWN, "9"},  {VKEY_BUTTON_DPAD_RIGHT, "9A"},
        {VKEY_BUTTON_DPAD_DOWN, "9 "},  {VKEY_BUTTON_DPAD_UP, "9A"},   {VKEY_STICK_RIGHT, "9AA"},
    };
    for (const Step& s : steps) {
        Type(s.code);
        EXPECT_EQ(NavInput, s.typed) << "after code " << s.code;
    }
    TapWaiting(60, VKEY_BUTTON_WEST);
    EXPECT_EQ(NavInput, "9A");
    TapWaiting(60, VKEY_BUTTON_SOUTH);
    EXPECT_FALSE(NavTyping);
}

TEST_F(NavigationConsoleTest, AHeldKeyRepeatsAfter150MsAndPassesAre50MsApart)
{
    TapWaiting(250, VKEY_ENTER);
    ASSERT_TRUE(NavTyping);
    PressKey('A');
    PassAfter(60);
    EXPECT_EQ(NavInput, "A");
    PassAfter(60);
    PassAfter(90);
    EXPECT_EQ(NavInput, "A") << "the same key 150 ms after it was taken";
    PassAfter(60);
    EXPECT_EQ(NavInput, "AA") << "the same key 210 ms after it was taken";
    PressKey('B');
    PassAfter(50);
    EXPECT_EQ(NavInput, "AA") << "50 ms since the last typing pass is not enough";
    PassAfter(1);
    EXPECT_EQ(NavInput, "AAB") << "another key at once, though the scan meets A first";
    ReleaseKey('B');
    PassAfter(51);
    EXPECT_EQ(NavInput, "AABA") << "A again: no longer the last key taken";
    ReleaseKey('A');
    PressKey(VKEY_BACKSPACE);
    SetManualClockStep(1);
    for (int i = 0; i < 5; ++i)
        PassAfter(60);
    SetManualClockStep(0);
    EXPECT_EQ(NavInput, "") << "Backspace on an empty name changes nothing";
}

TEST_F(NavigationConsoleTest, ReturnLightsTheButtonWhenTypingStarts)
{
    uint32_t before = ManualClockValue();
    TapWaiting(250, VKEY_ENTER);
    EXPECT_TRUE(NavTyping);
    EXPECT_GE(ManualClockValue() - before, 250u + 101) << "the 101 ms wait after Return";
    PassAfter(1);
    SheetRect lit = ConsoleButtonPicture(BUTTON_SMALL, true);
    EXPECT_TRUE(RegionShows(200, 500, GetImage(IMAGE_STATUS), lit.left, lit.top, lit.Width(), lit.Height()));
}

TEST_F(NavigationConsoleTest, TheNameStopsAtTheEdgeOfItsBoxAndTheSaveLoadsBack)
{
    // W and M are the widest letters (14 pixels), the "-" after the name 5:
    // from x 253, 24 of them end at 594, within the box's 3-pixel margin at
    // 597; a 25th would not. Typed on for far longer than the save reader's
    // 256 characters.
    TapWaiting(250, VKEY_ENTER);
    ASSERT_TRUE(NavTyping);
    for (int i = 0; i < 300; ++i)
        Type(i % 2 ? 'M' : 'W');
    std::string expected;
    for (int i = 0; i < 24; ++i)
        expected += i % 2 ? 'M' : 'W';
    EXPECT_EQ(NavInput, expected);
    // With the last M rubbed out, 17 pixels are left: I (7) and B (10) still
    // fit, exactly up to the margin, and nothing after them.
    TapWaiting(60, VKEY_BACKSPACE);
    expected.pop_back();
    Type('I');
    Type('B');
    Type('W');
    EXPECT_EQ(NavInput, expected + "IB");
    PassAfter(1);
    EXPECT_TRUE(TextAt(NavInput + "-", 253, 513, TEXT_COLOUR));
    EXPECT_TRUE(FilledWith(598, 510, 600, 526, 0, 200, 0)) << "the text stays inside the box";

    const std::string typed = NavInput;
    // The fixture holds the repair tick an hour ahead; a saved game never
    // holds a time after its moment of saving, so the tick is brought back.
    PlayerShip->repairTime = GameClock.now;
    const std::vector<uint8_t> payload = SaveGamePayload();
    NavInput.clear();
    std::string why;
    ASSERT_TRUE(LoadGamePayload(payload, why)) << why;
    EXPECT_EQ(NavInput, typed);
}

TEST(PlanetBearing, IsAlways0To359OnTheAxesAndDiagonals)
{
    // A planet a hair below the rightward axis used to read 360.
    struct Case {
        double dx, dy;  // ship minus planet
        int bearing;
    };
    const Case cases[] = {
        {-1000, 0, 0}, {-1000, -1e-20, 0}, {-1000, 1e-20, 0},  // right
        {1000, 0, 180}, {0, 1000, 90}, {0, -1000, 270},        // left, up, down
        {-1000, 1000, 45}, {-1000, -1000, 314},                 // the diagonals beside 0, short pi truncated
    };
    Planet planet;
    Ship ship;
    for (const Case& c : cases) {
        ship.x = c.dx;
        ship.y = c.dy;
        EXPECT_EQ(PlanetBearing(&ship, &planet), c.bearing) << c.dx << ", " << c.dy;
    }
}
