#include "screens/options_screen.h"

#include <cstdio>

#include "engine/frame_pacing.h"
#include "engine/game_clock.h"
#include "engine/graphic.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "platform/keys.h"

namespace {

struct RowInfo {
    const char* label;
    SettingId setting;
};

const RowInfo ROWS[OPTIONS_ROW_COUNT] = {
    {"MUSIC VOLUME", SETTING_MUSIC_VOLUME},
    {"EFFECTS VOLUME", SETTING_EFFECTS_VOLUME},
    {"MUTE ALL SOUND", SETTING_MUTE},
    {"DISPLAY", SETTING_DISPLAY},
    {"WINDOW SCALE", SETTING_SCALE},
    {"AUTOSAVE", SETTING_AUTOSAVE},
};

const char* const HEADING = "OPTIONS";
// The display is chosen when the window opens; nothing changes it while the
// game runs.
const char* const DISPLAY_NOTE = "DISPLAY AND SCALE TAKE EFFECT AT THE NEXT START";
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

OptionsKeyResult MoveSelection(int step)
{
    int next = selection + step;
    if (next < 0 || next >= OPTIONS_ROW_COUNT)
        return OPTIONS_NOTHING;
    selection = next;
    return OPTIONS_MOVED;
}

OptionsKeyResult StepValue(int step)
{
    SettingId id = ROWS[selection].setting;
    const SettingRow& row = SettingInfo(id);
    int next = GetSetting(id) + step;
    if (next < row.min || next > row.max || !SetSetting(id, next))
        return OPTIONS_NOTHING;
    // The music is heard as it plays; an effect shows the new effects level.
    if (id == SETTING_EFFECTS_VOLUME)
        SoundSystem::Play(SOUND_BRACELET);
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

const char* OptionsRowLabel(int row) { return row >= 0 && row < OPTIONS_ROW_COUNT ? ROWS[row].label : ""; }

SettingId OptionsRowSetting(int row) { return ROWS[row].setting; }

void OptionsValueText(int row, char* out, size_t size)
{
    if (size == 0)
        return;
    out[0] = '\0';
    if (row < 0 || row >= OPTIONS_ROW_COUNT)
        return;
    int value = GetSetting(ROWS[row].setting);
    switch (ROWS[row].setting) {
    case SETTING_MUTE:
        std::snprintf(out, size, "%s", value == SETTING_ON ? "ON" : "OFF");
        break;
    case SETTING_DISPLAY:
        std::snprintf(out, size, "%s", value == DISPLAY_SETTING_FULLSCREEN ? "FULLSCREEN" : "WINDOW");
        break;
    case SETTING_SCALE:
        // 0 is the settings file's "largest whole scale that fits the screen".
        if (value == 0)
            std::snprintf(out, size, "LARGEST THAT FITS");
        else
            std::snprintf(out, size, "%d X 800 X 600", value);
        break;
    case SETTING_AUTOSAVE:
        if (value == 0)
            std::snprintf(out, size, "OFF");
        else if (value == 1)
            std::snprintf(out, size, "EVERY MINUTE");
        else
            std::snprintf(out, size, "EVERY %d MINUTES", value);
        break;
    default:
        std::snprintf(out, size, "%d", value);
        break;
    }
}

OptionsKeyResult PressOptionsKey(OptionsKey key)
{
    switch (key) {
    case OPTIONS_KEY_UP:
        return MoveSelection(-1);
    case OPTIONS_KEY_DOWN:
        return MoveSelection(1);
    case OPTIONS_KEY_LESS:
        return StepValue(-1);
    case OPTIONS_KEY_MORE:
        return StepValue(1);
    case OPTIONS_KEY_BACK:
        return OPTIONS_LEAVE;
    case OPTIONS_KEY_COUNT:
        break;
    }
    return OPTIONS_NOTHING;
}

int OptionsSelection() { return selection; }

void DrawOptionsScreen()
{
    ClearBackBuffer();
    DrawText(HEADING, 0, OPTIONS_HEADING_Y, 800, 0, ALIGN_CENTRE, OPTIONS_SELECTED_COLOUR);
    char value[VALUE_TEXT_SIZE];
    for (int row = 0; row < OPTIONS_ROW_COUNT; ++row) {
        int y = OPTIONS_ROW_TOP + row * OPTIONS_ROW_STEP;
        int colour = row == selection ? OPTIONS_SELECTED_COLOUR : OPTIONS_OTHER_COLOUR;
        DrawText(ROWS[row].label, OPTIONS_LABEL_X, y, 0, 0, ALIGN_LEFT, colour);
        OptionsValueText(row, value, sizeof value);
        DrawText(value, OPTIONS_VALUE_X, y, 0, 0, ALIGN_LEFT, colour);
    }
    DrawText(DISPLAY_NOTE, 0, OPTIONS_NOTE_Y, 800, 0, ALIGN_CENTRE, OPTIONS_NOTE_COLOUR);
    DrawHint();
    PresentFrame();
}

namespace {

// The key to act on in this pass: one newly held, or one held for the
// repeat time since it last acted.
OptionsKey KeyToAct()
{
    OptionsKey key = HeldOptionsKey();
    if (key == OPTIONS_KEY_COUNT) {
        heldKey = OPTIONS_KEY_COUNT;
        return key;
    }
    if (key == heldKey && GameClock.now - heldKeyTime <= KEY_REPEAT_MS)
        return OPTIONS_KEY_COUNT;
    heldKey = key;
    heldKeyTime = GameClock.now;
    return key;
}

}  // namespace

OptionsExit ShowOptionsScreen()
{
    ResetOptionsScreen();
    FramePacer pacer;
    for (;;) {
        SoundSystem::Update();
        ReadScreenClock();
        if (CloseButtonPressed())
            return OPTIONS_WINDOW_CLOSED;
        OptionsKey key = KeyToAct();
        if (key != OPTIONS_KEY_COUNT && PressOptionsKey(key) == OPTIONS_LEAVE)
            return OPTIONS_BACK_TO_MENU;
        DrawOptionsScreen();
        HoldFrame(pacer);
    }
}

void ResetOptionsScreen()
{
    selection = 0;
    heldKey = OPTIONS_KEY_COUNT;
    heldKeyTime = 0;
}
