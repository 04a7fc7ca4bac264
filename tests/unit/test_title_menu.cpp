// The title menu in the main loop, driven by scripted keys on a manual clock that
// moves 1 ms per read so its busy waits finish.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "play/new_game.h"
#include "screens/title_menu.h"
#include "support/headless.h"
#include "support/menu_driver.h"

namespace {

constexpr uint32_t START = 100000;

class TitleMenuTest : public ::testing::Test {
protected:
    void SetUp() override { StartHeadlessEngine(START, 1); }
    void TearDown() override { StopHeadlessEngine(); }
};

// A key held from downAt until upAt (ms after START); upAt 0 keeps it held.
struct Held {
    int vk;
    uint32_t downAt;
    uint32_t upAt;
};
constexpr uint32_t KEPT = 0;

// Keys held over the menu, the item it confirms, whether that quits, and the
// range the manual clock ends in (it moves 1 ms per read, so it tells how
// long the menu waited). LOAD SAVED GAME and VIEW TUTORIAL do not leave the
// title (they come back to the menu), so their cases run the menu alone.
struct MenuCase {
    const char* name;
    std::vector<Held> keys;
    int selection;
    bool quits;
    uint32_t endsAtLeast;
    uint32_t endsBefore;
    bool menuOnly;
};

const MenuCase MENU_CASES[] = {
    // Enter is followed by the 201 ms wait.
    {"EnterOnStartNewGameGoesOnWithoutQuitting", {{VKEY_ENTER, 10, 50}}, 0, false, 10 + 201, UINT32_MAX, false},
    // The fourth Down finds EXIT GAME highlighted already: it stays there.
    {"DownThreeTimesAndEnterChoosesExitGame",
     {{VKEY_DOWN, 10, 50}, {VKEY_DOWN, 300, 340}, {VKEY_DOWN, 600, 640}, {VKEY_DOWN, 900, 940},
      {VKEY_ENTER, 1200, 1240}},
     3, true, 0, UINT32_MAX, false},
    // Held from 10 to 350 ms: one move at once, a second after the 201 ms wait.
    {"HoldingDownMovesOneItemPerWait", {{VKEY_DOWN, 10, 350}, {VKEY_ENTER, 700, 740}}, 2, false, 0, UINT32_MAX, true},
    // Up held from 10 ms without any 201 ms wait: Enter is seen at 20 ms.
    {"UpAtTheTopDoesNotWait", {{VKEY_UP, 10, KEPT}, {VKEY_ENTER, 20, KEPT}}, 0, false, 0, 20 + 201 + 50, false},
    // LOAD SAVED GAME is confirmed, not moved past.
    {"EnterIsTestedBeforeDown", {{VKEY_DOWN, 10, 50}, {VKEY_DOWN, 305, KEPT}, {VKEY_ENTER, 305, KEPT}}, 1, false, 0,
     UINT32_MAX, true},
};

class TitleMenuKeys : public TitleMenuTest, public ::testing::WithParamInterface<MenuCase> {};

}  // namespace

TEST_P(TitleMenuKeys, ConfirmTheItemTheKeysLeadTo)
{
    const MenuCase& c = GetParam();
    for (const Held& h : c.keys) {
        ScheduleKey(h.vk, true, START + h.downAt);
        if (h.upAt != KEPT)
            ScheduleKey(h.vk, false, START + h.upAt);
    }
    if (c.menuOnly)
        ShowTitleMenu();
    else
        RunTitleMenu();
    EXPECT_EQ(TitleMenuSelection(), c.selection);
    EXPECT_EQ(QuitRequested, c.quits);
    EXPECT_GE(ManualClockValue(), START + c.endsAtLeast);
    EXPECT_LT(ManualClockValue() - START, c.endsBefore);
    EXPECT_GT(FrameTimeMs, START) << "the menu times itself by the frame clock";
    EXPECT_EQ(GameClock.now, 0) << "the play clock stands still under the menu";
}

INSTANTIATE_TEST_SUITE_P(Schedules, TitleMenuKeys, ::testing::ValuesIn(MENU_CASES),
                         [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.name); });
