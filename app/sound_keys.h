// The sound keys of the game: music and effects volume a step down or up, and
// the mute over both. They work on every in-game screen, whatever the screen
// does with its own keys, since no screen takes these codes (the navigation
// console types only space to Z). A change goes through the settings, so it
// is heard at once and kept in the settings file; a message in the list says
// the new level.
#pragma once

#include <cstdint>
#include <string>

#include "engine/actions.h"
#include "engine/key_help.h"

enum SoundKey {
    SOUND_KEY_MUSIC_DOWN,
    SOUND_KEY_MUSIC_UP,
    SOUND_KEY_EFFECTS_DOWN,
    SOUND_KEY_EFFECTS_UP,
    SOUND_KEY_MUTE,
    SOUND_KEY_COUNT
};
// Its keys: a range of the action table (engine/actions.h).
inline constexpr const KeyHelp* SOUND_KEYS = ActionGroupKeys(GROUP_SOUND);
static_assert(SOUND_KEY_COUNT == ActionGroupSize(GROUP_SOUND), "one key row per action");

// A held key acts again after this long, so a volume can be run from one end
// to the other by holding its key (about two seconds for ten steps).
constexpr int64_t SOUND_KEY_REPEAT_MS = 200;

// Once per main-loop pass: the first sound key held acts, unless a sound key
// acted less than SOUND_KEY_REPEAT_MS ago. True when one acted.
bool HandleSoundKeys();

// The text of the message a sound key posts for the settings as they are now,
// e.g. "MUSIC VOLUME 7 OF 10".
std::string SoundKeyMessage(SoundKey key);

// Forgets when a sound key last acted.
void ResetSoundKeys();
