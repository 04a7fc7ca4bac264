// The names of the game's inputs: every virtual code of platform/keys.h, keys
// and game controller inputs alike, by one table.
//
// Settings name: what settings.ini keeps for an input. A key is named as SDL
// names it (SDL_GetKeyName): "Left", "Return", "A", "F5", "Keypad 1", ";".
// Letters, digits and punctuation are codes of the character the layout
// gives the key, so their names are those characters, the labels the player
// sees on the keys; the other keys are named by their place ("Return",
// "Left Shift"), which no layout changes. A pad input is "Pad " and SDL's game
// controller name of it: "Pad a" (the south button), "Pad leftshoulder",
// "Pad dpup", "Pad lefttrigger", and for the left stick's directions SDL's
// half-axis names "Pad -lefty" (up), "Pad +lefty" (down), "Pad -leftx"
// (left), "Pad +leftx" (right). The prefix keeps pad names apart from key
// names ("Pad a" against the key "A").
//
// Screen name: what the game writes for an input on its screens, upper case
// and within the font's characters: "LEFT", "ENTER", "A BUTTON", "LB",
// "D-PAD UP", "STICK LEFT".
#pragma once

#include <string>

// The settings name of a virtual code; empty for a code with no input.
std::string InputSettingsName(int vk);
// The virtual code of a settings name, letter case aside: the table's own
// names, and any other name SDL gives a key the game reads ("Right Shift" and
// "Keypad Enter" are the codes of Shift and Enter). 0 for an unknown name.
int InputFromSettingsName(const std::string& name);
// The screen name of a virtual code; empty for a code with no input.
const char* InputScreenName(int vk);

// The pad code of one of SDL's game controller buttons (SDL_GameControllerButton);
// 0 for a button the game does not read.
int PadCodeForButton(int button);

// Every virtual code that has a name, in the table's order (for tests and the
// controls page): InputCodeCount of them.
int InputCodeCount();
int InputCodeAt(int index);
