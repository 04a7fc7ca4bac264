// The one table of actions: every action named once with its keys and words,
// and the screens reading the keys in force from it, so that a key changed
// in the table is the key the screen takes.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "app/tutorial_pages.h"
#include "engine/actions.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "screens/end_screen.h"
#include "screens/title_menu.h"
#include "screens/tutorial.h"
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

namespace {

class Rebinding : public ::testing::Test {
protected:
    void TearDown() override { ResetActionKeys(); }
};

// A key given to an action, or refused, as a table: what it answers, the
// action it names when refused, and the action's first key and words after.
TEST_F(Rebinding, AKeyIsTakenOrRefusedWithTheActionThatHasIt)
{
    struct Case {
        const char* what;
        ActionId action;
        int code;
        BindResult result;
        ActionId inUseBy;
        int firstKey;       // the action's first key afterwards
        const char* words;  // and the words shown for its keys
    };
    const Case cases[] = {
        {"a free key", ACTION_TITLE_DOWN, VKEY_S, BIND_DONE, ACTION_COUNT, VKEY_S, "S"},
        {"the pause's key in the space view", ACTION_FLIGHT_FASTER, VKEY_P, BIND_IN_USE, ACTION_PAUSE, VKEY_UP, "UP"},
        {"a sound key anywhere", ACTION_DECK_FORWARD, VKEY_QUOTE, BIND_IN_USE, ACTION_EFFECTS_UP, VKEY_UP, "UP"},
        {"a command key on the title menu, which reads none", ACTION_TITLE_DOWN, VKEY_P, BIND_DONE, ACTION_COUNT,
         VKEY_P, "P"},
        {"another screen's key", ACTION_STATUS_REPAIR, VKEY_SPACE, BIND_DONE, ACTION_COUNT, VKEY_SPACE, "SPACE"},
        {"a pad button in use", ACTION_FLIGHT_STOP, VKEY_BUTTON_SOUTH, BIND_IN_USE, ACTION_WEAPON_FIRE, VKEY_BACKSPACE,
         "BACKSPACE"},
        {"a run of keys", ACTION_FLIGHT_SPEEDS, VKEY_X, BIND_NOT_REBINDABLE, ACTION_COUNT, VKEY_F1, "F1 TO F12"},
        {"the window's Alt and Enter", ACTION_WINDOW_FULLSCREEN, VKEY_X, BIND_NOT_REBINDABLE, ACTION_COUNT, VKEY_ENTER,
         "ALT AND ENTER"},
        {"no input at all", ACTION_TITLE_UP, 0x1ff, BIND_NOT_AN_INPUT, ACTION_COUNT, VKEY_UP, "UP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetActionKeys();
        ActionId inUseBy = ACTION_COUNT;
        EXPECT_EQ(BindAction(c.action, c.code, &inUseBy), c.result);
        if (c.result == BIND_IN_USE) {
            EXPECT_EQ(inUseBy, c.inUseBy) << ACTION_TABLE[inUseBy].name;
        }
        EXPECT_EQ(ActionKey(c.action).vk, c.firstKey);
        EXPECT_STREQ(ActionKey(c.action).key, c.words);
        EXPECT_EQ(ActionChanged(c.action), c.result == BIND_DONE);
        if (c.result == BIND_IN_USE) {
            EXPECT_FALSE(ActionChanged(c.inUseBy)) << "the other action keeps its key";
        }
    }
}

// The deck map's 0 and the command keys' 0 both lead back to the space view
// by default: the deck's may be given it back.
TEST_F(Rebinding, AKeyTwoActionsShareByDefaultMayBeGivenBack)
{
    EXPECT_EQ(BindAction(ACTION_DECK_LEAVE_ZERO, VKEY_9), BIND_DONE);
    EXPECT_TRUE(ActionChanged(ACTION_DECK_LEAVE_ZERO));
    EXPECT_EQ(BindAction(ACTION_DECK_LEAVE_ZERO, VKEY_0), BIND_DONE);
    EXPECT_FALSE(ActionChanged(ACTION_DECK_LEAVE_ZERO));
    EXPECT_STREQ(ActionKey(ACTION_DECK_LEAVE_ZERO).key, "0") << "its own words again";
}

// A pad input replaces the action's first pad input and keeps its keys; the
// other keys are cleared apart from the first and the pad's.
TEST_F(Rebinding, PadInputsAndOtherKeysAreKeptApart)
{
    ASSERT_EQ(BindAction(ACTION_TITLE_OPTIONS, VKEY_BUTTON_WEST), BIND_DONE);
    EXPECT_EQ(ActionKey(ACTION_TITLE_OPTIONS).vk, VKEY_O);
    EXPECT_TRUE(KeyHelpHas(ActionKey(ACTION_TITLE_OPTIONS), VKEY_BUTTON_WEST));
    EXPECT_FALSE(KeyHelpHas(ActionKey(ACTION_TITLE_OPTIONS), VKEY_BUTTON_NORTH));

    ASSERT_EQ(BindAction(ACTION_DETECTOR_WIDEN, VKEY_X), BIND_DONE);
    EXPECT_STREQ(ActionKey(ACTION_DETECTOR_WIDEN).key, "X, KEYPAD MINUS OR COMMA");
    ClearOtherKeys(ACTION_DETECTOR_WIDEN);
    EXPECT_STREQ(ActionKey(ACTION_DETECTOR_WIDEN).key, "X");
    EXPECT_FALSE(KeyHelpHas(ActionKey(ACTION_DETECTOR_WIDEN), VKEY_COMMA));
    EXPECT_TRUE(KeyHelpHas(ActionKey(ACTION_DETECTOR_WIDEN), VKEY_BUTTON_RIGHT_STICK)) << "the pad's stays";
}

}  // namespace

namespace {

// A changed key is the one the tutorial and the hint lines name.
TEST_F(Rebinding, TheTutorialAndTheHintLinesNameTheKeysInForce)
{
    ASSERT_EQ(BindAction(ACTION_TUTORIAL_PREVIOUS, VKEY_K), BIND_DONE);
    ASSERT_EQ(BindAction(ACTION_TITLE_OPTIONS, VKEY_X), BIND_DONE);
    ASSERT_EQ(BindAction(ACTION_END_TITLE_MENU, VKEY_F5), BIND_DONE);
    TutorialLayout layout;
    LayOutTutorialPage(TutorialPages(), TutorialPageCount(), 0, layout);
    EXPECT_STREQ(layout.footer, "K AND RIGHT TURN THE PAGES, ESCAPE FOR THE MENU");
    bool listed = false;
    for (int i = 0; i + 1 < layout.count; ++i)
        listed = listed || (std::string(layout.texts[i].text) == "K" &&
                            std::string(layout.texts[i + 1].text) == "PREVIOUS PAGE");
    EXPECT_TRUE(listed) << "the first page lists K for the previous page";
    char hint[200];
    FormatTitleMenuHint(hint, sizeof hint);
    EXPECT_STREQ(hint, "PRESS X FOR OPTIONS");
    FormatEndScreenHint(hint, sizeof hint);
    EXPECT_STREQ(hint, "PRESS F5 FOR THE TITLE MENU");
}

}  // namespace
