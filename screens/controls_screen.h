// The controls page, reached from the options screen: every action whose
// keys the player may change, under the heading of the screen that reads it,
// with its keys and its game controller inputs. Up and Down choose an
// action (or RESET TO DEFAULTS, the last row); Enter waits for the next key
// or button pressed and gives it to the action, unless another action read
// on the same screen has it (the page then says which); Escape cancels the
// wait; Backspace or Delete clears the action's keys beyond its first;
// Escape goes back to the options. The page's own keys never change.
#pragma once

#include "engine/actions.h"
#include "engine/key_help.h"

enum ControlsKey { CONTROLS_KEY_UP, CONTROLS_KEY_DOWN, CONTROLS_KEY_CHOOSE, CONTROLS_KEY_CLEAR, CONTROLS_KEY_BACK,
                   CONTROLS_KEY_COUNT };
// Its keys: a range of the action table (engine/actions.h).
inline constexpr const KeyHelp* CONTROLS_KEYS = ActionGroupKeys(GROUP_CONTROLS);
static_assert(CONTROLS_KEY_COUNT == ActionGroupSize(GROUP_CONTROLS), "one key row per action");

// Layout: a heading, then rows CONTROLS_ROW_STEP pixels apart (the chosen
// one kept in view), the action's words, its keys and its pad input in three
// columns; a message and the hint under them.
constexpr int CONTROLS_HEADING_Y = 24;
constexpr int CONTROLS_ROW_TOP = 56;
constexpr int CONTROLS_ROW_STEP = 17;
constexpr int CONTROLS_ACTION_X = 24;
constexpr int CONTROLS_KEYS_X = 432;
constexpr int CONTROLS_SELECTED_COLOUR = 3;
constexpr int CONTROLS_MESSAGE_Y = 510;
constexpr int CONTROLS_MESSAGE_COLOUR = 0;

enum ControlsExit { CONTROLS_STAYS, CONTROLS_BACK, CONTROLS_WINDOW_CLOSED };

// The page comes up on its first action; presses made before it came up are
// not its own.
void OpenControlsScreen();
// One pass of the page's keys, on FrameTimeMs: every press acts, a held key
// again every 201 ms. changed is called after every change of keys (the
// caller keeps them in the settings).
ControlsExit UpdateControlsScreen(void (*changed)());
void DrawControlsScreen();

// The page's model, for tests: the chosen action (ACTION_COUNT for RESET TO
// DEFAULTS), whether it waits for a key, and the line it says.
ActionId ControlsSelection();
bool ControlsWaitingForInput();
const char* ControlsMessage();
