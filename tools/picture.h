// Finished 8-bit pictures and the image files they are written to.
//
// A Picture is what ends up in a file: 8-bit RGB pixels. Sheets are assembled
// from flattened canvases. The game makes pure black transparent in some
// sheets (planet, sun, tiles, crew) and uses magenta as the mask colour in all
// of them, so flattening decides per sheet which pixels become the key colour
// and keeps drawn pixels off it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"

enum class Key {
    Black,    // the game turns pure black into the mask colour
    Magenta,  // the sheet is drawn masked as it is
    Opaque,   // nothing is transparent
};

struct Rgb8 {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb8& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb8& o) const { return !(*this == o); }
};

constexpr Rgb8 KEY_BLACK{0, 0, 0};
constexpr Rgb8 KEY_MAGENTA{255, 0, 255};

class Picture {
public:
    Picture(int w, int h, Rgb8 fill = KEY_BLACK);

    int Width() const { return width; }
    int Height() const { return height; }
    Rgb8 Get(int x, int y) const { return pixels[Index(x, y)]; }
    void Put(int x, int y, Rgb8 c)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[Index(x, y)] = c;
    }
    void FillRect(int x0, int y0, int x1, int y1, Rgb8 c);  // exclusive ends
    void Blit(const Picture& src, int dx, int dy);
    // Copies a w x h region of src at (sx, sy) to (dx, dy).
    void BlitRegion(const Picture& src, int sx, int sy, int w, int h, int dx, int dy);
    const std::vector<Rgb8>& Pixels() const { return pixels; }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * width + x; }

    int width;
    int height;
    std::vector<Rgb8> pixels;
};

Rgb8 Quantise(Colour c);

// Soft edges: the premultiplied colour (the picture over black). Pixels with
// less coverage than minCoverage, and for Key::Black every pixel that rounds
// to black or nearly black (no channel above 3), become the key colour;
// pixels with at least solidCoverage never do (a dark one is nudged off the
// key instead).
Picture FlattenSoft(const Canvas& canvas, Key key, float minCoverage = 0.0f, float solidCoverage = 2.0f);
// Hard edges: pixels with at least threshold coverage keep their own colour,
// the rest become the key colour.
Picture FlattenCutout(const Canvas& canvas, Key key, float threshold = 0.5f);

// Writes the picture in the format its file name gives (.bmp, .pcx as 24-bit
// through Allegro's savers, .jpg through JPGalleg). Returns false on failure.
bool SavePicture(const Picture& picture, const std::string& path, int jpegQuality = 92);
// Reads any of the three formats back (for the contact sheet); empty
// picture (0 x 0) when the file cannot be decoded.
Picture LoadPicture(const std::string& path);

// Brings up Allegro without a system driver, once, for the savers.
void StartAllegroForFiles();
