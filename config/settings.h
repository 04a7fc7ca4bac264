// The player's settings: volumes, mute, the display choice and the autosave
// interval, kept between runs in ${XDG_CONFIG_HOME:-~/.config}/vantrell/
// settings.ini as plain "key = value" lines, each under a comment line.
//
// One table of settings (key, range, default, comment) drives reading,
// writing and the defaults. The file is read once at start (LoadSettings) and
// written whole, atomically, whenever a setting changes (SetSetting), by a
// writer thread: the game thread never waits for the disk, and a newer text
// replaces one the writer has not started on, so the newest settings land
// last. FlushSettings, at exit, waits for the last write. Bad data never
// stops the game: a missing file means the defaults; a bad value gets its
// default and one log line naming the file, the line and the key; a line with
// a key the game does not know is kept and written back, as long as the file
// stays within SETTINGS_MAX_BYTES (the reader's limit too), else dropped with
// a log line; a file that cannot be written gives one log line and the game
// goes on with the values it holds. A settings.ini that is a link is logged
// and written through to the file it leads to (the link stays); a link that
// leads nowhere is logged too, and the settings are written where it points.
#pragma once

#include "engine/latest_file_writer.h"

#include <cstddef>
#include <functional>
#include <string>

struct DisplayChoice;

// The largest settings file the game reads and the largest it writes.
constexpr size_t SETTINGS_MAX_BYTES = 64 * 1024;

enum SettingId {
    SETTING_MUSIC_VOLUME,    // 0..10
    SETTING_EFFECTS_VOLUME,  // 0..10
    SETTING_MUTE,            // SETTING_OFF or SETTING_ON
    SETTING_DISPLAY,         // DISPLAY_SETTING_WINDOW or DISPLAY_SETTING_FULLSCREEN
    SETTING_SCALE,           // 0..4, 0 the largest whole scale that fits
    SETTING_AUTOSAVE,        // minutes of play between autosaves, 0 off, 1..30
    SETTING_RENDERER,        // RENDERER_SETTING_AUTO, _GPU or _SOFTWARE
    SETTING_DIFFICULTY,      // a DifficultyLevel (space/difficulty.h), taken up when a battle starts
    SETTING_COUNT
};

constexpr int SETTING_OFF = 0;
constexpr int SETTING_ON = 1;
constexpr int DISPLAY_SETTING_WINDOW = 0;
constexpr int DISPLAY_SETTING_FULLSCREEN = 1;
constexpr int RENDERER_SETTING_AUTO = 0;
constexpr int RENDERER_SETTING_GPU = 1;
constexpr int RENDERER_SETTING_SOFTWARE = 2;
constexpr int VOLUME_MAX = 10;
constexpr int AUTOSAVE_MINUTES_MAX = 30;

// One row of the table. A setting with names is written and read as one of
// them (names[0] stands for min); the others as whole numbers.
struct SettingRow {
    const char* key;
    int min;
    int max;
    int defaultValue;
    const char* const* names;  // max - min + 1 of them, or nullptr
    const char* comment;       // the line written above the setting
};
const SettingRow& SettingInfo(SettingId id);

// The value in force (the default until the file or a change says otherwise).
int GetSetting(SettingId id);

// Changes a setting, writes the file when the value changed and the file has
// been read (LoadSettings), and applies the sound settings at once. A value
// outside the setting's range is refused (false) and changes nothing.
bool SetSetting(SettingId id, int value);

// ${XDG_CONFIG_HOME:-$HOME/.config}/vantrell/settings.ini; empty when neither
// variable gives an absolute directory.
std::string SettingsFilePath();

// Reads the file at SettingsFilePath once, at start. Every later change is
// written there.
void LoadSettings();

// The display options of the command line win over the file for this run and
// are written as the last choice: --fullscreen, --window, --scale N (a window
// at that scale), --renderer.
void ApplyDisplayChoice(const DisplayChoice& choice);

// Gives the music and effects volumes and the mute to the sound system.
void ApplySoundSettings();

// Waits until the writer has written the newest settings, ends it and logs
// what it reported. Called at exit; a later change starts the writer again.
void FlushSettings();

// For tests: called on the writer thread with each text before it is
// written (a hook that blocks holds the writer, never the game thread).
using SettingsWriteHook = std::function<void(const std::string& text)>;
void SetSettingsWriteHook(SettingsWriteHook hook);

FileWriteCounts SettingsWriteStatistics();

// The keys in force changed (the controls page): written with the settings,
// off the game thread, as config/key_bindings.h keeps them.
void SaveKeyBindings();

// Start values (after FlushSettings): every setting at its default, no file read (changes are then
// kept in memory only), no unknown lines, no write failure remembered.
void ResetSettings();
