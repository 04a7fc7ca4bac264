// The title menu: four items under the title picture, a highlight moved with
// Up and Down and confirmed with Enter.
#pragma once

enum TitleMenuItem {
    TITLE_ITEM_START_NEW_GAME = 0,
    TITLE_ITEM_LOAD_SAVED_GAME = 1,
    TITLE_ITEM_VIEW_TUTORIAL = 2,
    TITLE_ITEM_EXIT_GAME = 3,
};

// Runs the menu's own loop until an item is confirmed and returns it; the
// window's close button counts as EXIT GAME. The game clock runs on during
// the menu.
int ShowTitleMenu();

// One frame of the menu: title picture and the four items, presented.
void DrawTitleMenu();

// Index of the item the menu was left with (0..3); for tests.
int TitleMenuSelection();
