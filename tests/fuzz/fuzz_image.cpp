// libFuzzer target: arbitrary bytes through the image decoder front end.
//
// Any input must give a picture or none, never a crash. Allegro and JPGalleg
// are not instrumented, so a write they make outside a heap block is only
// seen when it crashes; replay the corpus under valgrind to see the rest.
//
// Seeds: with FUZZ_IMAGE_SEEDS=dir set, the target first writes small valid
// files of every format it decodes into dir (JPEG baseline, grey and
// subsampled; BMP 24-bit, 8-bit and RLE8; TGA 32-bit, 8-bit and RLE; PCX 24-
// and 8-bit), e.g.
//   FUZZ_IMAGE_SEEDS=corpus ./fuzz_image -max_total_time=180 corpus/
#include <allegro.h>
#include <jpgalleg.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/graphic.h"

namespace {

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    if (FILE* f = fopen(path.c_str(), "wb")) {
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
}

void Put32(std::vector<uint8_t>& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// 4 x 3 RLE8 BMP with a run, a padded literal, a move and the end marker.
std::vector<uint8_t> Rle8Bmp()
{
    const std::vector<uint8_t> data = {2,  10, 0, 0, 0, 3, 30, 31, 32, 0, 1,
                                       33, 0,  0, 0, 2, 1, 0,  1,  40, 0, 1};
    std::vector<uint8_t> b = {'B', 'M'};
    Put32(b, static_cast<uint32_t>(54 + 1024 + data.size()));
    Put32(b, 0);
    Put32(b, 54 + 1024);
    const uint32_t info[] = {40, 4, 3, 1 | (8 << 16), 1, static_cast<uint32_t>(data.size()), 0, 0, 256, 0};
    for (uint32_t v : info)
        Put32(b, v);
    for (int i = 0; i < 256; ++i)
        b.insert(b.end(), {static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0});
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

// 4 x 2 run-length TGA, 24 bits per pixel.
std::vector<uint8_t> RleTga()
{
    std::vector<uint8_t> b = {0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 2, 0, 24, 0x20};
    b.insert(b.end(), {0x83, 3, 2, 1, 0x01, 9, 9, 9, 8, 8, 8, 0x81, 7, 7, 7});
    return b;
}

void WriteSeeds(const std::string& dir)
{
    BITMAP* colour = create_bitmap_ex(32, 24, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            putpixel(colour, x, y, makecol32(x * 10, y * 15, (x ^ y) * 8));
    BITMAP* paletted = create_bitmap_ex(8, 12, 5);
    PALETTE pal;
    for (int i = 0; i < 256; ++i)
        pal[i] = RGB{static_cast<unsigned char>(i / 4), static_cast<unsigned char>(63 - i / 4),
                     static_cast<unsigned char>(i % 64), 0};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 12; ++x)
            putpixel(paletted, x, y, x * 20 + y);

    save_bitmap((dir + "/seed24.bmp").c_str(), colour, nullptr);
    save_bitmap((dir + "/seed8.bmp").c_str(), paletted, pal);
    save_bitmap((dir + "/seed32.tga").c_str(), colour, nullptr);
    save_bitmap((dir + "/seed8.tga").c_str(), paletted, pal);
    save_bitmap((dir + "/seed24.pcx").c_str(), colour, nullptr);
    save_bitmap((dir + "/seed8.pcx").c_str(), paletted, pal);
    save_jpg_ex((dir + "/seed444.jpg").c_str(), colour, nullptr, 75, JPG_SAMPLING_444, nullptr);
    save_jpg_ex((dir + "/seed422.jpg").c_str(), colour, nullptr, 50, JPG_SAMPLING_422, nullptr);
    save_jpg_ex((dir + "/seed411.jpg").c_str(), colour, nullptr, 90, JPG_SAMPLING_411, nullptr);
    save_jpg_ex((dir + "/seedgrey.jpg").c_str(), colour, nullptr, 60, JPG_GREYSCALE, nullptr);
    WriteBytes(dir + "/seedrle8.bmp", Rle8Bmp());
    WriteBytes(dir + "/seedrle.tga", RleTga());
    destroy_bitmap(colour);
    destroy_bitmap(paletted);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        abort();
    set_color_depth(32);
    jpgalleg_init();
    if (const char* dir = getenv("FUZZ_IMAGE_SEEDS"))
        WriteSeeds(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ClientGraphic surface;
    if (surface.LoadFromMemory(data, size)) {
        // Touch the picture the way the game will: a 32-bit copy and a pass
        // over every pixel.
        ClientGraphic copy;
        copy.CopyFrom(&surface);
        copy.ReplaceColor(0, 0, 0);
    }
    return 0;
}
