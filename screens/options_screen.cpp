#include "screens/options_screen.h"

#include <cstdint>
#include <cstdio>

#include "engine/frame_pacing.h"
#include "engine/game_clock.h"
#include "engine/graphic.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "platform/keys.h"

namespace {

const char* const HEADING = "OPTIONS";
// A key acts when it goes down, and again every KEY_REPEAT_MS while it is
// held. The screen never waits: a quick second tap is taken at once.
constexpr int64_t KEY_REPEAT_MS = 201;
// Longest value text ("LARGEST THAT FITS") with room to spare.
constexpr size_t VALUE_TEXT_SIZE = 32;
// "UP, DOWN: CHOOSE" and its kind, one per key pair, made from the key table.
constexpr size_t HINT_TEXT_SIZE = 160;

int selection = 0;
// The key that acted last and when, for the repeat; OPTIONS_KEY_COUNT once
// no key is held.
OptionsKey heldKey = OPTIONS_KEY_COUNT;
int64_t heldKeyTime = 0;

void ReadScreenClock()
{
    int64_t n = ClockNowMs();
    GameClock.last = GameClock.now;
    GameClock.delta = n - GameClock.last;
    GameClock.last = n;
    GameClock.now = n;
}

OptionsKeyResult MoveSelection(const OptionsPage& page, int step)
{
    int next = selection + step;
    if (next < 0 || next >= page.count)
        return OPTIONS_NOTHING;
    selection = next;
    return OPTIONS_MOVED;
}

OptionsKeyResult StepValue(const OptionsPage& page, int step)
{
    if (selection >= page.count)
        return OPTIONS_NOTHING;
    const OptionsRow& row = page.rows[selection];
    int next = row.get() + step;
    if (next < row.min || next > row.max || !row.set(next))
        return OPTIONS_NOTHING;
    return OPTIONS_CHANGED;
}

void DrawHint()
{
    char hint[HINT_TEXT_SIZE];
    std::snprintf(hint, sizeof hint, "%s, %s: CHOOSE   %s, %s: CHANGE   %s: BACK", OPTIONS_KEYS[OPTIONS_KEY_UP].key,
                  OPTIONS_KEYS[OPTIONS_KEY_DOWN].key, OPTIONS_KEYS[OPTIONS_KEY_LESS].key,
                  OPTIONS_KEYS[OPTIONS_KEY_MORE].key, OPTIONS_KEYS[OPTIONS_KEY_BACK].key);
    DrawText(hint, 0, OPTIONS_HINT_Y, 800, 0, ALIGN_CENTRE, OPTIONS_OTHER_COLOUR);
}

// The first options key held, in table order; OPTIONS_KEY_COUNT for none.
OptionsKey HeldOptionsKey()
{
    for (int k = 0; k < OPTIONS_KEY_COUNT; ++k)
        if (KeyHeld(OPTIONS_KEYS[k]))
            return static_cast<OptionsKey>(k);
    return OPTIONS_KEY_COUNT;
}

}  // namespace

const KeyHelp OPTIONS_KEYS[OPTIONS_KEY_COUNT] = {
    OneKey(VKEY_UP, "UP", "THE OPTION ABOVE"),
    OneKey(VKEY_DOWN, "DOWN", "THE OPTION BELOW"),
    OneKey(VKEY_LEFT, "LEFT", "LESS, OR THE CHOICE BEFORE"),
    OneKey(VKEY_RIGHT, "RIGHT", "MORE, OR THE CHOICE AFTER"),
    OneKey(VKEY_ESCAPE, "ESCAPE", "BACK TO THE MENU"),
};

OptionsKeyResult PressOptionsKey(const OptionsPage& page, OptionsKey key)
{
    switch (key) {
    case OPTIONS_KEY_UP:
        return MoveSelection(page, -1);
    case OPTIONS_KEY_DOWN:
        return MoveSelection(page, 1);
    case OPTIONS_KEY_LESS:
        return StepValue(page, -1);
    case OPTIONS_KEY_MORE:
        return StepValue(page, 1);
    case OPTIONS_KEY_BACK:
        return OPTIONS_LEAVE;
    case OPTIONS_KEY_COUNT:
        break;
    }
    return OPTIONS_NOTHING;
}

int OptionsSelection() { return selection; }

void DrawOptionsScreen(const OptionsPage& page)
{
    ClearBackBuffer();
    DrawText(HEADING, 0, OPTIONS_HEADING_Y, 800, 0, ALIGN_CENTRE, OPTIONS_SELECTED_COLOUR);
    char value[VALUE_TEXT_SIZE];
    int count = page.count < OPTIONS_ROW_LIMIT ? page.count : OPTIONS_ROW_LIMIT;
    for (int i = 0; i < count; ++i) {
        const OptionsRow& row = page.rows[i];
        int y = OPTIONS_ROW_TOP + i * OPTIONS_ROW_STEP;
        int colour = i == selection ? OPTIONS_SELECTED_COLOUR : OPTIONS_OTHER_COLOUR;
        DrawText(row.label, OPTIONS_LABEL_X, y, 0, 0, ALIGN_LEFT, colour);
        row.text(row.get(), value, sizeof value);
        DrawText(value, OPTIONS_VALUE_X, y, 0, 0, ALIGN_LEFT, colour);
    }
    if (page.note)
        DrawText(page.note, 0, OPTIONS_NOTE_Y, 800, 0, ALIGN_CENTRE, OPTIONS_NOTE_COLOUR);
    DrawHint();
    PresentFrame();
}

namespace {

// The key to act on in this pass and how many times: every press since the
// last pass acts (two quick taps are two steps, even when the second comes
// before the screen saw the first let go), and a key held on acts again
// every KEY_REPEAT_MS.
OptionsKey KeyToAct(int* times)
{
    *times = 1;
    for (int k = 0; k < OPTIONS_KEY_COUNT; ++k) {
        int presses = KeyPressCount(OPTIONS_KEYS[k]);
        if (presses > 0) {
            heldKey = static_cast<OptionsKey>(k);
            heldKeyTime = GameClock.now;
            *times = presses;
            return heldKey;
        }
    }
    // A key first acts on its press (which the next pass sees when it came
    // during this one); holding only repeats the key that acted last.
    OptionsKey key = HeldOptionsKey();
    if (key == OPTIONS_KEY_COUNT) {
        heldKey = OPTIONS_KEY_COUNT;
        return key;
    }
    if (key != heldKey || GameClock.now - heldKeyTime <= KEY_REPEAT_MS)
        return OPTIONS_KEY_COUNT;
    heldKeyTime = GameClock.now;
    return key;
}

}  // namespace

OptionsExit ShowOptionsScreen(const OptionsPage& page)
{
    ResetOptionsScreen();
    // Presses made before the screen opened were the menu's.
    BeginKeyPass();
    FramePacer pacer;
    for (;;) {
        SoundSystem::Update();
        ReadScreenClock();
        if (CloseButtonPressed())
            return OPTIONS_WINDOW_CLOSED;
        BeginKeyPass();
        int times = 0;
        OptionsKey key = KeyToAct(&times);
        for (int i = 0; key != OPTIONS_KEY_COUNT && i < times; ++i)
            if (PressOptionsKey(page, key) == OPTIONS_LEAVE)
                return OPTIONS_BACK_TO_MENU;
        DrawOptionsScreen(page);
        HoldFrame(pacer);
    }
}

void ResetOptionsScreen()
{
    selection = 0;
    heldKey = OPTIONS_KEY_COUNT;
    heldKeyTime = 0;
}
