// The end of a battle on real main-loop passes with the manual clock and the
// real pictures: the last hostile breaking up wins it, the Kalveron breaking
// up loses it once its final blast has played. Either way the end screen
// shows the figures, the saved game is gone and stays gone (no autosave, no
// quit save), Tab goes back to the title menu and a new game starts clean.
// No screen the end screen can come up over takes Tab.
// The counters survive a save and load; an older save loads with them at 0.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "config/settings.h"
#include "engine/game_clock.h"
#include "engine/save_io.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "play/autosave.h"
#include "play/end_of_battle.h"
#include "play/game_state.h"
#include "play/new_game.h"
#include "play/save_game.h"
#include "screens/end_screen.h"
#include "space/battle_record.h"
#include "space/damage.h"
#include "space/difficulty.h"
#include "space/ship_kind.h"
#include "space/star_system.h"
#include "space/weapons.h"
#include "support/console_screen.h"
#include "tools/controls/controls_table.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t PASS_MS = 100;
constexpr int64_t HOUR_MS = 3600000;
// The Kalveron's fitted systems: all 29 but energy banks 8 to 10.
constexpr int KALVERON_SYSTEMS = 26;

int FigureY(int row) { return END_FIGURES_TOP + row * END_FIGURE_STEP; }

// Every hostile ship far out of reach: no hit lands but the test's own.
std::string FarHostiles()
{
    std::string dat;
    for (int i = 0; i < HOSTILE_SHIP_COUNT; ++i)
        dat += "FAR " + std::to_string(900000 + 10000 * i) + ".0 900000.0\n";
    return dat;
}

bool LargeExplosionShowing()
{
    for (const Explosion* e = ExplosionList; e; e = e->next)
        if (e->size == EXPLOSION_LARGE)
            return true;
    return false;
}

class EndOfBattleTest : public ConsoleTest {
protected:
    // ms on the title menu, which the play clock never sees, and the first
    // pass of play.
    void ArriveFromTheMenu(uint32_t ms)
    {
        AdvanceManualClock(ms);
        ReadFrameClock();
        StandStill(PlayTimeNow() - GameClock.now);
        GameClock.last = GameClock.now;
        CurrentAppScreen = APP_PLAY;
        PassAfter(0);
    }

    void SetUp() override
    {
        ConsoleTest::SetUp();
        if (IsSkipped())
            return;
        ResetGameTables();
        WriteFile("DAT/ships.dat", FarHostiles());
        LoadWorld();
        SetBattleDifficulty(DIFFICULTY_CLASSIC);  // the original rules and their numbers
        ASSERT_EQ(HostileShipsLeft(), HOSTILE_SHIP_COUNT);
        // No auto-repair mends what the tests break.
        PlayerShip->repairTime = START_MS + 3600000;
        ArriveFromTheMenu(5000);
        ASSERT_EQ(Battle.playTimeMs, 0);
        ASSERT_TRUE(SaveGame());
        ASSERT_TRUE(fs::exists(SaveFileName));
    }

    Ship* AnyHostile()
    {
        for (Ship* s = ShipList; s; s = s->next)
            if (s != PlayerShip)
                return s;
        return nullptr;
    }

    // Every system the kind's hit table can pick at 0 but the hull at hull:
    // the next hit of that much ends exactly at zero hull.
    static void LeaveOnlyTheHull(Ship* ship, int32_t hull)
    {
        for (int r = 0; r < 100; ++r) {
            int system = HitTableSystem(ship->kind, r);
            if (system >= 0)
                ship->systems[system] = 0;
        }
        ship->systems[SYSTEM_HULL] = hull;
    }

    // The end screen's texts as the player reads them.
    static void ExpectFigures(const char* title, const char* time, const std::string& destroyed,
                              const std::string& hits, const std::string& working)
    {
        EXPECT_TRUE(TextAt(title, CentredX(title, 800), END_TITLE_Y, END_COLOUR_TITLE));
        EXPECT_TRUE(TextAt("TIME PLAYED", END_LABEL_X, FigureY(0), END_COLOUR_TEXT));
        EXPECT_TRUE(TextAt(time, END_VALUE_X, FigureY(0), END_COLOUR_VALUE));
        EXPECT_TRUE(TextAt("HOSTILES DESTROYED", END_LABEL_X, FigureY(1), END_COLOUR_TEXT));
        EXPECT_TRUE(TextAt(destroyed, END_VALUE_X, FigureY(1), END_COLOUR_VALUE));
        EXPECT_TRUE(TextAt("HITS TAKEN", END_LABEL_X, FigureY(2), END_COLOUR_TEXT));
        EXPECT_TRUE(TextAt(hits, END_VALUE_X, FigureY(2), END_COLOUR_VALUE));
        EXPECT_TRUE(TextAt("SYSTEMS WORKING", END_LABEL_X, FigureY(3), END_COLOUR_TEXT));
        EXPECT_TRUE(TextAt(working + " OF 29", END_VALUE_X, FigureY(3), END_COLOUR_VALUE));
        const std::string hint = "PRESS TAB FOR THE TITLE MENU";
        EXPECT_TRUE(TextAt(hint, CentredX(hint, 800), END_HINT_Y, END_COLOUR_HINT));
    }

    // With the battle over: a minute and more of passes with autosave every
    // minute writes nothing, the figures stand still, and the quit save
    // writes nothing either.
    void ExpectTheFinishedGameIsNeverSaved()
    {
        ASSERT_TRUE(SetSetting(SETTING_AUTOSAVE, 1));
        PlayerShip->speed = PlayerShip->targetSpeed = 2.0f;
        const BattleRecord frozen = Battle;
        const double x = PlayerShip->x;
        for (int pass = 0; pass < 700; ++pass)
            PassAfter(PASS_MS);
        FinishSaveWrites();
        EXPECT_FALSE(fs::exists(SaveFileName)) << "an autosave wrote the finished game back";
        EXPECT_EQ(Battle.playTimeMs, frozen.playTimeMs);
        EXPECT_EQ(Battle.hitsTaken, frozen.hitsTaken);
        EXPECT_EQ(PlayerShip->x, x) << "the star system stands still behind the end screen";
        EXPECT_FALSE(SaveGame());
        EXPECT_FALSE(fs::exists(SaveFileName)) << "the quit save wrote the finished game back";
        EXPECT_EQ(GameState, STATE_END_SCREEN);
        ASSERT_TRUE(SetSetting(SETTING_AUTOSAVE, 0));
    }

    // Escape, which the deck map takes for the space view, and the command
    // keys do nothing here; Tab ends the loop for the title menu, which finds
    // no saved game, and a new game from there is a fresh one.
    void ExpectTabLeadsToACleanNewGame()
    {
        for (int vk : {VKEY_ESCAPE, VKEY_S, VKEY_0, VKEY_1}) {
            TapAfter(PASS_MS, vk);
            EXPECT_FALSE(QuitRequested) << vk;
            EXPECT_EQ(GameState, STATE_END_SCREEN) << vk;
        }

        PressKey(VKEY_TAB);
        EXPECT_EQ(RunMainLoopUntil([] { return CurrentAppScreen == APP_TITLE_MENU; }, 100), 1)
            << "the pass that read Tab leaves for the title menu";
        ReleaseKey(VKEY_TAB);
        EXPECT_FALSE(TitleRequested);
        EXPECT_EQ(PlayerShip, nullptr) << "the finished game is discarded";
        EXPECT_EQ(LoadSavedGame(), LOAD_NO_FILE);
        StartNewGame();
        EXPECT_FALSE(BattleOver());
        EXPECT_EQ(GameState, STATE_SPACE_VIEW);
        EXPECT_EQ(Battle.playTimeMs, 0);
        EXPECT_EQ(Battle.hostilesDestroyed, 0);
        EXPECT_EQ(Battle.hitsTaken, 0);
        EXPECT_EQ(HostileShipsLeft(), HOSTILE_SHIP_COUNT);
        EXPECT_EQ(WorkingSystemCount(PlayerShip), KALVERON_SYSTEMS);
        EXPECT_EQ(PlayerShip->mode, ModeAttacking);
        ArriveFromTheMenu(5000);
        PassAfter(PASS_MS);
        EXPECT_EQ(Battle.playTimeMs, PASS_MS) << "the new game counts its own time";
        EXPECT_EQ(GameState, STATE_SPACE_VIEW);
    }
};

}  // namespace

TEST_F(EndOfBattleTest, TheLastHostileBreakingUpWinsTheBattle)
{
    // An hour played in an earlier session, resumed; 11 hostiles already gone.
    Battle.playTimeMs = HOUR_MS;
    Ship* last = AnyHostile();
    ASSERT_NE(last, nullptr);
    for (Ship* s = ShipList; s; s = s->next)
        if (s != PlayerShip && s != last)
            s->mode = ModeRemoved;
    PassAfter(PASS_MS);
    ASSERT_EQ(HostileShipsLeft(), 1);
    ASSERT_EQ(Battle.hostilesDestroyed, HOSTILE_SHIP_COUNT - 1);
    EXPECT_EQ(GameState, STATE_SPACE_VIEW) << "one hostile is left";

    // Three hits on the Kalveron, then three of its systems destroyed.
    for (int hit = 0; hit < 3; ++hit)
        DamageShip(PlayerShip, 1);
    for (int system : {SYSTEM_TELEPORT, SYSTEM_COMPUTER, SYSTEM_WARP_DRIVE})
        PlayerShip->systems[system] = 0;
    // A point of damage leaves any system above half (none is below 10).
    ASSERT_EQ(WorkingSystemCount(PlayerShip), KALVERON_SYSTEMS - 3);

    // A hit that takes the last hostile's hull to zero.
    LeaveOnlyTheHull(last, 30);
    DamageShip(last, 30);
    ASSERT_EQ(last->mode, ModeBreakingUp);

    int passes = 0;
    while (GameState != STATE_END_SCREEN && passes < 200) {
        EXPECT_EQ(HostileShipsLeft(), 1) << "the screen comes with the removal, not before";
        PassAfter(PASS_MS);
        ++passes;
    }
    ASSERT_EQ(GameState, STATE_END_SCREEN);
    EXPECT_EQ(CurrentBattleOutcome(), BATTLE_WON);
    EXPECT_EQ(HostileShipsLeft(), 0);
    EXPECT_EQ(Battle.hostilesDestroyed, HOSTILE_SHIP_COUNT);
    EXPECT_EQ(Battle.hitsTaken, 3);
    // The break-up lasts 5000 to 5099 ms: 51 passes of 100 ms.
    EXPECT_EQ(passes, 51);
    EXPECT_EQ(Battle.playTimeMs, HOUR_MS + (1 + passes) * PASS_MS);
    EXPECT_FALSE(fs::exists(SaveFileName)) << "the finished game's save is removed";
    EXPECT_EQ(CountLogLines("The battle is won"), 1);

    PassAfter(PASS_MS);  // the screen as it stays
    ExpectFigures("VICTORY", "1:00:05", "12", "3", "23");
    SaveScreenshot("end-victory");

    ExpectTheFinishedGameIsNeverSaved();
    ExpectTabLeadsToACleanNewGame();
}

TEST_F(EndOfBattleTest, AHitThatLeavesTheHullAtZeroLosesItOnceTheBreakUpHasPlayed)
{
    const Ship before = *PlayerShip;
    LeaveOnlyTheHull(PlayerShip, 7);
    DamageShip(PlayerShip, 7);
    ASSERT_EQ(PlayerShip->systems[SYSTEM_HULL], 0);
    ASSERT_EQ(PlayerShip->mode, ModeBreakingUp);
    // Every other system whole again, so the screen has something to count.
    for (int j = 0; j < SHIP_SYSTEM_COUNT; ++j)
        if (j != SYSTEM_HULL)
            PlayerShip->systems[j] = before.systems[j];

    // Tab held through the end: the screen stays until it is let go.
    PressKey(VKEY_TAB);
    // Passes of 50 ms: through the break-up, the final blast and its six
    // frames. The screen comes in the pass the blast's last explosion goes.
    bool blastSeen = false;
    int passes = 0;
    while (GameState != STATE_END_SCREEN && passes < 400) {
        AdvanceManualClock(50);
        RunMainLoopPass();
        ++passes;
        bool removed = PlayerShip->mode == ModeRemoved;
        blastSeen = blastSeen || (removed && LargeExplosionShowing());
        if (GameState == STATE_END_SCREEN) {
            EXPECT_TRUE(blastSeen) << "the end screen came before the final blast";
        } else if (removed) {
            EXPECT_TRUE(LargeExplosionShowing()) << "the blast is over, the screen should be up (pass " << passes
                                                 << ")";
        }
    }
    ASSERT_EQ(GameState, STATE_END_SCREEN);
    EXPECT_EQ(CurrentBattleOutcome(), BATTLE_LOST);
    // 5000 to 5099 ms of break-up, then six explosion frames of just over
    // 100 ms: a step every third 50 ms pass.
    EXPECT_GE(passes, 101 + 18);
    EXPECT_LE(passes, 102 + 18);
    EXPECT_EQ(Battle.hitsTaken, 1);
    EXPECT_EQ(Battle.hostilesDestroyed, 0);
    EXPECT_EQ(Battle.playTimeMs, passes * 50);
    EXPECT_FALSE(fs::exists(SaveFileName));
    EXPECT_EQ(CountLogLines("The battle is lost"), 1);

    for (int pass = 0; pass < 5; ++pass)
        PassAfter(PASS_MS);
    EXPECT_FALSE(TitleRequested) << "Tab held from the battle left the end screen";
    ReleaseKey(VKEY_TAB);
    PassAfter(PASS_MS);
    char time[16];
    FormatPlayTime(Battle.playTimeMs, time, sizeof time);
    ExpectFigures("THE KALVERON IS LOST", time, "0", "1", std::to_string(KALVERON_SYSTEMS - 1));
    SaveScreenshot("end-defeat");

    ExpectTheFinishedGameIsNeverSaved();
    ExpectTabLeadsToACleanNewGame();
}

TEST(EndScreenTest, PlayTimeReadsAsHoursMinutesAndSeconds)
{
    struct Case {
        int64_t ms;
        const char* text;
    };
    const Case cases[] = {
        {0, "0:00:00"},         {999, "0:00:00"},          {59999, "0:00:59"},   {60000, "0:01:00"},
        {3599999, "0:59:59"},   {3723000, "1:02:03"},      {36000000, "10:00:00"}, {-5000, "0:00:00"},
        {360000000000, "100000:00:00"},
    };
    for (const Case& c : cases) {
        char text[32];
        FormatPlayTime(c.ms, text, sizeof text);
        EXPECT_STREQ(text, c.text) << c.ms;
    }
}

// The counters ride in the saved game; a save of the first format, which had
// none, loads with them at 0.
class BattleRecordSaveTest : public GameWorldTest {};

TEST_F(BattleRecordSaveTest, CountersSurviveASaveAndAnOlderSaveLoadsWithThemAtZero)
{
    LoadWorld();
    Battle.playTimeMs = 4 * HOUR_MS + 17;
    Battle.hostilesDestroyed = 5;
    Battle.hitsTaken = 321;
    const std::vector<uint8_t> payload = SaveGamePayload();

    DiscardGame();
    ASSERT_EQ(Battle.hitsTaken, 0) << "the game's reset clears the counters";
    std::string why;
    ASSERT_TRUE(LoadGamePayload(payload, why)) << why;
    EXPECT_EQ(Battle.playTimeMs, 4 * HOUR_MS + 17);
    EXPECT_EQ(Battle.hostilesDestroyed, 5);
    EXPECT_EQ(Battle.hitsTaken, 321);
    EXPECT_EQ(SaveGamePayload(), payload) << "saving again gives the same bytes";

    // The same game as the first format wrote it: the counters' section
    // (its tag, 8 bytes of time and two counts) was not there, nor the
    // difficulty's after it (its tag and the level).
    std::vector<uint8_t> first(payload.begin(), payload.end() - (4 + 8 + 4 + 4) - (4 + 4));
    DiscardGame();
    ASSERT_TRUE(LoadGamePayload(first, why, 1)) << why;
    EXPECT_EQ(Battle.playTimeMs, 0);
    EXPECT_EQ(Battle.hitsTaken, 0);
    EXPECT_NE(PlayerShip, nullptr);
    DiscardGame();
    EXPECT_FALSE(LoadGamePayload(first, why, SAVE_FORMAT_VERSION)) << "a version 2 save must hold the counters";

    // Counts no game can reach refuse the save.
    struct Case {
        const char* name;
        BattleRecord record;
        const char* why;
    };
    const Case cases[] = {
        {"negative time", {-1, 0, 0}, "time played"},
        {"more hostiles than the system holds", {0, HOSTILE_SHIP_COUNT + 1, 0}, "hostiles destroyed"},
        {"negative hits", {0, 0, -3}, "hits taken"},
    };
    for (const Case& c : cases) {
        DiscardGame();
        LoadWorld();
        Battle = c.record;
        const std::vector<uint8_t> bad = SaveGamePayload();
        DiscardGame();
        EXPECT_FALSE(LoadGamePayload(bad, why)) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
}

class FirstFormatSaveTest : public ConsoleTest {};

TEST_F(FirstFormatSaveTest, TheKeptSaveOfTheFirstFormatStillLoadsWithTheCountersAtZero)
{
    const fs::path fixture = fs::path(VANTRELL_SOURCE_DIR) / "tests" / "fixtures" / "console_operators.sav";
    fs::copy_file(fixture, SaveFileName);
    Battle.hitsTaken = 9;  // left over from a game before
    EXPECT_EQ(LoadSavedGame(), LOAD_RESUMED);
    EXPECT_EQ(Battle.hitsTaken, 0);
    EXPECT_EQ(Battle.playTimeMs, 0);
    EXPECT_EQ(Battle.hostilesDestroyed, 0);
}

// The end screen comes up over whatever screen was showing, so a key another
// screen gives a meaning of its own (or types at the navigation console)
// could be pressed for that and taken as this.
TEST(EndScreenTest, ItsKeyIsTakenByNoOtherScreen)
{
    const KeyHelp& key = END_SCREEN_KEYS[END_KEY_TITLE_MENU];
    int listsChecked = 0;
    for (const ControlsList& list : ControlsLists()) {
        if (list.keys == END_SCREEN_KEYS)
            continue;
        ++listsChecked;
        for (int k = 0; k < list.count; ++k)
            EXPECT_FALSE(key.vk <= list.keys[k].lastVk && list.keys[k].vk <= key.lastVk)
                << key.key << " is also " << list.keys[k].key << " (" << list.keys[k].action << ") under "
                << list.heading;
    }
    EXPECT_GT(listsChecked, 5) << "the screens' key lists were not found";
}

// ------------------------------------------------------------- adrift ----

namespace {

// Twelve hostiles at home east of the Kalveron's start, beyond any sight of
// it (their squares reach 6250 units, the Kalveron's beams far less).
std::string HostilesEast()
{
    std::string dat;
    for (int i = 0; i < HOSTILE_SHIP_COUNT; ++i)
        dat += "EAST " + std::to_string(40000 + 1000 * i) + ".0 9000.0\n";
    return dat;
}

// CONTROL and AUTO REPAIR gone, every bank failed and empty, drifting west
// at half a step, away from the hostiles.
void BreakKalveron(Ship* k)
{
    for (int i = 0; i < SHIP_BANK_COUNT; ++i) {
        if (k->systemMax[i] > 0)
            k->systems[i] = 0;
        k->banks[i] = 0;
    }
    k->systems[SYSTEM_CONTROL] = 0;
    k->systems[SYSTEM_AUTO_REPAIR] = 0;
    k->systems[SYSTEM_WARP_DRIVE] = 0;
    k->heading = k->desiredHeading = k->driftHeading = 180;
    k->speed = k->targetSpeed = 0.5f;
}

}  // namespace

class AdriftTest : public ConsoleTest {};

TEST_F(AdriftTest, ABattleNeitherSideCanChangeEndsLostAdriftAndOneThatCanGoesOn)
{
    struct Case {
        const char* name;
        void (*change)(Ship* k);
        bool ends;
    };
    const Case cases[] = {
        {"drifting away from every hostile", [](Ship*) {}, true},
        {"drifting toward the hostiles", [](Ship* k) { k->heading = k->desiredHeading = k->driftHeading = 0; },
         false},
        {"CONTROL failed, but a chosen repair can mend it",
         [](Ship* k) {
             k->systems[SYSTEM_CONTROL] = 5;
             k->systems[SYSTEM_AUTO_REPAIR] = 30;
             k->systems[1] = 20;  // bank 2 holds what flying at speed 1 gives
         },
         false},
        {"CONTROL above 0, but nothing to mend it with", [](Ship* k) { k->systems[SYSTEM_CONTROL] = 5; }, true},
        {"CONTROL working", [](Ship* k) { k->systems[SYSTEM_CONTROL] = 20; }, false},
        {"turning for good, far from everyone",
         [](Ship* k) {
             k->driftHeading = -1;
             k->desiredHeading = 90;
         },
         true},
        {"turning for good within a hostile's sight",
         [](Ship* k) {
             k->driftHeading = -1;
             k->desiredHeading = 90;
             k->x = 36000.0;
         },
         false},
        {"a bolt still in flight",
         [](Ship* k) {
             Bolt* b = new Bolt();
             b->x = k->x + 500;
             b->y = k->y;
             b->state = 1;
             b->fireTime = GameClock.now;
             b->owner = ShipList;
             BoltList = b;
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetGameTables();
        WriteFile("DAT/ships.dat", HostilesEast());
        LoadWorld();
        GameClock.last = ManualClockValue();
        PassAfter(5000);
        PassAfter(PASS_MS);  // the hostiles' first sweep: nothing seen, they stay home
        ASSERT_EQ(CurrentBattleOutcome(), BATTLE_GOING_ON);
        const int adriftLines = CountLogLines("the Kalveron is adrift");
        BreakKalveron(PlayerShip);
        c.change(PlayerShip);
        PassAfter(PASS_MS);
        PassAfter(PASS_MS);
        if (c.ends) {
            EXPECT_EQ(CurrentBattleOutcome(), BATTLE_LOST);
            EXPECT_EQ(GameState, STATE_END_SCREEN);
            EXPECT_TRUE(EndScreenShown().adrift);
            EXPECT_FALSE(EndScreenShown().won);
            EXPECT_EQ(CountLogLines("the Kalveron is adrift"), adriftLines + 1);
            PassAfter(PASS_MS);
            EXPECT_TRUE(TextAt("THE KALVERON IS ADRIFT", CentredX("THE KALVERON IS ADRIFT", 800), END_TITLE_Y,
                               END_COLOUR_TITLE));
        } else {
            EXPECT_EQ(CurrentBattleOutcome(), BATTLE_GOING_ON);
            EXPECT_NE(GameState, STATE_END_SCREEN);
        }
    }
}
