// The sound keys of the game, on every screen: each steps its setting within its range and the
// sound system has the new level at once; the settings file has it too; a
// message says the level, at either end too; a held key steps again only
// after its repeat delay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/sound_keys.h"
#include "config/settings.h"
#include "engine/game_clock.h"
#include "engine/sound.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "space/messages.h"
#include "support/headless.h"

namespace {

class SoundKeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadlessEngine();
        ResetMessages();
        ResetSoundKeys();
        SoundSystem::Reset();
        FrameTimeMs = 50000;
    }
    void TearDown() override
    {
        ResetSettings();
        ResetMessages();
        ResetSoundKeys();
        SoundSystem::Reset();
        StopHeadlessEngine();
    }

    // Holds the key for one handler call, a repeat delay after the last.
    static bool Tap(SoundKey key)
    {
        FrameTimeMs += SOUND_KEY_REPEAT_MS;
        PressKey(SOUND_KEYS[key].vk);
        bool acted = HandleSoundKeys();
        ReleaseKey(SOUND_KEYS[key].vk);
        return acted;
    }

    static std::string NewestMessage() { return MessageList ? MessageList->text : ""; }
};

struct TapCase {
    const char* name;
    std::vector<SoundKey> taps;
    int music, effects;
    bool muted;
    const char* message;
};

const TapCase TAP_CASES[] = {
    {"MusicDownTwice", {SOUND_KEY_MUSIC_DOWN, SOUND_KEY_MUSIC_DOWN}, 8, 10, false, "MUSIC VOLUME 8 OF 10"},
    {"MusicUpAtTheTopStaysAndSaysSo", {SOUND_KEY_MUSIC_UP}, 10, 10, false, "MUSIC VOLUME 10 OF 10"},
    {"EffectsDownAndUp",
     {SOUND_KEY_EFFECTS_DOWN, SOUND_KEY_EFFECTS_DOWN, SOUND_KEY_EFFECTS_UP},
     10, 9, false, "SOUND EFFECTS VOLUME 9 OF 10"},
    {"MuteOn", {SOUND_KEY_MUTE}, 10, 10, true, "ALL SOUND MUTED"},
    {"MuteOnAndOff", {SOUND_KEY_MUTE, SOUND_KEY_MUTE}, 10, 10, false, "SOUND ON"},
    {"VolumeWhileMutedSaysSo", {SOUND_KEY_MUTE, SOUND_KEY_MUSIC_DOWN}, 9, 10, true,
     "MUSIC VOLUME 9 OF 10, ALL SOUND MUTED"},
};

class SoundKeyTaps : public SoundKeysTest, public ::testing::WithParamInterface<TapCase> {};

}  // namespace

TEST_P(SoundKeyTaps, EachTapStepsItsSettingAndTheSoundSystemHasIt)
{
    const TapCase& c = GetParam();
    for (SoundKey key : c.taps)
        EXPECT_TRUE(Tap(key));
    EXPECT_EQ(GetSetting(SETTING_MUSIC_VOLUME), c.music);
    EXPECT_EQ(GetSetting(SETTING_EFFECTS_VOLUME), c.effects);
    EXPECT_EQ(GetSetting(SETTING_MUTE) == SETTING_ON, c.muted);
    EXPECT_EQ(SoundSystem::MusicVolume(), c.music);
    EXPECT_EQ(SoundSystem::EffectsVolume(), c.effects);
    EXPECT_EQ(SoundSystem::IsMuted(), c.muted);
    EXPECT_EQ(NewestMessage(), c.message);
    EXPECT_EQ(MessageCount, static_cast<int>(c.taps.size())) << "one message per tap";
}

INSTANTIATE_TEST_SUITE_P(Taps, SoundKeyTaps, ::testing::ValuesIn(TAP_CASES),
                         [](const ::testing::TestParamInfo<TapCase>& info) { return std::string(info.param.name); });

TEST_F(SoundKeysTest, HeldKeyStepsOncePerRepeatDelay)
{
    PressKey(SOUND_KEYS[SOUND_KEY_MUSIC_DOWN].vk);
    int64_t start = FrameTimeMs;
    // Passes of 16 ms over one second: the first acts, then one per 200 ms.
    int acted = 0;
    for (FrameTimeMs = start; FrameTimeMs < start + 1000; FrameTimeMs += 16)
        acted += HandleSoundKeys();
    ReleaseAllKeys();
    EXPECT_EQ(acted, 5);
    EXPECT_EQ(GetSetting(SETTING_MUSIC_VOLUME), 5);
    // Nothing held: nothing happens.
    FrameTimeMs += 1000;
    EXPECT_FALSE(HandleSoundKeys());
    EXPECT_EQ(GetSetting(SETTING_MUSIC_VOLUME), 5);
}

// A clock set back before the last action (a loaded game) does not lock the
// keys out.
TEST_F(SoundKeysTest, ClockBehindTheLastActionStillTakesAKey)
{
    EXPECT_TRUE(Tap(SOUND_KEY_MUSIC_DOWN));
    FrameTimeMs -= 100000;
    PressKey(SOUND_KEYS[SOUND_KEY_MUSIC_DOWN].vk);
    EXPECT_TRUE(HandleSoundKeys());
    ReleaseAllKeys();
    EXPECT_EQ(GetSetting(SETTING_MUSIC_VOLUME), 8);
}

TEST_F(SoundKeysTest, AChangeIsInTheSettingsFileAtOnce)
{
    ScopedTempDir dir;
    std::string config = dir.Path() + "/config";
    std::optional<std::string> previous;
    if (const char* old = std::getenv("XDG_CONFIG_HOME"))
        previous = old;
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    LoadSettings();
    Tap(SOUND_KEY_EFFECTS_DOWN);
    Tap(SOUND_KEY_MUTE);
    FlushSettings();  // written by the settings writer, off the game thread
    std::string text = ReadFile(config + "/vantrell/settings.ini");
    EXPECT_NE(text.find("\neffects_volume = 9\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nmute = on\n"), std::string::npos) << text;
    if (previous)
        setenv("XDG_CONFIG_HOME", previous->c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// The sound keys answer on every screen, outside play too, where the play
// clock stands still: their repeat runs on the frame clock.
TEST_F(SoundKeysTest, TheKeysWorkOnTheMenusAndTheTutorialToo)
{
    for (AppScreen screen : {APP_TITLE_MENU, APP_OPTIONS, APP_TUTORIAL}) {
        SCOPED_TRACE(screen);
        ASSERT_TRUE(SetSetting(SETTING_MUSIC_VOLUME, 5));
        OpenAppScreen(screen);
        for (int expected : {6, 7}) {
            AdvanceManualClock(SOUND_KEY_REPEAT_MS + 1);
            PressKey(SOUND_KEYS[SOUND_KEY_MUSIC_UP].vk);
            RunMainLoop(1);
            ReleaseKey(SOUND_KEYS[SOUND_KEY_MUSIC_UP].vk);
            RunMainLoop(1);
            EXPECT_EQ(GetSetting(SETTING_MUSIC_VOLUME), expected);
            EXPECT_EQ(CurrentAppScreen, screen) << "the key is the sound's only";
        }
    }
    ResetMainLoop();
}
