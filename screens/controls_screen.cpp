/*
 * Lets the player rebind actions from a list built once each time the page opens.
 * OpenControlsScreen has to run first, as it fills the rows and resets the state that the other
 * functions share. Each update pass then goes one of two ways: the page's own keys move the choice
 * or act on it, or, while an action waits for its new key, the first press goes to that action
 * instead. Drawing only reads the rows, the choice and the message, so it shows whatever the last
 * pass left.
 */
#include "screens/controls_screen.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/game_clock.h"
#include "engine/graphic.h"
#include "engine/input.h"
#include "engine/text.h"
#include "platform/input_names.h"
#include "platform/keys.h"

namespace {

const char* const HEADING = "CONTROLS";
const char* const RESET_TEXT = "RESET TO DEFAULTS";
constexpr int64_t KEY_REPEAT_MS = 201;

constexpr int HEADING_Y = CONTROLS_HEADING_Y;
constexpr int ROW_TOP = CONTROLS_ROW_TOP;
constexpr int ROW_STEP = CONTROLS_ROW_STEP;
// The last of 26 rows starts at 56 + 25 * 17 = 481 and ends at 498, just above the message at 510.
constexpr int ROWS_SHOWN = 26;
constexpr int ACTION_X = CONTROLS_ACTION_X;
// The columns leave 12 pixels between them: the actions end at 24 + 396 = 420 and the keys start
// at 432, the keys end at 656 and the pad column starts at 668.
constexpr int ACTION_WIDTH = 396;
constexpr int KEYS_X = CONTROLS_KEYS_X;
constexpr int KEYS_WIDTH = 224;
constexpr int PAD_X = 668;
constexpr int PAD_WIDTH = 120;
constexpr int MESSAGE_Y = CONTROLS_MESSAGE_Y;
constexpr int HINT_Y = 540;
constexpr int COLOUR_SELECTED = CONTROLS_SELECTED_COLOUR;
constexpr int COLOUR_OTHER = 1;
constexpr int COLOUR_HEADING = 2;
constexpr int COLOUR_MESSAGE = CONTROLS_MESSAGE_COLOUR;

// The headings of the screens, as the tutorial names them.
const char* const GROUP_HEADINGS[] = {
    "TITLE MENU", "OPTIONS SCREEN", "CONTROLS PAGE", "THE TUTORIAL", "END OF THE BATTLE", "THE WINDOW",
    "SOUND, ON EVERY SCREEN", "ON EVERY SCREEN OF THE GAME", "CONSOLES AND THE CHARACTER SHEET",
    "SPACE VIEW, AT MANUAL CONTROL", "SPACE VIEW, AT NAVIGATION", "SPACE VIEW, AT WEAPONS", "DECK MAP",
    "SHIP STATUS CONSOLE", "COMMUNICATIONS CONSOLE", "NAVIGATION CONSOLE", "NAVIGATION CONSOLE, WHILE TYPING",
    "WEAPONS CONSOLE", "MANUAL CONTROL CONSOLE",
};
// Only the number of headings is checked, not their order. DrawControlsScreen indexes the array by
// ActionGroup, so a heading has to stand at its group's place in the enum.
static_assert(sizeof GROUP_HEADINGS / sizeof GROUP_HEADINGS[0] == ACTION_GROUP_COUNT, "a heading per group");

// A row of the page: a heading, an action, or the reset.
struct PageRow {
    // A row uses one of the three fields; the other two hold their "none" value. Code that looks
    // up an action has to rule out headings and the reset first, as ACTION_COUNT lies past the
    // last action.
    ActionGroup heading;  // ACTION_GROUP_COUNT for none
    ActionId action;      // ACTION_COUNT for none
    bool reset;
};
// Room for every action once, a heading for every group and the reset, which is why LayOutRows
// appends without checking the limit.
constexpr int PAGE_ROW_LIMIT = ACTION_COUNT + ACTION_GROUP_COUNT + 1;
PageRow Rows[PAGE_ROW_LIMIT];
int RowCount = 0;

int selected = 0;  // a row that is an action or the reset
// When the way back was taken, or -1: the page hands back KEY_REPEAT_MS
// later, so that the options screen does not take the same Escape.
int64_t leftAt = -1;
bool waiting = false;
char message[128] = "";
MenuKeyRepeat keyRepeat;

void LayOutRows()
{
    RowCount = 0;
    for (int g = 0; g < ACTION_GROUP_COUNT; ++g) {
        const ActionGroup group = static_cast<ActionGroup>(g);
        bool headed = false;
        for (int a = ActionGroupFirst(group); a < ActionGroupFirst(group) + ActionGroupSize(group); ++a) {
            const ActionId id = static_cast<ActionId>(a);
            if (!ActionRebindable(id))
                continue;
            // The heading waits for the group's first rebindable action, so a group without one
            // leaves no heading behind.
            if (!headed)
                Rows[RowCount++] = {group, ACTION_COUNT, false};
            headed = true;
            Rows[RowCount++] = {ACTION_GROUP_COUNT, id, false};
        }
    }
    // Added whatever the groups hold, so the page has at least one row that can be chosen.
    Rows[RowCount++] = {ACTION_GROUP_COUNT, ACTION_COUNT, true};
}

bool Choosable(int row) { return row >= 0 && row < RowCount && Rows[row].heading == ACTION_GROUP_COUNT; }

// Steps over headings until it meets a row that can be chosen. At either end nothing changes, the
// message included: going up from row 1 finds only the heading at row 0, so row 1 stays chosen.
void Move(int step)
{
    for (int row = selected + step; row >= 0 && row < RowCount; row += step) {
        if (Choosable(row)) {
            selected = row;
            message[0] = '\0';
            return;
        }
    }
}

void Say(const char* text) { std::snprintf(message, sizeof message, "%s", text); }

// The first press of the pass, given to the waiting action.
void TakeInput(void (*changed)())
{
    if (PassPressCount() == 0)
        return;
    const int code = PassPressAt(0);
    // The wait ends whatever comes of the press; after a refused key the player has to choose the
    // action again.
    waiting = false;
    // Tested before BindAction, so the key that cancels the wait cannot be given to an action
    // here.
    if (KeyHelpHas(CONTROLS_KEYS[CONTROLS_KEY_BACK], code)) {
        Say("NOTHING CHANGED");
        return;
    }
    const ActionId id = Rows[selected].action;
    ActionId inUseBy = ACTION_COUNT;
    switch (BindAction(id, code, &inUseBy)) {
    case BIND_DONE:
        std::snprintf(message, sizeof message, "%s: %s", InputScreenName(code), ACTION_TABLE[id].keys.action);
        changed();
        return;
    case BIND_IN_USE:
        std::snprintf(message, sizeof message, "%s IS TAKEN: %s", InputScreenName(code),
                      ACTION_TABLE[inUseBy].keys.action);
        return;
    case BIND_NOT_REBINDABLE:
    case BIND_NOT_AN_INPUT:
        Say("THAT KEY IS NOT ONE THE GAME READS");
        return;
    }
}

ControlsExit Press(ControlsKey key, void (*changed)())
{
    switch (key) {
    case CONTROLS_KEY_UP:
        Move(-1);
        break;
    case CONTROLS_KEY_DOWN:
        Move(1);
        break;
    case CONTROLS_KEY_CHOOSE:
        // The reset row has to be told apart first: its action is ACTION_COUNT, which is no index
        // into ACTION_TABLE.
        if (Rows[selected].reset) {
            ResetActionKeys();
            Say("EVERY KEY IS BACK AT ITS DEFAULT");
            changed();
        } else {
            waiting = true;
            std::snprintf(message, sizeof message, "PRESS THE NEW KEY OR BUTTON FOR: %s",
                          ACTION_TABLE[Rows[selected].action].keys.action);
            // The presses of this pass are Enter's own.
            DropKeyPresses();
        }
        break;
    case CONTROLS_KEY_CLEAR:
        if (!Rows[selected].reset) {
            ClearOtherKeys(Rows[selected].action);
            Say("ONLY ITS FIRST KEY IS LEFT");
            changed();
        }
        break;
    case CONTROLS_KEY_BACK:
        return CONTROLS_BACK;
    case CONTROLS_KEY_COUNT:
        break;
    }
    return CONTROLS_STAYS;
}

// Up to width pixels of text, at x on row y.
void DrawCell(const char* text, int x, int width, int y, int colour) { DrawText(text, x, y, width, ROW_STEP, ALIGN_LEFT, colour); }

// Looks through the action's further keys and names the first that belongs to a controller; later
// ones are not shown.
const char* PadName(ActionId id)
{
    for (int code : ActionKey(id).otherVks)
        if (IsPadKey(code))
            return InputScreenName(code);
    return "";
}

}  // namespace

void OpenControlsScreen()
{
    LayOutRows();
    selected = 0;
    // Row 0 is a heading whenever some action can be rebound, so this step lands on row 1, the
    // first action. With the reset alone in the list it finds nothing, and row 0, the reset
    // itself, stays chosen.
    Move(1);
    waiting = false;
    leftAt = -1;
    message[0] = '\0';
    keyRepeat = MenuKeyRepeat();
    DropKeyPresses();
}

ControlsExit UpdateControlsScreen(void (*changed)())
{
    // Comes before the other states, so the window can be closed during a wait for a key or while
    // the page is on its way out.
    if (CloseButtonPressed())
        return CONTROLS_WINDOW_CLOSED;
    // Once the way back is taken, keys are no longer looked at. Escape taken at 5000 ms keeps the
    // page up until a pass at 5201 ms or later.
    if (leftAt >= 0)
        return FrameTimeMs - leftAt < KEY_REPEAT_MS ? CONTROLS_STAYS : CONTROLS_BACK;
    if (waiting) {
        TakeInput(changed);
        // The key that was taken acts no more this pass.
        keyRepeat = MenuKeyRepeat();
        return CONTROLS_STAYS;
    }
    int times = 0;
    int key = MenuKeyToAct(CONTROLS_KEYS, CONTROLS_KEY_COUNT, keyRepeat, FrameTimeMs, KEY_REPEAT_MS, &times);
    // A press can start the wait for a new key, and any repeats left in this pass must then not
    // act as page keys.
    for (int i = 0; i < times && !waiting; ++i) {
        if (Press(static_cast<ControlsKey>(key), changed) == CONTROLS_BACK) {
            leftAt = FrameTimeMs;
            break;
        }
    }
    return CONTROLS_STAYS;
}

void DrawControlsScreen()
{
    ClearBackBuffer();
    DrawText(HEADING, 0, HEADING_Y, 800, 0, ALIGN_CENTRE, COLOUR_SELECTED);
    // The chosen row in view, a few rows from the bottom when it can be.
    int first = selected - ROWS_SHOWN + 4;
    // With 60 rows and row 30 chosen, first is 30 - 26 + 4 = 8 and three rows show below the
    // choice. With row 59 chosen it would be 37, and is held at 34 so that the page stays full.
    // The limit at 0 has to come second, because a list shorter than 26 rows makes this one
    // negative.
    if (first > RowCount - ROWS_SHOWN)
        first = RowCount - ROWS_SHOWN;
    if (first < 0)
        first = 0;
    for (int i = 0; i < ROWS_SHOWN && first + i < RowCount; ++i) {
        const PageRow& row = Rows[first + i];
        const int y = ROW_TOP + i * ROW_STEP;
        const int colour = first + i == selected ? COLOUR_SELECTED : COLOUR_OTHER;
        if (row.heading != ACTION_GROUP_COUNT) {
            DrawCell(GROUP_HEADINGS[row.heading], ACTION_X, 800 - 2 * ACTION_X, y, COLOUR_HEADING);
        } else if (row.reset) {
            DrawCell(RESET_TEXT, ACTION_X, ACTION_WIDTH, y, colour);
        } else {
            const KeyHelp& keys = ActionKey(row.action);
            DrawCell(keys.action, ACTION_X, ACTION_WIDTH, y, colour);
            // A vk of 0 means the action has no first key, so its name is left out.
            DrawCell(keys.vk != 0 ? keys.key : "", KEYS_X, KEYS_WIDTH, y, colour);
            DrawCell(PadName(row.action), PAD_X, PAD_WIDTH, y, colour);
        }
    }
    if (message[0])
        DrawText(message, 0, MESSAGE_Y, 800, 0, ALIGN_CENTRE, COLOUR_MESSAGE);
    char hint[160];
    std::snprintf(hint, sizeof hint, "%s: CHANGE   %s: CLEAR   %s: BACK", KeyShown(CONTROLS_KEYS[CONTROLS_KEY_CHOOSE]),
                  KeyShown(CONTROLS_KEYS[CONTROLS_KEY_CLEAR]), KeyShown(CONTROLS_KEYS[CONTROLS_KEY_BACK]));
    DrawText(hint, 0, HINT_Y, 800, 0, ALIGN_CENTRE, COLOUR_OTHER);
}

ActionId ControlsSelection() { return Rows[selected].reset ? ACTION_COUNT : Rows[selected].action; }
bool ControlsWaitingForInput() { return waiting; }
const char* ControlsMessage() { return message; }
