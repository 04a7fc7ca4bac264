// The command keys over real main-loop passes, on the manual clock with
// scripted keys: console toggles and their return state, the shared 200 ms
// rule, Escape, 0, pause, T, crew selection and the character sheet.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdlib>
#include <string>

#include "consoles/messages.h"
#include "core/command_keys.h"
#include "core/game_state.h"
#include "core/main_loop.h"
#include "deckmap/deck_map.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/input.h"
#include "engine/text.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "screens/crew.h"
#include "space/star_system.h"
#include "support/game_world.h"

namespace {

const char* const NO_OPERATOR = "NO OPERATOR EXISTS AT THAT CONSOLE.";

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
    void PassAfter(uint32_t ms)
    {
        AdvanceManualClock(ms);
        RunMainLoopPass();
    }

    // Presses key for exactly one pass.
    void TapAfter(uint32_t ms, int vk)
    {
        PressKey(vk);
        PassAfter(ms);
        ReleaseKey(vk);
    }

    void Seat(CrewMember* Ship::*field, int crewSlot) { PlayerShip->*field = &Characters[crewSlot]; }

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
    Seat(&Ship::statusOperator, 3);
    Seat(&Ship::weaponsOperator, 4);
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
    Seat(&Ship::commsOperator, 5);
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

    TapAfter(200, VKEY_0);  // 200 ms passes the first test; the selection rule is "at least"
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
    TapAfter(250, VKEY_0);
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
    EXPECT_EQ(LastActionTime, passStart) << "the stamp is the clock read before the pause";
    EXPECT_EQ(GameState, STATE_SPACE_VIEW);
    EXPECT_FALSE(QuitRequested) << "Escape waits for a pass without another action";
    EXPECT_FALSE(KeyDown(VKEY_P));

    ReleaseKey(VKEY_ESCAPE);
    PassAfter(0);
    EXPECT_GT(GameClock.delta, 5000) << "the first pass after the pause sees it in its frame time";
}

TEST_F(CommandKeysTest, TPostsTheBackgroundParagraph)
{
    std::string text = BackgroundText();
    EXPECT_EQ(text.size(), 230u);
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

// --- the character sheet, drawn by real passes -----------------------------

namespace {

// A font sheet whose every pixel is unique (its colour encodes x and y), so a
// glyph blitted from the wrong place or colour variant shows.
int SheetColour(int x, int y) { return makecol32(x & 0xff, y, 1 + (x >> 8)); }

class CharacterSheetTest : public CommandKeysTest {
protected:
    void SetUp() override
    {
        CommandKeysTest::SetUp();
        FillGlyphRects();
        BITMAP* sheet = create_bitmap_ex(32, 300, 256);
        for (int y = 0; y < sheet->h; ++y)
            for (int x = 0; x < sheet->w; ++x)
                _putpixel32(sheet, x, y, SheetColour(x, y));
        Images[IMAGE_FONTS].Attach(sheet);
        Images[IMAGE_PICTURES].Attach(create_bitmap_ex(32, 600, 80));
        clear_to_color(Images[IMAGE_PICTURES].bitmap, makecol32(10, 200, 30));
    }
    void TearDown() override
    {
        Images[IMAGE_FONTS].Release();
        Images[IMAGE_PICTURES].Release();
        CommandKeysTest::TearDown();
    }

    // Every pixel of each glyph of text, left-aligned at (x, y), comes from
    // colour variant colour of the sheet.
    void ExpectText(const char* text, int x, int y, int colour)
    {
        int px = x;
        for (const char* c = text; *c; ++c) {
            const GlyphRect& g = GlyphRects[*c - GLYPH_FIRST];
            for (int j = 0; j < g.y2 - g.y1; ++j)
                for (int i = 0; i < g.x2 - g.x1; ++i)
                    ASSERT_EQ(Pixel(BackBuffer->bitmap, px + i, y + j), uint32_t(SheetColour(g.x1 + i, g.y1 + 36 * colour + j)))
                        << "'" << *c << "' of \"" << text << "\" at (" << px + i << ", " << y + j << ")";
            px += g.x2 - g.x1;
        }
    }
};

}  // namespace

TEST_F(CharacterSheetTest, JornTavisSheetShowsHp39AndComputer80)
{
    TapAfter(0, VKEY_0 + 2);
    TapAfter(201, VKEY_I);
    ASSERT_EQ(GameState, STATE_CHARACTER_SHEET);
    PassAfter(10);  // a full pass in state 8 draws the sheet

    ExpectText("NAME:", 75, 10, 4);
    ExpectText("JORN TAVI", 130, 10, 2);
    ExpectText("HP:", 75, 30, 4);
    ExpectText("39", 130, 30, 2);
    ExpectText("ATTRIBUTES", 5, 100, 4);
    ExpectText("COMPUTER:", 5, 320, 4);
    ExpectText("80", 130, 320, 2);
    ExpectText("WILL POWER:", 5, 240, 4);
    ExpectText("16", 130, 240, 2);
    ExpectText("TELEPATHY:", 5, 420, 4);
    ExpectText("0", 130, 420, 2);
    // The portrait (58 x 75) at (10, 10), nothing beyond it.
    EXPECT_EQ(Pixel(BackBuffer->bitmap, 10, 84), uint32_t(makecol32(10, 200, 30)));
    EXPECT_EQ(Pixel(BackBuffer->bitmap, 67, 10), uint32_t(makecol32(10, 200, 30)));
    EXPECT_NE(Pixel(BackBuffer->bitmap, 68, 10), uint32_t(makecol32(10, 200, 30)));
    EXPECT_NE(Pixel(BackBuffer->bitmap, 10, 85), uint32_t(makecol32(10, 200, 30)));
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
    EXPECT_LE(ManualClockValue(), passStart + 2000 + 201 + 2 * WAIT_POLL_MS);
    EXPECT_EQ(LastActionTime, passStart);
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
