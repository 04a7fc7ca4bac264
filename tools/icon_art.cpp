// The desktop icon: the Kalveron from the ship sheet, nose up and to the
// right, on a round night-sky badge, written as RGBA PNG files in the sizes a
// desktop's icon theme asks for, and once more as a 64 x 64 BMP with alpha
// for the game's own window (read without a PNG decoder).
#include <png.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "content.h"
#include "layout.h"

namespace fs = std::filesystem;

namespace {

const int ICON_SIZES[] = {48, 64, 128, 256};
const int WINDOW_ICON_SIZE = 64;

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); }

bool WriteRgbaPng(const std::vector<Rgba8>& pixels, int size, const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y)
        png_write_row(png, reinterpret_cast<png_const_bytep>(&pixels[static_cast<size_t>(y) * size]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A 32-bit BMP with a version 4 header, whose bit masks give the alpha
// channel its place (a plain 40-byte header has no alpha); rows bottom up.
bool WriteRgbaBmp(const std::vector<Rgba8>& pixels, int size, const std::string& path)
{
    const uint32_t FILE_HEADER = 14, INFO_HEADER = 108;
    const uint32_t imageBytes = static_cast<uint32_t>(size) * size * 4;
    std::vector<uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    PutLe(out, FILE_HEADER + INFO_HEADER + imageBytes, 4);
    PutLe(out, 0, 4);
    PutLe(out, FILE_HEADER + INFO_HEADER, 4);
    PutLe(out, INFO_HEADER, 4);
    PutLe(out, static_cast<uint32_t>(size), 4);
    PutLe(out, static_cast<uint32_t>(size), 4);
    PutLe(out, 1, 2);   // planes
    PutLe(out, 32, 2);  // bits per pixel
    PutLe(out, 3, 4);   // BI_BITFIELDS
    PutLe(out, imageBytes, 4);
    PutLe(out, 2835, 4);  // 72 dpi
    PutLe(out, 2835, 4);
    PutLe(out, 0, 4);
    PutLe(out, 0, 4);
    for (uint32_t mask : {0x00ff0000u, 0x0000ff00u, 0x000000ffu, 0xff000000u})
        PutLe(out, mask, 4);
    PutLe(out, 0x73524742u, 4);  // 'sRGB'
    for (int i = 0; i < 12; ++i)  // end points and gamma, unused with sRGB
        PutLe(out, 0, 4);
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            const Rgba8& p = pixels[static_cast<size_t>(y) * size + x];
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
            out.push_back(p.a);
        }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && written;
}

// The badge and the ship are drawn at the icon's own size (the canvas scales
// the ship's shapes), so small icons stay sharp instead of being shrunk.
std::vector<Rgba8> DrawIcon(const ContentContext& ctx, int size)
{
    const float scale = size / 104.0f;
    const float centre = size / 2.0f;
    const float radius = size * 0.47f;

    Canvas badge(size, size);
    Colour deep = ctx.Paint("icon.sky");
    Colour rim = ctx.Paint("kalveron.glow");
    badge.Draw(0, 0, static_cast<float>(size), static_cast<float>(size),
               [&](float px, float py) { return std::hypot(px - centre, py - centre) - radius; },
               [&](float, float py) { return Mix(deep * 1.6f, deep, py / size); });
    badge.Draw(0, 0, static_cast<float>(size), static_cast<float>(size),
               [&](float px, float py) { return std::fabs(std::hypot(px - centre, py - centre) - radius) - size / 96.0f; },
               [&](float, float) { return rim; });

    Canvas ship(size, size);
    // The sheet frame is 80 pixels with the ship pointing right; turned 45
    // degrees it points up and to the right, the way it flies off the badge.
    const float half = SHIP_FRAME_SIZE / 2.0f;
    const float angle = 0.785398f;
    Vec2 offset = Rotate({-half * scale, -half * scale}, angle);
    ship.SetTransform(scale, angle, centre + offset.x, centre + offset.y);
    DrawKalveronPicture(ship, ctx, 5);
    badge.Paste(ship, 0, 0);

    std::vector<Rgba8> pixels(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float a = Clamp01(badge.CoverageAt(x, y));
            Colour c = a > 0 ? badge.ColourAt(x, y) * (1.0f / a) : Colour{};
            pixels[static_cast<size_t>(y) * size + x] = {Byte(c.r), Byte(c.g), Byte(c.b), Byte(a)};
        }
    return pixels;
}

}  // namespace

bool WriteIcons(const ContentContext& ctx)
{
    for (int size : ICON_SIZES) {
        std::string dir = ctx.outDir + "/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (!WriteRgbaPng(DrawIcon(ctx, size), size, dir + "/vantrell.png")) {
            std::fprintf(stderr, "vantrell_content: cannot write %s/vantrell.png\n", dir.c_str());
            return false;
        }
    }
    const std::string windowIcon = ctx.outDir + "/icons/vantrell.bmp";
    if (!WriteRgbaBmp(DrawIcon(ctx, WINDOW_ICON_SIZE), WINDOW_ICON_SIZE, windowIcon)) {
        std::fprintf(stderr, "vantrell_content: cannot write %s\n", windowIcon.c_str());
        return false;
    }
    return true;
}
