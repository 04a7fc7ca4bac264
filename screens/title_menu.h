// The title menu: four items under the title picture, a highlight moved with
// Up and Down and confirmed with Enter. Only EXIT GAME has an effect of its
// own (QuitRequested); the other items all go on into the game.
#pragma once

// Runs the menu's own loop until an item is confirmed. The game clock runs on
// during the menu.
void ShowTitleMenu();

// One frame of the menu: title picture and the four items, presented.
void DrawTitleMenu();

// Index of the item the menu was left with (0..3); for tests.
int TitleMenuSelection();
