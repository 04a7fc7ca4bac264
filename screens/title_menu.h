// The title menu: four items under the title picture, a highlight moved with
// Up and Down and confirmed with Enter; a hint line under the items names the
// key of the options screen, which the caller shows.
#pragma once

#include <cstddef>

#include "engine/actions.h"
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
// Its keys: a range of the action table (engine/actions.h).
inline constexpr const KeyHelp* TITLE_MENU_KEYS = ActionGroupKeys(GROUP_TITLE_MENU);
static_assert(TITLE_KEY_COUNT == ActionGroupSize(GROUP_TITLE_MENU), "one key row per action");

// What UpdateTitleMenu answers while nothing is chosen yet.
constexpr int TITLE_MENU_STAYS = -1;

// The menu comes up with the highlight on startSelection; a notice, when
// given, shows under the items for two seconds. Presses made before it came
// up are not the menu's.
void OpenTitleMenu(int startSelection = TITLE_ITEM_START_NEW_GAME, const char* notice = nullptr);
// One pass of the menu's keys, on FrameTimeMs: an item once it is chosen
// (the window's close button counts as EXIT GAME), TITLE_SHOW_OPTIONS for the
// options key, else TITLE_MENU_STAYS. Up and Down move once for every press
// and every 201 ms while held; a chosen item is answered 201 ms after Enter,
// so that Enter is let go before the next screen reads its keys, and nothing
// moves meanwhile.
int UpdateTitleMenu();

// One frame of the menu: title picture and the four items.
void DrawTitleMenu();

// The notice the menu shows now, or null (none, or its two seconds are over).
const char* TitleMenuNotice();

// Index of the item the menu was left with (0..3); for tests.
int TitleMenuSelection();
// The hint line under the menu, naming the options key as the player is told
// it now (engine/key_help.h KeyShown).
void FormatTitleMenuHint(char* out, size_t size);

// Fades the title music out, as the game starts (or the player leaves); the
// music goes on while the menu shows the tutorial or a notice.
void StopTitleMusic();
