// The sound system over the audio layer (dummy output): start-up and the sound
// bank, format detection, the playing-channel table, fades on the game clock,
// ends reported by the layer, and shutdown.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/sound.h"
#include "play/game_state.h"
#include "support/audio_fixtures.h"
#include "support/headless.h"

namespace {

// At the output's rate the mixer decodes without resampling, which keeps the
// long fixtures quick to load.
ToneShape Tone(int milliseconds, double amplitude = 0.5)
{
    ToneShape tone;
    tone.milliseconds = milliseconds;
    tone.amplitude = amplitude;
    tone.sampleRate = 44100;
    tone.frequency = 300;
    return tone;
}

// Long enough never to end by itself while a test runs.
const ToneShape LONG_TONE = Tone(4000);

// Each test writes the sound files it needs and then calls SoundSystem::Init itself, because SetUp
// stops short of it. This lets a test damage, shorten or leave out files before the bank is read.
class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dummy output is forced on before any test can call Init, so that Init opens the
        // silent output and not a real device.
        StartHeadlessEngine();
        ResetLog();
        ResetFileLookup();
        SoundSystem::Reset();
        AudioForceDummyOutput(true);
    }

    void TearDown() override
    {
        // Teardown runs in the reverse order of SetUp: the sound system lets go of the audio layer
        // while the dummy output is still forced, and the engine goes last.
        SoundSystem::Reset();
        AudioForceDummyOutput(false);
        StopHeadlessEngine();
    }

    // The id indexes SoundFilePaths without a check, so callers must pass the id of a real sound.
    static void WriteSound(uint32_t id, const std::string& bytes) { WriteFile(SoundFilePaths[id], bytes); }

    // Every WAV id gets its own tone, every Ogg id a short Ogg.
    static void WriteAllSounds(const ToneShape& wav)
    {
        // The tone is encoded once and the same bytes go under each WAV id, so these sounds differ
        // by id and not by content.
        const std::string image = MakeToneWav(wav);
        for (uint32_t id = SOUND_TITLE; id <= SOUND_BRACELET; ++id)
            WriteSound(id, image);
        // The Ogg tracks last 100 ms whatever tone is passed in. A test that needs a longer
        // ambient track must write that file again afterwards, as SoundVolumeTest does.
        const std::string ogg = MakeToneOgg(Tone(100));
        for (uint32_t id = SOUND_AMBIENT_1; id <= SOUND_AMBIENT_6; ++id)
            WriteSound(id, ogg);
    }

    // Gives null both when there is no bank yet and when the id has no entry. The pointer still
    // belongs to the bank, so a test may delete it only after Release has taken it out.
    static SoundSample* Sample(uint32_t id)
    {
        SoundBank* bank = SoundSystem::CurrentBank();
        if (!bank || bank->count(id) == 0)
            return nullptr;
        return bank->at(id);
    }

    // Returns a snapshot: the copies do not follow later changes to the table, so tests call it
    // again after a Stop or an Update. With several sounds playing, they pick an entry by soundId
    // and do not rely on its place.
    static std::vector<PlayingChannel> Channels()
    {
        std::vector<PlayingChannel> channels;
        for (const auto& entry : SoundSystem::PlayingChannels())
            channels.push_back(entry.second);
        return channels;
    }

    static float Volume(AudioChannel channel)
    {
        // Starts at -1, a level no test expects, so a failed query cannot pass for a real volume
        // such as 0.
        float volume = -1.0f;
        EXPECT_EQ(AudioChannelGetVolume(channel, &volume), AUDIO_OK);
        return volume;
    }

    static bool Playing(AudioChannel channel)
    {
        // The status of the call is not checked. As the flag starts false, a channel the layer
        // refuses without writing to the flag counts as not playing.
        bool playing = false;
        AudioChannelIsPlaying(channel, &playing);
        return playing;
    }

    // As a fixture member, the directory is created before SetUp and removed only after TearDown,
    // so it outlives the engine and the sound system.
    ScopedTempDir dir;
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// --- start-up and the bank --------------------------------------------------

TEST_F(SoundSystemTest, InitLoadsEveryFileIntoTheBank)
{
    WriteAllSounds(Tone(100));
    // Init prints its progress while it runs, so the capture has to start before it;
    // GetCapturedStdout both ends the capture and returns the text.
    testing::internal::CaptureStdout();
    ASSERT_EQ(SoundSystem::Init(), 0);
    std::string out = testing::internal::GetCapturedStdout();

    EXPECT_TRUE(Contains(out, "Initializing sound system...\nInitializing FMOD\nInitializing FMOD version1.0.0\n"))
        << out;
    EXPECT_FALSE(Contains(out, "FMOD Error"));
    // The expected log lines start at the closing bracket of the prefix, so the test does not
    // depend on what the prefix holds.
    std::string log = ReadFile(DefaultLogFileName);
    EXPECT_TRUE(Contains(log, "] Initializing sound system...\n"));
    EXPECT_TRUE(Contains(log, "] Initializing FMOD\n"));
    EXPECT_FALSE(Contains(log, "version")) << "the version goes to standard output only";

    ASSERT_TRUE(SoundSystem::IsInitialised());
    ASSERT_EQ(SoundSystem::CurrentBank()->size(), static_cast<size_t>(SOUND_COUNT));
    // Ids run from 0 to SOUND_COUNT - 1 without a gap, and the WAV ids come before the Ogg ids.
    // The format check below relies on that order.
    for (uint32_t id = 0; id < SOUND_COUNT; ++id) {
        SoundSample* sample = Sample(id);
        ASSERT_NE(sample, nullptr) << id;
        EXPECT_EQ(sample->id, id);
        EXPECT_EQ(sample->state, 1) << id;
        EXPECT_NE(sample->sound, nullptr) << id;
        EXPECT_EQ(sample->format, id < SOUND_AMBIENT_1 ? SOUND_FORMAT_RIFF : SOUND_FORMAT_OGG) << id;
    }
}

TEST_F(SoundSystemTest, SecondInitReturnsOneAndChangesNothing)
{
    WriteAllSounds(Tone(100));
    ASSERT_EQ(SoundSystem::Init(), 0);
    SoundBank* bank = SoundSystem::CurrentBank();
    // The copy holds the bank's sample pointers, so comparing it later checks that each id still
    // has the same object, not just that the number of entries is unchanged.
    SoundBank before = *bank;
    AudioSystem* audio = SoundSystem::AudioHandle();

    EXPECT_EQ(SoundSystem::Init(), 1);
    EXPECT_EQ(SoundSystem::CurrentBank(), bank);
    EXPECT_EQ(*bank, before);
    EXPECT_EQ(SoundSystem::AudioHandle(), audio);
}

TEST_F(SoundSystemTest, MissingEmptyAndJunkFilesLeaveTheirIdsSilent)
{
    WriteAllSounds(Tone(100));
    std::remove(SoundFilePaths[SOUND_HIT]);
    WriteSound(SOUND_EXPLODE, "");
    // 300 bytes is well over the length limits of format detection, so this file is refused for
    // its content and not for being short.
    WriteSound(SOUND_BLASTER, std::string(300, 'j'));
    std::string wav = MakeToneWav(Tone(100));
    // The first half keeps the RIFF signature, so the file is still detected as a WAV and fails
    // only at decoding. That gives it a different warning from the junk file.
    WriteSound(SOUND_TELEPORT, wav.substr(0, wav.size() / 2));

    ASSERT_EQ(SoundSystem::Init(), 0);
    std::string log = ReadFile(DefaultLogFileName);
    EXPECT_TRUE(Contains(log, "] Error: Could not find file: sounds/Hit.wav\n"));
    EXPECT_FALSE(Contains(log, "Explode")) << "an empty file is dropped without a message";
    EXPECT_TRUE(Contains(log, "] Warning: Sound file sounds/Blaster.wav is not a WAV or Ogg Vorbis file; it stays "
                              "silent\n"));
    EXPECT_TRUE(Contains(log, "] Warning: Sound file sounds/TeleUp.wav could not be decoded; it stays silent\n"));
    EXPECT_TRUE(Contains(log, "] Warning: No audio device could be opened; the game runs without sound\n"))
        << "the tests play into the silent output";

    EXPECT_EQ(Sample(SOUND_HIT), nullptr);
    EXPECT_EQ(Sample(SOUND_EXPLODE), nullptr);
    ASSERT_NE(Sample(SOUND_BLASTER), nullptr) << "an unrecognised file is in the bank, empty";
    EXPECT_EQ(Sample(SOUND_BLASTER)->state, 0);
    EXPECT_EQ(Sample(SOUND_BLASTER)->format, SOUND_FORMAT_NONE);

    // Play has to cope with two kinds of silence: an id with no bank entry (hit, explode) and an
    // entry that never got a sound (blaster, state 0).
    for (uint32_t id : {uint32_t(SOUND_HIT), uint32_t(SOUND_EXPLODE), uint32_t(SOUND_BLASTER), 42u})
        SoundSystem::Play(id);
    EXPECT_TRUE(SoundSystem::PlayingChannels().empty());
    EXPECT_EQ(AudioChannelsPlaying(), 0);
}

TEST_F(SoundSystemTest, InitWithNoSoundFilesAtAllSucceeds)
{
    // Missing files are no reason for Init to fail: it still returns 0 and creates a bank, which
    // is merely empty.
    ASSERT_EQ(SoundSystem::Init(), 0);
    EXPECT_TRUE(SoundSystem::CurrentBank()->empty());
}

TEST(SoundFormatTest, FirstBytesDecideTheFormat)
{
    // The length must be at least that of the head, since the unsigned subtraction would otherwise
    // wrap to a huge count.
    auto padded = [](const std::string& head, size_t length) { return head + std::string(length - head.size(), 'z'); };
    // The cases sit on both sides of each length limit: RIFF and MThd need more than 4 bytes, OggS
    // more than 48. The right signature at exactly the limit is still no format.
    struct Case {
        const char* name;
        std::string bytes;
        int32_t format;
    } cases[] = {
        {"empty", "", SOUND_FORMAT_NONE},
        {"RIFF in 4 bytes", "RIFF", SOUND_FORMAT_NONE},
        {"MThd in 4 bytes", "MThd", SOUND_FORMAT_NONE},
        {"MIDI", padded("MThd", 5), SOUND_FORMAT_MIDI},
        {"M but not MThd", padded("MTrk", 60), SOUND_FORMAT_NONE},
        {"WAV", padded("RIFF", 5), SOUND_FORMAT_RIFF},
        {"R but not RIFF", padded("RIFX", 60), SOUND_FORMAT_NONE},
        {"Ogg of 48 bytes", padded("OggS", 48), SOUND_FORMAT_NONE},
        {"Ogg of 49 bytes", padded("OggS", 49), SOUND_FORMAT_OGG},
        {"signature not at the start", padded("xOggS", 100), SOUND_FORMAT_NONE},
        {"junk", padded("ID3", 100), SOUND_FORMAT_NONE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DetectSoundFormat(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                    static_cast<uint32_t>(c.bytes.size())),
                  c.format)
            << c.name;
    }
}

TEST_F(SoundSystemTest, CreateLoadsWhatTheLayerAcceptsAndReportsRefusals)
{
    // Init runs before the captures below, so its own output does not mix with the text compared
    // for each case. No sound files were written, so the bank stays empty.
    ASSERT_EQ(SoundSystem::Init(), 0);
    std::string wav = MakeToneWav(Tone(100));
    // A file with no detected format is never offered to the layer and prints nothing. One that is
    // detected and then refused prints the layer's error, as the 48-byte and 49-byte Ogg cases
    // show.
    struct Case {
        const char* name;
        std::string bytes;
        int32_t format;
        int32_t state;
        std::string printed;
    } cases[] = {
        {"WAV", wav, SOUND_FORMAT_RIFF, 1, ""},
        {"Ogg", MakeToneOgg(Tone(100)), SOUND_FORMAT_OGG, 1, ""},
        {"4 bytes", "RIFF", SOUND_FORMAT_NONE, 0, ""},
        {"Ogg signature, 48 bytes", "OggS" + std::string(44, '\0'), SOUND_FORMAT_NONE, 0, ""},
        {"Ogg signature, 49 bytes", "OggS" + std::string(45, '\0'), SOUND_FORMAT_OGG, 0,
         "FMOD Error: 5 encountered in SoundSample::Create\n"},
        {"MIDI", "MThd" + std::string(30, '\0'), SOUND_FORMAT_MIDI, 0,
         "FMOD Error: 6 encountered in SoundSample::Create\n"},
        {"WAV cut short", wav.substr(0, wav.size() / 2), SOUND_FORMAT_RIFF, 0,
         "FMOD Error: 5 encountered in SoundSample::Create\n"},
    };
    for (const Case& c : cases) {
        SoundSample sample;
        sample.id = 99;
        testing::internal::CaptureStdout();
        // Create returns true even when the layer refuses the data; only state and sound tell
        // whether the sample can play.
        EXPECT_TRUE(sample.Create(reinterpret_cast<const uint8_t*>(c.bytes.data()),
                                  static_cast<uint32_t>(c.bytes.size())));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed) << c.name;
        EXPECT_EQ(sample.format, c.format) << c.name;
        EXPECT_EQ(sample.state, c.state) << c.name;
        EXPECT_EQ(sample.sound != nullptr, c.state == 1) << c.name;
        // Release also runs on samples that never got a sound, and must leave them in the same
        // cleared state as the loaded ones.
        sample.Release();
        EXPECT_EQ(sample.state, 0);
        EXPECT_EQ(sample.sound, nullptr);
    }
}

// --- the playing-channel table and fades --------------------------------------

TEST_F(SoundSystemTest, EachPlayIsItsOwnChannelAndStopFadesThemAll)
{
    WriteAllSounds(LONG_TONE);
    ASSERT_EQ(SoundSystem::Init(), 0);
    SoundSystem::Play(SOUND_HIT);
    SoundSystem::Play(SOUND_HIT);
    SoundSystem::Play(SOUND_BLASTER);
    std::vector<PlayingChannel> channels = Channels();
    ASSERT_EQ(channels.size(), 3u);
    for (const PlayingChannel& c : channels) {
        EXPECT_TRUE(Playing(c.channel));
        EXPECT_EQ(c.format, SOUND_FORMAT_RIFF);
        EXPECT_EQ(c.fadeState, FADE_PLAYING);
    }
    EXPECT_EQ(std::count_if(channels.begin(), channels.end(), [](const PlayingChannel& c) { return c.soundId == SOUND_HIT; }), 2);

    // Stop takes the start of a fade from the game clock, so the clock is set first: 7000 plus a
    // fade of 1000 ms ends at 8000.
    GameClock.now = 7000;
    SoundSystem::Stop(SOUND_HIT, 1000.0f);
    ASSERT_EQ(SoundSystem::FadeList().size(), 2u);
    for (const FadeEntry& fade : SoundSystem::FadeList()) {
        EXPECT_EQ(fade.start, 7000.0);
        EXPECT_EQ(fade.end, 8000.0);
        // A fade names its sound only by channel, so the sound id has to be looked up in the
        // playing table; at() throws if a fade outlives its table entry.
        EXPECT_EQ(SoundSystem::PlayingChannels().at(fade.channel).soundId, SOUND_HIT);
    }
    for (const PlayingChannel& c : Channels())
        EXPECT_EQ(c.fadeState, c.soundId == SOUND_HIT ? FADE_FADING_OUT : FADE_PLAYING);
}

TEST_F(SoundSystemTest, FadeFallsLinearlyOnTheGameClockAndStopsAtItsEnd)
{
    WriteAllSounds(LONG_TONE);
    ASSERT_EQ(SoundSystem::Init(), 0);
    GameClock.now = 10000;
    SoundSystem::Play(SOUND_TITLE);
    ASSERT_EQ(Channels().size(), 1u);
    AudioChannel title = Channels()[0].channel;

    SoundSystem::Stop(SOUND_TITLE, 5000.0f);
    // Stop only records the fade. The volume starts to fall at the next Update, so it is still
    // full here.
    EXPECT_FLOAT_EQ(Volume(title), 1.0f);

    // The fade runs from 10000 to 15000, so 2500 of its 5000 ms have passed and half the volume is
    // left.
    GameClock.now = 12500;
    SoundSystem::Update();
    EXPECT_FLOAT_EQ(Volume(title), 0.5f);

    // A second stop neither restarts nor shortens the fade.
    SoundSystem::Stop(SOUND_TITLE, 5000.0f);
    SoundSystem::Stop(SOUND_TITLE, 100.0f);
    ASSERT_EQ(SoundSystem::FadeList().size(), 1u);
    EXPECT_EQ(SoundSystem::FadeList().front().start, 10000.0);
    EXPECT_EQ(SoundSystem::FadeList().front().end, 15000.0);

    // One millisecond before the end, 1/5000 = 0.0002 of the volume is left. The channel must
    // still play: only reaching the end stops it, not being almost silent.
    GameClock.now = 14999;
    SoundSystem::Update();
    EXPECT_TRUE(Playing(title));
    EXPECT_NEAR(Volume(title), 0.0002f, 1e-6f);

    GameClock.now = 15000;
    SoundSystem::Update();
    EXPECT_FALSE(Playing(title));
    EXPECT_TRUE(SoundSystem::FadeList().empty());
    // The stop in the pass before makes the layer report an end, and it takes an Update to drain
    // that report and drop the table entry. This second pass makes sure that has happened.
    SoundSystem::Update();
    EXPECT_TRUE(SoundSystem::PlayingChannels().empty()) << "the stop is reported and drained";
}

TEST_F(SoundSystemTest, StopAtOnceStopsAgainOnAStoppedChannel)
{
    WriteAllSounds(LONG_TONE);
    ASSERT_EQ(SoundSystem::Init(), 0);
    SoundSystem::Play(SOUND_TELEPORT);
    SoundSystem::Play(SOUND_BRACELET);
    AudioChannel teleport = 0;
    for (const PlayingChannel& c : Channels())
        teleport = c.soundId == SOUND_TELEPORT ? c.channel : teleport;

    // A length of zero skips the fade list and stops the channel inside the call. The entry stays
    // in the table, marked FADE_STOPPED, until an Update clears it.
    SoundSystem::Stop(SOUND_TELEPORT, 0.0f);
    EXPECT_EQ(SoundSystem::PlayingChannels().at(teleport).fadeState, FADE_STOPPED);
    EXPECT_FALSE(Playing(teleport));
    // A negative length counts as zero, and stopping a stopped channel changes nothing.
    SoundSystem::Stop(SOUND_TELEPORT, -3.0f);
    EXPECT_EQ(SoundSystem::PlayingChannels().at(teleport).fadeState, FADE_STOPPED);
    EXPECT_TRUE(SoundSystem::FadeList().empty());
    EXPECT_EQ(AudioChannelsPlaying(), 1) << "the bracelet plays on";

    SoundSystem::StopAll(0.0f);
    EXPECT_EQ(AudioChannelsPlaying(), 0);
    SoundSystem::Update();
    EXPECT_TRUE(SoundSystem::PlayingChannels().empty());
}

TEST_F(SoundSystemTest, FadeOfNoMeasurableLengthEndsAtOnce)
{
    WriteAllSounds(LONG_TONE);
    ASSERT_EQ(SoundSystem::Init(), 0);
    GameClock.now = int64_t(1) << 40;  // 1e-9 ms vanishes next to this in a double
    SoundSystem::Play(SOUND_HIT);
    AudioChannel hit = Channels()[0].channel;
    // Doubles near 2^40 are 2^-12 (about 0.00024) apart, so adding 1e-9 gives an end equal to the
    // start.
    SoundSystem::Stop(SOUND_HIT, 1e-9f);
    // The length is above zero, so Stop still lists a fade. Update must then treat a fade of
    // length 0 as finished and not divide by that length.
    ASSERT_EQ(SoundSystem::FadeList().size(), 1u);
    SoundSystem::Update();
    EXPECT_FALSE(Playing(hit));
    EXPECT_TRUE(SoundSystem::FadeList().empty());
}

// --- ends reported by the layer -----------------------------------------------

TEST_F(SoundSystemTest, SoundThatEndsByItselfLeavesTheTableAtTheNextUpdate)
{
    WriteAllSounds(LONG_TONE);
    // Written after WriteAllSounds, which would otherwise replace this short tone with the long
    // one.
    WriteSound(SOUND_HIT, MakeToneWav(Tone(50)));
    ASSERT_EQ(SoundSystem::Init(), 0);
    SoundSystem::Play(SOUND_HIT);
    SoundSystem::Play(SOUND_MAIN_SCREEN);
    ASSERT_EQ(SoundSystem::PlayingChannels().size(), 2u);
    AudioChannel hit = 0;
    for (const PlayingChannel& c : Channels())
        hit = c.soundId == SOUND_HIT ? c.channel : hit;

    // The layer plays in real time and not on the game clock, so the test has to wait. Playing
    // asks the layer directly and sees the end before the table does.
    ASSERT_TRUE(WaitRealTime([&] { return !Playing(hit); }));
    EXPECT_EQ(SoundSystem::PlayingChannels().count(hit), 1u) << "nothing changes between passes";
    SoundSystem::Update();
    EXPECT_EQ(SoundSystem::PlayingChannels().count(hit), 0u);
    EXPECT_EQ(SoundSystem::PlayingChannels().size(), 1u);
    EXPECT_EQ(SoundSystem::EndedQueueLength(), 0u);
}

TEST_F(SoundSystemTest, PlayBeyondTheChannelLimitIsDropped)
{
    WriteAllSounds(LONG_TONE);
    ASSERT_EQ(SoundSystem::Init(), 0);
    // One play more than the 128 channels. The tones last 4 seconds so that none should end during
    // the loop and free a channel for the last play.
    for (int i = 0; i < 129; ++i)
        SoundSystem::Play(SOUND_EXPLODE);
    EXPECT_EQ(SoundSystem::PlayingChannels().size(), 128u);
    EXPECT_EQ(AudioChannelsPlaying(), 128);

    // Stopping frees the layer's channels and the Update clears their table entries, after which a
    // new play gets a channel again.
    SoundSystem::StopAll(0.0f);
    SoundSystem::Update();
    SoundSystem::Play(SOUND_EXPLODE);
    EXPECT_EQ(SoundSystem::PlayingChannels().size(), 1u);
}

TEST_F(SoundSystemTest, PlayedSoundReachesTheOutput)
{
    WriteAllSounds(Tone(300, 0.5));
    ASSERT_EQ(SoundSystem::Init(), 0);
    // The counters are cleared right before the play, so the figures below belong to this sound.
    AudioResetOutputStats();
    SoundSystem::Play(SOUND_MAIN_SCREEN);
    // Update has to run inside the wait, because the table loses a finished sound only during an
    // Update.
    ASSERT_TRUE(WaitRealTime([] {
        SoundSystem::Update();
        return SoundSystem::PlayingChannels().empty();
    }));
    AudioOutputStats stats{};
    AudioGetOutputStats(&stats);
    // 300 ms at 44100 Hz on two output channels is 26460 samples, and half of full scale peaks
    // near 16384. Both limits leave room for zero crossings and rounding.
    EXPECT_GT(stats.nonSilentSamples, 10000u);
    EXPECT_GT(stats.peak, 14000);
}

// --- music decoded as it plays ------------------------------------------------

// The title music alone before the title picture: the effects and the
// ambient tracks wait for LoadAmbientTracks and play nothing until then.
TEST_F(SoundSystemTest, TitleMusicFirstLeavesTheEffectsForLater)
{
    WriteAllSounds(Tone(200));
    ASSERT_EQ(SoundSystem::Init(SoundSystem::AmbientLoading::TitleMusicFirst), 0);
    ASSERT_EQ(SoundSystem::CurrentBank()->size(), 1u);
    EXPECT_EQ(Sample(SOUND_TITLE)->state, 1);
    SoundSystem::Play(SOUND_HIT);
    EXPECT_TRUE(SoundSystem::PlayingChannels().empty()) << "an effect not read yet plays nothing";

    // Despite its name, this call also reads the effects that TitleMusicFirst put off, so the bank
    // is complete afterwards.
    SoundSystem::LoadAmbientTracks();
    ASSERT_EQ(SoundSystem::CurrentBank()->size(), static_cast<size_t>(SOUND_COUNT));
    for (uint32_t id = 0; id < SOUND_COUNT; ++id)
        EXPECT_EQ(Sample(id)->state, 1) << id;
    SoundSystem::Play(SOUND_HIT);
    EXPECT_EQ(SoundSystem::PlayingChannels().size(), 1u);
}

TEST_F(SoundSystemTest, MusicIsDecodedOnlyWhilePlayingAndAmbientCanWait)
{
    WriteAllSounds(Tone(200));
    ASSERT_EQ(SoundSystem::Init(SoundSystem::AmbientLoading::Later), 0);
    // Ids start at 0, so SOUND_AMBIENT_1 is also the number of sounds before the ambient tracks:
    // the title music and the effects.
    EXPECT_EQ(SoundSystem::CurrentBank()->size(), static_cast<size_t>(SOUND_AMBIENT_1));
    EXPECT_EQ(AudioOpenStreams(), 0) << "the title music is not decoded before it plays";

    // A track whose turn comes before it is read is skipped.
    SoundSystem::Play(SOUND_AMBIENT_1 + 2);
    EXPECT_TRUE(SoundSystem::PlayingChannels().empty());

    SoundSystem::LoadAmbientTracks();
    ASSERT_EQ(SoundSystem::CurrentBank()->size(), static_cast<size_t>(SOUND_COUNT));
    for (uint32_t id = SOUND_AMBIENT_1; id <= SOUND_AMBIENT_6; ++id)
        EXPECT_EQ(Sample(id)->state, 1) << id;
    SoundSystem::LoadAmbientTracks();  // once only
    EXPECT_EQ(SoundSystem::CurrentBank()->size(), static_cast<size_t>(SOUND_COUNT));
    EXPECT_EQ(AudioOpenStreams(), 0);

    AudioResetOutputStats();
    SoundSystem::Play(SOUND_AMBIENT_1 + 2);
    SoundSystem::Play(SOUND_TITLE);
    SoundSystem::Play(SOUND_HIT);
    // Three sounds play but only two streams are open, for the ambient track and the title; the
    // hit was decoded when it was loaded.
    EXPECT_EQ(AudioOpenStreams(), 2) << "music streams, effects do not";
    ASSERT_TRUE(WaitRealTime([] {
        SoundSystem::Update();
        return SoundSystem::PlayingChannels().empty();
    }));
    EXPECT_EQ(AudioOpenStreams(), 0);
    AudioOutputStats stats{};
    AudioGetOutputStats(&stats);
    EXPECT_GT(stats.nonSilentSamples, 10000u);
}

// --- volumes ------------------------------------------------------------------

class SoundVolumeTest : public SoundSystemTest {
protected:
    void SetUp() override
    {
        // The base SetUp must come first: it resets the sound system and forces the dummy output,
        // both of which the Init below depends on.
        SoundSystemTest::SetUp();
        WriteAllSounds(LONG_TONE);  // half of full scale, at the output rate
        // Replaces the 100 ms Ogg, which could run out while Peak is still listening for a tenth
        // of a second.
        WriteSound(SOUND_AMBIENT_1, MakeToneOgg(LONG_TONE));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a sound
        // system that did not start.
        ASSERT_EQ(SoundSystem::Init(), 0);
    }

    // The loudest output sample over a tenth of a second from now.
    static int Peak()
    {
        // A tenth of a second is 4410 frames, and with two output channels 8820 samples.
        AudioOutputStats stats = OutputStatsOver(44100 / 10 * 2);
        // Without this check a stalled audio thread would give a peak of 0 and let the muted cases
        // pass for the wrong reason.
        EXPECT_GT(stats.samplesMixed, 0u) << "the audio thread mixed nothing";
        return stats.peak;
    }
};

// Music and effects each at a level and the mute over both, on what reaches
// the output; a tone of half full scale is 16384 at level 10.
TEST_F(SoundVolumeTest, LevelsScaleTheOutputAndMuteSilencesIt)
{
    // Half of the 16-bit full scale of 32768, the amplitude of LONG_TONE.
    constexpr int FULL = 16384;
    struct Case {
        const char* name;
        uint32_t id;
        int music, effects;
        bool muted;
        double level;  // expected peak as a share of FULL
    } cases[] = {
        {"effect, defaults", SOUND_HIT, 10, 10, false, 1.0},
        {"effect at 5", SOUND_HIT, 10, 5, false, 0.5},
        {"effect at 1", SOUND_HIT, 10, 1, false, 0.1},
        {"effect at 0", SOUND_HIT, 10, 0, false, 0.0},
        {"effect, music at 0", SOUND_HIT, 0, 10, false, 1.0},
        {"effect, muted", SOUND_HIT, 10, 10, true, 0.0},
        {"title music, defaults", SOUND_TITLE, 10, 10, false, 1.0},
        {"title music at 5", SOUND_TITLE, 5, 10, false, 0.5},
        {"title music, effects at 0", SOUND_TITLE, 10, 0, false, 1.0},
        {"ambient track at 5", SOUND_AMBIENT_1, 5, 10, false, 0.5},
        {"ambient track, muted", SOUND_AMBIENT_1, 10, 10, true, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SoundSystem::SetMusicVolume(c.music);
        SoundSystem::SetEffectsVolume(c.effects);
        SoundSystem::SetMuted(c.muted);
        SoundSystem::Play(c.id);
        int peak = Peak();
        // Silence has to be exact. The other levels may be off by 0.06 * 16384, about 983, so an
        // effect at level 1 is expected at 1638 give or take that much.
        if (c.level == 0.0)
            EXPECT_EQ(peak, 0);
        else
            EXPECT_NEAR(peak, c.level * FULL, 0.06 * FULL);
        // Empties the table before the next case, so that each peak comes from one sound alone.
        SoundSystem::StopAll(0.0f);
        SoundSystem::Update();
    }
}

// A change applies to the sounds already playing, to each group alone, and
// the defaults are every sound at its full level.
TEST_F(SoundVolumeTest, ChangesAreHeardAtOnceOnWhatPlays)
{
    EXPECT_EQ(SoundSystem::MusicVolume(), 10);
    EXPECT_EQ(SoundSystem::EffectsVolume(), 10);
    EXPECT_FALSE(SoundSystem::IsMuted());
    SoundSystem::Play(SOUND_TITLE);
    // The measured peak, not the theoretical 16384, is the reference for the later checks, so an
    // offset in the measurement does not add to their tolerance.
    int full = Peak();
    EXPECT_NEAR(full, 16384, 1000);

    SoundSystem::SetMusicVolume(5);
    EXPECT_NEAR(Peak(), full / 2, 0.06 * full);
    SoundSystem::SetEffectsVolume(0);
    EXPECT_NEAR(Peak(), full / 2, 0.06 * full) << "the effects volume leaves the music alone";
    SoundSystem::SetMuted(true);
    EXPECT_EQ(Peak(), 0);
    SoundSystem::SetMuted(false);
    EXPECT_NEAR(Peak(), full / 2, 0.06 * full) << "unmuted, the music is back at its level";

    // The title keeps playing at level 0, so the next peak can only come from the explosion.
    SoundSystem::SetMusicVolume(0);
    SoundSystem::SetEffectsVolume(10);
    SoundSystem::Play(SOUND_EXPLODE);
    EXPECT_NEAR(Peak(), full, 0.06 * full);

    // Out-of-range levels are held to 0..10.
    SoundSystem::SetMusicVolume(25);
    EXPECT_EQ(SoundSystem::MusicVolume(), 10);
    SoundSystem::SetEffectsVolume(-3);
    EXPECT_EQ(SoundSystem::EffectsVolume(), 0);
}

// A fade-out goes on under a volume: the level is the fade's times the
// volume's, and a volume change in the middle keeps the fade where it is.
TEST_F(SoundVolumeTest, FadeAndVolumeCombine)
{
    GameClock.now = 10000;
    SoundSystem::Play(SOUND_TITLE);
    AudioChannel title = Channels()[0].channel;
    SoundSystem::SetMusicVolume(5);
    EXPECT_FLOAT_EQ(Volume(title), 0.5f);
    SoundSystem::Stop(SOUND_TITLE, 4000.0f);
    // A quarter of the 4000 ms has passed, so the fade stands at 0.75; times the music level of
    // 0.5 that gives 0.375.
    GameClock.now = 11000;
    SoundSystem::Update();
    EXPECT_FLOAT_EQ(Volume(title), 0.375f);
    // The new level reaches the channel without an Update, and the result of 0.75 is the fade's
    // share alone, which shows that the fade was not restarted.
    SoundSystem::SetMusicVolume(10);
    EXPECT_FLOAT_EQ(Volume(title), 0.75f);
    SoundSystem::SetMuted(true);
    EXPECT_FLOAT_EQ(Volume(title), 0.0f);
    GameClock.now = 14000;
    SoundSystem::Update();
    EXPECT_FALSE(Playing(title)) << "the fade still ends on time";
}

// --- replacing, releasing, shutting down -------------------------------------

TEST_F(SoundSystemTest, LoadSampleReplacesASampleOfTheSameId)
{
    WriteAllSounds(LONG_TONE);
    WriteSound(SOUND_BLASTER, std::string(100, 'j'));
    ASSERT_EQ(SoundSystem::Init(), 0);
    ASSERT_EQ(Sample(SOUND_BLASTER)->state, 0);

    // Over an empty sample.
    EXPECT_TRUE(SoundSystem::LoadSample(SoundFilePaths[SOUND_HIT], SOUND_BLASTER));
    ASSERT_NE(Sample(SOUND_BLASTER), nullptr);
    EXPECT_EQ(Sample(SOUND_BLASTER)->state, 1);

    // Over a loaded sample that is playing: its channel stops.
    SoundSystem::Play(SOUND_BLASTER);
    AudioChannel old = Channels()[0].channel;
    // The bank keeps one sample for each id, so the old one is released, which silences its
    // channel, and the entry count stays the same.
    EXPECT_TRUE(SoundSystem::LoadSample(SoundFilePaths[SOUND_TITLE], SOUND_BLASTER));
    EXPECT_FALSE(Playing(old));
    EXPECT_EQ(Sample(SOUND_BLASTER)->state, 1);
    EXPECT_EQ(SoundSystem::CurrentBank()->size(), static_cast<size_t>(SOUND_COUNT));
}

TEST_F(SoundSystemTest, LoadSampleBeforeInitFails)
{
    WriteAllSounds(Tone(100));
    // Before Init there is no bank to load into, and the refused call must not create one.
    EXPECT_FALSE(SoundSystem::LoadSample(SoundFilePaths[SOUND_HIT], SOUND_HIT));
    EXPECT_EQ(SoundSystem::CurrentBank(), nullptr);
}

TEST_F(SoundSystemTest, ReleaseStopsTheSampleAndTakesItOutOfTheBank)
{
    WriteAllSounds(LONG_TONE);
    ASSERT_EQ(SoundSystem::Init(), 0);
    SoundSystem::Play(SOUND_HIT);
    AudioChannel hit = Channels()[0].channel;
    // The pointer is fetched before Release, because afterwards the bank can no longer find the
    // sample.
    SoundSample* sample = Sample(SOUND_HIT);

    sample->Release();
    EXPECT_EQ(Sample(SOUND_HIT), nullptr);
    EXPECT_EQ(sample->id, 0u);
    EXPECT_EQ(sample->state, 0);
    EXPECT_FALSE(Playing(hit));
    delete sample;  // out of the bank, so the bank no longer owns it
    // The channel's end is still to be drained here, and Update must manage that although the
    // sample is already deleted.
    SoundSystem::Update();
    EXPECT_TRUE(SoundSystem::PlayingChannels().empty());
}

TEST_F(SoundSystemTest, ReleasingASampleOutsideTheBankLeavesTheBankAlone)
{
    WriteAllSounds(LONG_TONE);
    ASSERT_EQ(SoundSystem::Init(), 0);
    SoundSample* banked = Sample(SOUND_HIT);
    std::string wav = MakeToneWav(Tone(100));
    SoundSample stray;
    // The stray shares its id with a banked sample, so Release must compare the object itself and
    // not just the id before it removes a bank entry.
    stray.id = SOUND_HIT;
    stray.Create(reinterpret_cast<const uint8_t*>(wav.data()), static_cast<uint32_t>(wav.size()));
    ASSERT_EQ(stray.state, 1);

    stray.Release();
    EXPECT_EQ(Sample(SOUND_HIT), banked);
    EXPECT_EQ(banked->state, 1);
}

TEST_F(SoundSystemTest, ShutdownStopsEverythingAndLeavesNothingToPlay)
{
    WriteAllSounds(LONG_TONE);
    ASSERT_EQ(SoundSystem::Init(), 0);
    SoundSystem::Play(SOUND_TITLE);
    SoundSystem::Play(SOUND_AMBIENT_1);
    // Leaves a fade pending, so that Shutdown has a fade list to empty as well as channels to
    // stop.
    SoundSystem::Stop(SOUND_TITLE, 5000.0f);

    SoundSystem::Shutdown();
    EXPECT_TRUE(Contains(ReadFile(DefaultLogFileName), "] Shutting down sound system: FMOD\n"));
    EXPECT_EQ(SoundSystem::AudioHandle(), nullptr);
    EXPECT_TRUE(SoundSystem::FadeList().empty());
    EXPECT_EQ(AudioChannelsPlaying(), 0);
    // The bank and its samples survive Shutdown; only their sounds are gone. A later Play still
    // finds an entry and has to do nothing with it.
    for (const auto& entry : *SoundSystem::CurrentBank())
        EXPECT_EQ(entry.second->sound, nullptr);

    SoundSystem::Play(SOUND_HIT);
    SoundSystem::Update();
    EXPECT_EQ(AudioChannelsPlaying(), 0);
}

}  // namespace
