// What the title menu's items lead to: LOAD SAVED GAME resumes a saved game
// or says why not and stays on the menu; VIEW TUTORIAL shows the tutorial and
// comes back; EXIT GAME quits. Scripted keys on the manual clock.
#include <gtest/gtest.h>

#include "app/tutorial_pages.h"
#include "crew/crew.h"
#include "engine/save_io.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "play/new_game.h"
#include "play/save_game.h"
#include "screens/title_menu.h"
#include "screens/tutorial.h"
#include "space/star_system.h"
#include "support/game_world.h"
#include "support/menu_driver.h"

namespace {

class TitleFlowTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        SetManualClockStep(1);  // the menu's busy waits poll the clock
    }

    // Holds a key for 40 ms from atMs after the test's start.
    void Tap(int vk, uint32_t atMs)
    {
        ScheduleKey(vk, true, START_MS + atMs);
        ScheduleKey(vk, false, START_MS + atMs + 40);
    }

    // Down from START NEW GAME to item, then Enter, from atMs on; returns when
    // the keys are done.
    uint32_t Choose(int item, int from, uint32_t atMs)
    {
        for (int i = from; i < item; ++i, atMs += 300)
            Tap(VKEY_DOWN, atMs);
        Tap(VKEY_ENTER, atMs);
        return atMs + 300;
    }
};

}  // namespace

TEST_F(TitleFlowTest, LoadWithoutASaveSaysSoAndTheMenuStillWorks)
{
    uint32_t t = Choose(TITLE_ITEM_LOAD_SAVED_GAME, 0, 10);
    Choose(TITLE_ITEM_EXIT_GAME, TITLE_ITEM_LOAD_SAVED_GAME, t);
    EXPECT_EQ(RunTitleMenu(), TITLE_EXIT);
    EXPECT_TRUE(QuitRequested);
    ASSERT_NE(TitleMenuNotice(), nullptr);
    EXPECT_STREQ(TitleMenuNotice(), "NO SAVED GAME");
    FrameTimeMs += 2100;
    EXPECT_EQ(TitleMenuNotice(), nullptr) << "the notice shows for two seconds";
}

TEST_F(TitleFlowTest, AnUnreadableSaveIsLoggedLeftAloneAndTheMenuStays)
{
    // A right header over a payload that does not match its checksum.
    std::vector<uint8_t> file = FrameSavePayload({1, 2, 3, 4});
    file.back() ^= 0xFF;
    const std::string damaged(file.begin(), file.end());
    WriteFile(SaveFileName, damaged);
    uint32_t t = Choose(TITLE_ITEM_LOAD_SAVED_GAME, 0, 10);
    EXPECT_EQ(ShowTitleMenu(), TITLE_ITEM_LOAD_SAVED_GAME);
    EXPECT_STREQ(TitleMenuNotice(), "SAVED GAME CANNOT BE READ");
    EXPECT_EQ(CountLogLines("Saved game vantrell.sav cannot be read: its checksum does not match"), 1);
    EXPECT_EQ(ReadFile(SaveFileName), damaged) << "the file is left untouched";
    EXPECT_EQ(PlayerShip, nullptr) << "nothing of the damaged game is left set up";
    EXPECT_EQ(CurrentAppScreen, APP_TITLE_MENU) << "the menu stays";
    // The menu still works: START NEW GAME from the highlight it kept.
    Tap(VKEY_UP, t);
    Tap(VKEY_ENTER, t + 300);
    RunMainLoopUntil([] { return CurrentAppScreen == APP_PLAY; });
    EXPECT_EQ(LastTitleOutcome, TITLE_NEW_GAME);
}

TEST_F(TitleFlowTest, LoadResumesTheSavedGame)
{
    LoadWorld();
    PlayerShip->x = 4321.5;
    PlayerShip->heading = 77;
    CurrentCrewMember = &Characters[FIRST_CREW_SLOT + 2];
    GameState = STATE_DECK_MAP;
    ASSERT_TRUE(SaveGame());
    DiscardGame();
    ASSERT_EQ(PlayerShip, nullptr);

    Choose(TITLE_ITEM_LOAD_SAVED_GAME, 0, 10);
    EXPECT_EQ(RunTitleMenu(), TITLE_RESUMED);
    EXPECT_FALSE(QuitRequested);
    ASSERT_NE(PlayerShip, nullptr);
    EXPECT_EQ(PlayerShip->x, 4321.5);
    EXPECT_EQ(PlayerShip->heading, 77);
    EXPECT_EQ(CurrentCrewMember, &Characters[FIRST_CREW_SLOT + 2]);
    EXPECT_EQ(GameState, STATE_DECK_MAP);
}

TEST_F(TitleFlowTest, TheTutorialTurnsItsPagesAndComesBackToTheMenu)
{
    const int pages = TutorialPageCount();
    uint32_t t = Choose(TITLE_ITEM_VIEW_TUTORIAL, 0, 10);
    for (int p = 1; p < pages; ++p, t += 300)
        Tap(VKEY_RIGHT, t);
    Tap(VKEY_LEFT, t);  // back one page ...
    t += 300;
    Tap(VKEY_RIGHT, t);  // ... and forward again
    t += 300;
    Tap(VKEY_ENTER, t);  // Enter on the last page leaves
    t += 600;
    // Back on the menu with VIEW TUTORIAL still highlighted: on to EXIT GAME.
    Choose(TITLE_ITEM_EXIT_GAME, TITLE_ITEM_VIEW_TUTORIAL, t);
    EXPECT_EQ(RunTitleMenu(), TITLE_EXIT);
    EXPECT_EQ(TutorialPageShown(), pages - 1);
    EXPECT_EQ(TitleMenuSelection(), TITLE_ITEM_EXIT_GAME);
}

TEST_F(TitleFlowTest, EscapeLeavesTheTutorialFromAnyPage)
{
    uint32_t t = Choose(TITLE_ITEM_VIEW_TUTORIAL, 0, 10);
    Tap(VKEY_ESCAPE, t);
    Choose(TITLE_ITEM_EXIT_GAME, TITLE_ITEM_VIEW_TUTORIAL, t + 600);
    EXPECT_EQ(RunTitleMenu(), TITLE_EXIT);
    EXPECT_EQ(TutorialPageShown(), 0);
}
