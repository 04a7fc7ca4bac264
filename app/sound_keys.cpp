#include "app/sound_keys.h"

#include <string>

#include "config/settings.h"
#include "engine/game_clock.h"
#include "platform/keys.h"
#include "space/messages.h"

namespace {

// The computer's own voice in the list, as for the other notices of the game.
constexpr int32_t MESSAGE_SENDER = 0;
constexpr int32_t MESSAGE_COLOUR = 0;

// When a sound key last acted; a value ahead of the clock (a test that set
// the clock back) counts as long ago.
int64_t LastSoundKeyTime = 0;
bool SoundKeyActed = false;

bool RepeatDelayPassed()
{
    if (!SoundKeyActed)
        return true;
    int64_t since = FrameTimeMs - LastSoundKeyTime;
    return since >= SOUND_KEY_REPEAT_MS || since < 0;
}

// One step of a volume, kept within 0..VOLUME_MAX.
void StepSetting(SettingId id, int step)
{
    const SettingRow& row = SettingInfo(id);
    int value = GetSetting(id) + step;
    if (value >= row.min && value <= row.max)
        SetSetting(id, value);
}

void Act(SoundKey key)
{
    switch (key) {
    case SOUND_KEY_MUSIC_DOWN:
        StepSetting(SETTING_MUSIC_VOLUME, -1);
        break;
    case SOUND_KEY_MUSIC_UP:
        StepSetting(SETTING_MUSIC_VOLUME, 1);
        break;
    case SOUND_KEY_EFFECTS_DOWN:
        StepSetting(SETTING_EFFECTS_VOLUME, -1);
        break;
    case SOUND_KEY_EFFECTS_UP:
        StepSetting(SETTING_EFFECTS_VOLUME, 1);
        break;
    case SOUND_KEY_MUTE:
        SetSetting(SETTING_MUTE, GetSetting(SETTING_MUTE) == SETTING_ON ? SETTING_OFF : SETTING_ON);
        break;
    case SOUND_KEY_COUNT:
        break;
    }
}

std::string VolumeText(const char* name, SettingId id)
{
    std::string text = std::string(name) + " VOLUME " + std::to_string(GetSetting(id)) + " OF " +
                       std::to_string(VOLUME_MAX);
    if (GetSetting(SETTING_MUTE) == SETTING_ON)
        text += ", ALL SOUND MUTED";
    return text;
}

}  // namespace

std::string SoundKeyMessage(SoundKey key)
{
    switch (key) {
    case SOUND_KEY_MUSIC_DOWN:
    case SOUND_KEY_MUSIC_UP:
        return VolumeText("MUSIC", SETTING_MUSIC_VOLUME);
    case SOUND_KEY_EFFECTS_DOWN:
    case SOUND_KEY_EFFECTS_UP:
        return VolumeText("SOUND EFFECTS", SETTING_EFFECTS_VOLUME);
    default:
        return GetSetting(SETTING_MUTE) == SETTING_ON ? "ALL SOUND MUTED" : "SOUND ON";
    }
}

bool HandleSoundKeys()
{
    if (!RepeatDelayPassed())
        return false;
    for (int k = 0; k < SOUND_KEY_COUNT; ++k) {
        if (!KeyHeld(SOUND_KEYS[k]))
            continue;
        auto key = static_cast<SoundKey>(k);
        Act(key);
        // Said even at either end of a volume, so a key never seems dead.
        PostMessage(SoundKeyMessage(key), MESSAGE_SENDER, MESSAGE_COLOUR);
        LastSoundKeyTime = FrameTimeMs;
        SoundKeyActed = true;
        return true;
    }
    return false;
}

void ResetSoundKeys()
{
    LastSoundKeyTime = 0;
    SoundKeyActed = false;
}
