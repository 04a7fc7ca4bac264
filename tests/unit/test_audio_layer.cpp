// The audio layer on SDL2_mixer, on the silent dummy output: start-up and the
// fallback to the dummy driver, which file images reach the decoder, channel
// handles that never alias, end reports delivered only from the update call
// on the calling thread, the channel limit, and what reaches the output.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <cstring>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "support/audio_fixtures.h"

namespace {

// These tests build short tones as WAV or Ogg images in memory, hand them to the layer, play them
// in real time and check handles, end reports and output statistics. Each test gets a freshly
// started system from the fixture, whose helpers lead from image to sound to channel handle. A
// typical test sets a callback, waits until the channel no longer plays, then calls the update,
// because only that call fills the shared list of reports. Output statistics are reset just before
// a play so that they cover that play alone.
constexpr int CHANNELS = 128;

// Sets only length and amplitude. The other fields keep the defaults of ToneShape, and tests that
// need another rate, channel count or sample size change the returned copy before building an
// image from it.
ToneShape Tone(int milliseconds, double amplitude = 0.5)
{
    ToneShape tone;
    tone.milliseconds = milliseconds;
    tone.amplitude = amplitude;
    return tone;
}

// What the channel-end callback saw; the callback has no user data, so it
// writes here.
struct EndReport {
    // The handle as the callback received it, compared with the one the play returned.
    AudioChannel channel;
    int type;
    // The thread the callback ran on, so that a test can tell a call from the update from one made
    // by the mixer's own thread.
    std::thread::id thread;
};
// Kept in delivery order and without a lock, which holds only while callbacks run on the test's
// own thread. SetUp empties it; a test that loops over several plays must clear it itself.
std::vector<EndReport> Reports;

int RecordEnd(AudioChannel channel, int type, void*, void*)
{
    Reports.push_back({channel, type, std::this_thread::get_id()});
    return AUDIO_OK;
}

class AudioLayerTest : public ::testing::Test {
protected:
    // The dummy output is forced before the system is created, so that no test depends on a real
    // device. If an assertion here fails, the test body is skipped but TearDown still runs.
    void SetUp() override
    {
        Reports.clear();
        AudioForceDummyOutput(true);
        ASSERT_EQ(AudioSystemCreate(&system), AUDIO_OK);
        ASSERT_EQ(AudioSystemInit(system, CHANNELS, AUDIO_INIT_NORMAL, nullptr), AUDIO_OK);
    }

    void TearDown() override
    {
        // The pointer is null when creation failed, or when a test released the system itself and
        // did not get a new one.
        if (system)
            AudioSystemRelease(system);
        // The forced output is a setting outside any system, so it is undone here and does not
        // leak into other fixtures.
        AudioForceDummyOutput(false);
    }

    // Returns the layer's result instead of checking it, so that tests of refused images can use
    // it too. The info carries its own size, which the layer compares with the one it expects, and
    // the length of the image.
    int Create(const std::string& image, AudioSound** sound,
               uint32_t mode = AUDIO_MODE_OPENMEMORY | AUDIO_MODE_SOFTWARE | AUDIO_MODE_3D)
    {
        AudioSoundInfo info{sizeof(AudioSoundInfo), static_cast<uint32_t>(image.size())};
        return AudioCreateSound(system, reinterpret_cast<const uint8_t*>(image.data()), mode, &info, sound);
    }

    // For images that must be accepted. It uses EXPECT because the ASSERT macros return without a
    // value and so cannot stand in a function that returns one.
    AudioSound* MustCreate(const std::string& image)
    {
        AudioSound* sound = nullptr;
        EXPECT_EQ(Create(image, &sound), AUDIO_OK);
        return sound;
    }

    // Lets the layer pick a free channel. Zero is what a failed play writes, so a good handle is
    // never zero. The argument after the sound stays false because the layer refuses true as
    // unsupported.
    AudioChannel MustPlay(AudioSound* sound)
    {
        AudioChannel channel = 0;
        EXPECT_EQ(AudioPlaySound(system, AUDIO_CHANNEL_FREE, sound, false, &channel), AUDIO_OK);
        EXPECT_NE(channel, 0u);
        return channel;
    }

    // An ended or stopped handle still answers AUDIO_OK here, with false, while calls that change
    // the channel refuse it. That is what lets the tests poll this until a play is over.
    bool Playing(AudioChannel channel)
    {
        bool playing = false;
        EXPECT_EQ(AudioChannelIsPlaying(channel, &playing), AUDIO_OK);
        return playing;
    }

    // A test that releases the system must set this to null or create a new one in its place, or
    // TearDown would release the old one again.
    AudioSystem* system = nullptr;
};

TEST_F(AudioLayerTest, StartsOnTheDummyOutputAndRefusesASecondSystem)
{
    uint32_t version = 0;
    EXPECT_EQ(AudioSystemGetVersion(system, &version), AUDIO_OK);
    EXPECT_EQ(version, AUDIO_VERSION);
    EXPECT_STREQ(AudioOutputDriverName(), "dummy");
    EXPECT_EQ(AudioSystemInit(system, CHANNELS, AUDIO_INIT_NORMAL, nullptr), AUDIO_ERR_INITIALIZED);

    // Starts as a non-null pointer that is never followed, so the null check below proves that the
    // refused call cleared it.
    AudioSystem* second = reinterpret_cast<AudioSystem*>(this);
    EXPECT_EQ(AudioSystemCreate(&second), AUDIO_ERR_ALREADY_CREATED);
    EXPECT_EQ(second, nullptr);

    // The two directions are of unit length and at right angles to each other. The null passed
    // after the origin shows that this vector may be left out.
    AudioVector origin{0, 0, 0}, forward{0, -1, 0}, up{0, 0, 1};
    EXPECT_EQ(AudioSystemSet3DListenerAttributes(system, 0, &origin, nullptr, &forward, &up), AUDIO_OK);
}

TEST_F(AudioLayerTest, FallsBackToTheDummyOutputWhenTheDeviceDoesNotOpen)
{
    ASSERT_EQ(AudioSystemRelease(system), AUDIO_OK);
    // Cleared before the next create, so that TearDown does not release a dead pointer if that
    // create fails.
    system = nullptr;
    // A driver that does not exist stands for a machine without sound.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "no-such-driver", SDL_HINT_OVERRIDE);
    // With the dummy output still forced, the driver named in the hint would never be tried and
    // the fallback would not be tested.
    AudioForceDummyOutput(false);
    ASSERT_EQ(AudioSystemCreate(&system), AUDIO_OK);
    ASSERT_EQ(AudioSystemInit(system, CHANNELS, AUDIO_INIT_NORMAL, nullptr), AUDIO_OK);
    EXPECT_STREQ(AudioOutputDriverName(), "dummy");

    AudioChannel channel = MustPlay(MustCreate(MakeToneWav(Tone(40))));
    EXPECT_TRUE(WaitRealTime([&] { return !Playing(channel); })) << "the dummy output must still end sounds";
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

// The valid range runs from 1 to AUDIO_MAX_CHANNELS, tested one step outside at each end. A
// refused start leaves the system uninitialized, which the failed sound creation at the end
// confirms.
TEST_F(AudioLayerTest, InitRefusesChannelCountsOutOfRange)
{
    ASSERT_EQ(AudioSystemRelease(system), AUDIO_OK);
    ASSERT_EQ(AudioSystemCreate(&system), AUDIO_OK);
    EXPECT_EQ(AudioSystemInit(system, 0, AUDIO_INIT_NORMAL, nullptr), AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(AudioSystemInit(system, AUDIO_MAX_CHANNELS + 1, AUDIO_INIT_NORMAL, nullptr), AUDIO_ERR_INVALID_PARAM);
    AudioSound* sound = nullptr;
    EXPECT_EQ(Create(MakeToneWav(Tone(40)), &sound), AUDIO_ERR_UNINITIALIZED);
}

// --- which images reach the decoder -----------------------------------------

std::string Cut(std::string bytes, size_t keep)
{
    // The length fields inside the image are not adjusted, and that mismatch is what makes a cut
    // image damaged. A keep larger than the image would pad it with zero bytes instead.
    bytes.resize(keep);
    return bytes;
}

// Takes the image by value, so the shared original stays intact and calls can be nested to change
// several fields.
std::string WithLE16(std::string bytes, size_t offset, unsigned value)
{
    PutLE16(bytes, offset, value);
    return bytes;
}

std::string WithLE32(std::string bytes, size_t offset, unsigned long value)
{
    PutLE32(bytes, offset, value);
    return bytes;
}

// XOR with a value that is not zero changes the byte whatever it held, so the image is sure to
// differ from the original.
std::string FlipByte(std::string bytes, size_t offset)
{
    bytes[offset] = static_cast<char>(bytes[offset] ^ 0x5a);
    return bytes;
}

TEST_F(AudioLayerTest, CreateSoundAcceptsSoundImagesAndRefusesDamagedOnes)
{
    const std::string wav = MakeToneWav(Tone(60));
    const std::string ogg = MakeToneOgg(Tone(60));
    // The cases below cut and flip bytes near the end and copy the first 40, so the image has to
    // be comfortably longer than that.
    ASSERT_GT(ogg.size(), 200u);
    ToneShape stereo8 = Tone(60);
    stereo8.channels = 2;
    stereo8.bitsPerSample = 8;
    ToneShape mono24 = Tone(60);
    mono24.bitsPerSample = 24;
    // Many pages, packets running across page ends.
    ToneShape longStereo = Tone(2000);
    longStereo.sampleRate = 44100;
    longStereo.channels = 2;
    const std::string longOgg = MakeToneOgg(longStereo);
    size_t pages = 0;
    // Counts pages by their "OggS" signature. Searching on from one byte past each hit keeps the
    // loop moving forward.
    for (size_t at = longOgg.find("OggS"); at != std::string::npos; at = longOgg.find("OggS", at + 1))
        ++pages;
    ASSERT_GE(pages, 4u);
    // 1 MB of 8-bit mono at 1 kHz would decode to about 176 MB of output.
    ToneShape bomb = Tone(1000000);
    // 1,000,000 ms is 1000 s, so 1000 one-byte samples a second make 1 MB. Decoded to 44.1 kHz
    // stereo at 16 bits it is 1000 * 44100 * 2 * 2 = 176,400,000 bytes. The limit must therefore
    // look at the decoded size, not at the size of the image.
    bomb.sampleRate = 1000;
    bomb.bitsPerSample = 8;
    bomb.frequency = 50;
    // A whole stream followed by the start of another page: 40 bytes end inside that page, so what
    // follows the valid part is itself incomplete.
    std::string trailingPage = ogg + ogg.substr(0, 40);

    // Each damaged image should be wrong in one respect only. The case without a data chunk, for
    // instance, also sets the RIFF length to the bytes left minus 8, so that the missing chunk and
    // not a wrong length causes the refusal. Offset 16 holds the length of the fmt chunk, whose
    // minimum is 16, and offset 20 the format tag.
    struct Case {
        const char* name;
        std::string image;
        int result;
    } cases[] = {
        {"16-bit mono WAV", wav, AUDIO_OK},
        {"8-bit stereo WAV", MakeToneWav(stereo8), AUDIO_OK},
        {"24-bit mono WAV", MakeToneWav(mono24), AUDIO_OK},
        {"Ogg Vorbis", ogg, AUDIO_OK},
        {"2 s stereo Ogg Vorbis", longOgg, AUDIO_OK},
        {"MIDI", "MThd" + std::string(40, '\0'), AUDIO_ERR_UNSUPPORTED},
        {"junk", std::string(200, 'x'), AUDIO_ERR_FORMAT},
        {"WAV cut short", Cut(wav, wav.size() - 10), AUDIO_ERR_FORMAT},
        {"RIFF length past the end", WithLE32(wav, WAV_RIFF_SIZE_OFFSET, wav.size()), AUDIO_ERR_FORMAT},
        {"data chunk past the RIFF", WithLE32(wav, WAV_DATA_SIZE_OFFSET, wav.size()), AUDIO_ERR_FORMAT},
        {"fmt chunk too small", WithLE32(wav, 16, 8), AUDIO_ERR_FORMAT},
        {"no channels", WithLE16(wav, WAV_CHANNELS_OFFSET, 0), AUDIO_ERR_FORMAT},
        {"block size mismatch", WithLE16(wav, WAV_BLOCK_ALIGN_OFFSET, 3), AUDIO_ERR_FORMAT},
        {"12 bits per sample", WithLE16(wav, WAV_BITS_OFFSET, 12), AUDIO_ERR_FORMAT},
        {"ADPCM", WithLE16(wav, 20, 2), AUDIO_ERR_FORMAT},
        {"no data chunk", WithLE32(Cut(wav, WAV_DATA_OFFSET), WAV_RIFF_SIZE_OFFSET, WAV_DATA_OFFSET - 8),
         AUDIO_ERR_FORMAT},
        {"empty data chunk", WithLE32(WithLE32(Cut(wav, WAV_HEADER_BYTES), WAV_DATA_SIZE_OFFSET, 0),
                                      WAV_RIFF_SIZE_OFFSET, WAV_HEADER_BYTES - 8),
         AUDIO_ERR_FORMAT},
        {"decodes too long", MakeToneWav(bomb), AUDIO_ERR_MEMORY},
        {"Ogg with a damaged byte", FlipByte(ogg, ogg.size() - 5), AUDIO_ERR_FORMAT},
        {"Ogg cut short", Cut(ogg, ogg.size() - 7), AUDIO_ERR_FORMAT},
        {"Ogg followed by a partial page", trailingPage, AUDIO_ERR_FORMAT},
        {"Ogg signature on junk", "OggS" + std::string(60, '\x01'), AUDIO_ERR_FORMAT},
    };
    for (const Case& c : cases) {
        // Not null on purpose: a refused image must set the pointer to null, not just leave it
        // alone.
        AudioSound* sound = reinterpret_cast<AudioSound*>(this);
        EXPECT_EQ(Create(c.image, &sound), c.result) << c.name;
        EXPECT_EQ(sound != nullptr, c.result == AUDIO_OK) << c.name;
        if (sound) {
            EXPECT_EQ(AudioSoundRelease(sound), AUDIO_OK) << c.name;
        }
    }
}

TEST_F(AudioLayerTest, CreateSoundChecksItsArguments)
{
    const std::string wav = MakeToneWav(Tone(40));
    AudioSound* sound = nullptr;
    EXPECT_EQ(Create(wav, &sound, AUDIO_MODE_2D), AUDIO_ERR_UNSUPPORTED) << "only images in memory";
    // Four bytes more than the real structure, as from a caller built against another layout. The
    // layer must refuse it before trusting the other fields.
    AudioSoundInfo wrongSize{sizeof(AudioSoundInfo) + 4, static_cast<uint32_t>(wav.size())};
    EXPECT_EQ(AudioCreateSound(system, reinterpret_cast<const uint8_t*>(wav.data()), AUDIO_MODE_OPENMEMORY,
                               &wrongSize, &sound),
              AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(sound, nullptr);

    sound = MustCreate(wav);
    EXPECT_EQ(AudioSoundSetMode(sound, AUDIO_MODE_3D_LINEAR_ROLLOFF), AUDIO_OK);
    EXPECT_EQ(AudioSoundSet3DMinMaxDistance(sound, 1.0f, 15.0f), AUDIO_OK);
    // The minimum distance may not exceed the maximum; the same two values in the right order were
    // accepted just above.
    EXPECT_EQ(AudioSoundSet3DMinMaxDistance(sound, 15.0f, 1.0f), AUDIO_ERR_INVALID_PARAM);
}

// --- output -----------------------------------------------------------------

TEST_F(AudioLayerTest, PlayedSoundReachesTheOutputFromTheLayersOwnCopy)
{
    // Not const, because the test destroys the buffer after the sound is made. Zeroing it first
    // means that a layer still reading from it would play silence and miss the sample count below.
    std::string image = MakeToneWav(Tone(300, 0.5));
    AudioSound* sound = MustCreate(image);
    // The caller frees its buffer at once; the layer must not need it.
    std::fill(image.begin(), image.end(), '\0');
    image.clear();
    image.shrink_to_fit();

    AudioResetOutputStats();
    AudioChannel channel = MustPlay(sound);
    ASSERT_TRUE(WaitRealTime([&] { return !Playing(channel); }));
    AudioOutputStats stats{};
    AudioGetOutputStats(&stats);
    // 0.3 s * 44100 * 2 channels gives 26,460 samples, so the bound leaves ample room for samples
    // that happen to be zero.
    EXPECT_GT(stats.nonSilentSamples, 10000u) << "300 ms of tone at 44.1 kHz stereo";
    // Half of full scale, give or take the resampler's ripple.
    EXPECT_GT(stats.peak, 14000);
    // Amplitude 0.5 of the 16-bit maximum 32767 is about 16,380, which lies between the two
    // bounds.
    EXPECT_LT(stats.peak, 19000);
}

TEST_F(AudioLayerTest, SilenceMixesWithoutNonSilentSamples)
{
    AudioSound* silence = MustCreate(MakeToneWav(Tone(100, 0.0)));
    AudioResetOutputStats();
    AudioChannel channel = MustPlay(silence);
    ASSERT_TRUE(WaitRealTime([&] { return !Playing(channel); }));
    // Waits for more than 44100 / 10 * 2 = 8820 mixed samples, which is 100 ms of stereo. Without
    // it the zero counts below could merely mean that nothing had been mixed yet.
    ASSERT_TRUE(WaitRealTime([] {
        AudioOutputStats stats{};
        AudioGetOutputStats(&stats);
        return stats.samplesMixed > 44100 / 10 * 2;
    }));
    AudioOutputStats stats{};
    AudioGetOutputStats(&stats);
    EXPECT_EQ(stats.nonSilentSamples, 0u);
    EXPECT_EQ(stats.peak, 0);
}

// --- channel ends -----------------------------------------------------------

TEST_F(AudioLayerTest, EndIsReportedOnlyFromUpdateOnTheCallingThread)
{
    AudioChannel channel = MustPlay(MustCreate(MakeToneWav(Tone(50))));
    ASSERT_EQ(AudioChannelSetCallback(channel, RecordEnd), AUDIO_OK);
    // At this point the sound is over but no update has run, so the end has to be waiting in the
    // layer.
    ASSERT_TRUE(WaitRealTime([&] { return !Playing(channel); }));
    EXPECT_TRUE(Reports.empty()) << "the mixer's thread must not call the game";

    ASSERT_EQ(AudioSystemUpdate(system), AUDIO_OK);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].channel, channel);
    EXPECT_EQ(Reports[0].type, AUDIO_CHANNEL_CALLBACK_END);
    EXPECT_EQ(Reports[0].thread, std::this_thread::get_id());

    ASSERT_EQ(AudioSystemUpdate(system), AUDIO_OK);
    EXPECT_EQ(Reports.size(), 1u) << "one report per play";
    // Once its end is delivered the handle is dead, and a callback can no longer be attached to
    // it.
    EXPECT_EQ(AudioChannelSetCallback(channel, RecordEnd), AUDIO_ERR_INVALID_HANDLE);
}

TEST_F(AudioLayerTest, StoppedChannelIsReportedAndItsHandleDies)
{
    // Two seconds is long enough that the stop, and not the natural end, is what finishes the
    // play.
    AudioSound* sound = MustCreate(MakeToneWav(Tone(2000)));
    AudioChannel channel = MustPlay(sound);
    ASSERT_EQ(AudioChannelSetCallback(channel, RecordEnd), AUDIO_OK);
    EXPECT_EQ(AudioChannelsPlaying(), 1);

    EXPECT_EQ(AudioChannelStop(channel), AUDIO_OK);
    EXPECT_FALSE(Playing(channel));
    EXPECT_EQ(AudioChannelsPlaying(), 0);
    // A stop made by the test itself is also only queued; the callback has to wait for the update.
    EXPECT_TRUE(Reports.empty());
    EXPECT_EQ(AudioChannelStop(channel), AUDIO_ERR_INVALID_HANDLE);
    EXPECT_EQ(AudioChannelSetVolume(channel, 0.5f), AUDIO_ERR_INVALID_HANDLE);

    AudioSystemUpdate(system);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].channel, channel);
}

// A callback that stops another channel and updates again: the halt reports
// from inside the mixer on this thread while the layer is delivering. It must
// neither deadlock, nor deliver inside the nested update, nor lose the report.
AudioChannel ChannelToStop = 0;
AudioSystem* SystemToUpdate = nullptr;
// Records its own report first, so the list shows how far delivery had got when the nested calls
// were made.
int StopAnotherChannel(AudioChannel channel, int type, void* data1, void* data2)
{
    RecordEnd(channel, type, data1, data2);
    if (ChannelToStop != 0)
        AudioChannelStop(ChannelToStop);
    // Cleared after use so that a further call of this callback would stop nothing.
    ChannelToStop = 0;
    AudioSystemUpdate(SystemToUpdate);
    return AUDIO_OK;
}

TEST_F(AudioLayerTest, CallbackMayStopAnotherChannel)
{
    AudioSound* sound = MustCreate(MakeToneWav(Tone(2000)));
    AudioChannel first = MustPlay(sound);
    AudioChannel second = MustPlay(sound);
    ASSERT_EQ(AudioChannelSetCallback(first, StopAnotherChannel), AUDIO_OK);
    ASSERT_EQ(AudioChannelSetCallback(second, RecordEnd), AUDIO_OK);
    ChannelToStop = second;
    SystemToUpdate = system;

    AudioChannelStop(first);
    // Delivers the end of the first channel, whose callback stops the second and updates again.
    // The count of one below shows that the nested update delivered nothing.
    AudioSystemUpdate(system);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_FALSE(Playing(second));
    // The end queued during the previous delivery comes out here, so it was delayed and not lost.
    AudioSystemUpdate(system);
    ASSERT_EQ(Reports.size(), 2u);
    EXPECT_EQ(Reports[1].channel, second);
}

// The handle's low bits carry the mixer channel + 1.
int MixerChannelOf(AudioChannel channel) { return static_cast<int>(channel & 0xfff) - 1; }

TEST_F(AudioLayerTest, ReusedMixerChannelGivesANewHandle)
{
    AudioSound* shortTone = MustCreate(MakeToneWav(Tone(40)));
    AudioSound* longTone = MustCreate(MakeToneWav(Tone(2000)));
    AudioChannel old = MustPlay(shortTone);
    ASSERT_EQ(AudioChannelSetCallback(old, RecordEnd), AUDIO_OK);
    ASSERT_TRUE(WaitRealTime([&] { return !Playing(old); }));

    // The end of the old play is still queued when the channel is taken again.
    AudioChannel fresh = MustPlay(longTone);
    EXPECT_NE(fresh, old);
    // Both handles agree in their low 12 bits, so they can differ only in the bits above. Low bits
    // of 1, for example, mean mixer channel 0 in either handle.
    EXPECT_EQ(MixerChannelOf(fresh), MixerChannelOf(old)) << "the lowest free mixer channel is the one just freed";
    EXPECT_TRUE(Playing(fresh));
    EXPECT_FALSE(Playing(old));

    // The old handle now points at a channel in use by another play. The refusals must leave that
    // play alone, hence the checks that it still runs at volume 1.
    EXPECT_EQ(AudioChannelSetVolume(old, 0.2f), AUDIO_ERR_INVALID_HANDLE);
    EXPECT_EQ(AudioChannelStop(old), AUDIO_ERR_INVALID_HANDLE);
    float volume = 0.0f;
    EXPECT_EQ(AudioChannelGetVolume(fresh, &volume), AUDIO_OK);
    EXPECT_FLOAT_EQ(volume, 1.0f);
    EXPECT_TRUE(Playing(fresh));

    AudioSystemUpdate(system);
    ASSERT_EQ(Reports.size(), 1u);
    EXPECT_EQ(Reports[0].channel, old) << "the queued end names the old play, not the new one";
    EXPECT_TRUE(Playing(fresh));
}

TEST_F(AudioLayerTest, NewPlayOnAChannelStartsAtFullVolume)
{
    AudioSound* sound = MustCreate(MakeToneWav(Tone(2000)));
    AudioChannel first = MustPlay(sound);
    ASSERT_EQ(AudioChannelSetVolume(first, 0.25f), AUDIO_OK);
    float volume = 0.0f;
    ASSERT_EQ(AudioChannelGetVolume(first, &volume), AUDIO_OK);
    EXPECT_FLOAT_EQ(volume, 0.25f);
    // Passing -1 reads the level without changing it. A volume of 0.25 on the mixer's scale of 128
    // is 32.
    EXPECT_EQ(Mix_Volume(MixerChannelOf(first), -1), MIX_MAX_VOLUME / 4) << "the mixer's own level";
    EXPECT_EQ(AudioChannelSetVolume(first, 7.0f), AUDIO_OK);
    AudioChannelGetVolume(first, &volume);
    EXPECT_FLOAT_EQ(volume, 1.0f) << "clamped";
    // Lowered again before the stop, because the clamped value of 1 would hide a level carried
    // over to the next play.
    AudioChannelSetVolume(first, 0.25f);
    AudioChannelStop(first);

    AudioChannel second = MustPlay(sound);
    ASSERT_EQ(MixerChannelOf(second), MixerChannelOf(first));
    ASSERT_EQ(AudioChannelGetVolume(second, &volume), AUDIO_OK);
    EXPECT_FLOAT_EQ(volume, 1.0f);
    EXPECT_EQ(Mix_Volume(MixerChannelOf(second), -1), MIX_MAX_VOLUME);
}

TEST_F(AudioLayerTest, PlayFailsCleanlyWhenEveryChannelIsBusy)
{
    // Silent and three seconds long, so that the first plays are still running when the last
    // channel is taken.
    AudioSound* sound = MustCreate(MakeToneWav(Tone(3000, 0.0)));
    std::set<AudioChannel> handles;
    for (int i = 0; i < CHANNELS; ++i)
        handles.insert(MustPlay(sound));
    EXPECT_EQ(handles.size(), static_cast<size_t>(CHANNELS));
    EXPECT_EQ(AudioChannelsPlaying(), CHANNELS);

    // Preset to a value that is not zero, to show that the failed play writes zero.
    AudioChannel extra = 12345;
    EXPECT_EQ(AudioPlaySound(system, AUDIO_CHANNEL_FREE, sound, false, &extra), AUDIO_ERR_CHANNEL_ALLOC);
    EXPECT_EQ(extra, 0u);

    AudioChannelStop(*handles.begin());
    AudioChannel again = MustPlay(sound);
    // The only free mixer channel is the one just stopped, yet the new handle must match none of
    // the earlier ones.
    EXPECT_EQ(handles.count(again), 0u);
}

TEST_F(AudioLayerTest, PlayRefusesWhatItCannotDo)
{
    AudioSound* sound = MustCreate(MakeToneWav(Tone(40)));
    AudioChannel channel = 99;
    // The layer chooses channels itself: asking for one by number is refused.
    EXPECT_EQ(AudioPlaySound(system, 3, sound, false, &channel), AUDIO_ERR_INVALID_PARAM);
    EXPECT_EQ(AudioPlaySound(system, AUDIO_CHANNEL_FREE, sound, true, &channel), AUDIO_ERR_UNSUPPORTED);
    EXPECT_EQ(channel, 0u);
    EXPECT_EQ(AudioChannelsPlaying(), 0);
    EXPECT_EQ(AudioChannelStop(0), AUDIO_ERR_INVALID_HANDLE);
    // The low 12 bits are zero, which would mean mixer channel -1, so no play can have this
    // handle.
    EXPECT_EQ(AudioChannelSetVolume(0xfff000, 1.0f), AUDIO_ERR_INVALID_HANDLE) << "never given out";
}

TEST_F(AudioLayerTest, ReleasingASoundStopsAndReportsItsChannels)
{
    AudioSound* sound = MustCreate(MakeToneWav(Tone(2000)));
    // A second sound, to show that the release ends only the plays of the sound being released.
    AudioSound* other = MustCreate(MakeToneWav(Tone(2000)));
    AudioChannel a = MustPlay(sound);
    AudioChannel b = MustPlay(sound);
    AudioChannel c = MustPlay(other);
    for (AudioChannel channel : {a, b, c})
        ASSERT_EQ(AudioChannelSetCallback(channel, RecordEnd), AUDIO_OK);

    EXPECT_EQ(AudioSoundRelease(sound), AUDIO_OK);
    EXPECT_FALSE(Playing(a));
    EXPECT_FALSE(Playing(b));
    EXPECT_TRUE(Playing(c));
    EXPECT_EQ(AudioSoundRelease(sound), AUDIO_ERR_INVALID_PARAM) << "released twice";
    AudioChannel channel = 0;
    EXPECT_EQ(AudioPlaySound(system, AUDIO_CHANNEL_FREE, sound, false, &channel), AUDIO_ERR_INVALID_PARAM);

    AudioSystemUpdate(system);
    ASSERT_EQ(Reports.size(), 2u);
    // Compared as sets, so the test does not depend on the order in which the two ends were
    // queued.
    EXPECT_EQ(std::set<AudioChannel>({Reports[0].channel, Reports[1].channel}), std::set<AudioChannel>({a, b}));
}

// --- streamed sounds -------------------------------------------------------------

constexpr uint32_t STREAM_MODE = AUDIO_MODE_OPENMEMORY | AUDIO_MODE_SOFTWARE | AUDIO_MODE_3D | AUDIO_MODE_CREATESTREAM;

// A streamed WAV or Ogg plays from the layer's copy of the image, decoded as
// it plays: the output carries the tone, the end is reported like any other,
// and the decoder is gone with the play.
TEST_F(AudioLayerTest, StreamedSoundPlaysToItsEndAndFreesItsDecoder)
{
    // The cases cover a source already at the output rate, one that needs resampling, another
    // sample size, and the compressed format with two channels.
    struct Case {
        const char* name;
        std::string image;
    } cases[] = {
        {"WAV at the output rate", MakeToneWav([] { ToneShape t = Tone(300); t.sampleRate = 44100; return t; }())},
        {"WAV, 22 kHz mono, resampled", MakeToneWav(Tone(300))},
        {"WAV, 8-bit", MakeToneWav([] { ToneShape t = Tone(300); t.bitsPerSample = 8; return t; }())},
        {"Ogg Vorbis, 22 kHz stereo", MakeToneOgg([] { ToneShape t = Tone(300); t.channels = 2; return t; }())},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSound* sound = nullptr;
        ASSERT_EQ(Create(c.image, &sound, STREAM_MODE), AUDIO_OK);
        std::fill(c.image.begin(), c.image.end(), '\0');  // the layer keeps its own copy
        EXPECT_EQ(AudioOpenStreams(), 0) << "nothing is decoded before a play";

        AudioResetOutputStats();
        // SetUp runs once for the whole test, so reports of the previous case have to be removed
        // here.
        Reports.clear();
        AudioChannel channel = MustPlay(sound);
        ASSERT_EQ(AudioChannelSetCallback(channel, RecordEnd), AUDIO_OK);
        EXPECT_EQ(AudioOpenStreams(), 1);
        ASSERT_TRUE(WaitRealTime([&] { return !Playing(channel); }));
        // The mixer marks a channel done before its audio thread takes the
        // effect off it, which frees the decoder: on a busy machine the test
        // can read the first and not yet the second.
        ASSERT_TRUE(WaitRealTime([] { return AudioOpenStreams() == 0; })) << "the decoder was never freed";
        AudioSystemUpdate(system);
        ASSERT_EQ(Reports.size(), 1u);
        EXPECT_EQ(Reports[0].channel, channel);
        EXPECT_EQ(AudioOpenStreams(), 0);

        AudioOutputStats stats{};
        AudioGetOutputStats(&stats);
        // The full count is again 26,460. The lower bound catches a play cut short, and the upper
        // one catches a decoder that runs on or repeats.
        EXPECT_GT(stats.nonSilentSamples, 20000u) << "300 ms of tone at 44.1 kHz stereo";
        EXPECT_LT(stats.nonSilentSamples, 44100u) << "and not much more: the play ends with its source";
        EXPECT_GT(stats.peak, 13000);
        EXPECT_LT(stats.peak, 20000);
        EXPECT_EQ(AudioSoundRelease(sound), AUDIO_OK);
    }
}

// Each play of a streamed sound has its own decoder; stopping one, or
// releasing the sound under a play, ends it at once and frees its decoder.
TEST_F(AudioLayerTest, StreamedPlaysOverlapAndStopOrReleaseEndsThem)
{
    AudioSound* sound = nullptr;
    // Long enough that both plays are still running when they are stopped or released.
    ASSERT_EQ(Create(MakeToneOgg(Tone(3000)), &sound, STREAM_MODE), AUDIO_OK);
    AudioChannel a = MustPlay(sound);
    AudioChannel b = MustPlay(sound);
    EXPECT_NE(a, b);
    EXPECT_EQ(AudioOpenStreams(), 2);
    EXPECT_EQ(AudioChannelsPlaying(), 2);
    for (AudioChannel channel : {a, b})
        ASSERT_EQ(AudioChannelSetCallback(channel, RecordEnd), AUDIO_OK);

    EXPECT_EQ(AudioChannelStop(a), AUDIO_OK);
    EXPECT_FALSE(Playing(a));
    EXPECT_TRUE(Playing(b));
    // Read without waiting, unlike after a natural end: the stop has to free the decoder before it
    // returns.
    EXPECT_EQ(AudioOpenStreams(), 1);

    EXPECT_EQ(AudioSoundRelease(sound), AUDIO_OK);
    EXPECT_FALSE(Playing(b));
    EXPECT_EQ(AudioOpenStreams(), 0);
    AudioSystemUpdate(system);
    // One report comes from the stop and one from the release; both ways of ending a play are
    // reported.
    EXPECT_EQ(Reports.size(), 2u);
}

TEST_F(AudioLayerTest, StreamedSoundsRefuseWhatTheDecodedOnesRefuse)
{
    std::string ogg = MakeToneOgg(Tone(100));
    AudioSound* sound = nullptr;
    // The damage sits in the middle of the image and is found at creation, so a streamed sound
    // cannot fail on it halfway through a play.
    EXPECT_EQ(Create(FlipByte(ogg, ogg.size() / 2), &sound, STREAM_MODE), AUDIO_ERR_FORMAT);
    EXPECT_EQ(Create("MThd" + std::string(30, '\0'), &sound, STREAM_MODE), AUDIO_ERR_UNSUPPORTED);
    EXPECT_EQ(Create(std::string(100, 'j'), &sound, STREAM_MODE), AUDIO_ERR_FORMAT);
    EXPECT_EQ(sound, nullptr);
    // 24-bit samples do not stream; such a file is decoded whole and plays.
    ToneShape deep = Tone(100);
    deep.bitsPerSample = 24;
    ASSERT_EQ(Create(MakeToneWav(deep), &sound, STREAM_MODE), AUDIO_OK);
    AudioChannel channel = MustPlay(sound);
    // No open decoder during the play shows that the samples were decoded beforehand, although
    // streaming was asked for.
    EXPECT_EQ(AudioOpenStreams(), 0);
    EXPECT_TRUE(WaitRealTime([&] { return !Playing(channel); }));
}

// An image handed over becomes a streamed sound's own, not copied; one the
// layer does not keep (a sound decoded whole, a refused image) stays the
// caller's, and the sound plays without it.
TEST_F(AudioLayerTest, HandedOverImageIsKeptOnlyByAStreamedSound)
{
    ToneShape deep = Tone(300);
    deep.bitsPerSample = 24;
    std::string ogg = MakeToneOgg(Tone(300));
    // The field taken says whether the layer should end up owning the image. That is expected only
    // where creation succeeds and the sound really streams.
    struct Case {
        const char* name;
        std::string bytes;
        uint32_t mode;
        int result;
        bool taken;
    } cases[] = {
        {"streamed WAV", MakeToneWav(Tone(300)), STREAM_MODE, AUDIO_OK, true},
        {"streamed Ogg", ogg, STREAM_MODE, AUDIO_OK, true},
        {"WAV decoded whole", MakeToneWav(Tone(300)), STREAM_MODE & ~AUDIO_MODE_CREATESTREAM, AUDIO_OK, false},
        {"24-bit WAV: streaming falls back to decoding whole", MakeToneWav(deep), STREAM_MODE, AUDIO_OK, false},
        {"damaged Ogg", FlipByte(ogg, ogg.size() / 2), STREAM_MODE, AUDIO_ERR_FORMAT, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<uint8_t[]> image(new uint8_t[c.bytes.size()]);
        std::memcpy(image.get(), c.bytes.data(), c.bytes.size());
        // Remembers the address, so that the check after the call can tell an image left untouched
        // from one replaced by another buffer.
        const uint8_t* given = image.get();
        AudioSoundInfo info{sizeof(AudioSoundInfo), static_cast<uint32_t>(c.bytes.size())};
        AudioSound* sound = nullptr;
        ASSERT_EQ(AudioCreateSoundFromImage(system, image, c.mode, &info, &sound), c.result);
        EXPECT_EQ(image.get(), c.taken ? nullptr : given);
        // A refused image has no sound to play, so the case ends with the ownership check.
        if (c.result != AUDIO_OK)
            continue;
        // Null here means that the layer owns the bytes, and then the test must not touch them.
        // Otherwise they are zeroed, so a sound still reading them would fall silent and fail the
        // sample count.
        if (image)
            std::memset(image.get(), 0, c.bytes.size());  // nothing of the caller's is read later

        AudioResetOutputStats();
        AudioChannel channel = MustPlay(sound);
        ASSERT_TRUE(WaitRealTime([&] { return !Playing(channel); }));
        AudioOutputStats stats{};
        AudioGetOutputStats(&stats);
        EXPECT_GT(stats.nonSilentSamples, 20000u) << "300 ms of tone at 44.1 kHz stereo";
        EXPECT_GT(stats.peak, 13000);
        EXPECT_EQ(AudioSoundRelease(sound), AUDIO_OK);
    }
}

// A play at a volume is at that volume from its first sample: at 0 nothing
// at all reaches the output.
TEST_F(AudioLayerTest, PlayAtVolumeStartsAtThatVolume)
{
    // Runs streamed and fully decoded in turn, since both kinds of play must honour the starting
    // volume.
    for (uint32_t mode : {STREAM_MODE, STREAM_MODE & ~AUDIO_MODE_CREATESTREAM}) {
        AudioSound* sound = nullptr;
        ASSERT_EQ(Create(MakeToneWav(Tone(200)), &sound, mode), AUDIO_OK);
        AudioResetOutputStats();
        AudioChannel channel = 0;
        ASSERT_EQ(AudioPlaySoundAtVolume(system, sound, 0.0f, &channel), AUDIO_OK);
        // Starts outside the valid range, so that a reading of 0 must have come from the layer.
        float volume = -1.0f;
        ASSERT_EQ(AudioChannelGetVolume(channel, &volume), AUDIO_OK);
        EXPECT_EQ(volume, 0.0f);
        ASSERT_TRUE(WaitRealTime([&] { return !Playing(channel); }));
        AudioOutputStats stats{};
        AudioGetOutputStats(&stats);
        // Shows that the output was running; without it, a count of zero non-silent samples would
        // prove nothing.
        EXPECT_GT(stats.samplesMixed, 0u);
        EXPECT_EQ(stats.nonSilentSamples, 0u) << mode;
    }
}

TEST_F(AudioLayerTest, HandlesOfAReleasedSystemStayDead)
{
    AudioSound* sound = MustCreate(MakeToneWav(Tone(2000)));
    // Still playing when the system is released, so the release itself has to end it.
    AudioChannel before = MustPlay(sound);
    ASSERT_EQ(AudioChannelSetCallback(before, RecordEnd), AUDIO_OK);
    ASSERT_EQ(AudioSystemRelease(system), AUDIO_OK);
    // Asked while no system exists at all: the call must refuse the handle and not reach for the
    // released one.
    EXPECT_EQ(AudioChannelStop(before), AUDIO_ERR_INVALID_HANDLE);

    ASSERT_EQ(AudioSystemCreate(&system), AUDIO_OK);
    ASSERT_EQ(AudioSystemInit(system, CHANNELS, AUDIO_INIT_NORMAL, nullptr), AUDIO_OK);
    AudioChannel after = MustPlay(MustCreate(MakeToneWav(Tone(2000))));
    // The new system starts with all channels free, as the old one did, so equal handles would be
    // easy to produce. They must differ, or the old handle would control the new play.
    EXPECT_NE(after, before);
    EXPECT_EQ(AudioChannelSetVolume(before, 0.5f), AUDIO_ERR_INVALID_HANDLE);
    EXPECT_TRUE(Playing(after));
    AudioSystemUpdate(system);
    EXPECT_TRUE(Reports.empty()) << "ends queued by the old system are dropped with it";
}

}  // namespace
