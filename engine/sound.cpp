#include "engine/sound.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/game_clock.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/resource.h"

const char* const SoundFilePaths[SOUND_COUNT] = {
    "sounds/VantrellTitle.wav", "sounds/PlasBolt.wav", "sounds/Blaster.wav", "sounds/Hit.wav",
    "sounds/Explode.wav",       "sounds/TeleUp.wav",   "sounds/MScreen.wav", "sounds/Bracelet.wav",
    "sounds/ambient1.ogg",      "sounds/ambient2.ogg", "sounds/ambient3.ogg", "sounds/ambient4.ogg",
    "sounds/ambient5.ogg",      "sounds/ambient6.ogg",
};

namespace {

constexpr int CHANNEL_COUNT = 128;
constexpr float MIN_DISTANCE = 1.0f;
constexpr float MAX_DISTANCE = 15.0f;
constexpr double FADE_DONE_BELOW = 0.0001;  // a fade this close to silence is over
constexpr size_t ENDED_QUEUE_RESERVE = 256;

// The sound system's process-wide state. Never destroyed: the samples stay
// reachable until the process is gone, and nothing of the audio layer is
// touched during static destruction.
struct SoundModule {
    bool initialised = false;
    AudioSystem* audio = nullptr;
    std::vector<SoundBank*> banks;
    int currentBank = -1;
    int banksCreated = 0;
    std::map<AudioChannel, PlayingChannel> playing;
    std::vector<AudioChannel> ended;  // FIFO, filled only inside AudioSystemUpdate
    std::list<FadeEntry> fades;
    uint32_t firstPending = SOUND_COUNT;  // Init left ids from here on for LoadAmbientTracks
    int musicVolume = SOUND_VOLUME_MAX;
    int effectsVolume = SOUND_VOLUME_MAX;
    bool muted = false;
};

SoundModule& Module()
{
    static SoundModule* module = new SoundModule();
    return *module;
}

void PrintLine(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Runs on the game thread, from inside AudioSystemUpdate.
int OnChannelEnd(AudioChannel channel, int type, void* /*data1*/, void* /*data2*/)
{
    if (type == AUDIO_CHANNEL_CALLBACK_END && channel != 0)
        Module().ended.push_back(channel);
    return AUDIO_OK;
}

void DrainEndedQueue()
{
    SoundModule& m = Module();
    for (AudioChannel channel : m.ended)
        m.playing.erase(channel);
    m.ended.clear();
}

// What the music or effects volume and the mute make of a channel's level.
float VolumeScale(uint32_t id)
{
    const SoundModule& m = Module();
    if (m.muted)
        return 0.0f;
    int level = IsMusic(id) ? m.musicVolume : m.effectsVolume;
    return static_cast<float>(level) / SOUND_VOLUME_MAX;
}

void ApplyVolume(const PlayingChannel& entry)
{
    if (entry.fadeState != FADE_STOPPED)
        AudioChannelSetVolume(entry.channel, entry.fade * VolumeScale(entry.soundId));
}

void ApplyVolumeToAll()
{
    for (const auto& entry : Module().playing)
        ApplyVolume(entry.second);
}

int ClampLevel(int level) { return level < 0 ? 0 : (level > SOUND_VOLUME_MAX ? SOUND_VOLUME_MAX : level); }

void FadeStep(PlayingChannel& entry, float fadeMs)
{
    if (entry.fadeState == FADE_FADING_OUT || entry.channel == 0)
        return;
    if (fadeMs > 0.0f) {
        double now = static_cast<double>(GameClock.now);
        Module().fades.push_back({entry.channel, now, now + fadeMs});
        entry.fadeState = FADE_FADING_OUT;
    } else {
        AudioChannelStop(entry.channel);
        entry.fadeState = FADE_STOPPED;
    }
}

// The sample of id in the current bank, or null.
SoundSample* FindSample(uint32_t id)
{
    SoundBank* bank = SoundSystem::CurrentBank();
    if (!bank)
        return nullptr;
    auto it = bank->find(id);
    return it == bank->end() ? nullptr : it->second;
}

// A sample that came out empty: the file is no sound we play, or the audio
// layer refused it (its own line is on standard output).
void LogSilentSample(const std::string& path, const SoundSample& sample)
{
    if (sample.state == 1)
        return;
    if (sample.format == SOUND_FORMAT_NONE)
        WriteLog("Warning: Sound file " + path + " is not a WAV or Ogg Vorbis file; it stays silent", 1);
    else
        WriteLog("Warning: Sound file " + path + " could not be decoded; it stays silent", 1);
}

void PrintVersionLine(SoundModule& m)
{
    uint32_t version = 0;
    AudioSystemGetVersion(m.audio, &version);
    char numbers[40];
    std::snprintf(numbers, sizeof numbers, "%u.%u.%u", version >> 16, (version >> 8) & 0xf, version & 0xf);
    PrintLine(std::string("Initializing FMOD version") + numbers);
}

}  // namespace

bool IsMusic(uint32_t id) { return id == SOUND_TITLE || (id >= SOUND_AMBIENT_1 && id <= SOUND_AMBIENT_6); }

int32_t DetectSoundFormat(const uint8_t* data, uint32_t length)
{
    if (!data || length <= 4)
        return SOUND_FORMAT_NONE;
    if (data[0] == 'M' && std::memcmp(data, "MThd", 4) == 0)
        return SOUND_FORMAT_MIDI;
    if (data[0] == 'R' && std::memcmp(data, "RIFF", 4) == 0)
        return SOUND_FORMAT_RIFF;
    if (length > 48 && std::memcmp(data, "OggS", 4) == 0)
        return SOUND_FORMAT_OGG;
    return SOUND_FORMAT_NONE;
}

namespace {

// Both ways of making a sample's sound: owned is the file image handed over
// (data points into it), or null when the audio layer copies what it keeps.
void MakeSound(SoundSample& sample, const uint8_t* data, std::unique_ptr<uint8_t[]>* owned, uint32_t length)
{
    sample.format = DetectSoundFormat(data, length);
    if (sample.format == SOUND_FORMAT_NONE)
        return;
    AudioSoundInfo info{sizeof(AudioSoundInfo), length};
    uint32_t mode = sample.format == SOUND_FORMAT_MIDI ? SOUND_MODE_MIDI
                                                       : (IsMusic(sample.id) ? SOUND_MODE_MUSIC : SOUND_MODE_SAMPLE);
    AudioSound* made = nullptr;
    int result = owned ? AudioCreateSoundFromImage(Module().audio, *owned, mode, &info, &made)
                       : AudioCreateSound(Module().audio, data, mode, &info, &made);
    if (result != AUDIO_OK) {
        PrintLine("FMOD Error: " + std::to_string(result) + " encountered in SoundSample::Create");
        return;
    }
    if (sample.format != SOUND_FORMAT_MIDI) {
        AudioSoundSetMode(made, AUDIO_MODE_3D_LINEAR_ROLLOFF);
        AudioSoundSet3DMinMaxDistance(made, MIN_DISTANCE, MAX_DISTANCE);
    }
    sample.sound = made;
    sample.state = 1;
}

// A sound file read whole, whose image can be handed on rather than copied.
class SoundFile : public ResourceLoader {
public:
    std::unique_ptr<uint8_t[]> TakeImage()
    {
        std::unique_ptr<uint8_t[]> image(buffer);
        buffer = nullptr;
        size = 0;
        position = 0;
        return image;
    }
};

}  // namespace

bool SoundSample::Create(const uint8_t* data, uint32_t length)
{
    MakeSound(*this, data, nullptr, length);
    return true;
}

bool SoundSample::CreateFromImage(std::unique_ptr<uint8_t[]>& image, uint32_t length)
{
    MakeSound(*this, image.get(), &image, length);
    return true;
}

void SoundSample::Release()
{
    if (state == 1) {
        SoundSystem::Stop(id, 0.0f);
        AudioSoundRelease(sound);
        // Only this sample's own entry: a sample that never made it into the
        // bank must not take another sample of the same id out with it.
        SoundBank* bank = SoundSystem::CurrentBank();
        if (bank) {
            auto it = bank->find(id);
            if (it != bank->end() && it->second == this)
                bank->erase(it);
        }
    }
    id = 0;
    sound = nullptr;
    format = SOUND_FORMAT_NONE;
    state = 0;
}

namespace SoundSystem {

int Init(AmbientLoading ambient)
{
    SoundModule& m = Module();
    WriteLog("Initializing sound system...", 0);
    if (m.initialised)
        return 1;

    // Start the audio layer: 128 channels, listener at the origin.
    WriteLog("Initializing FMOD", 0);
    if (AudioSystemCreate(&m.audio) != AUDIO_OK) {
        m.audio = nullptr;
        return 1;
    }
    PrintVersionLine(m);
    if (AudioSystemInit(m.audio, CHANNEL_COUNT, AUDIO_INIT_NORMAL, nullptr) != AUDIO_OK) {
        AudioSystemRelease(m.audio);
        m.audio = nullptr;
        return 1;
    }
    // Without a sound device the layer mixes into a silent output: say so.
    if (std::strcmp(AudioOutputDriverName(), "dummy") == 0)
        WriteLog("Warning: No audio device could be opened; the game runs without sound", 1);
    const AudioVector origin{0.0f, 0.0f, 0.0f};
    const AudioVector forward{0.0f, -1.0f, 0.0f};
    const AudioVector up{0.0f, 0.0f, 1.0f};
    AudioSystemSet3DListenerAttributes(m.audio, 0, &origin, nullptr, &forward, &up);
    m.ended.reserve(ENDED_QUEUE_RESERVE);

    // The one bank of the game.
    m.banks.push_back(new SoundBank());
    m.currentBank = m.banksCreated;
    ++m.banksCreated;

    // The fourteen sounds; a file that fails leaves its id silent.
    // The title music is id 0, the effects follow and the ambient tracks come
    // last, so what waits is always a run of ids to the end.
    uint32_t loadNow = SOUND_COUNT;
    if (ambient == AmbientLoading::Later)
        loadNow = SOUND_AMBIENT_1;
    else if (ambient == AmbientLoading::TitleMusicFirst)
        loadNow = SOUND_TITLE + 1;
    for (uint32_t id = 0; id < loadNow; ++id)
        LoadSample(SoundFilePaths[id], id);
    m.firstPending = loadNow;

    m.initialised = true;
    return 0;
}

void LoadAmbientTracks()
{
    SoundModule& m = Module();
    uint32_t first = m.firstPending;
    m.firstPending = SOUND_COUNT;
    for (uint32_t id = first; id < SOUND_COUNT; ++id)
        LoadSample(SoundFilePaths[id], id);
}

bool LoadSample(const std::string& path, uint32_t id)
{
    std::string found;
    if (!FindDataFile(path, found))
        return false;
    SoundFile file;  // its image is handed on below, and freed here when the layer keeps none
    if (file.LoadFile(found) < 1) {
        // An empty file gives up quietly; one that cannot be read says why.
        if (!file.LoadError().empty())
            WriteLog("Warning: Sound file " + path + " could not be read (" + found + ": " + file.LoadError() +
                         "); it stays silent",
                     1);
        return false;
    }
    SoundSample* sample = new SoundSample();
    sample->id = id;
    uint32_t length = static_cast<uint32_t>(file.Size());
    std::unique_ptr<uint8_t[]> image = file.TakeImage();
    sample->CreateFromImage(image, length);
    LogSilentSample(path, *sample);

    // A sample already under this id is replaced, whether it is loaded or
    // empty; the bank owns it, so it is freed here.
    SoundBank* bank = CurrentBank();
    if (bank) {
        auto it = bank->find(id);
        if (it != bank->end()) {
            SoundSample* old = it->second;
            if (old)
                old->Release();
            bank->erase(id);
            delete old;
        }
    }
    if (!bank || !bank->emplace(id, sample).second) {
        sample->Release();
        delete sample;
        return false;
    }
    return true;
}

void Play(uint32_t id)
{
    SoundModule& m = Module();
    SoundSample* sample = FindSample(id);
    if (!sample || sample->state != 1 || !m.audio)
        return;
    DrainEndedQueue();
    AudioChannel channel = 0;
    if (AudioPlaySoundAtVolume(m.audio, sample->sound, VolumeScale(id), &channel) != AUDIO_OK)
        return;
    if (AudioChannelSetCallback(channel, OnChannelEnd) != AUDIO_OK)
        return;  // plays on, untracked
    m.playing.emplace(channel, PlayingChannel{channel, id, sample->format, FADE_PLAYING});
}

void Stop(uint32_t id, float fadeMs)
{
    if (!FindSample(id))
        return;
    for (auto& entry : Module().playing) {
        if (entry.second.soundId == id)
            FadeStep(entry.second, fadeMs);
    }
}

void StopAll(float fadeMs)
{
    for (auto& entry : Module().playing)
        FadeStep(entry.second, fadeMs);
}

void Update()
{
    SoundModule& m = Module();
    if (m.audio)
        AudioSystemUpdate(m.audio);
    DrainEndedQueue();

    double now = static_cast<double>(GameClock.now);
    for (auto it = m.fades.begin(); it != m.fades.end();) {
        if (it->channel == 0) {
            ++it;
            continue;
        }
        // A fade too short to measure in doubles is over at once.
        double span = it->end - it->start;
        double volume = span > 0.0 ? (it->end - now) / span : 0.0;
        if (volume < FADE_DONE_BELOW) {
            AudioChannelStop(it->channel);
            it = m.fades.erase(it);
            continue;
        }
        auto entry = m.playing.find(it->channel);
        if (entry != m.playing.end()) {
            entry->second.fade = static_cast<float>(volume);
            ApplyVolume(entry->second);
        } else {
            AudioChannelSetVolume(it->channel, static_cast<float>(volume));
        }
        ++it;
    }
}

void Shutdown()
{
    SoundModule& m = Module();
    StopAll(0.0f);
    WriteLog("Shutting down sound system: FMOD", 0);
    DrainEndedQueue();
    m.fades.clear();
    if (m.audio) {
        AudioSystemRelease(m.audio);
        m.audio = nullptr;
    }
    // Releasing the audio system freed every decoded sound with it: the
    // samples stay in the bank, empty, so nothing can reach a freed sound.
    for (SoundBank* bank : m.banks) {
        for (auto& entry : *bank) {
            if (entry.second) {
                entry.second->sound = nullptr;
                entry.second->state = 0;
            }
        }
    }
}

void Reset()
{
    SoundModule& m = Module();
    if (m.audio)
        AudioSystemRelease(m.audio);
    // The layer has freed the decoded sounds; only the records remain.
    for (SoundBank* bank : m.banks) {
        for (auto& entry : *bank)
            delete entry.second;
        delete bank;
    }
    m = SoundModule();
}

void SetMusicVolume(int level)
{
    Module().musicVolume = ClampLevel(level);
    ApplyVolumeToAll();
}

void SetEffectsVolume(int level)
{
    Module().effectsVolume = ClampLevel(level);
    ApplyVolumeToAll();
}

void SetMuted(bool muted)
{
    Module().muted = muted;
    ApplyVolumeToAll();
}

int MusicVolume() { return Module().musicVolume; }
int EffectsVolume() { return Module().effectsVolume; }
bool IsMuted() { return Module().muted; }

bool IsInitialised() { return Module().initialised; }
AudioSystem* AudioHandle() { return Module().audio; }

SoundBank* CurrentBank()
{
    SoundModule& m = Module();
    if (m.currentBank < 0 || m.currentBank >= static_cast<int>(m.banks.size()))
        return nullptr;
    return m.banks[static_cast<size_t>(m.currentBank)];
}

const std::map<AudioChannel, PlayingChannel>& PlayingChannels() { return Module().playing; }
const std::list<FadeEntry>& FadeList() { return Module().fades; }
size_t EndedQueueLength() { return Module().ended.size(); }

}  // namespace SoundSystem
