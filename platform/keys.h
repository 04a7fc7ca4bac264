// Asynchronous key state of the platform layer.
//
// The game polls keys by Windows-style virtual-key codes. This layer answers
// such a poll from the key events of the game's window (platform/window.h),
// translated once when a key goes down: letters, digits and punctuation by
// the character the keyboard's layout gives the key (a player with a French
// layout presses the key marked A for A), every other key (arrows, keypad,
// function keys, modifiers, Enter, Escape) by its position. The result
// follows the asynchronous key-state convention: bit 0x8000 set while the key
// is held.
//
// Keys count only while the game window has the keyboard focus; when it loses
// the focus every held key counts as released.
//
// Every press is also counted as it arrives, so that no press is lost
// between two passes: BeginKeyPass, once at the start of every pass after the
// window's events are read (platform/window.h BeginInputPass), hands the
// presses since the pass before to the pass that begins. For that pass a key pressed and let go in between counts as
// held (PlatformKeyState) and as one press (KeyPresses), and the presses are
// also kept in the order they came (PassPressAt), for typing.
//
// A game controller's buttons and left-stick directions (platform/controller.h)
// arrive here as virtual codes of their own, from 0x100 up, and count exactly
// as keys do: held, pressed, released when the focus goes. Each pad holds its
// codes on its own, so two pads merge and an unplugged pad lets go of all it
// held. The device of the last real press, keyboard or controller, is kept
// for the hints that name keys or buttons.
//
// Tests switch the layer to scripted keys: keys pressed and released by the
// test, optionally at given times of the manual clock (platform/clock.h), so
// that a key can go down while the game sits in a busy wait.
#pragma once

#include <cstdint>

// Virtual-key codes, the one list of the key codes the game polls and the
// keyboard table answers for.
enum VirtualKey {
    VKEY_BACKSPACE = 8,
    VKEY_TAB = 9,
    VKEY_ENTER = 13,
    VKEY_SHIFT = 16,
    VKEY_CONTROL = 17,
    VKEY_ALT = 18,
    VKEY_ESCAPE = 27,
    VKEY_SPACE = 32,
    VKEY_PAGE_UP = 33,
    VKEY_PAGE_DOWN = 34,
    VKEY_END = 35,
    VKEY_HOME = 36,
    VKEY_LEFT = 37,
    VKEY_UP = 38,
    VKEY_RIGHT = 39,
    VKEY_DOWN = 40,
    VKEY_INSERT = 45,
    VKEY_DELETE = 46,
    // Digits are their characters, so VKEY_0 + n is digit n.
    VKEY_0 = 48, VKEY_1, VKEY_2, VKEY_3, VKEY_4, VKEY_5, VKEY_6, VKEY_7, VKEY_8, VKEY_9,
    // Letters are their capitals ('A' is VKEY_A).
    VKEY_A = 65, VKEY_B, VKEY_C, VKEY_D, VKEY_E, VKEY_F, VKEY_G, VKEY_H, VKEY_I, VKEY_J, VKEY_K, VKEY_L, VKEY_M,
    VKEY_N, VKEY_O, VKEY_P, VKEY_Q, VKEY_R, VKEY_S, VKEY_T, VKEY_U, VKEY_V, VKEY_W, VKEY_X, VKEY_Y, VKEY_Z,
    VKEY_PAD_0 = 96, VKEY_PAD_1, VKEY_PAD_2, VKEY_PAD_3, VKEY_PAD_4, VKEY_PAD_5, VKEY_PAD_6, VKEY_PAD_7,
    VKEY_PAD_8, VKEY_PAD_9,
    VKEY_PAD_MULTIPLY = 106,
    VKEY_PAD_PLUS = 107,
    VKEY_PAD_MINUS = 109,
    VKEY_PAD_DECIMAL = 110,
    VKEY_PAD_DIVIDE = 111,
    VKEY_F1 = 112, VKEY_F2, VKEY_F3, VKEY_F4, VKEY_F5, VKEY_F6, VKEY_F7, VKEY_F8, VKEY_F9, VKEY_F10, VKEY_F11,
    VKEY_F12,
    VKEY_SEMICOLON = 186,
    VKEY_PLUS = 187,  // the = and + key
    VKEY_COMMA = 188,
    VKEY_MINUS = 189,
    VKEY_STOP = 190,
    VKEY_SLASH = 191,
    VKEY_BACKQUOTE = 192,
    VKEY_OPEN_BRACKET = 219,
    VKEY_BACKSLASH = 220,
    VKEY_CLOSE_BRACKET = 221,
    VKEY_QUOTE = 222,
    // A game controller, by the place of a button on the pad (south is the
    // bottom face button, whatever letter it carries).
    VKEY_BUTTON_SOUTH = 0x100,
    VKEY_BUTTON_EAST,
    VKEY_BUTTON_WEST,
    VKEY_BUTTON_NORTH,
    VKEY_BUTTON_BACK,
    VKEY_BUTTON_GUIDE,
    VKEY_BUTTON_START,
    VKEY_BUTTON_LEFT_STICK,
    VKEY_BUTTON_RIGHT_STICK,
    VKEY_BUTTON_LEFT_SHOULDER,
    VKEY_BUTTON_RIGHT_SHOULDER,
    VKEY_BUTTON_DPAD_UP,
    VKEY_BUTTON_DPAD_DOWN,
    VKEY_BUTTON_DPAD_LEFT,
    VKEY_BUTTON_DPAD_RIGHT,
    VKEY_BUTTON_LEFT_TRIGGER,
    VKEY_BUTTON_RIGHT_TRIGGER,
    // The left stick pushed past its threshold.
    VKEY_STICK_UP,
    VKEY_STICK_DOWN,
    VKEY_STICK_LEFT,
    VKEY_STICK_RIGHT,
};

constexpr int FIRST_PAD_KEY = VKEY_BUTTON_SOUTH;
constexpr int LAST_PAD_KEY = VKEY_STICK_RIGHT;
constexpr int PAD_KEY_COUNT = LAST_PAD_KEY - FIRST_PAD_KEY + 1;
// One past the highest virtual code: every table of the key layer has room
// for all codes below it.
constexpr int VIRTUAL_KEY_LIMIT = LAST_PAD_KEY + 1;
constexpr bool IsPadKey(int vk) { return vk >= FIRST_PAD_KEY && vk <= LAST_PAD_KEY; }

// Held state of one virtual key: 0x8000 when held, else 0.
uint16_t PlatformKeyState(int vk);

// The virtual key of a key event: keycode and scancode are SDL's (SDL_Keycode,
// SDL_Scancode). 0 for a key the game does not read.
int VirtualKeyForKey(int keycode, int scancode);

// Fed by the window's event pump. A key is remembered by its scancode with the
// virtual key it had when it went down, so its release matches its press.
void NoteKeyPressed(int scancode, int vk);
void NoteKeyReleased(int scancode);
// Every held key of the window and every held pad code counts as released
// (the focus went away).
void ReleaseWindowKeys();

// Fed by platform/controller.cpp: the pad in slot (0 to PAD_SLOT_LIMIT - 1)
// went down or up on a pad code. A code held by a pad counts once however
// often it is reported, and a release of a code the pad does not hold (let go
// by a lost focus) is ignored, as for keys.
constexpr int PAD_SLOT_LIMIT = 8;
void NotePadPressed(int slot, int vk);
void NotePadReleased(int slot, int vk);
// Everything the pad in slot held counts as released (it was unplugged).
void ReleasePadKeys(int slot);

// The device of the last press that counted: a key going down, or a pad's
// button going down or its stick or trigger crossing the threshold from rest.
// Scripted presses count by their code. INPUT_KEYBOARD until the first press.
enum InputDevice { INPUT_KEYBOARD, INPUT_CONTROLLER };
InputDevice LastInputDevice();
void ResetLastInputDevice();  // back to INPUT_KEYBOARD (tests)

// Starts a pass's view of the presses: KeyPresses answers, until the next
// call, how often each key went down since the call before.
void BeginKeyPass();
// How many times the key went down before this pass began (since the pass
// before it).
int KeyPresses(int vk);
// The presses of this pass in the order they came: PassPressCount of them,
// each a virtual key (at most PASS_PRESS_LIMIT are kept).
constexpr int PASS_PRESS_LIMIT = 64;
int PassPressCount();
int PassPressAt(int index);
// Drops the presses of this pass and those not yet handed to one: what a
// screen that has just opened must not take for its own.
void DropKeyPresses();

// Called by StartInput: the window has the focus and no key is held.
void InstallFocusTracking();
void SetWindowFocused(bool focused);
bool WindowFocused();

// --- test control -----------------------------------------------------------
void UseScriptedKeys();   // keys come from PressKey/ReleaseKey/ScheduleKey
void UseWindowKeys();     // keys come from the window's key events (the default)
bool ScriptedKeys();
void PressKey(int vk);
void ReleaseKey(int vk);
void ReleaseAllKeys();    // also drops scheduled key changes
// A key change that takes effect once the manual clock reads atMs or later.
void ScheduleKey(int vk, bool down, uint32_t atMs);
