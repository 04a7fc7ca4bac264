/*
 * Turns a finished sound into the bytes of a WAV or Ogg Vorbis file. Both writers build the whole
 * file in memory and hand it to WriteBytes at the end, so an encoder that cannot be set up leaves
 * the disk untouched. WAV is a fixed header followed by the samples. For Ogg, samples pass through
 * libvorbis as blocks, then packets, then pages, and the three header packets must go first.
 */
#include "audio_files.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Low byte first whatever the machine's own order: 0x1234 becomes 34 12. Higher bits are dropped.
void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The tag must have at least four characters; its terminator is not written.
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// Scaling by 32767 keeps both ends symmetric: 1 gives 32767, -1 gives -32767, and 0.5 rounds to
// 16384.
int16_t ToPcm(float v)
{
    float s = std::max(-1.0f, std::min(1.0f, v)) * 32767.0f;
    return static_cast<int16_t>(std::lround(s));
}

bool WriteBytes(const std::vector<uint8_t>& bytes, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered data may fail to reach the disk only at closing, so that result counts too. fclose
    // stands first so it runs even after a short write.
    return std::fclose(f) == 0 && ok;
}

}  // namespace

bool WriteWav(const Sound& sound, const std::string& path)
{
    uint32_t dataBytes = static_cast<uint32_t>(sound.data.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The file size without the first eight bytes: 100 stereo frames give 400 data bytes, 436 here
    // and 444 in the file.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, static_cast<uint32_t>(sound.channels));
    Put32(out, SAMPLE_RATE);
    Put32(out, SAMPLE_RATE * 2 * sound.channels);
    Put16(out, static_cast<uint32_t>(2 * sound.channels));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float v : sound.data)
        Put16(out, static_cast<uint16_t>(ToPcm(v)));
    return WriteBytes(out, path);
}

bool WriteOgg(const Sound& sound, const std::string& path, float quality, int serial)
{
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, sound.channels, SAMPLE_RATE, quality) != 0) {
        vorbis_info_clear(&info);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_comment_add_tag(&comment, "TITLE", "Vantrell");
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::vector<uint8_t> out;
    auto append = [&](const ogg_page& page) {
        out.insert(out.end(), page.header, page.header + page.header_len);
        out.insert(out.end(), page.body, page.body + page.body_len);
    };
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    ogg_page page;
    // Flushing ends the page, so the audio begins on a fresh one as the Vorbis mapping requires.
    while (ogg_stream_flush(&stream, &page) != 0)
        append(page);

    const int chunk = 1024;
    int frames = sound.Frames(), done = 0;
    bool end = false;
    while (!end) {
        // 2500 frames go in as 1024, 1024 and 452; the next pass gets 0 and marks the end.
        int n = std::min(chunk, frames - done);
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, n);
            for (int i = 0; i < n; ++i)
                for (int ch = 0; ch < sound.channels; ++ch)
                    buffer[ch][i] = sound.At(done + i, ch);
            vorbis_analysis_wrote(&dsp, n);
            done += n;
        } else {
            // Zero samples tell libvorbis that the input is over, so it can finish the last blocks
            // and flag the last packet.
            vorbis_analysis_wrote(&dsp, 0);
        }
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    append(page);
                    if (ogg_page_eos(&page))
                        end = true;
                }
            }
        }
        if (n <= 0 && !end) {
            // All samples handed over and the end marked: flush what is left.
            while (ogg_stream_flush(&stream, &page) != 0)
                append(page);
            end = true;
        }
    }
    // Cleared in reverse order of set-up, since the block depends on the dsp state and that on the
    // info.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return WriteBytes(out, path);
}
