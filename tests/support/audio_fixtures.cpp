/*
 * Builds sine tones in memory and watches the mixer's output in real time. Both file builders take
 * their length from FrameCount and their values from ToneSample, so a WAV and an Ogg of one shape
 * carry the same signal. The WAV is a 44-byte header filled in by offset with samples appended;
 * the Ogg goes through the libvorbis encoder, and AppendPages collects its pages.
 */
#include "support/audio_fixtures.h"

#include <vorbis/vorbisenc.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <thread>

namespace {

constexpr double TWO_PI = 6.283185307179586;
constexpr float OGG_QUALITY = 0.4f;
constexpr int OGG_SERIAL = 0x5ead;  // fixed: the same tone always gives the same bytes

// The phase starts at 0 and the result stays within plus or minus the amplitude. There is no
// channel argument, so all channels carry the same wave.
double ToneSample(const ToneShape& tone, int frame)
{
    return tone.amplitude * std::sin(TWO_PI * tone.frequency * frame / tone.sampleRate);
}

int FrameCount(const ToneShape& tone)
{
    // Multiplies before dividing, so part seconds count: 22050 Hz for 100 ms gives 2205 frames. A
    // fraction of a frame is dropped.
    return static_cast<int>(static_cast<long>(tone.sampleRate) * tone.milliseconds / 1000);
}

// Pageout yields a page once enough data has gathered, while flush also forces out a partly filled
// one. The page points into the stream's own buffers, so its bytes are copied before the next
// call.
void AppendPages(ogg_stream_state& stream, std::string& out, bool flush)
{
    ogg_page page;
    while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
        out.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
        out.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
    }
}

}  // namespace

// Overwrites two bytes in place and does not grow the string, so offset + 1 must already lie
// inside it.
void PutLE16(std::string& bytes, size_t offset, unsigned value)
{
    bytes[offset] = static_cast<char>(value & 0xff);
    bytes[offset + 1] = static_cast<char>((value >> 8) & 0xff);
}

void PutLE32(std::string& bytes, size_t offset, unsigned long value)
{
    // Low half first: 0x12345678 is stored as 78 56 34 12.
    PutLE16(bytes, offset, static_cast<unsigned>(value & 0xffff));
    PutLE16(bytes, offset + 2, static_cast<unsigned>((value >> 16) & 0xffff));
}

std::string MakeToneWav(const ToneShape& tone)
{
    int bytesPerSample = tone.bitsPerSample / 8;
    int frames = FrameCount(tone);
    unsigned long dataSize = static_cast<unsigned long>(frames) * tone.channels * bytesPerSample;
    std::string wav(WAV_HEADER_BYTES, '\0');
    wav.replace(0, 4, "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file, hence 44 - 8 = 36 plus the data. The
    // default tone has 2205 * 2 = 4410 data bytes, so 4446 is stored here.
    PutLE32(wav, WAV_RIFF_SIZE_OFFSET, 36 + dataSize);
    wav.replace(8, 4, "WAVE");
    wav.replace(WAV_FMT_OFFSET, 4, "fmt ");
    PutLE32(wav, 16, 16);
    PutLE16(wav, 20, 1);  // PCM
    PutLE16(wav, WAV_CHANNELS_OFFSET, static_cast<unsigned>(tone.channels));
    PutLE32(wav, 24, static_cast<unsigned long>(tone.sampleRate));
    PutLE32(wav, 28, static_cast<unsigned long>(tone.sampleRate) * tone.channels * bytesPerSample);
    PutLE16(wav, WAV_BLOCK_ALIGN_OFFSET, static_cast<unsigned>(tone.channels * bytesPerSample));
    PutLE16(wav, WAV_BITS_OFFSET, static_cast<unsigned>(tone.bitsPerSample));
    wav.replace(WAV_DATA_OFFSET, 4, "data");
    PutLE32(wav, WAV_DATA_SIZE_OFFSET, dataSize);

    wav.reserve(WAV_HEADER_BYTES + dataSize);
    for (int frame = 0; frame < frames; ++frame) {
        double value = ToneSample(tone, frame);
        for (int c = 0; c < tone.channels; ++c) {
            if (bytesPerSample == 1) {  // 8-bit WAV is unsigned around 128
                wav.push_back(static_cast<char>(static_cast<int>(std::lround(128 + value * 127))));
                continue;
            }
            // Full scale is the largest positive sample, 32767 for 16 bits. The low bytes of the
            // 64-bit value then go out in little-endian order, which keeps negative samples in
            // two's complement at each width.
            double scale = std::ldexp(1.0, tone.bitsPerSample - 1) - 1;
            int64_t sample = std::llround(value * scale);
            for (int b = 0; b < bytesPerSample; ++b)
                wav.push_back(static_cast<char>((sample >> (8 * b)) & 0xff));
        }
    }
    return wav;
}

std::string MakeToneOgg(const ToneShape& tone)
{
    vorbis_info info;
    vorbis_info_init(&info);
    // A shape the encoder refuses gives an empty string; just the info has been set up by then, so
    // it alone is cleared.
    if (vorbis_encode_init_vbr(&info, tone.channels, tone.sampleRate, OGG_QUALITY) != 0) {
        vorbis_info_clear(&info);
        return std::string();
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, OGG_SERIAL);

    std::string out;
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
    // A Vorbis stream must open with these three packets in this order, or a decoder cannot set
    // itself up.
    ogg_stream_packetin(&stream, &identification);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    AppendPages(stream, out, true);  // the headers end their own page

    int frames = FrameCount(tone);
    float** buffer = vorbis_analysis_buffer(&dsp, frames);
    for (int frame = 0; frame < frames; ++frame) {
        for (int c = 0; c < tone.channels; ++c)
            buffer[c][frame] = static_cast<float>(ToneSample(tone, frame));
    }
    vorbis_analysis_wrote(&dsp, frames);
    // Writing zero frames marks the end of the input, which lets the encoder release its last
    // blocks and mark the final packet.
    vorbis_analysis_wrote(&dsp, 0);
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        // No packet is taken here because the bitrate stage holds it; the inner loop fetches it
        // from there.
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
            ogg_stream_packetin(&stream, &packet);
            AppendPages(stream, out, false);
        }
    }
    AppendPages(stream, out, true);

    // Tears down in reverse order of set-up, since the block refers to the dsp state and that
    // state refers to the info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

bool WaitRealTime(const std::function<bool()>& done, int limitMs)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (!done()) {
        // Asks once more at the deadline, so a condition that came true since the last check still
        // counts.
        if (std::chrono::steady_clock::now() >= deadline)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

AudioOutputStats OutputStatsOver(unsigned long samples)
{
    // Two whole mixes of 1024 stereo frames: whatever mix was under way when
    // the caller changed something has reached the tap.
    constexpr uint64_t TWO_MIXES = 2 * 1024 * 2;
    AudioOutputStats stats{};
    AudioGetOutputStats(&stats);
    uint64_t before = stats.samplesMixed;
    // The results of both waits are ignored, so a stalled audio thread costs two default limits,
    // about 6 seconds, and not a hang.
    WaitRealTime([&] {
        AudioGetOutputStats(&stats);
        return stats.samplesMixed >= before + TWO_MIXES;
    });
    AudioResetOutputStats();
    WaitRealTime([&] {
        AudioGetOutputStats(&stats);
        return stats.samplesMixed >= samples;
    });
    AudioGetOutputStats(&stats);
    return stats;
}
