#include "engine/key_help.h"

#include "engine/input.h"

int HeldKeyCode(const KeyHelp& key)
{
    for (int vk = key.vk; vk <= key.lastVk; ++vk)
        if (KeyDown(vk))
            return vk;
    return 0;
}

int KeyPressCount(const KeyHelp& key)
{
    int presses = 0;
    for (int vk = key.vk; vk <= key.lastVk; ++vk)
        presses += KeyPresses(vk);
    return presses;
}
