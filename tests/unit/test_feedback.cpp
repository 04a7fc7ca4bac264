// The reports that tell the player how the battle goes: their texts, and that
// each comes when its event happens: a kill with the number left (two kills
// in one pass included), a failure and its mending, a weapon armed, a crew
// member seated or refused, a teleport.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "crew/crew.h"
#include "deckmap/crew_movement.h"
#include "deckmap/deck_map.h"
#include "engine/game_clock.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "space/battle_record.h"
#include "space/damage.h"
#include "space/energy.h"
#include "space/feedback.h"
#include "space/messages.h"
#include "space/motion.h"
#include "space/star_system.h"
#include "space/weapons.h"
#include "support/deck_fixture.h"
#include "support/game_world.h"

namespace {

constexpr int32_t SEAT = 33;

// The list's texts, newest first.
std::vector<std::string> ListTexts()
{
    std::vector<std::string> texts;
    for (const MessageNode* m = MessageList; m; m = m->next)
        texts.push_back(m->text);
    return texts;
}

class FeedbackTest : public GameWorldTest {
protected:
    void Step(uint32_t ms)
    {
        AdvanceManualClock(ms);
        ReadGameClock();
    }
};

TEST_F(FeedbackTest, ReportsSayWhatAFailureTakesAndWhatAMendingGivesBack)
{
    struct Case {
        int system;
        const char* failed;
        const char* restored;
    };
    const Case cases[] = {
        {SYSTEM_WARP_DRIVE, "WARP DRIVE FAILED: NO FLIGHT", "WARP DRIVE MENDED: FLIGHT BACK"},
        {SYSTEM_CONTROL, "CONTROL FAILED: NO STEERING", "CONTROL MENDED: STEERING BACK"},
        {SYSTEM_FORCEWALL, "FORCEWALL FAILED: NO FORCE WALL", "FORCEWALL MENDED: FORCE WALL BACK"},
        {SYSTEM_AUTO_REPAIR, "AUTO REPAIR FAILED: NO REPAIRS", "AUTO REPAIR MENDED: REPAIRS BACK"},
        {SYSTEM_COMPUTER, "COMPUTER FAILED: NO COMPUTER LOG", "COMPUTER MENDED: LOG BACK"},
        {SYSTEM_DETECTOR_1 + 1, "DETECTOR 2 FAILED: NO SHORT SCAN", "DETECTOR 2 MENDED: SHORT SCAN BACK"},
        {SYSTEM_HULL_SENSOR, "HULL SENSOR FAILED: NO EXTRA SCAN", "HULL SENSOR MENDED: EXTRA SCAN"},
        {4, "ENERGY BANK 5 FAILED: BANK EMPTIED", "ENERGY BANK 5 MENDED: BANK CHARGES"},
        {SYSTEM_WEAPON_1 + 2, "WEAPON 3 FAILED: CANNOT FIRE", "WEAPON 3 MENDED: CAN FIRE"},
        // The rules give these nothing the player would miss.
        {SYSTEM_LIFE_SUPPORT, "LIFE SUPPORT FAILED", "LIFE SUPPORT MENDED"},
        {SYSTEM_DETECTOR_1, "DETECTOR 1 FAILED", "DETECTOR 1 MENDED"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FailureReport(c.system), c.failed);
        EXPECT_EQ(RestoredReport(c.system), c.restored);
    }
    EXPECT_EQ(DestroyedReport(11), "HOSTILE DESTROYED, 11 LEFT");
    EXPECT_EQ(DestroyedReport(1), "HOSTILE DESTROYED, 1 LEFT");
    EXPECT_EQ(DestroyedReport(0), "LAST HOSTILE DESTROYED");
    EXPECT_EQ(ArmingReport(0), "ACTIVATING WEAPON 1");
    EXPECT_EQ(ArmingReport(4), "ACTIVATING WEAPON 5");
}

// Twelve hostiles far from the player and from each other; each pass some of
// them have been breaking up long enough to end in their final blast, and the
// update that takes them out of the list reports each with the number still
// in it.
TEST_F(FeedbackTest, EveryKillIsReportedWithTheNumberLeftTwoInOnePassIncluded)
{
    {
        std::filesystem::create_directories("DAT");
        std::ofstream ships("DAT/ships.dat");
        for (int i = 0; i < HOSTILE_SHIP_COUNT; ++i)
            ships << "FAR " << 200000 + 30000 * i << ".0 200000.0\n";
    }
    LoadWorld();
    Step(0);
    ASSERT_EQ(HostileShipsLeft(), HOSTILE_SHIP_COUNT);
    const int perPass[] = {2, 1, 3, 1, 1, 1, 1, 1, 1};  // 12 in all
    int left = HOSTILE_SHIP_COUNT;
    for (int removeNow : perPass) {
        ResetMessages();
        int marked = 0;
        for (Ship* s = ShipList; s && marked < removeNow; s = s->next)
            if (s != PlayerShip && s->mode != ModeBreakingUp) {
                // Broken up long enough for the final blast in this pass.
                s->mode = ModeBreakingUp;
                s->breakupTime = GameClock.now - 2 * BREAKUP_DELAY_MS;
                ++marked;
            }
        ASSERT_EQ(marked, removeNow);
        Step(16);
        UpdateShips();
        std::vector<std::string> expected;
        for (int k = 0; k < removeNow; ++k) {
            --left;
            expected.insert(expected.begin(), DestroyedReport(left));
        }
        EXPECT_EQ(ListTexts(), expected) << left << " left";
        EXPECT_EQ(HostileShipsLeft(), left);
        EXPECT_EQ(Battle.hostilesDestroyed, HOSTILE_SHIP_COUNT - left);
    }
    EXPECT_EQ(ListTexts().front(), "LAST HOSTILE DESTROYED");
}

TEST_F(FeedbackTest, AFailedSystemChosenForRepairIsReportedBackWhenItWorksAgain)
{
    LoadWorld();
    Step(0);
    Ship* p = PlayerShip;
    p->systems[SYSTEM_WARP_DRIVE] = 8;  // of 20: two repair ticks from working
    RepairTarget = SYSTEM_WARP_DRIVE;
    p->repairTime = GameClock.now;
    ResetMessages();
    for (int tick = 0; tick < 2; ++tick) {
        EXPECT_TRUE(ListTexts().empty()) << "nothing said before it works, tick " << tick;
        Step(static_cast<uint32_t>(REPAIR_INTERVAL_MS + 1));
        RunEnergyTick(p);
    }
    ASSERT_EQ(p->systems[SYSTEM_WARP_DRIVE], 10);
    EXPECT_EQ(ListTexts(), std::vector<std::string>{"WARP DRIVE MENDED: FLIGHT BACK"});
    Step(static_cast<uint32_t>(REPAIR_INTERVAL_MS + 1));
    RunEnergyTick(p);
    EXPECT_EQ(p->systems[SYSTEM_WARP_DRIVE], 11);
    EXPECT_EQ(ListTexts().size(), 1u) << "said once, when it comes back";
}

TEST_F(FeedbackTest, ArmingSaysWhichWeaponOfTheKalveronAndHostilesStayPlain)
{
    LoadWorld();
    Step(0);
    ToggleWeapon(PlayerShip, 2);
    EXPECT_EQ(ComputerLog[0], "ACTIVATING WEAPON 3");
    Ship hostile;
    InitHostileShip(&hostile);
    ShipList = hostile.next;  // keep the stack record out of the list
    ToggleWeapon(&hostile, 0);
    ASSERT_NE(MessageList, nullptr);
    EXPECT_EQ(MessageList->text, "ACTIVATING WEAPON");
}

class SeatReportTest : public FeedbackTest {
protected:
    void SetUp() override
    {
        FeedbackTest::SetUp();
        std::vector<FixtureCell> seats = {{20, 20, SEAT}};
        for (const ConsoleSeat& s : CONSOLE_SEATS)
            seats.push_back({s.column, s.row, SEAT});
        BuildFixtureMap(MAP_SLOT_SHIP, 187, 132, seats);
    }
    // One pass of the map keys with keys held.
    void Keys(std::initializer_list<int> keys)
    {
        Step(20);
        for (int k : keys)
            PressKey(k);
        UpdateCrewMovement();
        for (int k : keys)
            ReleaseKey(k);
    }
    Ship ship;
};

TEST_F(SeatReportTest, SittingDownARefusalANearMissAndATeleportAreEachSaidOnce)
{
    const ConsoleSeat& weapons = CONSOLE_SEATS[3];
    ASSERT_EQ(weapons.slot, CONSOLE_WEAPONS);
    CrewMember& a = PlaceCrew(0, MAP_SLOT_SHIP, weapons.column * 32 + 16, weapons.row * 32 + 16, 0);
    a.ship = &ship;
    Keys({VKEY_SPACE});
    ASSERT_EQ(a.posture, POSTURE_SEATED);
    ASSERT_NE(MessageList, nullptr);
    EXPECT_EQ(MessageList->text, a.name + " AT THE WEAPONS CONSOLE");
    EXPECT_EQ(MessageList->sender, a.slot) << "the crew member's own picture";

    // The seat of no console.
    ResetMessages();
    CrewMember& b = PlaceCrew(1, MAP_SLOT_SHIP, 20 * 32 + 16, 20 * 32 + 16, 0);
    CurrentCrewMember = &b;
    Keys({VKEY_SPACE});
    EXPECT_EQ(ListTexts(), std::vector<std::string>{b.name + " SITS DOWN"});

    // Someone else's seat, with Space held over several passes: said once.
    ResetMessages();
    CrewMember& c = PlaceCrew(2, MAP_SLOT_SHIP, weapons.column * 32 + 8, weapons.row * 32 + 8, 0);
    CurrentCrewMember = &c;
    Keys({});  // Space let go since b sat down
    PressKey(VKEY_SPACE);
    for (int pass = 0; pass < 5; ++pass) {
        Step(20);
        UpdateCrewMovement();
    }
    ReleaseKey(VKEY_SPACE);
    EXPECT_NE(c.posture, POSTURE_SEATED);
    EXPECT_EQ(ListTexts(), std::vector<std::string>{c.name + " CANNOT SIT: " + a.name + " HAS THAT SEAT"});
    Keys({});
    Keys({VKEY_SPACE});
    EXPECT_EQ(ListTexts().size(), 2u) << "a new press says it again";

    // One cell short of a free seat.
    ResetMessages();
    c.x = 19 * 32 + 16;
    c.y = 20 * 32 + 16;
    b.seat->state = 0;  // b's seat free again for the test
    b.seat = nullptr;
    b.posture = 0;
    Keys({});
    Keys({VKEY_SPACE});
    EXPECT_EQ(ListTexts(), std::vector<std::string>{"STEP ONTO THE SEAT TO SIT DOWN"});

    // Nothing said in the open.
    ResetMessages();
    c.x = 100 * 32 + 16;
    c.y = 100 * 32 + 16;
    Keys({});
    Keys({VKEY_SPACE});
    EXPECT_TRUE(ListTexts().empty());

    // Down through the pad, and back up.
    BuildFixtureMap(MAP_SLOT_PLANET, 50, 50, {}, 1, true);
    CurrentMap = &DeckMaps[MAP_SLOT_SHIP];
    c.x = 37 * 32 + 1;
    c.y = 55 * 32 + 31;
    CheckTeleport();
    EXPECT_EQ(ListTexts().front(), c.name + " TELEPORTED DOWN TO THE PLANET");
    c.x = 6 * 32 + 5;
    c.y = 46 * 32 + 5;
    CheckTeleport();
    EXPECT_EQ(ListTexts().front(), c.name + " TELEPORTED UP TO THE KALVERON");
}

}  // namespace
