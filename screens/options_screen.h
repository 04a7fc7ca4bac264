// The options screen, reached from the title menu: the music and effects
// volumes, the mute, the display (window or fullscreen, and the window's
// scale) and the autosave interval. Up and Down choose a row, Left and Right
// change its value one step within its range, Escape goes back to the menu.
// Every change goes through the settings at once: it is written to the
// settings file and a sound change is heard while the screen shows. The
// display rows take effect at the next start, as the screen says.
#pragma once

#include <cstddef>

#include "core/settings.h"
#include "engine/key_help.h"

enum OptionsRow {
    OPTIONS_MUSIC,
    OPTIONS_EFFECTS,
    OPTIONS_MUTE,
    OPTIONS_DISPLAY,
    OPTIONS_SCALE,
    OPTIONS_AUTOSAVE,
    OPTIONS_ROW_COUNT
};

enum OptionsKey { OPTIONS_KEY_UP, OPTIONS_KEY_DOWN, OPTIONS_KEY_LESS, OPTIONS_KEY_MORE, OPTIONS_KEY_BACK,
                  OPTIONS_KEY_COUNT };
extern const KeyHelp OPTIONS_KEYS[OPTIONS_KEY_COUNT];

// Layout, in the title menu's font and colours: a label column and a value
// column, one row every OPTIONS_ROW_STEP pixels from OPTIONS_ROW_TOP.
constexpr int OPTIONS_HEADING_Y = 200;
constexpr int OPTIONS_ROW_TOP = 252;
constexpr int OPTIONS_ROW_STEP = 32;
constexpr int OPTIONS_LABEL_X = 220;
constexpr int OPTIONS_VALUE_X = 480;
constexpr int OPTIONS_NOTE_Y = 460;
constexpr int OPTIONS_HINT_Y = 492;
constexpr int OPTIONS_SELECTED_COLOUR = 3;
constexpr int OPTIONS_OTHER_COLOUR = 1;
constexpr int OPTIONS_NOTE_COLOUR = 0;

// The label of a row ("MUSIC VOLUME") and the setting it changes.
const char* OptionsRowLabel(int row);
SettingId OptionsRowSetting(int row);

// The value of a row as the screen writes it ("7", "ON", "FULLSCREEN",
// "EVERY 5 MINUTES"), into out (at most size bytes with the ending zero).
void OptionsValueText(int row, char* out, size_t size);

// What a key did to the screen.
enum OptionsKeyResult {
    OPTIONS_NOTHING,  // at an end: nothing moved or changed
    OPTIONS_MOVED,    // another row chosen
    OPTIONS_CHANGED,  // the chosen row's setting changed (and was saved)
    OPTIONS_LEAVE,    // back to the title menu
};
// One key on the screen's model: the chosen row and the settings.
OptionsKeyResult PressOptionsKey(OptionsKey key);
int OptionsSelection();

// One frame of the screen, presented.
void DrawOptionsScreen();

enum OptionsExit { OPTIONS_BACK_TO_MENU, OPTIONS_WINDOW_CLOSED };
// Runs the screen's own loop from the first row until Escape (or the
// window's close button) and says which ended it.
OptionsExit ShowOptionsScreen();

// The first row chosen.
void ResetOptionsScreen();
