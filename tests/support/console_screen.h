// Support for the console scenario tests: the game's real pictures loaded
// once per test suite from the built game directory, main-loop passes on the
// manual clock with scripted keys, and exact reads of the drawn back buffer
// (texts against the font sheet's glyphs, pictures against their source
// regions, filled colours).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "space/console_slot.h"
#include "support/game_world.h"

class ClientGraphic;
struct CrewMember;
struct Ship;

// Loads the image set from the game directory once; false when one of the
// pictures the consoles draw from is missing there.
bool LoadConsolePictures(const char* gameDir);
void ReleaseConsolePictures();

class ConsoleTest : public GameWorldTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite() { ReleaseConsolePictures(); }
    void SetUp() override;

    // One main-loop pass ms after the previous clock reading.
    void PassAfter(uint32_t ms);
    // Holds vk for exactly one pass, ms after the previous reading.
    void TapAfter(uint32_t ms, int vk);
    // Unless somebody already sits at the console of the slot, seats the
    // crew member whose start place is nearest to it there (SeatOperator; it
    // leaves another seat first); then opens the console with its key from
    // the space view.
    void OpenConsole(ConsoleSlot slot, int vk, int state);
    // As a player seats an operator: from the space view the roster member's
    // digit shows its deck map, the route driver walks it to the console's
    // seat with the arrow keys (standing it up first when it sits elsewhere)
    // and seats it with Space, and 0 goes back to the space view with the
    // selection dropped. Nothing happens when it already sits there. The
    // walk moves the manual clock on by some seconds of game time.
    void SeatOperator(int rosterIndex, ConsoleSlot slot);

    // Writes the back buffer as console-<name>.png into the directory named
    // by VANTRELL_SCREENSHOT_DIR, when that is set.
    static void SaveScreenshot(const std::string& name);

    static bool imagesLoaded;
};

// The unit tests are built knowing where the built game directory is.
#ifdef VANTRELL_GAME_DIR
inline void ConsoleTest::SetUpTestSuite() { imagesLoaded = LoadConsolePictures(VANTRELL_GAME_DIR); }
#endif

// Every pixel of text drawn left-aligned with its pen at (x, y) in the font
// colour is on the back buffer exactly as the font sheet has it.
::testing::AssertionResult TextAt(const std::string& text, int x, int y, int colour);
// Pen x of text centred by DrawText in a box from 0 to right.
int CentredX(const std::string& text, int right);
// The back buffer's w x h rectangle at (dx, dy) equals the source region,
// except where the source has the transparent mask colour.
::testing::AssertionResult RegionShows(int dx, int dy, ClientGraphic* source, int sx, int sy, int w, int h);
// Every pixel of the inclusive rectangle has the colour.
::testing::AssertionResult FilledWith(int left, int top, int right, int bottom, int r, int g, int b);
// The back buffer's colour at (x, y), alpha ignored.
uint32_t ColourAt(int x, int y);
uint32_t Colour(int r, int g, int b);
