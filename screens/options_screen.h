// The options screen, reached from the title menu: one row per setting, a
// label and its value. Up and Down choose a row, Left and Right change its
// value one step within its range, Escape goes back to the menu. The rows
// come from the caller, which owns the settings: each row reads and changes
// its value through its own functions, so a change is made (and saved, and
// heard) the moment the key acts. A note line under the rows says what the
// caller wants said (the display taking effect at the next start).
#pragma once

#include <cstddef>

#include "engine/actions.h"
#include "engine/key_help.h"

struct OptionsRow {
    const char* label;  // "MUSIC VOLUME"
    int min, max;
    int (*get)();
    // Changes the value; false when the value was refused.
    bool (*set)(int value);
    // The value as the screen writes it ("7", "ON", "EVERY 5 MINUTES"), into
    // out (at most size bytes with the ending zero).
    void (*text)(int value, char* out, size_t size);
};

enum OptionsKey {
    OPTIONS_KEY_UP,
    OPTIONS_KEY_DOWN,
    OPTIONS_KEY_LESS,
    OPTIONS_KEY_MORE,
    OPTIONS_KEY_BACK,
    OPTIONS_KEY_CONTROLS,
    OPTIONS_KEY_COUNT
};
// Its keys: a range of the action table (engine/actions.h).
inline constexpr const KeyHelp* OPTIONS_KEYS = ActionGroupKeys(GROUP_OPTIONS);
static_assert(OPTIONS_KEY_COUNT == ActionGroupSize(GROUP_OPTIONS), "one key row per action");

// Layout, in the title menu's font and colours: a label column and a value
// column, one row every OPTIONS_ROW_STEP pixels from OPTIONS_ROW_TOP.
constexpr int OPTIONS_HEADING_Y = 200;
constexpr int OPTIONS_ROW_TOP = 252;
constexpr int OPTIONS_ROW_STEP = 28;
constexpr int OPTIONS_LABEL_X = 220;
constexpr int OPTIONS_VALUE_X = 480;
constexpr int OPTIONS_NOTE_Y = 460;
constexpr int OPTIONS_HINT_Y = 492;
constexpr int OPTIONS_SELECTED_COLOUR = 3;
constexpr int OPTIONS_OTHER_COLOUR = 1;
constexpr int OPTIONS_NOTE_COLOUR = 0;
// Rows that fit between the heading and the note.
constexpr int OPTIONS_ROW_LIMIT = 7;

// The rows a screen shows (at most OPTIONS_ROW_LIMIT) and its note line.
struct OptionsPage {
    const OptionsRow* rows;
    int count;
    const char* note;  // null for none
};

// What a key did to the screen.
enum OptionsKeyResult {
    OPTIONS_NOTHING,  // at an end: nothing moved or changed
    OPTIONS_MOVED,    // another row chosen
    OPTIONS_CHANGED,  // the chosen row's value changed
    OPTIONS_LEAVE,    // back to the title menu
    OPTIONS_CONTROLS, // on to the controls page
};
// One key on the screen's model: the chosen row and the rows' values.
OptionsKeyResult PressOptionsKey(const OptionsPage& page, OptionsKey key);
int OptionsSelection();

// One frame of the screen.
void DrawOptionsScreen(const OptionsPage& page);

// The hint line under the options, naming the keys as the player is told
// them now (engine/key_help.h KeyShown).
void FormatOptionsHint(char* out, size_t size);

enum OptionsExit { OPTIONS_STAYS, OPTIONS_BACK_TO_MENU, OPTIONS_WINDOW_CLOSED, OPTIONS_SHOW_CONTROLS };
// The screen comes up on its first row; presses made before it came up are
// not its own.
void OpenOptionsScreen();
// One pass of the screen's keys, on FrameTimeMs: every press acts, a held key
// again every 201 ms. Says whether Escape (or the window's close button)
// ended the screen.
OptionsExit UpdateOptionsScreen(const OptionsPage& page);

// The first row chosen, no key held.
void ResetOptionsScreen();
