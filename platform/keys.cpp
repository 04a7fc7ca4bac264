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
    {8, KEY_BACKSPACE, 0},
    {9, KEY_TAB, 0},
    {13, KEY_ENTER, KEY_ENTER_PAD},
    {16, KEY_LSHIFT, KEY_RSHIFT},
    {17, KEY_LCONTROL, KEY_RCONTROL},
    {18, KEY_ALT, KEY_ALTGR},
    {27, KEY_ESC, 0},
    {32, KEY_SPACE, 0},
    {33, KEY_PGUP, 0},
    {34, KEY_PGDN, 0},
    {35, KEY_END, 0},
    {36, KEY_HOME, 0},
    {37, KEY_LEFT, 0},
    {38, KEY_UP, 0},
    {39, KEY_RIGHT, 0},
    {40, KEY_DOWN, 0},
    {45, KEY_INSERT, 0},
    {46, KEY_DEL, 0},
    {48, KEY_0, 0}, {49, KEY_1, 0}, {50, KEY_2, 0}, {51, KEY_3, 0}, {52, KEY_4, 0},
    {53, KEY_5, 0}, {54, KEY_6, 0}, {55, KEY_7, 0}, {56, KEY_8, 0}, {57, KEY_9, 0},
    {65, KEY_A, 0}, {66, KEY_B, 0}, {67, KEY_C, 0}, {68, KEY_D, 0}, {69, KEY_E, 0},
    {70, KEY_F, 0}, {71, KEY_G, 0}, {72, KEY_H, 0}, {73, KEY_I, 0}, {74, KEY_J, 0},
    {75, KEY_K, 0}, {76, KEY_L, 0}, {77, KEY_M, 0}, {78, KEY_N, 0}, {79, KEY_O, 0},
    {80, KEY_P, 0}, {81, KEY_Q, 0}, {82, KEY_R, 0}, {83, KEY_S, 0}, {84, KEY_T, 0},
    {85, KEY_U, 0}, {86, KEY_V, 0}, {87, KEY_W, 0}, {88, KEY_X, 0}, {89, KEY_Y, 0},
    {90, KEY_Z, 0},
    {96, KEY_0_PAD, 0}, {97, KEY_1_PAD, 0}, {98, KEY_2_PAD, 0}, {99, KEY_3_PAD, 0},
    {100, KEY_4_PAD, 0}, {101, KEY_5_PAD, 0}, {102, KEY_6_PAD, 0}, {103, KEY_7_PAD, 0},
    {104, KEY_8_PAD, 0}, {105, KEY_9_PAD, 0},
    {106, KEY_ASTERISK, 0},
    {107, KEY_PLUS_PAD, 0},
    {109, KEY_MINUS_PAD, 0},
    {110, KEY_DEL_PAD, 0},
    {111, KEY_SLASH_PAD, 0},
    {112, KEY_F1, 0}, {113, KEY_F2, 0}, {114, KEY_F3, 0}, {115, KEY_F4, 0},
    {116, KEY_F5, 0}, {117, KEY_F6, 0}, {118, KEY_F7, 0}, {119, KEY_F8, 0},
    {120, KEY_F9, 0}, {121, KEY_F10, 0}, {122, KEY_F11, 0}, {123, KEY_F12, 0},
    {186, KEY_SEMICOLON, KEY_COLON},
    {187, KEY_EQUALS, 0},
    {188, KEY_COMMA, 0},
    {189, KEY_MINUS, 0},
    {190, KEY_STOP, 0},
    {191, KEY_SLASH, 0},
    {192, KEY_TILDE, 0},
    {219, KEY_OPENBRACE, 0},
    {220, KEY_BACKSLASH, KEY_BACKSLASH2},
    {221, KEY_CLOSEBRACE, 0},
    {222, KEY_QUOTE, 0},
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
