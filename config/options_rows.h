// The rows of the options screen (screens/options_screen.h) over the
// player's settings: music and effects volume, mute, display, window scale,
// autosave interval and the difficulty of a new battle. Each row changes its setting through SetSetting, so
// a change is written to the settings file at once and a sound change is
// heard at once.
#pragma once

#include "screens/options_screen.h"

// Row indices, in the order the screen shows them.
enum OptionsRowIndex {
    OPTIONS_ROW_MUSIC,
    OPTIONS_ROW_EFFECTS,
    OPTIONS_ROW_MUTE,
    OPTIONS_ROW_DISPLAY,
    OPTIONS_ROW_SCALE,
    OPTIONS_ROW_AUTOSAVE,
    OPTIONS_ROW_DIFFICULTY,
    OPTIONS_ROW_COUNT
};

// The settings' rows and the note that the display choice waits for the next
// start.
const OptionsPage& SettingsOptionsPage();
