// The game clock across the timer's wrap, busy waits on the manual clock, the
// debounce rule, the virtual-key table and the direction tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL2/SDL_keycode.h>
#include <SDL2/SDL_scancode.h>

#include <utility>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "engine/input.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "play/game_state.h"
#include "support/headless.h"

namespace {

class ClockInputTest : public ::testing::Test {
protected:
    void SetUp() override { StartHeadlessEngine(); }
    void TearDown() override { StopHeadlessEngine(); }
};

}  // namespace

TEST_F(ClockInputTest, ClockKeepsCountingPastTheTimerWrap)
{
    SetManualClock(0xfffffff0u);
    int64_t before = ClockNowMs();
    EXPECT_EQ(before, 0xfffffff0LL);
    SetManualClock(0x10);
    int64_t after = ClockNowMs();
    EXPECT_EQ(after, 0x100000010LL);
    EXPECT_GT(after - before, 0x1f);  // "more than N ms since" still works
    SetManualClock(0x20);
    EXPECT_EQ(ClockNowMs(), 0x100000020LL);
}

TEST_F(ClockInputTest, ASleepOnTheManualClockMovesItOn)
{
    SetManualClock(7000);
    SetManualClockStep(0);
    SleepMs(16);
    EXPECT_EQ(ManualClockValue(), 7016u);
}

TEST_F(ClockInputTest, DebounceNeedsMoreThanTheThreshold)
{
    struct Case {
        int64_t now, stamp, threshold;
        bool passes;
    };
    const Case cases[] = {
        {1200, 1000, 200, false},  // exactly the threshold is not enough
        {1201, 1000, 200, true},
        {1000, 1000, 0, false},
        {900, 1000, 50, false},  // a stamp in the future never passes
    };
    for (const Case& c : cases) {
        GameClock.now = c.now;
        LastActionTime = c.stamp;
        EXPECT_EQ(DebouncePassed(c.threshold), c.passes) << c.now << " " << c.stamp << " " << c.threshold;
    }
}

TEST_F(ClockInputTest, ScriptedKeysAndScheduledChanges)
{
    SetManualClock(100);
    PressKey(VKEY_ENTER);
    EXPECT_TRUE(KeyDown(VKEY_ENTER));
    EXPECT_FALSE(KeyDown(VKEY_ESCAPE));
    ReleaseKey(VKEY_ENTER);
    EXPECT_FALSE(KeyDown(VKEY_ENTER));

    // A scheduled change takes effect at the start of the first pass at or
    // after its time, as window keys are read then.
    ScheduleKey(VKEY_P, true, 150);
    BeginKeyPass();
    EXPECT_FALSE(KeyDown(VKEY_P));
    SetManualClock(150);
    EXPECT_FALSE(KeyDown(VKEY_P)) << "not within a pass";
    BeginKeyPass();
    EXPECT_TRUE(KeyDown(VKEY_P));
    EXPECT_EQ(PlatformKeyState(VKEY_P), 0x8000);
    EXPECT_EQ(KeyPresses(VKEY_P), 1);
}

// What a pass sees of the keys pressed and let go since the pass before:
// every reader of held state sees the key down for that pass, every reader
// of presses sees each press, in order.
TEST_F(ClockInputTest, APassSeesEveryPressSinceThePassBefore)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, bool>> changes;  // key, down; between two passes
        int enterPresses, escapePresses;
        bool enterHeld;
        std::vector<int> order;
    } cases[] = {
        {"a tap", {{VKEY_ENTER, true}, {VKEY_ENTER, false}}, 1, 0, true, {VKEY_ENTER}},
        {"two taps", {{VKEY_ENTER, true}, {VKEY_ENTER, false}, {VKEY_ENTER, true}, {VKEY_ENTER, false}}, 2, 0, true,
         {VKEY_ENTER, VKEY_ENTER}},
        {"let go, then another key", {{VKEY_ENTER, false}, {VKEY_ESCAPE, true}}, 0, 1, false, {VKEY_ESCAPE}},
        {"held on", {}, 0, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReleaseAllKeys();
        if (std::string(c.name) != "a tap" && std::string(c.name) != "two taps")
            PressKey(VKEY_ENTER);
        BeginKeyPass();
        for (auto [vk, down] : c.changes)
            down ? PressKey(vk) : ReleaseKey(vk);
        BeginKeyPass();
        EXPECT_EQ(KeyPresses(VKEY_ENTER), c.enterPresses);
        EXPECT_EQ(KeyPresses(VKEY_ESCAPE), c.escapePresses);
        EXPECT_EQ(KeyDown(VKEY_ENTER), c.enterHeld);
        std::vector<int> order;
        for (int i = 0; i < PassPressCount(); ++i)
            order.push_back(PassPressAt(i));
        EXPECT_EQ(order, c.order);
        BeginKeyPass();
        EXPECT_EQ(KeyPresses(VKEY_ENTER), 0) << "a press counts for one pass only";
    }
    ReleaseAllKeys();
}

namespace {

// The keycode a US layout gives a scancode, as SDL's own default keymap does.
int UsKeycode(int scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return SDLK_a + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return SDLK_1 + (scancode - SDL_SCANCODE_1);
    const std::pair<int, int> punctuation[] = {
        {SDL_SCANCODE_0, SDLK_0},          {SDL_SCANCODE_MINUS, SDLK_MINUS},
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS}, {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET},
        {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET}, {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH},
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON}, {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE}, {SDL_SCANCODE_COMMA, SDLK_COMMA},
        {SDL_SCANCODE_PERIOD, SDLK_PERIOD}, {SDL_SCANCODE_SLASH, SDLK_SLASH},
        {SDL_SCANCODE_SPACE, SDLK_SPACE},
    };
    for (const auto& p : punctuation)
        if (p.first == scancode)
            return p.second;
    return SDL_SCANCODE_TO_KEYCODE(scancode);
}

}  // namespace

TEST_F(ClockInputTest, EveryKeyTheGameReadsHasAKeyOnAUsKeyboard)
{
    std::vector<int> codes = {8,   13,  16,  17,  27,  32,  33,  34,  35,  36,  37,  38,  39,  40,  45, 46,
                              106, 107, 109, 110, 111, 186, 187, 188, 189, 190, 191, 192, 219, 220, 221, 222};
    for (int vk = 48; vk <= 57; ++vk)
        codes.push_back(vk);
    for (int vk = 65; vk <= 90; ++vk)
        codes.push_back(vk);
    for (int vk = 96; vk <= 105; ++vk)
        codes.push_back(vk);
    for (int vk = 112; vk <= 123; ++vk)
        codes.push_back(vk);
    std::vector<int> keysFor(256, 0);
    for (int sc = 1; sc < SDL_NUM_SCANCODES; ++sc) {
        int vk = VirtualKeyForKey(UsKeycode(sc), sc);
        ASSERT_GE(vk, 0);
        ASSERT_LT(vk, 256);
        ++keysFor[vk];
    }
    for (int vk : codes)
        EXPECT_GE(keysFor[vk], 1) << "virtual key " << vk << " has no key";
    EXPECT_EQ(keysFor[VKEY_SHIFT], 2) << "both Shift keys";
    EXPECT_EQ(keysFor[VKEY_ENTER], 2) << "Enter and the keypad's Enter";
    EXPECT_EQ(keysFor['A'], 1);
}

// Letters, digits and punctuation follow what the layout prints on the key;
// the keys without a character follow their place.
TEST_F(ClockInputTest, LettersFollowTheLayoutAndOtherKeysTheirPlace)
{
    struct Case {
        const char* what;
        int keycode;
        int scancode;
        int vk;
    };
    const Case cases[] = {
        {"US S", SDLK_s, SDL_SCANCODE_S, VKEY_S},
        {"French A where US has Q", SDLK_a, SDL_SCANCODE_Q, VKEY_A},
        {"French Q where US has A", SDLK_q, SDL_SCANCODE_A, VKEY_Q},
        {"French Z where US has W", SDLK_z, SDL_SCANCODE_W, VKEY_Z},
        {"French W where US has Z", SDLK_w, SDL_SCANCODE_Z, VKEY_W},
        {"French M where US has ;", SDLK_m, SDL_SCANCODE_SEMICOLON, VKEY_M},
        {"French , where US has M", SDLK_COMMA, SDL_SCANCODE_M, VKEY_COMMA},
        {"German Z where US has Y", SDLK_z, SDL_SCANCODE_Y, VKEY_Z},
        {"French & on the digit row is 1", SDLK_AMPERSAND, SDL_SCANCODE_1, VKEY_1},
        {"French a-grave on the digit row is 0", 0xe0, SDL_SCANCODE_0, VKEY_0},
        {"Up whatever its keycode", SDLK_KP_8, SDL_SCANCODE_UP, VKEY_UP},
        {"keypad 8 with Num Lock off", SDLK_UP, SDL_SCANCODE_KP_8, VKEY_PAD_8},
        {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, VKEY_ENTER},
        {"right Alt (AltGr)", SDLK_MODE, SDL_SCANCODE_RALT, VKEY_ALT},
        {"F12", SDLK_F12, SDL_SCANCODE_F12, VKEY_F12},
        {"a key the game does not read", SDLK_F13, SDL_SCANCODE_F13, 0},
        {"a symbol off the digit row", SDLK_EXCLAIM, SDL_SCANCODE_SLASH, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyForKey(c.keycode, c.scancode), c.vk) << c.what;
}

namespace {

// The window's keys in place of the scripted ones, and none held after.
class WindowKeys {
public:
    WindowKeys() { UseWindowKeys(); InstallFocusTracking(); }
    ~WindowKeys()
    {
        ReleaseWindowKeys();
        SetWindowFocused(true);
        UseScriptedKeys();
    }
};

}  // namespace

TEST_F(ClockInputTest, KeysCountOnlyWhileTheWindowHasFocus)
{
    WindowKeys keys;
    NoteKeyPressed(SDL_SCANCODE_ESCAPE, VKEY_ESCAPE);
    EXPECT_EQ(PlatformKeyState(VKEY_ESCAPE), 0x8000);
    SetWindowFocused(false);
    EXPECT_EQ(PlatformKeyState(VKEY_ESCAPE), 0);
    SetWindowFocused(true);
    EXPECT_EQ(PlatformKeyState(VKEY_ESCAPE), 0) << "a key held when the focus went counts as released";
    NoteKeyPressed(SDL_SCANCODE_ESCAPE, VKEY_ESCAPE);
    EXPECT_EQ(PlatformKeyState(VKEY_ESCAPE), 0x8000) << "pressed again with the focus back";
    NoteKeyReleased(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(PlatformKeyState(VKEY_ESCAPE), 0);
}

// A release ends what its own press began: both Shifts are one virtual key,
// and a layout change between press and release does not strand a key.
TEST_F(ClockInputTest, AReleaseMatchesItsPress)
{
    WindowKeys keys;
    NoteKeyPressed(SDL_SCANCODE_LSHIFT, VKEY_SHIFT);
    NoteKeyPressed(SDL_SCANCODE_RSHIFT, VKEY_SHIFT);
    NoteKeyReleased(SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(PlatformKeyState(VKEY_SHIFT), 0x8000) << "the right Shift is still down";
    NoteKeyReleased(SDL_SCANCODE_RSHIFT);
    EXPECT_EQ(PlatformKeyState(VKEY_SHIFT), 0);

    NoteKeyPressed(SDL_SCANCODE_Q, VKEY_A);  // pressed as A on a French layout
    NoteKeyReleased(SDL_SCANCODE_Q);         // released whatever the layout says now
    EXPECT_EQ(PlatformKeyState(VKEY_A), 0);
    NoteKeyReleased(SDL_SCANCODE_W);         // never pressed: nothing changes
    EXPECT_EQ(PlatformKeyState(VKEY_W), 0);
}

TEST(DirectionTables, UseTheGamesDegreeConstant)
{
    FillDirectionTables();
    EXPECT_EQ(SinTable[0], 0.0);
    EXPECT_EQ(CosTable[0], 1.0);
    EXPECT_NEAR(CosTable[90], 3.9e-12, 0.1e-12);
    EXPECT_NEAR(SinTable[180], 7.8e-12, 0.1e-12);
    EXPECT_NEAR(SinTable[90], 1.0, 1e-12);
}

TEST(NumericLocale, DecimalCommaLocaleOfTheKeyboardStartIsUndone)
{
    // What install_keyboard leaves behind on a desktop set to German.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (scripts/setup builds it)";
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 2.5);
    ASSERT_STREQ(text, "2,5") << "the locale must bite for this test to mean anything";

    RestoreNumericLocale();
    std::snprintf(text, sizeof text, "%.1f", 2.5);
    EXPECT_STREQ(text, "2.5");
    EXPECT_EQ(std::strtod("1000.5", nullptr), 1000.5);
    EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "de_DE.UTF-8") << "only the numbers change";
    std::setlocale(LC_ALL, "C");
}
