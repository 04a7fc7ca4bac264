// The one table of actions: every action named once with its keys and words,
// and the screens reading the keys in force from it, so that a key changed
// in the table is the key the screen takes.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "engine/actions.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "screens/title_menu.h"
#include "support/headless.h"
#include "support/menu_driver.h"

namespace {

bool IsSettingName(const std::string& name)
{
    if (name.empty())
        return false;
    for (char c : name)
        if (!std::islower(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

TEST(ActionTable, NamesEveryActionOnceWithItsKeysAndWords)
{
    std::set<std::string> names;
    for (const ActionRow& row : ACTION_TABLE) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(IsSettingName(row.name)) << "a settings.ini key: lower case, digits and _";
        EXPECT_TRUE(names.insert(row.name).second) << "named once";
        EXPECT_GE(row.keys.lastVk, row.keys.vk);
        if (row.keys.vk != 0) {
            EXPECT_NE(std::string(row.keys.key), "");
        } else {
            EXPECT_TRUE(IsPadKey(row.keys.otherVks[0])) << "an action without a key is a controller's";
            EXPECT_EQ(std::string(row.keys.key), "");
        }
        EXPECT_NE(std::string(row.keys.action), "");
    }
    for (int g = 0; g < ACTION_GROUP_COUNT; ++g)
        EXPECT_GT(ActionGroupSize(static_cast<ActionGroup>(g)), 0) << "group " << g << " has actions";
}

TEST(ActionTable, ResetPutsEveryChangedKeyBack)
{
    ActionKeys.rows[ACTION_PAUSE].vk = ActionKeys.rows[ACTION_PAUSE].lastVk = VKEY_Q;
    ActionKeys.rows[ACTION_DETECTOR_WIDEN].otherVks[0] = 0;
    ResetActionKeys();
    for (const ActionRow& row : ACTION_TABLE) {
        SCOPED_TRACE(row.name);
        const KeyHelp& now = ActionKey(row.id);
        EXPECT_EQ(now.vk, row.keys.vk);
        EXPECT_EQ(now.lastVk, row.keys.lastVk);
        for (int i = 0; i < KeyHelp::OTHER_LIMIT; ++i)
            EXPECT_EQ(now.otherVks[i], row.keys.otherVks[i]);
    }
}

constexpr uint32_t START = 100000;

class ActionKeysInForce : public ::testing::Test {
protected:
    void SetUp() override { StartHeadlessEngine(START, 1); }
    void TearDown() override
    {
        ResetActionKeys();
        StopHeadlessEngine();
    }

    static void Tap(int vk, uint32_t at)
    {
        ScheduleKey(vk, true, START + at);
        ScheduleKey(vk, false, START + at + 40);
    }
};

// The title menu's Down moved to S: S moves the highlight, Down no longer does.
TEST_F(ActionKeysInForce, TheTitleMenuMovesWithTheKeyOfItsAction)
{
    ActionKeys.rows[ACTION_TITLE_DOWN] = OneKey(VKEY_S, "S", ACTION_TABLE[ACTION_TITLE_DOWN].keys.action);
    Tap(VKEY_S, 10);
    Tap(VKEY_DOWN, 300);
    Tap(VKEY_S, 600);
    Tap(VKEY_ENTER, 900);
    ShowTitleMenu();
    EXPECT_EQ(TitleMenuSelection(), 2) << "two presses of S moved it, Down did nothing";
}

// The options screen's way back moved to B: Escape stays on the screen.
TEST_F(ActionKeysInForce, TheOptionsScreenLeavesWithTheKeyOfItsAction)
{
    ActionKeys.rows[ACTION_OPTIONS_BACK] = OneKey(VKEY_B, "B", ACTION_TABLE[ACTION_OPTIONS_BACK].keys.action);
    Tap(VKEY_ESCAPE, 10);
    Tap(VKEY_B, 400);
    EXPECT_EQ(ShowOptionsScreen(), OPTIONS_BACK_TO_MENU);
    EXPECT_GE(ManualClockValue(), START + 400) << "Escape at 10 ms did not leave it";
}

}  // namespace
