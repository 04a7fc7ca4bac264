// The content generator's drawing surface: a floating-point picture with a
// coverage channel, drawn with anti-aliased distance-field shapes.
//
// Colours are stored premultiplied by coverage, so a pixel's colour is what it
// looks like over black; coverage says how much of the pixel was painted. The
// sheet writers decide from it which pixels become the transparent colour.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

struct Colour {
    float r = 0, g = 0, b = 0;
};

inline Colour operator+(Colour a, Colour b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Colour operator-(Colour a, Colour b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Colour operator*(Colour a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Colour operator*(Colour a, Colour b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }

// 0..255 components, the way palettes are written down.
inline Colour Rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }
inline Colour Mix(Colour a, Colour b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }
inline float SmoothStep(float e0, float e1, float x)
{
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}
inline float Luminance(Colour c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

struct Vec2 {
    float x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }
// Turns v by angle radians, counter-clockwise on a y-down screen.
inline Vec2 Rotate(Vec2 v, float angle)
{
    float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

class Canvas {
public:
    Canvas(int w, int h);

    int Width() const { return width; }
    int Height() const { return height; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    Colour ColourAt(int x, int y) const { return colour[Index(x, y)]; }
    float CoverageAt(int x, int y) const { return coverage[Index(x, y)]; }
    // The colour a painted pixel has on its own (not darkened by coverage).
    Colour TrueColourAt(int x, int y) const;

    // Paints c over the pixel with opacity a (0..1).
    void Over(int x, int y, Colour c, float a);
    // Adds light: colour grows, coverage grows with the light's brightness.
    void Add(int x, int y, Colour c);
    // Replaces the pixel outright with colour c at coverage a.
    void Set(int x, int y, Colour c, float a = 1.0f);
    // Replaces the pixel with an already premultiplied colour (light that
    // fades out: the colour carries the fade, coverage only the mask).
    void SetLight(int x, int y, Colour premultiplied, float a);
    void Fill(Colour c, float a = 1.0f);
    void FillRect(int x0, int y0, int x1, int y1, Colour c);  // x1, y1 exclusive
    // Copies another canvas in with its coverage (premultiplied "over").
    void Paste(const Canvas& src, int dx, int dy);

    // Shapes are given in drawing coordinates, which map to pixels by
    // scale, then a turn (counter-clockwise on screen), then an offset. The
    // identity is the default; per-pixel operations ignore the transform.
    void SetTransform(float scale, float angle, float tx, float ty);
    void ResetTransform() { SetTransform(1.0f, 0.0f, 0.0f, 0.0f); }

    // Paints every pixel whose centre lies inside the shape given by a signed
    // distance function (negative inside), anti-aliased over one pixel. paint
    // gives the colour at a point; only the box x0..x1, y0..y1 (drawing
    // coordinates) is visited.
    template <class Shape, class Paint>
    void Draw(float x0, float y0, float x1, float y1, Shape shape, Paint paint, float opacity = 1.0f)
    {
        float bx0, by0, bx1, by1;
        DeviceBounds(x0, y0, x1, y1, bx0, by0, bx1, by1);
        int ix0 = std::max(0, static_cast<int>(std::floor(bx0)) - 1);
        int iy0 = std::max(0, static_cast<int>(std::floor(by0)) - 1);
        int ix1 = std::min(width - 1, static_cast<int>(std::ceil(bx1)) + 1);
        int iy1 = std::min(height - 1, static_cast<int>(std::ceil(by1)) + 1);
        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x) {
                Vec2 p = ToDrawing(x + 0.5f, y + 0.5f);
                float cover = Clamp01(0.5f - shape(p.x, p.y) * scale);
                if (cover > 0.0f)
                    Over(x, y, paint(p.x, p.y), cover * opacity);
            }
    }

    // Adds light: light(x, y) in drawing coordinates gives the colour added to
    // the pixel there (glows, flames).
    template <class Light>
    void Glow(float x0, float y0, float x1, float y1, Light light)
    {
        float bx0, by0, bx1, by1;
        DeviceBounds(x0, y0, x1, y1, bx0, by0, bx1, by1);
        for (int y = std::max(0, static_cast<int>(by0) - 1); y <= std::min(height - 1, static_cast<int>(by1) + 1); ++y)
            for (int x = std::max(0, static_cast<int>(bx0) - 1); x <= std::min(width - 1, static_cast<int>(bx1) + 1); ++x) {
                Vec2 p = ToDrawing(x + 0.5f, y + 0.5f);
                Colour c = light(p.x, p.y);
                if (c.r > 0.0f || c.g > 0.0f || c.b > 0.0f)
                    Add(x, y, c);
            }
    }

    // A solid shape with a bevelled rim: within bevel pixels of its edge the
    // colour brightens where the edge faces the light (upper left) and darkens
    // where it faces away, which makes flat plates read as raised.
    template <class Shape, class Paint>
    void DrawBevelled(float x0, float y0, float x1, float y1, Shape shape, Paint paint, float bevel, float strength)
    {
        Draw(x0, y0, x1, y1, shape, [&](float px, float py) {
            float gx = shape(px + 0.5f, py) - shape(px - 0.5f, py);
            float gy = shape(px, py + 0.5f) - shape(px, py - 0.5f);
            float g = std::sqrt(gx * gx + gy * gy);
            float facing = g > 1e-5f ? (gx * -0.6f + gy * -0.8f) / g : 0.0f;
            float rim = 1.0f - Clamp01(-shape(px, py) / bevel);
            return paint(px, py) * std::max(0.0f, 1.0f + strength * rim * facing - 0.12f * rim);
        });
    }

    // Visits every pixel with its centre and lets f change colour and coverage.
    template <class F>
    void ForEach(F f)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                f(x + 0.5f, y + 0.5f, colour[Index(x, y)], coverage[Index(x, y)]);
    }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * width + x; }
    Vec2 ToDrawing(float px, float py) const;
    void DeviceBounds(float x0, float y0, float x1, float y1, float& bx0, float& by0, float& bx1, float& by1) const;

    int width;
    int height;
    std::vector<Colour> colour;
    std::vector<float> coverage;
    float scale = 1.0f, angle = 0.0f, offsetX = 0.0f, offsetY = 0.0f;
};

// Signed distance functions: negative inside, in pixels.
float SdCircle(float px, float py, float cx, float cy, float r);
float SdEllipse(float px, float py, float cx, float cy, float rx, float ry);
// Axis-aligned box with centre, half sizes and corner radius.
float SdBox(float px, float py, float cx, float cy, float hw, float hh, float radius = 0.0f);
// Capsule around the segment a..b.
float SdSegment(float px, float py, Vec2 a, Vec2 b, float r);
// Closed polygon (any winding, may be concave).
float SdPolygon(float px, float py, const std::vector<Vec2>& pts);
// Ring (circle outline) of the given width.
float SdRing(float px, float py, float cx, float cy, float r, float halfWidth);

// A paint of one flat colour.
struct Flat {
    Colour c;
    Colour operator()(float, float) const { return c; }
};
