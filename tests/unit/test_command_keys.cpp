// The command keys over real main-loop passes, on the manual clock with
// scripted keys: console toggles and their return state, the shared 200 ms
// rule, Escape, 0, pause, T and crew selection.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/command_keys.h"
#include "app/main_loop.h"
#include "consoles/comms_console.h"
#include "crew/crew.h"
#include "deckmap/deck_map.h"
#include "engine/graphic.h"
#include "engine/input.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "play/game_state.h"
#include "space/messages.h"
#include "space/star_system.h"
#include "support/game_world.h"

namespace {

const char* const NO_OPERATOR = "NO OPERATOR EXISTS AT THAT CONSOLE.";

constexpr uint32_t PACED_PASS_MS = 16;

class CommandKeysTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        LoadWorld();
        // The first pass reads the clock at START_MS; key actions need more
        // than 200 ms since the last one (0 at start).
    }

    // One main-loop pass ms after the previous clock reading.
    // One pass ms after the last; a pause it starts is run through, pass by
    // paced pass, as the main loop does, until it ends.
    void PassAfter(uint32_t ms)
    {
        AdvanceManualClock(ms);
        RunMainLoopPass();
        while (GamePaused()) {
            SleepMs(PACED_PASS_MS);
            RunMainLoopPass();
        }
    }

    // Presses key for exactly one pass.
    void TapAfter(uint32_t ms, int vk)
    {
        PressKey(vk);
        PassAfter(ms);
        ReleaseKey(vk);
    }

    void Seat(ConsoleSlot field, int crewSlot) { PlayerShip->operators[field] = &Characters[crewSlot]; }

    int Count(const char* text)
    {
        int n = 0;
        for (MessageNode* m = MessageList; m; m = m->next)
            n += m->text == text;
        return n;
    }
};

}  // namespace

TEST_F(CommandKeysTest, ConsoleWithoutOperatorPostsAMessageAboutEvery200Ms)
{
    PressKey(VKEY_S);  // held throughout
    PassAfter(0);
    EXPECT_EQ(GameState, STATE_SPACE_VIEW);
    EXPECT_EQ(Count(NO_OPERATOR), 1);
    EXPECT_EQ(MessageList->sender, 0);
    EXPECT_EQ(MessageList->colour, 0);
    PassAfter(200);
    EXPECT_EQ(Count(NO_OPERATOR), 1) << "exactly 200 ms is not more than 200";
    PassAfter(1);
    EXPECT_EQ(Count(NO_OPERATOR), 2);
    for (int key : {VKEY_C, VKEY_M, VKEY_N, VKEY_W}) {
        ReleaseAllKeys();
        TapAfter(201, key);
        EXPECT_EQ(GameState, STATE_SPACE_VIEW) << key;
    }
    EXPECT_EQ(Count(NO_OPERATOR), 6);
}

TEST_F(CommandKeysTest, OpeningAConsoleFromAnotherKeepsTheReturnState)
{
    Seat(CONSOLE_STATUS, 3);
    Seat(CONSOLE_WEAPONS, 4);
    GameState = STATE_DECK_MAP;
    TapAfter(0, VKEY_S);
    EXPECT_EQ(GameState, STATE_STATUS_CONSOLE);
    EXPECT_EQ(ReturnState, STATE_DECK_MAP);
    TapAfter(201, VKEY_W);
    EXPECT_EQ(GameState, STATE_WEAPONS_CONSOLE);
    TapAfter(201, VKEY_S);
    EXPECT_EQ(GameState, STATE_STATUS_CONSOLE) << "S opens its console again rather than closing anything";
    TapAfter(201, VKEY_I);
    EXPECT_EQ(GameState, STATE_CHARACTER_SHEET);
    EXPECT_EQ(ReturnState, STATE_DECK_MAP);
    TapAfter(201, VKEY_I);
    EXPECT_EQ(GameState, STATE_DECK_MAP) << "closing goes back where the player came from";
}

TEST_F(CommandKeysTest, ClosingTheCommsConsoleLeavesTheSingleView)
{
    Seat(CONSOLE_COMMS, 5);
    TapAfter(0, VKEY_C);
    EXPECT_EQ(GameState, STATE_COMMS_CONSOLE);
    EXPECT_EQ(ReturnState, STATE_SPACE_VIEW);
    MessageSingleView = true;
    TapAfter(201, VKEY_C);
    EXPECT_EQ(GameState, STATE_SPACE_VIEW);
    EXPECT_FALSE(MessageSingleView);
}

TEST_F(CommandKeysTest, The200MsRuleIsSharedAcrossScreens)
{
    TapAfter(0, VKEY_I);  // space view -> sheet
    ASSERT_EQ(GameState, STATE_CHARACTER_SHEET);
    TapAfter(150, VKEY_I);  // on another screen now, but the stamp is shared
    EXPECT_EQ(GameState, STATE_CHARACTER_SHEET);
    TapAfter(51, VKEY_I);
    EXPECT_EQ(GameState, STATE_SPACE_VIEW);
    // A clock behind the stamp never passes.
    LastActionTime = GameClock.now + 1000;
    TapAfter(300, VKEY_I);
    EXPECT_EQ(GameState, STATE_SPACE_VIEW);
}

TEST_F(CommandKeysTest, EscapeHeldWhileAnotherKeyActsWaitsItsTurn)
{
    PressKey(VKEY_ESCAPE);
    TapAfter(0, VKEY_I);
    EXPECT_EQ(GameState, STATE_CHARACTER_SHEET);
    EXPECT_FALSE(QuitRequested);
    PassAfter(200);
    EXPECT_FALSE(QuitRequested);
    PassAfter(1);
    EXPECT_TRUE(QuitRequested);
}

TEST_F(CommandKeysTest, ZeroWithoutSelectionFallsThroughToTheLetters)
{
    PressKey(VKEY_0);
    TapAfter(0, VKEY_I);
    EXPECT_EQ(GameState, STATE_CHARACTER_SHEET);
    EXPECT_EQ(SelectedCrewIndex, -1);
}

TEST_F(CommandKeysTest, ZeroClearsTheSelectionAndShowsTheSpaceView)
{
    TapAfter(0, VKEY_0 + 3);  // key 3: PELO DASKIN
    ASSERT_EQ(GameState, STATE_DECK_MAP);
    ASSERT_EQ(SelectedCrewIndex, 2);
    int64_t selected = GameClock.now;

    // 200 ms passes the first test; the selection rule is "at least". On the
    // deck map its own keys take 0 first (to the space view); held into the
    // next pass it reaches the command keys.
    PressKey(VKEY_0);
    PassAfter(200);
    PassAfter(0);
    ReleaseKey(VKEY_0);
    EXPECT_EQ(GameState, STATE_SPACE_VIEW);
    EXPECT_EQ(ReturnState, STATE_DECK_MAP);
    EXPECT_EQ(SelectedCrewIndex, -1);
    EXPECT_EQ(CrewSelectTime, selected + 200);
    EXPECT_EQ(LastActionTime, selected + 200);
    EXPECT_EQ(CurrentCrewMember->name, "PELO DASKIN") << "the current crew member stays";
}

TEST_F(CommandKeysTest, ZeroWithinTheSelectionDelayStillShowsTheSpaceView)
{
    TapAfter(0, VKEY_0 + 2);
    // A selection stamp newer than the last key action (as when a selection
    // was made without a key): 0 keeps the selection but still switches.
    CrewSelectTime = GameClock.now + 51;
    PressKey(VKEY_0);
    PassAfter(250);  // the deck map's own keys take it first
    PassAfter(0);
    ReleaseKey(VKEY_0);
    EXPECT_EQ(GameState, STATE_SPACE_VIEW);
    EXPECT_EQ(ReturnState, STATE_DECK_MAP);
    EXPECT_EQ(SelectedCrewIndex, 1);
    EXPECT_EQ(LastActionTime, GameClock.now);
}

TEST_F(CommandKeysTest, CrewSelectionNeeds200MsBetweenKeys)
{
    TapAfter(0, VKEY_0 + 2);
    EXPECT_EQ(CurrentCrewMember->name, "JORN TAVI");
    TapAfter(150, VKEY_0 + 3);
    EXPECT_EQ(CurrentCrewMember->name, "JORN TAVI");
    TapAfter(50, VKEY_0 + 3);
    EXPECT_EQ(CurrentCrewMember->name, "PELO DASKIN");
    // The digit of the crew member already selected is passed over.
    PressKey(VKEY_0 + 3);
    TapAfter(201, VKEY_I);
    EXPECT_EQ(GameState, STATE_CHARACTER_SHEET);
}

TEST_F(CommandKeysTest, SelectingACrewMemberOnThePlanetLoadsThePlanetMap)
{
    WriteFile("DAT/earth.map", "1F");
    Characters[8].mapIndex = MAP_SLOT_PLANET;  // BRUN HOL, key 6
    TapAfter(0, VKEY_0 + 6);
    EXPECT_EQ(CurrentMap, &DeckMaps[MAP_SLOT_PLANET]);
    EXPECT_EQ(CurrentMap->baseLayer[0], 0x1F);
    EXPECT_EQ(GameState, STATE_DECK_MAP);
}

TEST_F(CommandKeysTest, PauseStopsEverythingUntilPIsPressedAgain)
{
    SetManualClockStep(1);  // busy waits see time pass
    PassAfter(0);
    const uint32_t passStart = ManualClockValue() + 201;
    PressKey(VKEY_P);
    PressKey(VKEY_ESCAPE);
    ScheduleKey(VKEY_P, false, passStart + 100);   // let go during the first wait
    ScheduleKey(VKEY_P, true, passStart + 5000);   // press again five seconds on
    ScheduleKey(VKEY_P, false, passStart + 5100);  // let go during the last wait
    PassAfter(201);

    EXPECT_GE(ManualClockValue(), passStart + 5000 + 201) << "the pass returned only after P and the last wait";
    EXPECT_EQ(GameClock.now, passStart) << "the game clock stood still";
    EXPECT_EQ(GameClock.now, passStart) << "the play clock stood still";
    EXPECT_LE(LastActionTime, passStart - 201) << "the stamp counts the last wait as time gone by";
    EXPECT_EQ(GameState, STATE_SPACE_VIEW);
    EXPECT_FALSE(QuitRequested) << "Escape waits for a pass without another action";
    EXPECT_FALSE(KeyDown(VKEY_P));

    ReleaseKey(VKEY_ESCAPE);
    PassAfter(0);
    EXPECT_LT(GameClock.delta, 100) << "the pause adds nothing to the play clock: nothing jumps after it";
}

TEST_F(CommandKeysTest, TPostsTheBackgroundParagraph)
{
    std::string text = BackgroundText();
    EXPECT_EQ(text.size(), 197u);
    for (char c : text)
        EXPECT_TRUE(c >= 32 && c <= 93) << "'" << c << "' has no glyph";

    // Called directly, so that no other rand() of a pass comes in between.
    std::srand(7);
    int colour = std::rand() % 7;
    int sender = std::rand() % 9;
    std::srand(7);
    PressKey(VKEY_T);
    GameClock.now = START_MS;
    HandleCommandKeys();
    ASSERT_EQ(MessageCount, 1);
    EXPECT_EQ(MessageList->text, text);
    EXPECT_EQ(MessageList->colour, colour);
    EXPECT_EQ(MessageList->sender, sender);
    EXPECT_EQ(LastActionTime, START_MS);

    GameClock.now += 200;
    HandleCommandKeys();
    EXPECT_EQ(MessageCount, 1) << "T needs more than 200 ms";
    GameClock.now += 1;
    HandleCommandKeys();
    EXPECT_EQ(MessageCount, 2);
}
// The pause on a manual clock that moves only when the game sleeps: a pause
// that spun instead of sleeping would never see its time pass.
class PauseTest : public CommandKeysTest {
protected:
    void SetUp() override
    {
        CommandKeysTest::SetUp();
        SetManualClockStep(0);
        PassAfter(0);
        passStart = ManualClockValue() + 201;
    }
    uint32_t passStart = 0;
};

TEST_F(PauseTest, APHeldPastTheFirstWaitDoesNotEndThePause)
{
    PressKey(VKEY_P);
    ScheduleKey(VKEY_P, false, passStart + 300);   // held 0.3 s
    ScheduleKey(VKEY_P, true, passStart + 2000);   // the press that ends it
    ScheduleKey(VKEY_P, false, passStart + 2060);
    PassAfter(201);
    EXPECT_GE(ManualClockValue(), passStart + 2000 + 201) << "only the second press ends the pause";
    EXPECT_LE(ManualClockValue(), passStart + 2000 + 201 + 2 * PACED_PASS_MS);
    EXPECT_LE(LastActionTime, passStart - 201);
    EXPECT_FALSE(QuitRequested);
}

TEST_F(PauseTest, TheCloseButtonEndsThePauseAndTheGame)
{
    // The window is closed (or a quit signal arrives) with P down; nothing
    // ever presses P again. The pause must not wait for it.
    PressKey(VKEY_P);
    ScheduleKey(VKEY_P, false, passStart + 50);
    RequestClose();
    PassAfter(201);
    EXPECT_LT(ManualClockValue(), passStart + 201) << "no wait of the pause ran its course";
    EXPECT_TRUE(QuitRequested) << "the main loop quits after the pass";
    ClearCloseButton();
}

// The crew in roster order and round, by the keys and by the pad's
// shoulders alike; from nobody, the first or the last.
TEST_F(CommandKeysTest, TheCrewStepKeysGoRoundTheRoster)
{
    struct Step {
        int vk;
        int selected;  // SelectedCrewIndex after the tap
    };
    const Step steps[] = {
        {VKEY_E, 0}, {VKEY_E, 1}, {VKEY_Q, 0}, {VKEY_Q, 5}, {VKEY_BUTTON_LEFT_SHOULDER, 4},
        {VKEY_BUTTON_RIGHT_SHOULDER, 5}, {VKEY_BUTTON_RIGHT_SHOULDER, 0},
    };
    uint32_t after = 0;
    for (const Step& s : steps) {
        TapAfter(after, s.vk);
        EXPECT_EQ(SelectedCrewIndex, s.selected) << "after code " << s.vk;
        EXPECT_EQ(GameState, STATE_DECK_MAP);
        after = 201;
    }
    ReleaseAllKeys();
    TapAfter(201, VKEY_0);
    TapAfter(201, VKEY_Q);
    EXPECT_EQ(SelectedCrewIndex, CREW_COUNT - 1) << "from nobody, back from the end";
}

// V (the pad's north button) opens the consoles that have an operator, in
// game-state order, and after the last goes back where they were opened from.
TEST_F(CommandKeysTest, TheConsoleStepKeyOpensEachMannedConsoleInTurnAndThenGoesBack)
{
    TapAfter(0, VKEY_V);
    EXPECT_EQ(GameState, STATE_SPACE_VIEW);
    EXPECT_EQ(Count(NO_OPERATOR), 1) << "nobody seated anywhere";

    Seat(CONSOLE_STATUS, 3);
    Seat(CONSOLE_WEAPONS, 4);
    Seat(CONSOLE_MANUAL, 5);
    GameState = STATE_DECK_MAP;
    const int expected[] = {STATE_STATUS_CONSOLE, STATE_WEAPONS_CONSOLE, STATE_MANUAL_CONSOLE, STATE_DECK_MAP};
    for (int state : expected) {
        TapAfter(201, VKEY_BUTTON_NORTH);
        EXPECT_EQ(GameState, state);
        EXPECT_EQ(ReturnState, STATE_DECK_MAP);
    }
}
