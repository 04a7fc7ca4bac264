// Crew start values, the roster and selecting a crew member (timing, state,
// map loading).
#include <gtest/gtest.h>

#include <cmath>

#include "app/command_keys.h"
#include "crew/crew.h"
#include "deckmap/deck_map.h"
#include "platform/clock.h"
#include "play/game_state.h"
#include "space/star_system.h"
#include "support/game_world.h"

namespace {

// Each test begins with a freshly loaded world, so Characters and the roster hold the start
// values. Game time is set by hand through GameClock.now, which lets the timing rules be tested to
// the millisecond without waiting.
class CrewTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        LoadWorld();
    }

    // Selects at START_MS + atMs of game time.
    void SelectAt(int64_t atMs, int index)
    {
        GameClock.now = START_MS + atMs;
        SelectCrewMember(index);
    }
};

}  // namespace

TEST_F(CrewTest, StartValuesWithCornersTurnedToTheStartHeading)
{
    // Roster members sit in slots 3 to 8, so roster index 1 is slot 4.
    const CrewMember& jorn = Characters[4];
    EXPECT_EQ(jorn.slot, 4);
    EXPECT_EQ(jorn.name, "JORN TAVI");
    EXPECT_EQ(jorn.heading, 45);
    EXPECT_EQ(jorn.hp, 39);
    EXPECT_EQ(jorn.computer, 80);
    EXPECT_EQ(jorn.posture, 1);
    EXPECT_EQ(jorn.ship, PlayerShip);
    EXPECT_EQ(jorn.turnCos, CosTable[4]);
    EXPECT_EQ(jorn.turnSin, SinTable[4]);
    // Front-left (16, -16) turned left by 45 degrees points straight up.
    EXPECT_NEAR(jorn.cornerX[0], 0.0, 1e-9);
    // With y pointing down, a left turn by angle a maps (x, y) to (x cos a + y sin a, y cos a - x
    // sin a). For (16, -16) at 45 degrees that gives (0, -22.63).
    EXPECT_NEAR(jorn.cornerY[0], -16.0 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(jorn.cornerX[3], 16.0 * std::sqrt(2.0), 1e-9);

    const CrewMember& teska = Characters[7];
    EXPECT_EQ(teska.heading, 90);
    EXPECT_NEAR(teska.cornerX[0], -16.0, 1e-9);  // (16, -16) -> (-16, -16)
    EXPECT_NEAR(teska.cornerY[0], -16.0, 1e-9);
    EXPECT_NEAR(teska.cornerX[1], -16.0, 1e-9);  // (-16, -16) -> (-16, 16)
    EXPECT_NEAR(teska.cornerY[1], 16.0, 1e-9);

    const CrewMember& tam = Characters[3];
    EXPECT_EQ(tam.cornerX[0], 16.0) << "heading 0 keeps the default square exactly";
    EXPECT_EQ(tam.cornerY[0], -16.0);
    EXPECT_EQ(tam.x, 2253.0);

    EXPECT_EQ(Characters[0].name, "") << "slots outside 3..8 stay as constructed";
    EXPECT_EQ(Characters[0].cornerX[1], -16.0);
    EXPECT_EQ(SelectedCrewIndex, -1);
}

// The gap counts from the last accepted selection. The call at 1150 is refused and leaves the
// times alone, so 1200 passes at exactly 200 ms after 1000, though only 50 ms after the refused
// call.
TEST_F(CrewTest, SelectionsLessThan200MsApartAreIgnored)
{
    SelectAt(1000, 1);
    EXPECT_EQ(CurrentCrewMember->name, "JORN TAVI");
    EXPECT_EQ(SelectedCrewIndex, 1);
    EXPECT_EQ(GameState, STATE_DECK_MAP);
    EXPECT_EQ(ReturnState, STATE_SPACE_VIEW);
    EXPECT_EQ(LastActionTime, START_MS + 1000);

    SelectAt(1150, 2);
    EXPECT_EQ(CurrentCrewMember->name, "JORN TAVI");
    EXPECT_EQ(LastActionTime, START_MS + 1000);

    SelectAt(1200, 2);
    EXPECT_EQ(CurrentCrewMember->name, "PELO DASKIN");
    EXPECT_EQ(CrewSelectTime, START_MS + 1200);

    // A clock that went backwards never passes.
    SelectAt(900, 0);
    EXPECT_EQ(CurrentCrewMember->name, "PELO DASKIN");
}

TEST_F(CrewTest, SelectingFromTheSheetShowsTheDeckMap)
{
    GameState = STATE_CHARACTER_SHEET;
    ReturnState = STATE_DECK_MAP;
    SelectAt(1000, 5);
    EXPECT_EQ(GameState, STATE_DECK_MAP);
    EXPECT_EQ(ReturnState, STATE_SPACE_VIEW);
    EXPECT_EQ(CurrentCrewMember->name, "BRUN HOL");
}

// Valid roster indexes are 0 to 5, so 6 is the first one past the end. The selection time still
// moves on.
TEST_F(CrewTest, ARosterIndexBeyondTheRosterKeepsTheCurrentCrewMember)
{
    SelectAt(1000, 6);
    EXPECT_EQ(CurrentCrewMember, &Characters[3]);
    EXPECT_EQ(SelectedCrewIndex, -1);
    EXPECT_EQ(GameState, STATE_DECK_MAP) << "the other steps still run";
    EXPECT_EQ(CrewSelectTime, START_MS + 1000);
}

TEST_F(CrewTest, SelectingACrewMemberOnAnotherMapLoadsThatMapOnce)
{
    // The map file holds hex text: "2A" becomes the cell value 0x2A.
    WriteFile("DAT/earth.map", "2A");
    Characters[5].mapIndex = MAP_SLOT_PLANET;  // PELO DASKIN
    Characters[6].mapIndex = MAP_SLOT_PLANET;  // MIRRA OSTVALE

    SelectAt(1000, 2);
    EXPECT_EQ(CurrentMap, &DeckMaps[MAP_SLOT_PLANET]);
    ASSERT_NE(DeckMaps[MAP_SLOT_PLANET].baseLayer, nullptr);
    EXPECT_EQ(DeckMaps[MAP_SLOT_PLANET].baseLayer[0], 0x2A);
    EXPECT_EQ(MapPixelWidth, 1600);

    // This value exists only in memory. A reload would put 0x2A back, so finding 7 afterwards
    // shows the file was not read again.
    DeckMaps[MAP_SLOT_PLANET].baseLayer[0] = 7;
    SelectAt(1300, 3);
    EXPECT_EQ(DeckMaps[MAP_SLOT_PLANET].baseLayer[0], 7) << "same map: not reloaded";

    // Selections here are 300 ms apart to clear the 200 ms limit. The ship's map is 187 cells of
    // 32 pixels wide, which makes 5984; the planet's 1600 is 50 cells.
    SelectAt(1600, 0);
    EXPECT_EQ(CurrentMap, &DeckMaps[MAP_SLOT_SHIP]);
    EXPECT_EQ(MapPixelWidth, 5984) << "back on the deck, its map is loaded again";
}

TEST_F(CrewTest, ResetPutsRecordsBackToConstructedValues)
{
    SelectAt(1000, 1);
    ResetCrew();
    EXPECT_EQ(CurrentCrewMember, nullptr);
    EXPECT_EQ(CrewRoster, nullptr);
    EXPECT_EQ(SelectedCrewIndex, -1);
    EXPECT_EQ(CrewSelectTime, 0);
    EXPECT_EQ(Characters[4].name, "");
    EXPECT_EQ(Characters[4].cornerY[2], 16.0);
    // With the roster pointer cleared, even a valid index must give null.
    EXPECT_EQ(RosterMember(0), nullptr);
}
