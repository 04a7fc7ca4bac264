/*
 * Decides whether a sound file held in memory may be decoded, and finds the samples of a WAV
 * image. CheckSoundImage picks a checker by the first four bytes; each checker walks the whole
 * container structure it relies on, derives a frame count, and passes it to DecodedSizeFits for
 * the memory limit. ReadWaveLayout shares the WAV chunk walk with the checker, so both accept the
 * same headers. Nothing is kept between calls except a constant checksum table, and the image is
 * only read.
 */
#include "platform/audio_image.h"

#include <array>
#include <cstring>

#include "platform/audio_result.h"

namespace {

constexpr int MIN_SOURCE_RATE = 1000;
constexpr int MAX_SOURCE_RATE = 384000;
constexpr int MAX_SOURCE_CHANNELS = 8;

struct OutputFormat {
    int rate;
    int channels;  // of 16-bit samples
};

uint32_t ReadLE32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

uint16_t ReadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Scales the source frames to the output rate, with one extra frame to cover the fraction the
// division drops. For example, 22050 frames at 22050 Hz become 44101 at 44100 Hz, or 176404 bytes
// in stereo. The rate must not be zero; both format readers ensure this through MIN_SOURCE_RATE.
bool DecodedSizeFits(uint64_t frames, uint32_t rate, const OutputFormat& output)
{
    uint64_t outFrames = frames * static_cast<uint64_t>(output.rate) / rate + 1;
    return outFrames * static_cast<uint64_t>(output.channels) * 2 <= AUDIO_MAX_DECODED_BYTES;
}

constexpr uint16_t WAVE_FORMAT_PCM = 1;
constexpr uint16_t WAVE_FORMAT_IEEE_FLOAT = 3;
constexpr uint16_t WAVE_FORMAT_EXTENSIBLE = 0xfffe;
// Bytes 2..15 of the sub-format GUID shared by PCM and float.
constexpr uint8_t WAVE_SUBFORMAT_TAIL[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                             0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};

struct WaveFormat {
    uint16_t tag;
    uint16_t channels;
    uint32_t rate;
    uint16_t blockAlign;
    uint16_t bits;
};

bool ReadWaveFormat(const uint8_t* chunk, uint32_t size, WaveFormat& format)
{
    if (size < 16)
        return false;
    format.tag = ReadLE16(chunk);
    format.channels = ReadLE16(chunk + 2);
    format.rate = ReadLE32(chunk + 4);
    format.blockAlign = ReadLE16(chunk + 12);
    format.bits = ReadLE16(chunk + 14);
    // An extensible header keeps the real tag in the first two bytes of its GUID. It replaces the
    // outer tag here, so later code meets only PCM or float.
    if (format.tag == WAVE_FORMAT_EXTENSIBLE) {
        if (size < 40 || ReadLE16(chunk + 16) < 22)
            return false;
        const uint8_t* guid = chunk + 24;
        if (std::memcmp(guid + 2, WAVE_SUBFORMAT_TAIL, sizeof WAVE_SUBFORMAT_TAIL) != 0)
            return false;
        format.tag = ReadLE16(guid);
    }
    bool bitsKnown = format.tag == WAVE_FORMAT_PCM
                         ? (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32)
                         : (format.tag == WAVE_FORMAT_IEEE_FLOAT && format.bits == 32);
    // Since blockAlign must match channels and bits (2 channels of 16 bits give 4), it is never
    // zero afterwards and callers may divide by it.
    return bitsKnown && format.channels >= 1 && format.channels <= MAX_SOURCE_CHANNELS &&
           format.rate >= MIN_SOURCE_RATE && format.rate <= MAX_SOURCE_RATE &&
           format.blockAlign == format.channels * format.bits / 8;
}

// RIFF/WAVE: every chunk inside the RIFF length, the RIFF length inside the
// image, a sane fmt chunk before a data chunk of at least one frame. Fills
// format and the data chunk's place.
bool FindWaveData(const uint8_t* data, uint32_t length, WaveFormat& format, uint64_t& dataAt, uint32_t& dataSize)
{
    if (length < 12 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return false;
    // The stored length leaves out the first 8 bytes, so a field of 36 ends at 44. The sum is
    // 64-bit so that a huge field cannot wrap to a small end.
    uint64_t riffEnd = 8 + static_cast<uint64_t>(ReadLE32(data + 4));
    if (riffEnd > length || riffEnd < 12)
        return false;
    bool haveFormat = false;
    uint64_t pos = 12;
    while (pos + 8 <= riffEnd) {
        uint32_t size = ReadLE32(data + pos + 4);
        uint64_t body = pos + 8;
        if (body + size > riffEnd)
            return false;
        // Only the first fmt chunk counts; a later one is skipped like an unknown chunk.
        if (std::memcmp(data + pos, "fmt ", 4) == 0 && !haveFormat) {
            if (!ReadWaveFormat(data + body, size, format))
                return false;
            haveFormat = true;
        } else if (std::memcmp(data + pos, "data", 4) == 0) {
            if (!haveFormat || size < format.blockAlign)
                return false;
            dataAt = body;
            dataSize = size;
            return true;
        }
        // Chunks start at even distances: a body of 5 bytes is followed by one pad byte that its
        // size does not count.
        pos = body + size + (size & 1);
    }
    return false;
}

int CheckWaveImage(const uint8_t* data, uint32_t length, const OutputFormat& output)
{
    WaveFormat format{};
    uint64_t dataAt = 0;
    uint32_t size = 0;
    if (!FindWaveData(data, length, format, dataAt, size))
        return AUDIO_ERR_FORMAT;
    return DecodedSizeFits(size / format.blockAlign, format.rate, output) ? AUDIO_OK : AUDIO_ERR_MEMORY;
}

// Ogg's CRC-32: polynomial 0x04c11db7, not reflected, start 0, no final xor.
uint32_t OggCrc(const uint8_t* data, size_t length, size_t crcOffset)
{
    // Built once, on the first call. Entry i is the remainder of byte i after its eight shifts, so
    // the loop below can take a whole byte per step.
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        // The stored checksum was computed with its own four bytes as zero, so they are read as
        // zero here.
        uint8_t byte = (i >= crcOffset && i < crcOffset + 4) ? 0 : data[i];
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xff];
    }
    return crc;
}

constexpr size_t OGG_PAGE_HEADER = 27;
constexpr size_t VORBIS_ID_HEADER = 30;
constexpr int VORBIS_HEADER_PACKETS = 3;

// The Vorbis identification packet: sane channels, rate and block sizes.
bool ReadVorbisId(const uint8_t* packet, size_t size, uint32_t& rate, uint32_t& longBlock)
{
    if (size < VORBIS_ID_HEADER || std::memcmp(packet, "\x01vorbis", 7) != 0 || ReadLE32(packet + 7) != 0)
        return false;
    int channels = packet[11];
    rate = ReadLE32(packet + 12);
    int shortExp = packet[28] & 0x0f;
    int longExp = packet[28] >> 4;
    // The byte holds two exponents: 0xb8 gives a short block of 256 and a long one of 2048.
    longBlock = 1u << longExp;
    return channels >= 1 && channels <= MAX_SOURCE_CHANNELS && rate >= MIN_SOURCE_RATE &&
           rate <= MAX_SOURCE_RATE && shortExp >= 6 && shortExp <= longExp && longExp <= 13 &&
           (packet[29] & 1) == 1;
}

// Ogg Vorbis: the image is a whole number of intact pages (checksums right)
// of one logical stream that starts with a Vorbis identification packet. The
// decoded length is bounded by the number of audio packets times half the
// long block.
int CheckOggImage(const uint8_t* data, uint32_t length, const OutputFormat& output)
{
    uint64_t packets = 0;
    uint32_t rate = 0;
    uint32_t longBlock = 0;
    uint32_t serial = 0;
    size_t pos = 0;
    while (pos < length) {
        const uint8_t* page = data + pos;
        if (length - pos < OGG_PAGE_HEADER || std::memcmp(page, "OggS", 4) != 0 || page[4] != 0)
            return AUDIO_ERR_FORMAT;
        size_t segments = page[26];
        if (length - pos < OGG_PAGE_HEADER + segments)
            return AUDIO_ERR_FORMAT;
        size_t body = 0;
        // A segment of 255 bytes means the packet goes on, a shorter one ends it. A 300-byte
        // packet is 255 then 45 and counts once, even when it crosses onto the next page.
        for (size_t i = 0; i < segments; ++i) {
            body += page[OGG_PAGE_HEADER + i];
            if (page[OGG_PAGE_HEADER + i] < 255)
                ++packets;
        }
        size_t pageSize = OGG_PAGE_HEADER + segments + body;
        // The size test must come first, as the checksum reads the whole page.
        if (length - pos < pageSize || OggCrc(page, pageSize, 22) != ReadLE32(page + 22))
            return AUDIO_ERR_FORMAT;
        if (pos == 0) {
            serial = ReadLE32(page + 14);
            // The identification packet must end in the first segment, so that segment's length is
            // the packet's full size.
            bool firstPacketWhole = segments > 0 && page[OGG_PAGE_HEADER] < 255;
            if (!(page[5] & 0x02) || !firstPacketWhole ||
                !ReadVorbisId(page + OGG_PAGE_HEADER + segments, page[OGG_PAGE_HEADER], rate, longBlock))
                return AUDIO_ERR_FORMAT;
        } else if (ReadLE32(page + 14) != serial) {
            return AUDIO_ERR_FORMAT;
        }
        pos += pageSize;
    }
    if (packets <= VORBIS_HEADER_PACKETS)
        return AUDIO_ERR_FORMAT;
    // With 103 packets and a long block of 2048, the bound is 100 * 1024 = 102400 frames.
    uint64_t frames = (packets - VORBIS_HEADER_PACKETS) * (longBlock / 2);
    return DecodedSizeFits(frames, rate, output) ? AUDIO_OK : AUDIO_ERR_MEMORY;
}

}  // namespace

int CheckSoundImage(const uint8_t* data, uint32_t length, int outputRate, int outputChannels)
{
    const OutputFormat output{outputRate, outputChannels};
    if (length >= 4 && std::memcmp(data, "RIFF", 4) == 0)
        return CheckWaveImage(data, length, output);
    if (length >= 4 && std::memcmp(data, "OggS", 4) == 0)
        return CheckOggImage(data, length, output);
    if (length >= 4 && std::memcmp(data, "MThd", 4) == 0)
        return AUDIO_ERR_UNSUPPORTED;  // no MIDI synthesiser behind this layer
    return AUDIO_ERR_FORMAT;
}

// Does not test the decoded length; that remains CheckSoundImage's part. On failure layout is left
// unchanged.
bool ReadWaveLayout(const uint8_t* data, uint32_t length, WaveLayout& layout)
{
    if (!data || length < 4 || std::memcmp(data, "RIFF", 4) != 0)
        return false;
    WaveFormat format{};
    uint64_t dataAt = 0;
    uint32_t size = 0;
    if (!FindWaveData(data, length, format, dataAt, size))
        return false;
    layout.dataOffset = static_cast<uint32_t>(dataAt);
    // Drops a partial last frame: 10 bytes with a blockAlign of 4 give 8.
    layout.dataBytes = size - size % format.blockAlign;
    layout.tag = format.tag;
    layout.channels = format.channels;
    layout.rate = format.rate;
    layout.bits = format.bits;
    layout.blockAlign = format.blockAlign;
    return true;
}
