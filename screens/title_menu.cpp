#include "screens/title_menu.h"

#include <cstdio>

#include "engine/frame_pacing.h"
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
// The menu's only key-repeat control: one move per wait while a key is held.
constexpr uint32_t KEY_WAIT_MS = 201;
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

void ReadMenuClock()
{
    GameClock.last = GameClock.now;
    int64_t n = ClockNowMs();
    GameClock.delta = n - GameClock.last;
    GameClock.last = n;
    GameClock.now = n;
}

}  // namespace

const char* TitleMenuNotice()
{
    return notice && GameClock.now - noticeTime <= NOTICE_MS ? notice : nullptr;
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
    const KeyHelp& options = TITLE_MENU_KEYS[TITLE_KEY_OPTIONS];
    char hint[HINT_TEXT_SIZE];
    std::snprintf(hint, sizeof hint, "PRESS %s FOR %s", options.key, options.action);
    DrawText(hint, 0, HINT_Y, 800, 0, ALIGN_CENTRE, COLOUR_UNSELECTED);
    PresentFrame();
}

namespace {

// Moves the highlight; at either end nothing moves and no wait follows.
void MoveSelection(int step)
{
    int next = selection + step;
    if (next < 0 || next >= ITEM_COUNT)
        return;
    selection = next;
    WaitMs(KEY_WAIT_MS);
}

void LeaveMenu() { WaitMs(KEY_WAIT_MS); }

}  // namespace

const KeyHelp TITLE_MENU_KEYS[TITLE_KEY_COUNT] = {
    OneKey(VKEY_UP, "UP", "THE ITEM ABOVE"),
    OneKey(VKEY_DOWN, "DOWN", "THE ITEM BELOW"),
    OneKey(VKEY_ENTER, "ENTER", "CHOOSE THE ITEM"),
    OneKey(VKEY_O, "O", "OPTIONS"),
};

int ShowTitleMenu(int startSelection, const char* noticeText)
{
    selection = startSelection >= 0 && startSelection < ITEM_COUNT ? startSelection : 0;
    notice = noticeText;
    noticeTime = ClockNowMs();
    // The menu redraws at the main loop's rate, not as fast as it can.
    FramePacer pacer;
    for (;;) {
        SoundSystem::Update();
        ReadMenuClock();
        DrawTitleMenu();
        if (KeyHeld(TITLE_MENU_KEYS[TITLE_KEY_CHOOSE])) {
            LeaveMenu();
            return selection;
        }
        // Closing the window counts as EXIT GAME.
        if (CloseButtonPressed()) {
            LeaveMenu();
            return TITLE_ITEM_EXIT_GAME;
        }
        if (KeyHeld(TITLE_MENU_KEYS[TITLE_KEY_UP])) {
            MoveSelection(-1);
        } else if (KeyHeld(TITLE_MENU_KEYS[TITLE_KEY_DOWN])) {
            MoveSelection(1);
        } else if (KeyHeld(TITLE_MENU_KEYS[TITLE_KEY_OPTIONS])) {
            return TITLE_SHOW_OPTIONS;
        }
        HoldFrame(pacer);
    }
}

int TitleMenuSelection() { return selection; }

void StopTitleMusic() { SoundSystem::Stop(SOUND_TITLE, TITLE_FADE_MS); }
