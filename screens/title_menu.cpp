#include "screens/title_menu.h"

#include <cstdio>

#include "engine/game_clock.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/input.h"
#include "engine/sheet_geometry.h"
#include "engine/sound.h"
#include "engine/text.h"

namespace {

struct MenuItem {
    const char* text;
    int y;
};

const MenuItem MENU_ITEMS[] = {
    {"START NEW GAME", TITLE_MENU_TOP},
    {"LOAD SAVED GAME", TITLE_MENU_TOP + TITLE_MENU_STEP},
    {"VIEW TUTORIAL", TITLE_MENU_TOP + 2 * TITLE_MENU_STEP},
    {"EXIT GAME", TITLE_MENU_TOP + 3 * TITLE_MENU_STEP},
};
constexpr int ITEM_COUNT = 4;
constexpr int COLOUR_SELECTED = 3;
constexpr int COLOUR_UNSELECTED = 1;
// A held key moves again after this long; a chosen item is answered this
// long after Enter.
constexpr int64_t KEY_WAIT_MS = 201;
constexpr float TITLE_FADE_MS = 5000.0f;

int selection = 0;
// A notice under the items ("NO SAVED GAME"), shown for NOTICE_MS from when
// the menu came back with it.
constexpr int64_t NOTICE_MS = 2000;
constexpr int NOTICE_Y = 492;
constexpr int NOTICE_COLOUR = 0;
// Right under the items, above the notice: "PRESS O FOR OPTIONS".
constexpr int HINT_Y = TITLE_MENU_TOP + 4 * TITLE_MENU_STEP;
constexpr size_t HINT_TEXT_SIZE = 48;
const char* notice = nullptr;
int64_t noticeTime = 0;
MenuKeyRepeat moveKeys;
// The item chosen and when, while the menu waits for Enter to be let go; -1
// for none.
int chosen = TITLE_MENU_STAYS;
int64_t chosenAt = 0;

}  // namespace

const char* TitleMenuNotice()
{
    return notice && FrameTimeMs - noticeTime <= NOTICE_MS ? notice : nullptr;
}

void DrawTitleMenu()
{
    ClearBackBuffer();
    GetImage(IMAGE_TITLE)->Draw(TITLE_PICTURE_X, TITLE_PICTURE_Y);
    for (int i = 0; i < ITEM_COUNT; ++i)
        DrawText(MENU_ITEMS[i].text, 0, MENU_ITEMS[i].y, 800, 0, ALIGN_CENTRE,
                 i == selection ? COLOUR_SELECTED : COLOUR_UNSELECTED);
    if (const char* shown = TitleMenuNotice())
        DrawText(shown, 0, NOTICE_Y, 800, 0, ALIGN_CENTRE, NOTICE_COLOUR);
    char hint[HINT_TEXT_SIZE];
    FormatTitleMenuHint(hint, sizeof hint);
    DrawText(hint, 0, HINT_Y, 800, 0, ALIGN_CENTRE, COLOUR_UNSELECTED);
}

namespace {

// Moves the highlight; at either end nothing moves.
void MoveSelection(int step)
{
    int next = selection + step;
    if (next >= 0 && next < ITEM_COUNT)
        selection = next;
}

void Choose(int item)
{
    chosen = item;
    chosenAt = FrameTimeMs;
}

}  // namespace

void OpenTitleMenu(int startSelection, const char* noticeText)
{
    selection = startSelection >= 0 && startSelection < ITEM_COUNT ? startSelection : 0;
    notice = noticeText;
    noticeTime = FrameTimeMs;
    moveKeys = MenuKeyRepeat();
    chosen = TITLE_MENU_STAYS;
    DropKeyPresses();
}

int UpdateTitleMenu()
{
    if (chosen != TITLE_MENU_STAYS) {
        if (FrameTimeMs - chosenAt < KEY_WAIT_MS)
            return TITLE_MENU_STAYS;
        int item = chosen;
        chosen = TITLE_MENU_STAYS;
        return item;
    }
    if (KeyHeld(TITLE_MENU_KEYS[TITLE_KEY_CHOOSE])) {
        Choose(selection);
        return TITLE_MENU_STAYS;
    }
    if (CloseButtonPressed()) {
        Choose(TITLE_ITEM_EXIT_GAME);
        return TITLE_MENU_STAYS;
    }
    int times = 0;
    int key = MenuKeyToAct(TITLE_MENU_KEYS, TITLE_KEY_CHOOSE, moveKeys, FrameTimeMs, KEY_WAIT_MS, &times);
    for (int i = 0; i < times; ++i)
        MoveSelection(key == TITLE_KEY_UP ? -1 : 1);
    if (key < 0 && KeyHeld(TITLE_MENU_KEYS[TITLE_KEY_OPTIONS]))
        return TITLE_SHOW_OPTIONS;
    return TITLE_MENU_STAYS;
}

int TitleMenuSelection() { return selection; }

void StopTitleMusic() { SoundSystem::Stop(SOUND_TITLE, TITLE_FADE_MS); }

void FormatTitleMenuHint(char* out, size_t size)
{
    const KeyHelp& options = TITLE_MENU_KEYS[TITLE_KEY_OPTIONS];
    std::snprintf(out, size, "PRESS %s FOR %s", KeyShown(options), options.action);
}
