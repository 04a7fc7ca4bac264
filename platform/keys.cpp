#include "platform/keys.h"

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_scancode.h>

#include <atomic>
#include <vector>

#include "platform/clock.h"

namespace {

struct KeyPair {
    int from;  // an SDL scancode or keycode
    int vk;
};

// Keys read by their place on the keyboard, whatever the layout prints on
// them: these have no character, or one the game does not care about.
const KeyPair BY_POSITION[] = {
    {SDL_SCANCODE_BACKSPACE, VKEY_BACKSPACE},
    {SDL_SCANCODE_TAB, VKEY_TAB},
    {SDL_SCANCODE_RETURN, VKEY_ENTER},
    {SDL_SCANCODE_KP_ENTER, VKEY_ENTER},
    {SDL_SCANCODE_LSHIFT, VKEY_SHIFT},
    {SDL_SCANCODE_RSHIFT, VKEY_SHIFT},
    {SDL_SCANCODE_LCTRL, VKEY_CONTROL},
    {SDL_SCANCODE_RCTRL, VKEY_CONTROL},
    {SDL_SCANCODE_LALT, VKEY_ALT},
    {SDL_SCANCODE_RALT, VKEY_ALT},
    {SDL_SCANCODE_ESCAPE, VKEY_ESCAPE},
    {SDL_SCANCODE_SPACE, VKEY_SPACE},
    {SDL_SCANCODE_PAGEUP, VKEY_PAGE_UP},
    {SDL_SCANCODE_PAGEDOWN, VKEY_PAGE_DOWN},
    {SDL_SCANCODE_END, VKEY_END},
    {SDL_SCANCODE_HOME, VKEY_HOME},
    {SDL_SCANCODE_LEFT, VKEY_LEFT},
    {SDL_SCANCODE_UP, VKEY_UP},
    {SDL_SCANCODE_RIGHT, VKEY_RIGHT},
    {SDL_SCANCODE_DOWN, VKEY_DOWN},
    {SDL_SCANCODE_INSERT, VKEY_INSERT},
    {SDL_SCANCODE_DELETE, VKEY_DELETE},
    {SDL_SCANCODE_KP_0, VKEY_PAD_0}, {SDL_SCANCODE_KP_1, VKEY_PAD_1}, {SDL_SCANCODE_KP_2, VKEY_PAD_2},
    {SDL_SCANCODE_KP_3, VKEY_PAD_3}, {SDL_SCANCODE_KP_4, VKEY_PAD_4}, {SDL_SCANCODE_KP_5, VKEY_PAD_5},
    {SDL_SCANCODE_KP_6, VKEY_PAD_6}, {SDL_SCANCODE_KP_7, VKEY_PAD_7}, {SDL_SCANCODE_KP_8, VKEY_PAD_8},
    {SDL_SCANCODE_KP_9, VKEY_PAD_9},
    {SDL_SCANCODE_KP_MULTIPLY, VKEY_PAD_MULTIPLY},
    {SDL_SCANCODE_KP_PLUS, VKEY_PAD_PLUS},
    {SDL_SCANCODE_KP_MINUS, VKEY_PAD_MINUS},
    {SDL_SCANCODE_KP_PERIOD, VKEY_PAD_DECIMAL},
    {SDL_SCANCODE_KP_DIVIDE, VKEY_PAD_DIVIDE},
    {SDL_SCANCODE_F1, VKEY_F1}, {SDL_SCANCODE_F2, VKEY_F2}, {SDL_SCANCODE_F3, VKEY_F3},
    {SDL_SCANCODE_F4, VKEY_F4}, {SDL_SCANCODE_F5, VKEY_F5}, {SDL_SCANCODE_F6, VKEY_F6},
    {SDL_SCANCODE_F7, VKEY_F7}, {SDL_SCANCODE_F8, VKEY_F8}, {SDL_SCANCODE_F9, VKEY_F9},
    {SDL_SCANCODE_F10, VKEY_F10}, {SDL_SCANCODE_F11, VKEY_F11}, {SDL_SCANCODE_F12, VKEY_F12},
};

// Punctuation by the character the layout gives the key.
const KeyPair BY_CHARACTER[] = {
    {SDLK_SEMICOLON, VKEY_SEMICOLON}, {SDLK_COLON, VKEY_SEMICOLON},
    {SDLK_EQUALS, VKEY_PLUS},
    {SDLK_COMMA, VKEY_COMMA},
    {SDLK_MINUS, VKEY_MINUS},
    {SDLK_PERIOD, VKEY_STOP},
    {SDLK_SLASH, VKEY_SLASH},
    {SDLK_BACKQUOTE, VKEY_BACKQUOTE},
    {SDLK_LEFTBRACKET, VKEY_OPEN_BRACKET},
    {SDLK_BACKSLASH, VKEY_BACKSLASH},
    {SDLK_RIGHTBRACKET, VKEY_CLOSE_BRACKET},
    {SDLK_QUOTE, VKEY_QUOTE},
};

int Lookup(const KeyPair* table, size_t count, int from)
{
    for (size_t i = 0; i < count; ++i)
        if (table[i].from == from)
            return table[i].vk;
    return 0;
}

// What holds a virtual key down: a scancode of the window's keyboard, or a
// pad code of one pad slot (numbered after the scancodes).
constexpr int PAD_HOLDER_BASE = SDL_NUM_SCANCODES;
constexpr int HOLDER_COUNT = PAD_HOLDER_BASE + PAD_SLOT_LIMIT * PAD_KEY_COUNT;

// The held keys: the virtual key each holder went down as, and how many
// holders stand for each virtual key (both Shifts, two pads).
int heldAs[HOLDER_COUNT] = {};
int heldCount[VIRTUAL_KEY_LIMIT] = {};
std::atomic<bool> windowFocused{true};
InputDevice lastDevice = INPUT_KEYBOARD;

// Presses counted since the last BeginKeyPass, and those the current pass
// sees, window and scripted keys alike.
int pendingPresses[VIRTUAL_KEY_LIMIT] = {};
int passPresses[VIRTUAL_KEY_LIMIT] = {};
int pendingOrder[PASS_PRESS_LIMIT] = {};
int pendingOrderCount = 0;
int passOrder[PASS_PRESS_LIMIT] = {};
int passOrderCount = 0;

bool ValidKey(int vk) { return vk > 0 && vk < VIRTUAL_KEY_LIMIT; }

void CountPress(int vk)
{
    if (!ValidKey(vk))
        return;
    lastDevice = IsPadKey(vk) ? INPUT_CONTROLLER : INPUT_KEYBOARD;
    ++pendingPresses[vk];
    if (pendingOrderCount < PASS_PRESS_LIMIT)
        pendingOrder[pendingOrderCount++] = vk;
}

struct ScheduledKey {
    int vk;
    bool down;
    uint32_t atMs;
};

bool scripted = false;
bool scriptedDown[VIRTUAL_KEY_LIMIT] = {};
std::vector<ScheduledKey> schedule;

void ApplyDueScheduledKeys()
{
    if (schedule.empty())
        return;
    uint32_t now = ManualClockValue();
    size_t kept = 0;
    for (const ScheduledKey& s : schedule) {
        // Signed difference so a schedule across the 32-bit wrap still works.
        if (static_cast<int32_t>(now - s.atMs) >= 0) {
            if (s.down && !scriptedDown[s.vk])
                CountPress(s.vk);
            scriptedDown[s.vk] = s.down;
        }
        else
            schedule[kept++] = s;
    }
    schedule.resize(kept);
}

void Hold(int holder, int vk)
{
    if (heldAs[holder] != 0)
        return;
    heldAs[holder] = vk;
    ++heldCount[vk];
    if (windowFocused)
        CountPress(vk);
}

void LetGo(int holder)
{
    if (heldAs[holder] == 0)
        return;
    --heldCount[heldAs[holder]];
    heldAs[holder] = 0;
}

// The holder of a pad code in a slot; -1 for a bad slot or a code no pad has.
int PadHolder(int slot, int vk)
{
    if (slot < 0 || slot >= PAD_SLOT_LIMIT || !IsPadKey(vk))
        return -1;
    return PAD_HOLDER_BASE + slot * PAD_KEY_COUNT + (vk - FIRST_PAD_KEY);
}

}  // namespace

int VirtualKeyForKey(int keycode, int scancode)
{
    int vk = Lookup(BY_POSITION, sizeof BY_POSITION / sizeof BY_POSITION[0], scancode);
    if (vk)
        return vk;
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return VKEY_A + (keycode - SDLK_a);
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return VKEY_0 + (keycode - SDLK_0);
    vk = Lookup(BY_CHARACTER, sizeof BY_CHARACTER / sizeof BY_CHARACTER[0], keycode);
    if (vk)
        return vk;
    // Layouts whose digit row types symbols unshifted (French) still give
    // the digits by position.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return VKEY_1 + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0)
        return VKEY_0;
    return 0;
}

void NoteKeyPressed(int scancode, int vk)
{
    // A keyboard key never stands for a pad code.
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES || !ValidKey(vk) || IsPadKey(vk))
        return;
    Hold(scancode, vk);
}

void NoteKeyReleased(int scancode)
{
    if (scancode <= 0 || scancode >= SDL_NUM_SCANCODES)
        return;
    LetGo(scancode);
}

void NotePadPressed(int slot, int vk)
{
    int holder = PadHolder(slot, vk);
    if (holder >= 0)
        Hold(holder, vk);
}

void NotePadReleased(int slot, int vk)
{
    int holder = PadHolder(slot, vk);
    if (holder >= 0)
        LetGo(holder);
}

void ReleasePadKeys(int slot)
{
    for (int vk = FIRST_PAD_KEY; vk <= LAST_PAD_KEY; ++vk)
        NotePadReleased(slot, vk);
}

InputDevice LastInputDevice() { return lastDevice; }
void ResetLastInputDevice() { lastDevice = INPUT_KEYBOARD; }

void ReleaseWindowKeys()
{
    for (int& vk : heldAs)
        vk = 0;
    for (int& count : heldCount)
        count = 0;
}

uint16_t PlatformKeyState(int vk)
{
    if (vk < 0 || vk >= VIRTUAL_KEY_LIMIT)
        return 0;
    // A key pressed and let go before this pass counts as held for it.
    if (passPresses[vk] > 0)
        return 0x8000;
    // Scheduled keys change at the start of a pass only, as window keys are
    // read then: held state and presses never disagree within a pass.
    if (scripted)
        return scriptedDown[vk] ? 0x8000 : 0;
    if (!windowFocused)
        return 0;
    return heldCount[vk] > 0 ? 0x8000 : 0;
}

void BeginKeyPass()
{
    if (scripted)
        ApplyDueScheduledKeys();
    for (int vk = 0; vk < VIRTUAL_KEY_LIMIT; ++vk) {
        passPresses[vk] = pendingPresses[vk];
        pendingPresses[vk] = 0;
    }
    for (int i = 0; i < pendingOrderCount; ++i)
        passOrder[i] = pendingOrder[i];
    passOrderCount = pendingOrderCount;
    pendingOrderCount = 0;
}

int KeyPresses(int vk)
{
    return vk >= 0 && vk < VIRTUAL_KEY_LIMIT ? passPresses[vk] : 0;
}

int PassPressCount() { return passOrderCount; }
int PassPressAt(int index) { return index >= 0 && index < passOrderCount ? passOrder[index] : 0; }

void DropKeyPresses()
{
    for (int vk = 0; vk < VIRTUAL_KEY_LIMIT; ++vk)
        pendingPresses[vk] = passPresses[vk] = 0;
    pendingOrderCount = passOrderCount = 0;
}

void InstallFocusTracking()
{
    windowFocused = true;
    ReleaseWindowKeys();
}

void SetWindowFocused(bool focused)
{
    windowFocused = focused;
    if (!focused)
        ReleaseWindowKeys();
}
bool WindowFocused() { return windowFocused; }

void UseScriptedKeys() { scripted = true; }
void UseWindowKeys() { scripted = false; }
bool ScriptedKeys() { return scripted; }

void PressKey(int vk)
{
    if (vk < 0 || vk >= VIRTUAL_KEY_LIMIT)
        return;
    if (!scriptedDown[vk])
        CountPress(vk);
    scriptedDown[vk] = true;
}

void ReleaseKey(int vk)
{
    if (vk >= 0 && vk < VIRTUAL_KEY_LIMIT)
        scriptedDown[vk] = false;
}

void ReleaseAllKeys()
{
    for (bool& down : scriptedDown)
        down = false;
    schedule.clear();
    DropKeyPresses();
}

void ScheduleKey(int vk, bool down, uint32_t atMs)
{
    if (vk >= 0 && vk < VIRTUAL_KEY_LIMIT)
        schedule.push_back({vk, down, atMs});
}
