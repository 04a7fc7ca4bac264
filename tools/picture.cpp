/*
 * Turns drawn canvases into 8-bit pictures and moves those to and from image files. A canvas is
 * flattened by FlattenSoft or FlattenCutout, which start from a picture filled with the key colour
 * and write only the pixels that should show; sheets are then put together with the blits and
 * saved. SavePicture and LoadPicture go through an Allegro bitmap and start the library
 * themselves, so callers need no set-up.
 */
#include "picture.h"

#include <allegro.h>
#include <jpgalleg.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

// Widening w before the multiplication keeps the pixel count out of int arithmetic, where a large
// size could overflow.
Picture::Picture(int w, int h, Rgb8 fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill)
{
}

void Picture::FillRect(int x0, int y0, int x1, int y1, Rgb8 c)
{
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            Put(x, y, c);
}

void Picture::Blit(const Picture& src, int dx, int dy)
{
    BlitRegion(src, 0, 0, src.Width(), src.Height(), dx, dy);
}

// Put drops pixels that fall outside this picture, but Get does not check its arguments, so the
// source region must lie inside src.
void Picture::BlitRegion(const Picture& src, int sx, int sy, int w, int h, int dx, int dy)
{
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Put(dx + x, dy + y, src.Get(sx + x, sy + y));
}

static uint8_t Channel(float v)
{
    // Round half up; values are clamped first so the cast is always defined.
    float c = Clamp01(v) * 255.0f + 0.5f;
    return static_cast<uint8_t>(c);
}

Rgb8 Quantise(Colour c) { return {Channel(c.r), Channel(c.g), Channel(c.b)}; }

// Keeps a drawn pixel from being read as the key colour.
static Rgb8 AvoidKey(Rgb8 c, Key key)
{
    // One step in one channel is enough to miss an exact key match and too small to see.
    if (key == Key::Black && c == KEY_BLACK)
        return {0, 0, 1};
    if (key == Key::Magenta && c == KEY_MAGENTA)
        return {254, 0, 255};
    return c;
}

static Rgb8 KeyColour(Key key) { return key == Key::Magenta ? KEY_MAGENTA : KEY_BLACK; }

Picture FlattenSoft(const Canvas& canvas, Key key, float minCoverage, float solidCoverage)
{
    Picture out(canvas.Width(), canvas.Height(), KeyColour(key));
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            float a = canvas.CoverageAt(x, y);
            // With the default minCoverage of 0 the second test never holds, so the first is what
            // leaves untouched pixels in the key colour.
            if (key != Key::Opaque && (a <= 0.0f || a < minCoverage))
                continue;
            Rgb8 c = Quantise(canvas.ColourAt(x, y));
            // Where the game makes black transparent, a barely lit pixel at a
            // soft edge is made transparent too: kept, it would be a nearly
            // black speck hiding the stars behind a glow.
            if (key == Key::Black && a < solidCoverage && std::max(c.r, std::max(c.g, c.b)) <= 3)
                continue;
            out.Put(x, y, AvoidKey(c, key));
        }
    return out;
}

Picture FlattenCutout(const Canvas& canvas, Key key, float threshold)
{
    Picture out(canvas.Width(), canvas.Height(), KeyColour(key));
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            if (canvas.CoverageAt(x, y) < threshold)
                continue;
            out.Put(x, y, AvoidKey(Quantise(canvas.TrueColourAt(x, y)), key));
        }
    return out;
}

void StartAllegroForFiles()
{
    static bool started = false;
    if (started)
        return;
    install_allegro(SYSTEM_NONE, &errno, atexit);
    // These two settings make load_bitmap convert what it reads to 32 bits.
    set_color_depth(32);
    set_color_conversion(COLORCONV_TOTAL);
    jpgalleg_init();
    started = true;
}

static bool EndsWith(const std::string& s, const char* suffix)
{
    std::string t(suffix);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

bool SavePicture(const Picture& picture, const std::string& path, int jpegQuality)
{
    StartAllegroForFiles();
    BITMAP* bmp = create_bitmap_ex(32, picture.Width(), picture.Height());
    if (!bmp)
        return false;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            Rgb8 c = picture.Get(x, y);
            // _putpixel32 does no clipping; the loops keep within the bitmap, which has the
            // picture's size.
            _putpixel32(bmp, x, y, makecol32(c.r, c.g, c.b));
        }
    // A name with none of the three endings leaves -1 and so returns false without writing a file;
    // the match is case-sensitive, so .BMP fails.
    int result = -1;
    if (EndsWith(path, ".bmp"))
        result = save_bmp(path.c_str(), bmp, nullptr);
    else if (EndsWith(path, ".pcx"))
        result = save_pcx(path.c_str(), bmp, nullptr);
    else if (EndsWith(path, ".jpg"))
        result = save_jpg_ex(path.c_str(), bmp, nullptr, jpegQuality, JPG_SAMPLING_444, nullptr);
    destroy_bitmap(bmp);
    return result == 0;
}

Picture LoadPicture(const std::string& path)
{
    StartAllegroForFiles();
    // jpgalleg_init registered the JPEG type, so load_bitmap reads all three.
    BITMAP* bmp = load_bitmap(path.c_str(), nullptr);
    if (!bmp)
        return Picture(0, 0);
    Picture out(bmp->w, bmp->h);
    int depth = bitmap_color_depth(bmp);
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x) {
            int c = getpixel(bmp, x, y);
            out.Put(x, y, {static_cast<uint8_t>(getr_depth(depth, c)), static_cast<uint8_t>(getg_depth(depth, c)),
                           static_cast<uint8_t>(getb_depth(depth, c))});
        }
    destroy_bitmap(bmp);
    return out;
}
