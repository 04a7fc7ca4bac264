// The game clock across the timer's wrap, busy waits on the manual clock, the
// debounce rule, the virtual-key table and the direction tables.
#include <gtest/gtest.h>

#include <allegro.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "core/game_state.h"
#include "engine/input.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/process.h"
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

TEST_F(ClockInputTest, BusyWaitEndsOnTheManualClock)
{
    SetManualClock(5000);
    SetManualClockStep(1);
    WaitMs(201);
    // The wait read the clock until 201 ms had passed.
    EXPECT_GE(ManualClockValue() - 5000, 201u);
    EXPECT_LE(ManualClockValue() - 5000, 203u);
    // Across the 32-bit wrap as well.
    SetManualClock(0xffffffffu - 50);
    WaitMs(201);
    EXPECT_GE(static_cast<uint32_t>(ManualClockValue() - (0xffffffffu - 50)), 201u);
}

TEST_F(ClockInputTest, WaitsSleepAndEndEarlyWhenTheGameIsAskedToQuit)
{
    // Step 0: the clock moves only when the wait sleeps, so a wait that spun
    // would never end; one that sleeps ends on the dot.
    SetManualClock(7000);
    SetManualClockStep(0);
    WaitMs(201);
    EXPECT_EQ(ManualClockValue(), 7201u);
    SleepMs(16);
    EXPECT_EQ(ManualClockValue(), 7217u) << "a sleep on the manual clock moves it on";

    RequestClose();
    WaitMs(201);
    EXPECT_EQ(ManualClockValue(), 7217u) << "the close button ends a wait at once";
    ClearCloseRequest();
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

    ScheduleKey(VKEY_P, true, 150);
    EXPECT_FALSE(KeyDown(VKEY_P));
    SetManualClock(150);
    EXPECT_TRUE(KeyDown(VKEY_P));
    EXPECT_EQ(PlatformKeyState(VKEY_P), 0x8000);
}

TEST_F(ClockInputTest, EveryKeyTheGameReadsHasAPhysicalKey)
{
    std::vector<int> codes = {8, 13, 16, 17, 27, 32, 33, 34, 36, 37, 38, 39, 40, 45, 46, 107, 109,
                              187, 188, 189, 190};
    for (int vk = 48; vk <= 57; ++vk)
        codes.push_back(vk);
    for (int vk = 65; vk <= 90; ++vk)
        codes.push_back(vk);
    for (int vk = 96; vk <= 105; ++vk)
        codes.push_back(vk);
    for (int vk = 112; vk <= 123; ++vk)
        codes.push_back(vk);
    for (int vk : codes) {
        int keys[2];
        EXPECT_GE(AllegroKeysForVirtualKey(vk, keys), 1) << "virtual key " << vk;
    }
    int keys[2];
    ASSERT_EQ(AllegroKeysForVirtualKey(VKEY_SHIFT, keys), 2);
    EXPECT_EQ(keys[0], KEY_LSHIFT);
    EXPECT_EQ(keys[1], KEY_RSHIFT);
    ASSERT_EQ(AllegroKeysForVirtualKey('A', keys), 1);
    EXPECT_EQ(keys[0], KEY_A);
    EXPECT_EQ(AllegroKeysForVirtualKey(0, keys), 0);
}

namespace {

// The headless build installs no keyboard, and without a keyboard driver the
// key layer reads no key at all, focus or not. While this lives, a driver
// record that does nothing stands in for one, so that Allegro's key array and
// the focus decide; Escape is held in that array.
class HeldEscapeWithStandInKeyboard {
public:
    HeldEscapeWithStandInKeyboard() : saved(keyboard_driver)
    {
        keyboard_driver = &standIn;
        UseAllegroKeys();
        key[KEY_ESC] = 1;
    }
    ~HeldEscapeWithStandInKeyboard()
    {
        key[KEY_ESC] = 0;
        UseScriptedKeys();
        SetWindowFocused(true);
        keyboard_driver = saved;
    }

private:
    KEYBOARD_DRIVER standIn{};
    KEYBOARD_DRIVER* saved;
};

}  // namespace

TEST_F(ClockInputTest, KeysCountOnlyWhileTheWindowHasFocus)
{
    HeldEscapeWithStandInKeyboard held;
    ASSERT_NE(keyboard_driver, nullptr);
    EXPECT_EQ(PlatformKeyState(VKEY_ESCAPE), keyboard_driver ? 0x8000 : 0);
    SetWindowFocused(false);
    EXPECT_EQ(PlatformKeyState(VKEY_ESCAPE), 0);
    SetWindowFocused(true);
    EXPECT_EQ(PlatformKeyState(VKEY_ESCAPE), 0x8000) << "with the focus back the held key counts again";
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
