/*
 * Runs a list of settings that the caller passes in on each call; only the chosen row and the key
 * repeat are kept here. UpdateOptionsScreen turns key presses into calls of PressOptionsKey, which
 * moves the choice or steps a value through the row's own functions. DrawOptionsScreen asks each
 * row for its value again, so a change shows at the next frame without being passed along.
 */
#include "screens/options_screen.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/game_clock.h"
#include "engine/graphic.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "engine/input.h"
#include "platform/keys.h"

namespace {

const char* const HEADING = "OPTIONS";
// A key acts for every press, and again every KEY_REPEAT_MS while it is
// held. The screen never waits: a quick second tap is taken at once.
constexpr int64_t KEY_REPEAT_MS = 201;
// Longest value text ("LARGEST THAT FITS") with room to spare.
constexpr size_t VALUE_TEXT_SIZE = 32;
// "UP, DOWN: CHOOSE" and its kind, one per key pair, made from the key table.
constexpr size_t HINT_TEXT_SIZE = 160;

int selection = 0;
// The key that acted last and when, for the repeat.
MenuKeyRepeat keyRepeat;

OptionsKeyResult MoveSelection(const OptionsPage& page, int step)
{
    // The choice stops at the first and last rows and does not wrap round.
    int next = selection + step;
    if (next < 0 || next >= page.count)
        return OPTIONS_NOTHING;
    selection = next;
    return OPTIONS_MOVED;
}

OptionsKeyResult StepValue(const OptionsPage& page, int step)
{
    // The choice outlives a single page, so a page with no rows, or fewer than before, must not be
    // indexed with it.
    if (selection >= page.count)
        return OPTIONS_NOTHING;
    const OptionsRow& row = page.rows[selection];
    int next = row.get() + step;
    // The range is tested before set is called, so set sees only values from min to max. In a row
    // of 0 to 10 that stands at 10, one step more gives 11 and set is not called.
    if (next < row.min || next > row.max || !row.set(next))
        return OPTIONS_NOTHING;
    return OPTIONS_CHANGED;
}

void DrawHint()
{
    char hint[HINT_TEXT_SIZE];
    FormatOptionsHint(hint, sizeof hint);
    DrawText(hint, 0, OPTIONS_HINT_Y, 800, 0, ALIGN_CENTRE, OPTIONS_OTHER_COLOUR);
}

}  // namespace

namespace {

// Two keys' names as one: "UP, DOWN", or with a first word in common
// "D-PAD UP/DOWN", which keeps a controller's line short.
void NamePair(const char* a, const char* b, char* out, size_t size)
{
    const char* spaceA = std::strrchr(a, ' ');
    const char* spaceB = std::strrchr(b, ' ');
    // Counts the characters up to and including the last space. "D-PAD UP" and "D-PAD DOWN" both
    // give 6 and agree that far, so only "DOWN" is added after the slash. A name without a space
    // gives 0 and takes the comma form.
    const size_t prefix = spaceA ? static_cast<size_t>(spaceA - a) + 1 : 0;
    if (spaceA && spaceB && prefix == static_cast<size_t>(spaceB - b) + 1 && std::strncmp(a, b, prefix) == 0)
        std::snprintf(out, size, "%s/%s", a, b + prefix);
    else
        std::snprintf(out, size, "%s, %s", a, b);
}

}  // namespace

void FormatOptionsHint(char* out, size_t size)
{
    char choose[48], change[48];
    NamePair(KeyShown(OPTIONS_KEYS[OPTIONS_KEY_UP]), KeyShown(OPTIONS_KEYS[OPTIONS_KEY_DOWN]), choose, sizeof choose);
    NamePair(KeyShown(OPTIONS_KEYS[OPTIONS_KEY_LESS]), KeyShown(OPTIONS_KEYS[OPTIONS_KEY_MORE]), change, sizeof change);
    std::snprintf(out, size, "%s: CHOOSE   %s: CHANGE   %s: CONTROLS   %s: BACK", choose, change,
                  KeyShown(OPTIONS_KEYS[OPTIONS_KEY_CONTROLS]), KeyShown(OPTIONS_KEYS[OPTIONS_KEY_BACK]));
}

// Makes a single step and touches neither the clock nor the input, so the caller decides how often
// a key acts.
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
    case OPTIONS_KEY_CONTROLS:
        return OPTIONS_CONTROLS;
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
    // Seven rows end with one at 252 + 6 * 28 = 420; an eighth at 448 would run close to the note
    // at 460, so further rows are not drawn.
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
}

void OpenOptionsScreen()
{
    // The reset covers only this screen's own state; presses already queued by the input code have
    // to be dropped separately.
    ResetOptionsScreen();
    DropKeyPresses();
}

OptionsExit UpdateOptionsScreen(const OptionsPage& page)
{
    // Checked ahead of the keys, so closing the window wins over any key pressed in the same pass.
    if (CloseButtonPressed())
        return OPTIONS_WINDOW_CLOSED;
    int times = 0;
    int key = MenuKeyToAct(OPTIONS_KEYS, OPTIONS_KEY_COUNT, keyRepeat, FrameTimeMs, KEY_REPEAT_MS, &times);
    // Two quick taps within one pass make two steps. Leaving for the menu or the controls page
    // returns at once and drops the steps that remain; a move or a change needs no answer here, as
    // it has already been made.
    for (int i = 0; i < times; ++i) {
        switch (PressOptionsKey(page, static_cast<OptionsKey>(key))) {
        case OPTIONS_LEAVE:
            return OPTIONS_BACK_TO_MENU;
        case OPTIONS_CONTROLS:
            return OPTIONS_SHOW_CONTROLS;
        default:
            break;
        }
    }
    return OPTIONS_STAYS;
}

void ResetOptionsScreen()
{
    selection = 0;
    keyRepeat = MenuKeyRepeat();
}
