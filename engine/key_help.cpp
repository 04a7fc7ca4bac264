/*
 * Polls one row's codes for held state and presses, the run from vk to lastVk before otherVks, and
 * picks the name shown for it.
 */
#include "engine/key_help.h"

#include "platform/input_names.h"
#include "platform/keys.h"

namespace {

bool Held(int vk) { return (PlatformKeyState(vk) & 0x8000) != 0; }

}  // namespace

int HeldKeyCode(const KeyHelp& key)
{
    // A PadOnly row has vk 0, which skips the run.
    for (int vk = key.vk; vk != 0 && vk <= key.lastVk; ++vk)
        if (Held(vk))
            return vk;
    for (int vk : key.otherVks)
        if (vk != 0 && Held(vk))
            return vk;
    return 0;
}

int KeyPressCount(const KeyHelp& key)
{
    int presses = 0;
    for (int vk = key.vk; vk != 0 && vk <= key.lastVk; ++vk)
        presses += KeyPresses(vk);
    for (int vk : key.otherVks)
        if (vk != 0)
            presses += KeyPresses(vk);
    return presses;
}

bool KeyHelpHas(const KeyHelp& key, int vk)
{
    // Zero marks a free place in otherVks, so without this test it would match most rows.
    if (vk == 0)
        return false;
    if (vk >= key.vk && vk <= key.lastVk)
        return true;
    for (int other : key.otherVks)
        if (other == vk)
            return true;
    return false;
}

const char* KeyShown(const KeyHelp& key)
{
    // A row with vk 0 has empty key text, so it looks for a pad name whatever the last device was.
    if (LastInputDevice() != INPUT_CONTROLLER && key.vk != 0)
        return key.key;
    for (int other : key.otherVks)
        if (IsPadKey(other))
            return InputScreenName(other);
    return key.key;
}
