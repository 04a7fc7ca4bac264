// The title menu: four items under the title picture, a highlight moved with
// Up and Down and confirmed with Enter; a hint line under the items names the
// key of the options screen, which the caller shows.
#pragma once

#include "engine/key_help.h"

enum TitleMenuItem {
    TITLE_ITEM_START_NEW_GAME = 0,
    TITLE_ITEM_LOAD_SAVED_GAME = 1,
    TITLE_ITEM_VIEW_TUTORIAL = 2,
    TITLE_ITEM_EXIT_GAME = 3,
};
// Not an item: the options key was pressed. The highlight stays where it was
// (TitleMenuSelection) for the menu's return.
constexpr int TITLE_SHOW_OPTIONS = 4;

enum TitleMenuKey { TITLE_KEY_UP, TITLE_KEY_DOWN, TITLE_KEY_CHOOSE, TITLE_KEY_OPTIONS, TITLE_KEY_COUNT };
extern const KeyHelp TITLE_MENU_KEYS[TITLE_KEY_COUNT];

// Runs the menu's own loop until an item is confirmed and returns it; the
// window's close button counts as EXIT GAME. The highlight starts on
// startSelection; a notice, when given, shows under the items for two
// seconds. The game clock runs on during the menu. The options key returns
// TITLE_SHOW_OPTIONS.
int ShowTitleMenu(int startSelection = TITLE_ITEM_START_NEW_GAME, const char* notice = nullptr);

// One frame of the menu: title picture and the four items, presented.
void DrawTitleMenu();

// The notice the menu shows now, or null (none, or its two seconds are over).
const char* TitleMenuNotice();

// Index of the item the menu was left with (0..3); for tests.
int TitleMenuSelection();

// Fades the title music out, as the game starts (or the player leaves); the
// music goes on while the menu shows the tutorial or a notice.
void StopTitleMusic();
