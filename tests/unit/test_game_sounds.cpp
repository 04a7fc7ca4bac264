// The sounds the running game starts: an ambient track on the first pass, the
// bracelet on crew selection and the main-screen chime on 0. Real sound files
// (short tones) are loaded by the sound system over the dummy output, and the
// playing-channel table shows what was started.
#include <gtest/gtest.h>

#include "app/main_loop.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "support/audio_fixtures.h"
#include "support/game_world.h"

namespace {

class GameSoundsTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        SoundSystem::Reset();
        AudioForceDummyOutput(true);
        ToneShape tone;
        tone.milliseconds = 3000;  // still playing when the test looks
        tone.sampleRate = 44100;
        const std::string wav = MakeToneWav(tone);
        for (int id = 0; id < SOUND_COUNT; ++id)
            WriteFile(SoundFilePaths[id], wav);  // a WAV under the .ogg names decodes too
        ASSERT_EQ(SoundSystem::Init(), 0);
        LoadWorld();
        // A new game starts with the main-screen chime; silence it so the
        // tests count only what their own passes and keys start.
        SoundSystem::StopAll(0);
        SoundSystem::Update();
    }

    void TearDown() override
    {
        SoundSystem::Reset();
        AudioForceDummyOutput(false);
        GameWorldTest::TearDown();
    }

    static int Playing(uint32_t id)
    {
        int n = 0;
        for (const auto& entry : SoundSystem::PlayingChannels())
            n += entry.second.soundId == id;
        return n;
    }

    static int PlayingAmbient()
    {
        int n = 0;
        for (uint32_t id = SOUND_AMBIENT_1; id <= SOUND_AMBIENT_6; ++id)
            n += Playing(id);
        return n;
    }

    static void PassAfter(uint32_t ms)
    {
        AdvanceManualClock(ms);
        RunMainLoopPass();
    }
};

}  // namespace

TEST_F(GameSoundsTest, FirstPassStartsOneAmbientTrack)
{
    RunMainLoopPass();
    EXPECT_EQ(PlayingAmbient(), 1);
    PassAfter(1000);
    EXPECT_EQ(PlayingAmbient(), 1) << "the next track waits more than a minute";
}

TEST_F(GameSoundsTest, SelectionPlaysTheBraceletAndZeroTheChime)
{
    PressKey(VKEY_0 + 2);
    PassAfter(300);
    ReleaseKey(VKEY_0 + 2);
    EXPECT_EQ(GameState, STATE_DECK_MAP);
    EXPECT_EQ(Playing(SOUND_BRACELET), 1);
    EXPECT_EQ(Playing(SOUND_MAIN_SCREEN), 0);

    PressKey(VKEY_0);
    PassAfter(300);  // the deck map's own keys take it: to the space view
    PassAfter(0);    // still held, it reaches the command keys
    ReleaseKey(VKEY_0);
    EXPECT_EQ(GameState, STATE_SPACE_VIEW);
    EXPECT_EQ(Playing(SOUND_MAIN_SCREEN), 1);
}
