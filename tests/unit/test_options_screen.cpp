// The options screen: key presses on its model give the settings values,
// held within each setting's range; a change is written to the settings file
// at once and read back at the next start; the volumes reach the sound
// system while the screen shows; the title menu opens the screen with its
// key and comes back with its highlight where it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/options_rows.h"
#include "config/settings.h"
#include "engine/sound.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "play/new_game.h"
#include "screens/options_screen.h"
#include "screens/title_menu.h"
#include "space/difficulty.h"
#include "support/headless.h"
#include "support/menu_driver.h"

namespace {

constexpr uint32_t START = 200000;

class OptionsScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadlessEngine(START, 1);
        ResetOptionsScreen();
        SoundSystem::Reset();
    }
    void TearDown() override
    {
        ResetSettings();
        SoundSystem::Reset();
        StopHeadlessEngine();
    }

    static const OptionsPage& Page() { return SettingsOptionsPage(); }

    static std::vector<int> Values()
    {
        std::vector<int> v;
        // The six settings the screen shows; the renderer is the command line's and the file's.
        for (int i = 0; i <= SETTING_AUTOSAVE; ++i)
            v.push_back(GetSetting(static_cast<SettingId>(i)));
        return v;
    }
};

// Settings in SettingId order: music, effects, mute, display, scale, autosave.
// The headless engine starts every test with autosave off (0).
struct KeyCase {
    const char* name;
    std::vector<OptionsKey> keys;
    std::vector<int> values;
    int selection;
    OptionsKeyResult lastResult;
};

constexpr OptionsKey U = OPTIONS_KEY_UP;
constexpr OptionsKey D = OPTIONS_KEY_DOWN;
constexpr OptionsKey L = OPTIONS_KEY_LESS;
constexpr OptionsKey R = OPTIONS_KEY_MORE;

const KeyCase KEY_CASES[] = {
    {"MusicDownThreeSteps", {L, L, L}, {7, 10, 0, 0, 0, 0}, OPTIONS_ROW_MUSIC, OPTIONS_CHANGED},
    {"MusicStaysAtTheTop", {R}, {10, 10, 0, 0, 0, 0}, OPTIONS_ROW_MUSIC, OPTIONS_NOTHING},
    {"MusicDownToSilenceAndNoFurther",
     {L, L, L, L, L, L, L, L, L, L, L},
     {0, 10, 0, 0, 0, 0},
     OPTIONS_ROW_MUSIC,
     OPTIONS_NOTHING},
    {"EffectsOnTheSecondRowAloneChange", {D, L, L}, {10, 8, 0, 0, 0, 0}, OPTIONS_ROW_EFFECTS, OPTIONS_CHANGED},
    {"MuteOnAndStaysOn", {D, D, R, R}, {10, 10, 1, 0, 0, 0}, OPTIONS_ROW_MUTE, OPTIONS_NOTHING},
    {"MuteOnAndOffAgain", {D, D, R, L}, {10, 10, 0, 0, 0, 0}, OPTIONS_ROW_MUTE, OPTIONS_CHANGED},
    {"FullscreenChosen", {D, D, D, R}, {10, 10, 0, 1, 0, 0}, OPTIONS_ROW_DISPLAY, OPTIONS_CHANGED},
    {"ScaleUpToFourAndNoFurther", {D, D, D, D, R, R, R, R, R}, {10, 10, 0, 0, 4, 0}, OPTIONS_ROW_SCALE,
     OPTIONS_NOTHING},
    {"ScaleBackToLargestThatFits", {D, D, D, D, R, L, L}, {10, 10, 0, 0, 0, 0}, OPTIONS_ROW_SCALE, OPTIONS_NOTHING},
    {"AutosaveOnItsRow", {D, D, D, D, D, R, R, R}, {10, 10, 0, 0, 0, 3}, OPTIONS_ROW_AUTOSAVE, OPTIONS_CHANGED},
    // The difficulty is the last row; its value is not among these six.
    {"DownPastTheLastRowStays", {D, D, D, D, D, D, D, R}, {10, 10, 0, 0, 0, 0}, OPTIONS_ROW_DIFFICULTY,
     OPTIONS_CHANGED},
    {"UpAtTheTopStays", {U}, {10, 10, 0, 0, 0, 0}, OPTIONS_ROW_MUSIC, OPTIONS_NOTHING},
    {"UpComesBack", {D, D, U, L}, {10, 9, 0, 0, 0, 0}, OPTIONS_ROW_EFFECTS, OPTIONS_CHANGED},
    {"EscapeLeavesAndChangesNothing", {OPTIONS_KEY_BACK}, {10, 10, 0, 0, 0, 0}, OPTIONS_ROW_MUSIC, OPTIONS_LEAVE},
};

class OptionsKeys : public OptionsScreenTest, public ::testing::WithParamInterface<KeyCase> {};

}  // namespace

TEST_P(OptionsKeys, KeysGiveTheSettings)
{
    const KeyCase& c = GetParam();
    OptionsKeyResult last = OPTIONS_NOTHING;
    for (OptionsKey key : c.keys)
        last = PressOptionsKey(Page(), key);
    EXPECT_EQ(Values(), c.values);
    EXPECT_EQ(OptionsSelection(), c.selection);
    EXPECT_EQ(last, c.lastResult);
}

INSTANTIATE_TEST_SUITE_P(Presses, OptionsKeys, ::testing::ValuesIn(KEY_CASES),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// The autosave interval runs from off to 30 minutes and no further.
TEST_F(OptionsScreenTest, AutosaveRunsFromOffToThirtyMinutes)
{
    for (int i = 0; i < OPTIONS_ROW_AUTOSAVE; ++i)
        PressOptionsKey(Page(), OPTIONS_KEY_DOWN);
    for (int i = 0; i < AUTOSAVE_MINUTES_MAX; ++i)
        ASSERT_EQ(PressOptionsKey(Page(), OPTIONS_KEY_MORE), OPTIONS_CHANGED) << "step " << i + 1;
    EXPECT_EQ(PressOptionsKey(Page(), OPTIONS_KEY_MORE), OPTIONS_NOTHING);
    EXPECT_EQ(GetSetting(SETTING_AUTOSAVE), AUTOSAVE_MINUTES_MAX);
}

TEST_F(OptionsScreenTest, ValuesAreWrittenAsTheScreenShowsThem)
{
    struct Case {
        int row;
        int value;
        const char* text;
    } cases[] = {
        {OPTIONS_ROW_MUSIC, 7, "7"},
        {OPTIONS_ROW_EFFECTS, 0, "0"},
        {OPTIONS_ROW_MUTE, SETTING_OFF, "OFF"},
        {OPTIONS_ROW_MUTE, SETTING_ON, "ON"},
        {OPTIONS_ROW_DISPLAY, DISPLAY_SETTING_WINDOW, "WINDOW"},
        {OPTIONS_ROW_DISPLAY, DISPLAY_SETTING_FULLSCREEN, "FULLSCREEN"},
        {OPTIONS_ROW_SCALE, 0, "LARGEST THAT FITS"},
        {OPTIONS_ROW_SCALE, 3, "3 X 800 X 600"},
        {OPTIONS_ROW_AUTOSAVE, 0, "OFF"},
        {OPTIONS_ROW_AUTOSAVE, 1, "EVERY MINUTE"},
        {OPTIONS_ROW_AUTOSAVE, 30, "EVERY 30 MINUTES"},
    };
    char text[32];
    for (const Case& c : cases) {
        const OptionsRow& row = Page().rows[c.row];
        ASSERT_TRUE(row.set(c.value));
        EXPECT_EQ(row.get(), c.value);
        row.text(row.get(), text, sizeof text);
        EXPECT_STREQ(text, c.text) << row.label;
    }
    // A short buffer gets a cut, ended text.
    char shortText[6];
    Page().rows[OPTIONS_ROW_AUTOSAVE].text(30, shortText, sizeof shortText);
    EXPECT_STREQ(shortText, "EVERY");
    // The rows' ranges are the settings file's.
    for (int r = 0; r < Page().count; ++r) {
        SCOPED_TRACE(Page().rows[r].label);
        EXPECT_FALSE(Page().rows[r].set(Page().rows[r].max + 1));
        EXPECT_FALSE(Page().rows[r].set(Page().rows[r].min - 1));
    }
}

// A change is in the settings file as soon as it is made, and the next start
// reads it back.
TEST_F(OptionsScreenTest, ChangesAreWrittenAtOnceAndReadAtTheNextStart)
{
    ScopedTempDir dir;
    std::string config = dir.Path() + "/config";
    std::optional<std::string> previous;
    if (const char* old = std::getenv("XDG_CONFIG_HOME"))
        previous = old;
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    LoadSettings();
    const std::string file = config + "/vantrell/settings.ini";

    PressOptionsKey(Page(), OPTIONS_KEY_LESS);
    PressOptionsKey(Page(), OPTIONS_KEY_LESS);
    FlushSettings();  // written by the settings writer, off the game thread
    EXPECT_NE(ReadFile(file).find("\nmusic_volume = 8\n"), std::string::npos) << ReadFile(file);
    for (int i = OPTIONS_ROW_MUSIC; i < OPTIONS_ROW_MUTE; ++i)
        PressOptionsKey(Page(), OPTIONS_KEY_DOWN);
    PressOptionsKey(Page(), OPTIONS_KEY_MORE);
    FlushSettings();
    EXPECT_NE(ReadFile(file).find("\nmute = on\n"), std::string::npos) << ReadFile(file);

    std::vector<int> left = Values();
    ResetSettings();
    LoadSettings();
    EXPECT_EQ(Values(), left);
    EXPECT_EQ(GetSetting(SETTING_MUSIC_VOLUME), 8);

    if (previous)
        setenv("XDG_CONFIG_HOME", previous->c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// The screen's own loop on real (scripted) keys, entered from the title menu
// by its key: the volumes reach the sound system while the screen shows, and
// the menu comes back with its highlight where it was.
TEST_F(OptionsScreenTest, TitleMenuOpensTheScreenAndTheChangesAreHeard)
{
    // The menu alone: the options key leaves it with the highlight kept.
    ScheduleKey(VKEY_DOWN, true, START + 10);
    ScheduleKey(VKEY_DOWN, false, START + 50);
    ScheduleKey(VKEY_O, true, START + 400);
    ScheduleKey(VKEY_O, false, START + 440);
    EXPECT_EQ(ShowTitleMenu(), TITLE_SHOW_OPTIONS);
    EXPECT_EQ(TitleMenuSelection(), TITLE_ITEM_LOAD_SAVED_GAME);

    struct Tap {
        int vk;
        uint32_t at;
    } taps[] = {
        {VKEY_O, 10},         // the options screen
        {VKEY_LEFT, 300},     // music 9
        {VKEY_LEFT, 600},     // music 8
        {VKEY_DOWN, 900},     // effects
        {VKEY_LEFT, 1200},    // effects 9
        {VKEY_DOWN, 1500},    // mute
        {VKEY_RIGHT, 1800},   // muted
        {VKEY_ESCAPE, 2100},  // back to the menu
        {VKEY_DOWN, 2500},    // three Downs reach EXIT GAME from anywhere
        {VKEY_DOWN, 2800},
        {VKEY_DOWN, 3100},
        {VKEY_ENTER, 3400},
    };
    uint32_t start = ManualClockValue();
    for (const Tap& t : taps) {
        ScheduleKey(t.vk, true, start + t.at);
        ScheduleKey(t.vk, false, start + t.at + 40);
    }
    EXPECT_EQ(RunTitleMenu(), TITLE_EXIT);
    EXPECT_TRUE(QuitRequested);
    EXPECT_EQ(GetSetting(SETTING_MUSIC_VOLUME), 8);
    EXPECT_EQ(GetSetting(SETTING_EFFECTS_VOLUME), 9);
    EXPECT_EQ(GetSetting(SETTING_MUTE), SETTING_ON);
    EXPECT_EQ(SoundSystem::MusicVolume(), 8);
    EXPECT_EQ(SoundSystem::EffectsVolume(), 9);
    EXPECT_TRUE(SoundSystem::IsMuted());
}

// On the screen's own loop: a held key steps once when it goes down and again
// every 201 ms; every tap is taken at once, not lost in a wait nor merged
// with the one before when both fall between two passes.
TEST_F(OptionsScreenTest, HeldKeyRepeatsAndQuickTapsAreEachTaken)
{
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, uint32_t>> leftHeld;  // down, up (ms after the start)
        int music;
    } cases[] = {
        {"one tap", {{10, 50}}, 9},
        {"held 700 ms: at once, then after 201, 402 and 603 ms", {{10, 710}}, 6},
        {"two taps 40 ms apart", {{10, 40}, {80, 120}}, 8},
        {"three quick taps", {{10, 30}, {60, 80}, {110, 130}}, 7},
        // Passes are about 17 ms apart: these fall between two of them.
        {"a tap inside one pass", {{10, 11}}, 9},
        {"let go and pressed again between two passes", {{10, 40}, {41, 80}}, 8},
        {"two taps inside one pass", {{10, 11}, {12, 13}}, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSettings();
        ReleaseAllKeys();
        uint32_t start = ManualClockValue();
        uint32_t end = 0;
        for (auto [down, up] : c.leftHeld) {
            ScheduleKey(VKEY_LEFT, true, start + down);
            ScheduleKey(VKEY_LEFT, false, start + up);
            end = up;
        }
        ScheduleKey(VKEY_ESCAPE, true, start + end + 50);
        ScheduleKey(VKEY_ESCAPE, false, start + end + 90);
        EXPECT_EQ(ShowOptionsScreen(), OPTIONS_BACK_TO_MENU);
        EXPECT_EQ(GetSetting(SETTING_MUSIC_VOLUME), c.music);
    }
}

// The difficulty row steps through the levels in the table's order, writes
// the setting, and the next new battle is played at the level chosen; a
// battle already running keeps its own.
TEST_F(OptionsScreenTest, TheDifficultyRowChoosesTheLevelOfTheNextNewBattle)
{
    for (int i = 0; i < OPTIONS_ROW_DIFFICULTY; ++i)
        PressOptionsKey(Page(), OPTIONS_KEY_DOWN);
    ASSERT_EQ(OptionsSelection(), OPTIONS_ROW_DIFFICULTY);
    char text[32];
    Page().rows[OPTIONS_ROW_DIFFICULTY].text(GetSetting(SETTING_DIFFICULTY), text, sizeof text);
    EXPECT_STREQ(text, "NORMAL");

    struct Step {
        OptionsKey key;
        OptionsKeyResult result;
        int level;
    } steps[] = {
        {OPTIONS_KEY_MORE, OPTIONS_CHANGED, DIFFICULTY_HARD},
        {OPTIONS_KEY_MORE, OPTIONS_NOTHING, DIFFICULTY_HARD},
        {OPTIONS_KEY_LESS, OPTIONS_CHANGED, DIFFICULTY_NORMAL},
        {OPTIONS_KEY_LESS, OPTIONS_CHANGED, DIFFICULTY_EASY},
        {OPTIONS_KEY_LESS, OPTIONS_CHANGED, DIFFICULTY_CLASSIC},
        {OPTIONS_KEY_LESS, OPTIONS_NOTHING, DIFFICULTY_CLASSIC},
        {OPTIONS_KEY_MORE, OPTIONS_CHANGED, DIFFICULTY_EASY},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(PressOptionsKey(Page(), s.key), s.result);
        EXPECT_EQ(GetSetting(SETTING_DIFFICULTY), s.level);
    }

    SetBattleDifficulty(DIFFICULTY_HARD);
    StartNewGame();
    EXPECT_EQ(BattleDifficulty, DIFFICULTY_EASY) << "a new battle takes the setting up";
    DiscardGame();
}
