/*
 * Translates between virtual codes, settings names, screen names and SDL controller buttons, all
 * from one constant table. Looking up by code finds the table row, which gives its screen name
 * directly or has its settings name built from SDL's own key, button and axis names. Going back
 * from a settings name rebuilds the name of one row after another and compares, then falls back on
 * SDL's key names and the key layer's VirtualKeyForKey. Nothing is cached or changed, so the calls
 * need no order among themselves. Unknown input gives 0 or an empty string, not an error.
 */
#include "platform/input_names.h"

#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_keyboard.h>

#include <cstring>
#include <strings.h>

#include "platform/keys.h"

namespace {

// Says which SDL numbering the sdl field belongs to. The numberings overlap, so sdl means nothing
// until kind has been checked.
enum InputKind {
    KIND_KEY,        // sdl: the SDL_Keycode the key has
    KIND_BUTTON,     // sdl: an SDL_GameControllerButton
    KIND_TRIGGER,    // sdl: an SDL_GameControllerAxis read from rest to full
    KIND_AXIS_LOW,   // sdl: an SDL_GameControllerAxis, its negative half
    KIND_AXIS_HIGH,  // sdl: an SDL_GameControllerAxis, its positive half
};

// One input. The vk values must stay unique, because EntryFor stops at the first match.
struct InputEntry {
    int vk;
    InputKind kind;
    int sdl;
    // InputScreenName hands this pointer out as it is, so it must outlive its callers, as a string
    // literal does.
    const char* shown;
};

constexpr InputEntry Key(int vk, int keycode, const char* shown) { return {vk, KIND_KEY, keycode, shown}; }

// Row order is visible outside: InputCodeAt hands codes out by position here. Where several keys
// share a code, the row holds the one whose name is written to the settings, such as left Shift
// for VKEY_SHIFT. Settings names must differ between rows even without regard to case, or the
// later row could not be read back.
const InputEntry INPUTS[] = {
    Key(VKEY_BACKSPACE, SDLK_BACKSPACE, "BACKSPACE"),
    Key(VKEY_TAB, SDLK_TAB, "TAB"),
    Key(VKEY_ENTER, SDLK_RETURN, "ENTER"),
    Key(VKEY_SHIFT, SDLK_LSHIFT, "SHIFT"),
    Key(VKEY_CONTROL, SDLK_LCTRL, "CONTROL"),
    Key(VKEY_ALT, SDLK_LALT, "ALT"),
    Key(VKEY_ESCAPE, SDLK_ESCAPE, "ESCAPE"),
    Key(VKEY_SPACE, SDLK_SPACE, "SPACE"),
    Key(VKEY_PAGE_UP, SDLK_PAGEUP, "PAGE UP"),
    Key(VKEY_PAGE_DOWN, SDLK_PAGEDOWN, "PAGE DOWN"),
    Key(VKEY_END, SDLK_END, "END"),
    Key(VKEY_HOME, SDLK_HOME, "HOME"),
    Key(VKEY_LEFT, SDLK_LEFT, "LEFT"),
    Key(VKEY_UP, SDLK_UP, "UP"),
    Key(VKEY_RIGHT, SDLK_RIGHT, "RIGHT"),
    Key(VKEY_DOWN, SDLK_DOWN, "DOWN"),
    Key(VKEY_INSERT, SDLK_INSERT, "INSERT"),
    Key(VKEY_DELETE, SDLK_DELETE, "DELETE"),
    Key(VKEY_0, SDLK_0, "0"), Key(VKEY_1, SDLK_1, "1"), Key(VKEY_2, SDLK_2, "2"), Key(VKEY_3, SDLK_3, "3"),
    Key(VKEY_4, SDLK_4, "4"), Key(VKEY_5, SDLK_5, "5"), Key(VKEY_6, SDLK_6, "6"), Key(VKEY_7, SDLK_7, "7"),
    Key(VKEY_8, SDLK_8, "8"), Key(VKEY_9, SDLK_9, "9"),
    Key(VKEY_A, SDLK_a, "A"), Key(VKEY_B, SDLK_b, "B"), Key(VKEY_C, SDLK_c, "C"), Key(VKEY_D, SDLK_d, "D"),
    Key(VKEY_E, SDLK_e, "E"), Key(VKEY_F, SDLK_f, "F"), Key(VKEY_G, SDLK_g, "G"), Key(VKEY_H, SDLK_h, "H"),
    Key(VKEY_I, SDLK_i, "I"), Key(VKEY_J, SDLK_j, "J"), Key(VKEY_K, SDLK_k, "K"), Key(VKEY_L, SDLK_l, "L"),
    Key(VKEY_M, SDLK_m, "M"), Key(VKEY_N, SDLK_n, "N"), Key(VKEY_O, SDLK_o, "O"), Key(VKEY_P, SDLK_p, "P"),
    Key(VKEY_Q, SDLK_q, "Q"), Key(VKEY_R, SDLK_r, "R"), Key(VKEY_S, SDLK_s, "S"), Key(VKEY_T, SDLK_t, "T"),
    Key(VKEY_U, SDLK_u, "U"), Key(VKEY_V, SDLK_v, "V"), Key(VKEY_W, SDLK_w, "W"), Key(VKEY_X, SDLK_x, "X"),
    Key(VKEY_Y, SDLK_y, "Y"), Key(VKEY_Z, SDLK_z, "Z"),
    Key(VKEY_PAD_0, SDLK_KP_0, "KEYPAD 0"), Key(VKEY_PAD_1, SDLK_KP_1, "KEYPAD 1"),
    Key(VKEY_PAD_2, SDLK_KP_2, "KEYPAD 2"), Key(VKEY_PAD_3, SDLK_KP_3, "KEYPAD 3"),
    Key(VKEY_PAD_4, SDLK_KP_4, "KEYPAD 4"), Key(VKEY_PAD_5, SDLK_KP_5, "KEYPAD 5"),
    Key(VKEY_PAD_6, SDLK_KP_6, "KEYPAD 6"), Key(VKEY_PAD_7, SDLK_KP_7, "KEYPAD 7"),
    Key(VKEY_PAD_8, SDLK_KP_8, "KEYPAD 8"), Key(VKEY_PAD_9, SDLK_KP_9, "KEYPAD 9"),
    Key(VKEY_PAD_MULTIPLY, SDLK_KP_MULTIPLY, "KEYPAD TIMES"),
    Key(VKEY_PAD_PLUS, SDLK_KP_PLUS, "KEYPAD PLUS"),
    Key(VKEY_PAD_MINUS, SDLK_KP_MINUS, "KEYPAD MINUS"),
    Key(VKEY_PAD_DECIMAL, SDLK_KP_PERIOD, "KEYPAD POINT"),
    Key(VKEY_PAD_DIVIDE, SDLK_KP_DIVIDE, "KEYPAD DIVIDE"),
    Key(VKEY_F1, SDLK_F1, "F1"), Key(VKEY_F2, SDLK_F2, "F2"), Key(VKEY_F3, SDLK_F3, "F3"),
    Key(VKEY_F4, SDLK_F4, "F4"), Key(VKEY_F5, SDLK_F5, "F5"), Key(VKEY_F6, SDLK_F6, "F6"),
    Key(VKEY_F7, SDLK_F7, "F7"), Key(VKEY_F8, SDLK_F8, "F8"), Key(VKEY_F9, SDLK_F9, "F9"),
    Key(VKEY_F10, SDLK_F10, "F10"), Key(VKEY_F11, SDLK_F11, "F11"), Key(VKEY_F12, SDLK_F12, "F12"),
    Key(VKEY_SEMICOLON, SDLK_SEMICOLON, "SEMICOLON"),
    Key(VKEY_PLUS, SDLK_EQUALS, "PLUS"),
    Key(VKEY_COMMA, SDLK_COMMA, "COMMA"),
    Key(VKEY_MINUS, SDLK_MINUS, "MINUS"),
    Key(VKEY_STOP, SDLK_PERIOD, "FULL STOP"),
    Key(VKEY_SLASH, SDLK_SLASH, "SLASH"),
    Key(VKEY_BACKQUOTE, SDLK_BACKQUOTE, "BACKQUOTE"),
    Key(VKEY_OPEN_BRACKET, SDLK_LEFTBRACKET, "OPEN BRACKET"),
    Key(VKEY_BACKSLASH, SDLK_BACKSLASH, "BACKSLASH"),
    Key(VKEY_CLOSE_BRACKET, SDLK_RIGHTBRACKET, "CLOSE BRACKET"),
    Key(VKEY_QUOTE, SDLK_QUOTE, "QUOTE"),
    // SDL's button a is the south face button, b east, x west, y north (the
    // controller layer keeps them by place, not by the letters printed).
    {VKEY_BUTTON_SOUTH, KIND_BUTTON, SDL_CONTROLLER_BUTTON_A, "A BUTTON"},
    {VKEY_BUTTON_EAST, KIND_BUTTON, SDL_CONTROLLER_BUTTON_B, "B BUTTON"},
    {VKEY_BUTTON_WEST, KIND_BUTTON, SDL_CONTROLLER_BUTTON_X, "X BUTTON"},
    {VKEY_BUTTON_NORTH, KIND_BUTTON, SDL_CONTROLLER_BUTTON_Y, "Y BUTTON"},
    {VKEY_BUTTON_BACK, KIND_BUTTON, SDL_CONTROLLER_BUTTON_BACK, "BACK"},
    {VKEY_BUTTON_GUIDE, KIND_BUTTON, SDL_CONTROLLER_BUTTON_GUIDE, "GUIDE"},
    {VKEY_BUTTON_START, KIND_BUTTON, SDL_CONTROLLER_BUTTON_START, "START"},
    {VKEY_BUTTON_LEFT_STICK, KIND_BUTTON, SDL_CONTROLLER_BUTTON_LEFTSTICK, "LS CLICK"},
    {VKEY_BUTTON_RIGHT_STICK, KIND_BUTTON, SDL_CONTROLLER_BUTTON_RIGHTSTICK, "RS CLICK"},
    {VKEY_BUTTON_LEFT_SHOULDER, KIND_BUTTON, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "LB"},
    {VKEY_BUTTON_RIGHT_SHOULDER, KIND_BUTTON, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "RB"},
    {VKEY_BUTTON_DPAD_UP, KIND_BUTTON, SDL_CONTROLLER_BUTTON_DPAD_UP, "D-PAD UP"},
    {VKEY_BUTTON_DPAD_DOWN, KIND_BUTTON, SDL_CONTROLLER_BUTTON_DPAD_DOWN, "D-PAD DOWN"},
    {VKEY_BUTTON_DPAD_LEFT, KIND_BUTTON, SDL_CONTROLLER_BUTTON_DPAD_LEFT, "D-PAD LEFT"},
    {VKEY_BUTTON_DPAD_RIGHT, KIND_BUTTON, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "D-PAD RIGHT"},
    {VKEY_BUTTON_LEFT_TRIGGER, KIND_TRIGGER, SDL_CONTROLLER_AXIS_TRIGGERLEFT, "LT"},
    {VKEY_BUTTON_RIGHT_TRIGGER, KIND_TRIGGER, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, "RT"},
    // SDL's stick axes grow to the right and downwards.
    {VKEY_STICK_UP, KIND_AXIS_LOW, SDL_CONTROLLER_AXIS_LEFTY, "STICK UP"},
    {VKEY_STICK_DOWN, KIND_AXIS_HIGH, SDL_CONTROLLER_AXIS_LEFTY, "STICK DOWN"},
    {VKEY_STICK_LEFT, KIND_AXIS_LOW, SDL_CONTROLLER_AXIS_LEFTX, "STICK LEFT"},
    {VKEY_STICK_RIGHT, KIND_AXIS_HIGH, SDL_CONTROLLER_AXIS_LEFTX, "STICK RIGHT"},
};
constexpr int INPUT_COUNT = sizeof INPUTS / sizeof INPUTS[0];

const char* const PAD_PREFIX = "Pad ";

// The pointer leads into the constant table, so it stays valid and nobody frees it; null means
// that no row has the code.
const InputEntry* EntryFor(int vk)
{
    for (const InputEntry& e : INPUTS)
        if (e.vk == vk)
            return &e;
    return nullptr;
}

// Builds the name from the row's kind. VKEY_STICK_UP, the low half of the left stick's y axis,
// becomes "Pad " + "-" + "lefty", that is "Pad -lefty". Pad rows must hold buttons and axes SDL
// can name, since it returns null for others and a std::string cannot be built from null.
std::string SettingsName(const InputEntry& e)
{
    auto axis = [](int a) { return SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a)); };
    switch (e.kind) {
    case KIND_KEY: return SDL_GetKeyName(e.sdl);  // a static buffer for characters: copied here
    case KIND_BUTTON:
        return PAD_PREFIX + std::string(SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.sdl)));
    case KIND_TRIGGER: return PAD_PREFIX + std::string(axis(e.sdl));
    case KIND_AXIS_LOW: return PAD_PREFIX + std::string("-") + axis(e.sdl);
    case KIND_AXIS_HIGH: return PAD_PREFIX + std::string("+") + axis(e.sdl);
    }
    // Reached only if kind is none of the values above.
    return {};
}

}  // namespace

std::string InputSettingsName(int vk)
{
    const InputEntry* e = EntryFor(vk);
    return e ? SettingsName(*e) : std::string();
}

// Table names are tried first, so what InputSettingsName wrote is matched against the same text.
// "Right Shift" is in no row, as the Shift row is named after the left key; SDL turns it into a
// keycode and scancode, and the scancode leads to VKEY_SHIFT.
int InputFromSettingsName(const std::string& name)
{
    if (name.empty())
        return 0;
    // Letter case is ignored so that a settings file edited by hand still matches: "pad A" finds
    // "Pad a".
    for (const InputEntry& e : INPUTS)
        if (strcasecmp(SettingsName(e).c_str(), name.c_str()) == 0)
            return e.vk;
    // Another name SDL has for a key: the code that key would give, by the
    // key layer's own translation.
    if (strncasecmp(name.c_str(), PAD_PREFIX, std::strlen(PAD_PREFIX)) == 0)
        return 0;
    // Only names without the pad prefix get here, so a misspelt pad input is never looked up as a
    // key.
    SDL_Keycode keycode = SDL_GetKeyFromName(name.c_str());
    if (keycode == SDLK_UNKNOWN)
        return 0;
    // The scancode may be unknown while the keycode is good. For ":" SDL has no scancode name, so
    // the position lookup finds nothing and the character lookup gives VKEY_SEMICOLON.
    return VirtualKeyForKey(keycode, SDL_GetScancodeFromName(name.c_str()));
}

// An unknown code gives an empty string, never null, so the result can be printed unchecked.
const char* InputScreenName(int vk)
{
    const InputEntry* e = EntryFor(vk);
    return e ? e->shown : "";
}

// The kind test is essential: SDL's right stick button is number 8, and so is the Backspace
// keycode, whose row comes first. Triggers and stick directions are axes to SDL and are not found
// here.
int PadCodeForButton(int button)
{
    for (const InputEntry& e : INPUTS)
        if (e.kind == KIND_BUTTON && e.sdl == button)
            return e.vk;
    return 0;
}

int InputCodeCount() { return INPUT_COUNT; }
// Valid indexes run from 0 to INPUT_COUNT - 1. The 0 for any other index cannot be mistaken for an
// input, as no row has code 0.
int InputCodeAt(int index) { return index >= 0 && index < INPUT_COUNT ? INPUTS[index].vk : 0; }
