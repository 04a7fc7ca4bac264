// The status picture (images/Status.jpg): the Kalveron's schematic in four
// views, the button images in row 328, black elsewhere.
//
// The schematic shows the ship from above (bow to the left), from below (bow
// to the right), and end-on from the bow and the stern: a central hull with
// three pods, each pod with two energy banks and a weapon at its bow. Every
// part sits exactly under the rectangle the status console fills when that
// system is selected; the bow view (top right) is also the weapons console's
// picture.
#include <cmath>
#include <vector>

#include "console_art.h"
#include "layout.h"
#include "picture.h"
#include "text_render.h"

namespace {

struct Ink {
    Colour hull, hullLine, part, partLine, strut, label;
};

// Screen rectangle to picture coordinates.
SheetRect SchematicRect(const SchematicPart& p)
{
    return {p.screen.left - STATUS_SCHEMATIC_X, p.screen.top - STATUS_SCHEMATIC_Y, p.screen.right - STATUS_SCHEMATIC_X,
            p.screen.bottom - STATUS_SCHEMATIC_Y};
}

// The size a part is sorted by: the span between its first and last pixel.
int PaintOrderArea(const SchematicPart& p)
{
    return (p.screen.Width() - 1) * (p.screen.Height() - 1);
}

// An outlined filled shape: the outline one pixel outside the shape.
template <class Shape>
void Outlined(Canvas& c, float x0, float y0, float x1, float y1, Shape shape, Colour fill, Colour line)
{
    c.Draw(x0 - 2, y0 - 2, x1 + 2, y1 + 2, [&](float px, float py) { return shape(px, py) - 1.2f; }, Flat{line});
    c.Draw(x0, y0, x1, y1, shape, [&](float px, float py) {
        float depth = -shape(px, py);
        return fill * (1.0f + 0.35f * Clamp01(1.0f - depth / 4.0f));
    });
}

void Polygon(Canvas& c, const std::vector<Vec2>& pts, const Ink& ink)
{
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (Vec2 p : pts) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Outlined(c, x0, y0, x1, y1, [&](float px, float py) { return SdPolygon(px, py, pts); }, ink.hull, ink.hullLine);
}

void RoundBox(Canvas& c, float x0, float y0, float x1, float y1, float radius, Colour fill, Colour line)
{
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f, hw = (x1 - x0) * 0.5f, hh = (y1 - y0) * 0.5f;
    Outlined(c, x0, y0, x1, y1, [=](float px, float py) { return SdBox(px, py, cx, cy, hw, hh, std::min(radius, std::min(hw, hh))); },
             fill, line);
}

void Circle(Canvas& c, float cx, float cy, float r, Colour fill, Colour line)
{
    Outlined(c, cx - r, cy - r, cx + r, cy + r, [=](float px, float py) { return SdCircle(px, py, cx, cy, r); }, fill, line);
}

void Strut(Canvas& c, Vec2 a, Vec2 b, float w, const Ink& ink)
{
    Outlined(c, std::min(a.x, b.x) - w, std::min(a.y, b.y) - w, std::max(a.x, b.x) + w, std::max(a.y, b.y) + w,
             [=](float px, float py) { return SdSegment(px, py, a, b, w); }, ink.strut, ink.hullLine);
}

void Label(Canvas& c, const ContentContext& ctx, const std::string& text, int x, int y, Colour colour)
{
    TextMask m = RenderText(ctx.fontPath, text, 9.0f, 1.5f);
    PaintText(c, m, x, y, [&](float, float) { return colour; });
}

// The hulls, pods and struts of the four views, drawn before the parts.
void PaintFrames(Canvas& c, const Ink& ink)
{
    // Dorsal view, bow left: hull on y 99, pods above (y 22) and below (y 137).
    Strut(c, {170, 36}, {185, 84}, 6, ink);
    Strut(c, {170, 123}, {185, 114}, 6, ink);
    RoundBox(c, 76, 7, 252, 37, 12, ink.hull, ink.hullLine);
    RoundBox(c, 76, 122, 252, 152, 12, ink.hull, ink.hullLine);
    Polygon(c, {{58, 99}, {68, 87}, {92, 83}, {236, 83}, {254, 64}, {322, 64}, {331, 86}, {331, 112}, {322, 134},
                {254, 134}, {236, 115}, {92, 115}, {68, 111}}, ink);
    // Ventral view, bow right: hull on y 264, pods above (y 188) and below (y 302).
    Strut(c, {150, 202}, {140, 249}, 6, ink);
    Strut(c, {150, 288}, {140, 279}, 6, ink);
    RoundBox(c, 72, 173, 248, 203, 12, ink.hull, ink.hullLine);
    RoundBox(c, 72, 287, 248, 317, 12, ink.hull, ink.hullLine);
    Polygon(c, {{-2, 241}, {8, 229}, {68, 229}, {88, 248}, {236, 248}, {258, 251}, {266, 264}, {258, 277},
                {236, 280}, {88, 280}, {68, 299}, {8, 299}, {-2, 287}}, ink);
    // Bow view: hub and three pods.
    for (Vec2 pod : {Vec2{416, 24}, Vec2{350, 139}, Vec2{483, 139}})
        Strut(c, {416.5f, 100}, pod, 4, ink);
    Circle(c, 416.5f, 100, 21, ink.hull, ink.hullLine);
    RoundBox(c, 399, 9, 434, 40, 8, ink.hull, ink.hullLine);
    RoundBox(c, 333, 124, 368, 155, 8, ink.hull, ink.hullLine);
    RoundBox(c, 465, 124, 500, 155, 8, ink.hull, ink.hullLine);
    // Stern view: the drive between three pods.
    for (Vec2 pod : {Vec2{417, 185}, Vec2{350, 300}, Vec2{482, 300}})
        Strut(c, {417.5f, 260.5f}, pod, 4, ink);
    RoundBox(c, 399, 170, 435, 200, 8, ink.hull, ink.hullLine);
    RoundBox(c, 333, 285, 368, 315, 8, ink.hull, ink.hullLine);
    RoundBox(c, 464, 285, 500, 315, 8, ink.hull, ink.hullLine);
}

void PaintPart(Canvas& c, const SheetRect& r, int system, const Ink& ink)
{
    float x0 = r.left, y0 = r.top, x1 = r.right, y1 = r.bottom;
    float w = x1 - x0, h = y1 - y0;
    Colour fill = ink.part, line = ink.partLine;
    if (system == 13 && w > 40) {
        // Drive: a ringed nozzle block.
        RoundBox(c, x0, y0, x1, y1, 10, fill, line);
        float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
        Circle(c, cx, cy, std::min(w, h) * 0.32f, fill * 1.4f, line);
        return;
    }
    if (system == 17 && (w < 4 || h < 4)) {
        RoundBox(c, x0, y0, x1, y1, 0.5f, line, line);  // antenna or sensor line
        return;
    }
    float radius = std::min(w, h) < 10 ? 1.5f : 4.0f;
    RoundBox(c, x0, y0, x1, y1, radius, fill, line);
}

}  // namespace

bool WriteStatus(const ContentContext& ctx)
{
    Canvas c(STATUS_W, STATUS_H);
    c.Fill(Colour{});
    Ink ink{ctx.Paint("schematic.hull"), ctx.Paint("schematic.line"), ctx.Paint("schematic.part"),
            ctx.Paint("schematic.part.line"), ctx.Paint("schematic.strut"), ctx.Paint("schematic.label")};
    PaintFrames(c, ink);
    // Larger parts first so that the small ones inside them stay visible.
    std::vector<SchematicPart> parts(std::begin(SCHEMATIC_PARTS), std::end(SCHEMATIC_PARTS));
    std::stable_sort(parts.begin(), parts.end(), [](const SchematicPart& a, const SchematicPart& b) {
        return PaintOrderArea(a) > PaintOrderArea(b);
    });
    for (const SchematicPart& p : parts)
        PaintPart(c, SchematicRect(p), p.system, ink);
    Label(c, ctx, ctx.texts.Text("schematic.dorsal"), 4, 4, ink.label);
    Label(c, ctx, ctx.texts.Text("schematic.ventral"), 4, 168, ink.label);
    Label(c, ctx, ctx.texts.Text("schematic.bow"), 334, 4, ink.label);
    Label(c, ctx, ctx.texts.Text("schematic.stern"), 334, 166, ink.label);
    PaintButtonRow(c, ctx, true);
    return SavePicture(FlattenSoft(c, Key::Opaque), ctx.ImagePath("Status.jpg"), 94);
}
