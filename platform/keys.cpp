#include "platform/keys.h"

#include <allegro.h>

#include <atomic>
#include <vector>

#include "platform/clock.h"

namespace {

struct KeyMapping {
    int vk;
    int first;
    int second;  // 0 when only one Allegro key stands for the virtual key
};

// Every virtual-key code the game reads, with the physical keys it means.
const KeyMapping KEY_TABLE[] = {
    {VKEY_BACKSPACE, KEY_BACKSPACE, 0},
    {VKEY_TAB, KEY_TAB, 0},
    {VKEY_ENTER, KEY_ENTER, KEY_ENTER_PAD},
    {VKEY_SHIFT, KEY_LSHIFT, KEY_RSHIFT},
    {VKEY_CONTROL, KEY_LCONTROL, KEY_RCONTROL},
    {VKEY_ALT, KEY_ALT, KEY_ALTGR},
    {VKEY_ESCAPE, KEY_ESC, 0},
    {VKEY_SPACE, KEY_SPACE, 0},
    {VKEY_PAGE_UP, KEY_PGUP, 0},
    {VKEY_PAGE_DOWN, KEY_PGDN, 0},
    {VKEY_END, KEY_END, 0},
    {VKEY_HOME, KEY_HOME, 0},
    {VKEY_LEFT, KEY_LEFT, 0},
    {VKEY_UP, KEY_UP, 0},
    {VKEY_RIGHT, KEY_RIGHT, 0},
    {VKEY_DOWN, KEY_DOWN, 0},
    {VKEY_INSERT, KEY_INSERT, 0},
    {VKEY_DELETE, KEY_DEL, 0},
    {VKEY_0, KEY_0, 0}, {VKEY_1, KEY_1, 0}, {VKEY_2, KEY_2, 0}, {VKEY_3, KEY_3, 0}, {VKEY_4, KEY_4, 0},
    {VKEY_5, KEY_5, 0}, {VKEY_6, KEY_6, 0}, {VKEY_7, KEY_7, 0}, {VKEY_8, KEY_8, 0}, {VKEY_9, KEY_9, 0},
    {VKEY_A, KEY_A, 0}, {VKEY_B, KEY_B, 0}, {VKEY_C, KEY_C, 0}, {VKEY_D, KEY_D, 0}, {VKEY_E, KEY_E, 0},
    {VKEY_F, KEY_F, 0}, {VKEY_G, KEY_G, 0}, {VKEY_H, KEY_H, 0}, {VKEY_I, KEY_I, 0}, {VKEY_J, KEY_J, 0},
    {VKEY_K, KEY_K, 0}, {VKEY_L, KEY_L, 0}, {VKEY_M, KEY_M, 0}, {VKEY_N, KEY_N, 0}, {VKEY_O, KEY_O, 0},
    {VKEY_P, KEY_P, 0}, {VKEY_Q, KEY_Q, 0}, {VKEY_R, KEY_R, 0}, {VKEY_S, KEY_S, 0}, {VKEY_T, KEY_T, 0},
    {VKEY_U, KEY_U, 0}, {VKEY_V, KEY_V, 0}, {VKEY_W, KEY_W, 0}, {VKEY_X, KEY_X, 0}, {VKEY_Y, KEY_Y, 0},
    {VKEY_Z, KEY_Z, 0},
    {VKEY_PAD_0, KEY_0_PAD, 0}, {VKEY_PAD_1, KEY_1_PAD, 0}, {VKEY_PAD_2, KEY_2_PAD, 0},
    {VKEY_PAD_3, KEY_3_PAD, 0}, {VKEY_PAD_4, KEY_4_PAD, 0}, {VKEY_PAD_5, KEY_5_PAD, 0},
    {VKEY_PAD_6, KEY_6_PAD, 0}, {VKEY_PAD_7, KEY_7_PAD, 0}, {VKEY_PAD_8, KEY_8_PAD, 0},
    {VKEY_PAD_9, KEY_9_PAD, 0},
    {VKEY_PAD_MULTIPLY, KEY_ASTERISK, 0},
    {VKEY_PAD_PLUS, KEY_PLUS_PAD, 0},
    {VKEY_PAD_MINUS, KEY_MINUS_PAD, 0},
    {VKEY_PAD_DECIMAL, KEY_DEL_PAD, 0},
    {VKEY_PAD_DIVIDE, KEY_SLASH_PAD, 0},
    {VKEY_F1, KEY_F1, 0}, {VKEY_F2, KEY_F2, 0}, {VKEY_F3, KEY_F3, 0}, {VKEY_F4, KEY_F4, 0},
    {VKEY_F5, KEY_F5, 0}, {VKEY_F6, KEY_F6, 0}, {VKEY_F7, KEY_F7, 0}, {VKEY_F8, KEY_F8, 0},
    {VKEY_F9, KEY_F9, 0}, {VKEY_F10, KEY_F10, 0}, {VKEY_F11, KEY_F11, 0}, {VKEY_F12, KEY_F12, 0},
    {VKEY_SEMICOLON, KEY_SEMICOLON, KEY_COLON},
    {VKEY_PLUS, KEY_EQUALS, 0},
    {VKEY_COMMA, KEY_COMMA, 0},
    {VKEY_MINUS, KEY_MINUS, 0},
    {VKEY_STOP, KEY_STOP, 0},
    {VKEY_SLASH, KEY_SLASH, 0},
    {VKEY_BACKQUOTE, KEY_TILDE, 0},
    {VKEY_OPEN_BRACKET, KEY_OPENBRACE, 0},
    {VKEY_BACKSLASH, KEY_BACKSLASH, KEY_BACKSLASH2},
    {VKEY_CLOSE_BRACKET, KEY_CLOSEBRACE, 0},
    {VKEY_QUOTE, KEY_QUOTE, 0},
};

// Written by Allegro's display-switch callbacks on its own thread.
std::atomic<bool> windowFocused{true};

struct ScheduledKey {
    int vk;
    bool down;
    uint32_t atMs;
};

bool scripted = false;
bool scriptedDown[256] = {};
std::vector<ScheduledKey> schedule;

const KeyMapping* FindMapping(int vk)
{
    for (const KeyMapping& m : KEY_TABLE)
        if (m.vk == vk)
            return &m;
    return nullptr;
}

void ApplyDueScheduledKeys()
{
    if (schedule.empty())
        return;
    uint32_t now = ManualClockValue();
    size_t kept = 0;
    for (const ScheduledKey& s : schedule) {
        // Signed difference so a schedule across the 32-bit wrap still works.
        if (static_cast<int32_t>(now - s.atMs) >= 0)
            scriptedDown[s.vk & 0xff] = s.down;
        else
            schedule[kept++] = s;
    }
    schedule.resize(kept);
}

void OnSwitchIn() { windowFocused = true; }
void OnSwitchOut() { windowFocused = false; }

}  // namespace

int AllegroKeysForVirtualKey(int vk, int codes[2])
{
    const KeyMapping* m = FindMapping(vk);
    if (!m)
        return 0;
    codes[0] = m->first;
    codes[1] = m->second;
    return m->second ? 2 : 1;
}

uint16_t PlatformKeyState(int vk)
{
    if (scripted) {
        // A poll counts as a clock read: with a per-read step the manual clock
        // moves on, as real time does while a busy loop polls a key.
        if (ManualClockActive())
            PlatformTimeMs();
        ApplyDueScheduledKeys();
        return (vk >= 0 && vk < 256 && scriptedDown[vk]) ? 0x8000 : 0;
    }
    if (!windowFocused || !keyboard_driver)
        return 0;
    int codes[2];
    int n = AllegroKeysForVirtualKey(vk, codes);
    for (int i = 0; i < n; ++i)
        if (key[codes[i]])
            return 0x8000;
    return 0;
}

void InstallFocusTracking()
{
    windowFocused = true;
    set_display_switch_callback(SWITCH_IN, OnSwitchIn);
    set_display_switch_callback(SWITCH_OUT, OnSwitchOut);
}

void SetWindowFocused(bool focused) { windowFocused = focused; }
bool WindowFocused() { return windowFocused; }

void UseScriptedKeys() { scripted = true; }
void UseAllegroKeys() { scripted = false; }

void PressKey(int vk)
{
    if (vk >= 0 && vk < 256)
        scriptedDown[vk] = true;
}

void ReleaseKey(int vk)
{
    if (vk >= 0 && vk < 256)
        scriptedDown[vk] = false;
}

void ReleaseAllKeys()
{
    for (bool& down : scriptedDown)
        down = false;
    schedule.clear();
}

void ScheduleKey(int vk, bool down, uint32_t atMs)
{
    if (vk >= 0 && vk < 256)
        schedule.push_back({vk, down, atMs});
}
