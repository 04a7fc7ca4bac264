#include "config/options_rows.h"

#include <cstdio>

#include "config/settings.h"
#include "engine/sound.h"
#include "space/difficulty.h"

namespace {

// Reads and changes one setting; the row functions are plain function
// pointers, one instance per setting.
template <SettingId Id>
int Get()
{
    return GetSetting(Id);
}

template <SettingId Id>
bool Set(int value)
{
    return SetSetting(Id, value);
}

// The effects have nothing playing on the menu to hear them by: one plays at
// the new level.
bool SetEffectsVolume(int value)
{
    if (!SetSetting(SETTING_EFFECTS_VOLUME, value))
        return false;
    SoundSystem::Play(SOUND_BRACELET);
    return true;
}

void NumberText(int value, char* out, size_t size) { std::snprintf(out, size, "%d", value); }

void OffOnText(int value, char* out, size_t size) { std::snprintf(out, size, "%s", value == SETTING_ON ? "ON" : "OFF"); }

void DisplayText(int value, char* out, size_t size)
{
    std::snprintf(out, size, "%s", value == DISPLAY_SETTING_FULLSCREEN ? "FULLSCREEN" : "WINDOW");
}

// 0 is the settings file's "largest whole scale that fits the screen".
void ScaleText(int value, char* out, size_t size)
{
    if (value == 0)
        std::snprintf(out, size, "LARGEST THAT FITS");
    else
        std::snprintf(out, size, "%d X 800 X 600", value);
}

void AutosaveText(int value, char* out, size_t size)
{
    if (value == 0)
        std::snprintf(out, size, "OFF");
    else if (value == 1)
        std::snprintf(out, size, "EVERY MINUTE");
    else
        std::snprintf(out, size, "EVERY %d MINUTES", value);
}

// The level's own name, as the game writes it everywhere.
void DifficultyText(int value, char* out, size_t size) { std::snprintf(out, size, "%s", DifficultyOf(value).name); }

template <SettingId Id>
OptionsRow Row(const char* label, bool (*set)(int), void (*text)(int, char*, size_t))
{
    const SettingRow& setting = SettingInfo(Id);
    return OptionsRow{label, setting.min, setting.max, Get<Id>, set, text};
}

// The ranges come from the settings table, so the screen and the file agree.
const OptionsRow ROWS[OPTIONS_ROW_COUNT] = {
    Row<SETTING_MUSIC_VOLUME>("MUSIC VOLUME", Set<SETTING_MUSIC_VOLUME>, NumberText),
    Row<SETTING_EFFECTS_VOLUME>("EFFECTS VOLUME", SetEffectsVolume, NumberText),
    Row<SETTING_MUTE>("MUTE ALL SOUND", Set<SETTING_MUTE>, OffOnText),
    Row<SETTING_DISPLAY>("DISPLAY", Set<SETTING_DISPLAY>, DisplayText),
    Row<SETTING_SCALE>("WINDOW SCALE", Set<SETTING_SCALE>, ScaleText),
    Row<SETTING_AUTOSAVE>("AUTOSAVE", Set<SETTING_AUTOSAVE>, AutosaveText),
    Row<SETTING_DIFFICULTY>("DIFFICULTY", Set<SETTING_DIFFICULTY>, DifficultyText),
};
static_assert(OPTIONS_ROW_COUNT <= OPTIONS_ROW_LIMIT, "every row fits the screen");

// The display is chosen when the window opens; nothing changes it while the
// game runs.
const OptionsPage PAGE = {ROWS, OPTIONS_ROW_COUNT,
                          "DISPLAY AND SCALE AT THE NEXT START, DIFFICULTY AT THE NEXT NEW GAME"};

}  // namespace

const OptionsPage& SettingsOptionsPage() { return PAGE; }
