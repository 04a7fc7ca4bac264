/*
 * Holds a picture as premultiplied colour plus a separate coverage value per pixel, and measures
 * signed distances to simple shapes. The pixel writers ignore positions outside the canvas and
 * differ in how they mix with what is there. The transform scales, then rotates, then moves
 * drawing coordinates onto pixels, and ToDrawing goes the other way. The distance functions are
 * negative inside a shape, zero on its edge and positive outside.
 */
#include "canvas.h"

Canvas::Canvas(int w, int h)
    : width(w), height(h), colour(static_cast<size_t>(w) * h), coverage(static_cast<size_t>(w) * h, 0.0f)
{
}

// The scale must not be zero, because ToDrawing divides by it.
void Canvas::SetTransform(float s, float a, float tx, float ty)
{
    scale = s;
    angle = a;
    offsetX = tx;
    offsetY = ty;
}

Vec2 Canvas::ToDrawing(float px, float py) const
{
    if (scale == 1.0f && angle == 0.0f && offsetX == 0.0f && offsetY == 0.0f)
        return {px, py};
    // Undoes the steps in reverse order. With scale 2, no rotation and offset 10, pixel 30 maps
    // back to 10.
    return Rotate({px - offsetX, py - offsetY}, -angle) * (1.0f / scale);
}

// Takes all four corners, since after a rotation any of them may be the outermost. The result is
// not clipped to the canvas.
void Canvas::DeviceBounds(float x0, float y0, float x1, float y1, float& bx0, float& by0, float& bx1, float& by1) const
{
    bx0 = by0 = 1e9f;
    bx1 = by1 = -1e9f;
    for (Vec2 corner : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x0, y1}, Vec2{x1, y1}}) {
        Vec2 d = Rotate(corner * scale, angle);
        d.x += offsetX;
        d.y += offsetY;
        bx0 = std::min(bx0, d.x);
        by0 = std::min(by0, d.y);
        bx1 = std::max(bx1, d.x);
        by1 = std::max(by1, d.y);
    }
}

Colour Canvas::TrueColourAt(int x, int y) const
{
    float a = coverage[Index(x, y)];
    if (a <= 0.0f)
        return {};
    // Undoes the premultiplying: a stored 0.2 at coverage 0.5 is really 0.4.
    return colour[Index(x, y)] * (1.0f / a);
}

// Takes a plain colour and lays it over the pixel. Half coverage over half coverage gives 0.75.
void Canvas::Over(int x, int y, Colour c, float a)
{
    if (!Inside(x, y) || a <= 0.0f)
        return;
    a = std::min(a, 1.0f);
    size_t i = Index(x, y);
    colour[i] = colour[i] * (1.0f - a) + c * a;
    coverage[i] = coverage[i] * (1.0f - a) + a;
}

void Canvas::Add(int x, int y, Colour c)
{
    if (!Inside(x, y))
        return;
    size_t i = Index(x, y);
    colour[i] = colour[i] + c;
    // Coverage rises to the brightest channel of the added light but does not add up. The colour
    // itself is not capped and may pass 1.
    coverage[i] = std::min(1.0f, std::max(coverage[i], std::max(c.r, std::max(c.g, c.b))));
}

void Canvas::Set(int x, int y, Colour c, float a)
{
    if (!Inside(x, y))
        return;
    size_t i = Index(x, y);
    colour[i] = c * a;
    coverage[i] = a;
}

// Unlike Set, the colour is stored as given, so it can be brighter than its coverage.
void Canvas::SetLight(int x, int y, Colour premultiplied, float a)
{
    if (!Inside(x, y))
        return;
    size_t i = Index(x, y);
    colour[i] = premultiplied;
    coverage[i] = Clamp01(a);
}

void Canvas::Fill(Colour c, float a)
{
    std::fill(colour.begin(), colour.end(), c * a);
    std::fill(coverage.begin(), coverage.end(), a);
}

// The right and bottom limits are exclusive: 2 to 5 fills columns 2, 3 and 4.
void Canvas::FillRect(int x0, int y0, int x1, int y1, Colour c)
{
    for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(width, x1); ++x)
            Set(x, y, c);
}

void Canvas::Paste(const Canvas& src, int dx, int dy)
{
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) {
            float a = src.CoverageAt(x, y);
            if (a <= 0.0f || !Inside(x + dx, y + dy))
                continue;
            size_t i = Index(x + dx, y + dy);
            // The source colour already contains its coverage, so it is not multiplied again.
            colour[i] = src.ColourAt(x, y) + colour[i] * (1.0f - a);
            coverage[i] = a + coverage[i] * (1.0f - a);
        }
}

float SdCircle(float px, float py, float cx, float cy, float r)
{
    return Length({px - cx, py - cy}) - r;
}

float SdEllipse(float px, float py, float cx, float cy, float rx, float ry)
{
    // Scaled circle distance, corrected by the gradient length: exact enough
    // for anti-aliasing at the edge, which is all it is used for.
    float dx = (px - cx) / rx, dy = (py - cy) / ry;
    float k = std::sqrt(dx * dx + dy * dy);
    // At the centre the gradient would be zero divided by zero; the nearest edge is the smaller
    // radius away.
    if (k < 1e-6f)
        return -std::min(rx, ry);
    float gx = dx / rx, gy = dy / ry;
    float g = std::sqrt(gx * gx + gy * gy) / k;
    return (k - 1.0f) / std::max(g, 1e-6f);
}

// Shrinks the box by the radius, measures to that, then grows it back, which rounds the corners.
// The radius should not exceed either half size.
float SdBox(float px, float py, float cx, float cy, float hw, float hh, float radius)
{
    float qx = std::fabs(px - cx) - (hw - radius);
    float qy = std::fabs(py - cy) - (hh - radius);
    float outside = Length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float SdSegment(float px, float py, Vec2 a, Vec2 b, float r)
{
    Vec2 pa{px - a.x, py - a.y};
    Vec2 ba = b - a;
    float len2 = Dot(ba, ba);
    // Clamping to the ends gives round caps; when both ends coincide, the shape is a circle.
    float h = len2 > 0.0f ? Clamp01(Dot(pa, ba) / len2) : 0.0f;
    return Length(pa - ba * h) - r;
}

// Needs at least one point; the last joins back to the first. Squared distances are compared, so
// one root at the end is enough.
float SdPolygon(float px, float py, const std::vector<Vec2>& pts)
{
    Vec2 p{px, py};
    float d = Dot(p - pts[0], p - pts[0]);
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        Vec2 e = pts[j] - pts[i];
        Vec2 w = p - pts[i];
        float len2 = Dot(e, e);
        float h = len2 > 0.0f ? Clamp01(Dot(w, e) / len2) : 0.0f;
        Vec2 b = w - e * h;
        d = std::min(d, Dot(b, b));
        // Each edge crossed on one side of the point flips the inside flag, in either winding. One
        // comparison includes equality and the other does not, so a corner shared by two edges is
        // not counted twice.
        bool c1 = p.y >= pts[i].y, c2 = p.y < pts[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
            inside = !inside;
    }
    return (inside ? -1.0f : 1.0f) * std::sqrt(d);
}

// Radius 10 and half width 1 give zero at 9 and at 11.
float SdRing(float px, float py, float cx, float cy, float r, float halfWidth)
{
    return std::fabs(SdCircle(px, py, cx, cy, r)) - halfWidth;
}
