// The controls sheet (images/Controls.pcx): gauge bars, the scanner (whose
// top-left cell is also the navigation console's grid cell), blips, the three
// background star sizes and the plasma bolt. The sheet is drawn masked, so
// everything around the small pieces is magenta.
#include <cmath>

#include "content.h"
#include "layout.h"
#include "picture.h"

namespace {

// A gauge bar: bright top edge, body, darker bottom edge. litColumns of the
// ten columns are lit (the half mark lights half of them).
void DrawBar(Picture& sheet, const SheetRect& r, Colour lit, Colour dark, int litColumns)
{
    const float rowShade[3] = {1.25f, 1.0f, 0.62f};
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) {
            Colour base = x < litColumns ? lit : dark;
            float shade = rowShade[std::min(y, 2)];
            if (x == 0 || x == r.Width() - 1)
                shade *= 0.8f;  // rounded ends
            sheet.Put(r.left + x, r.top + y, Quantise(base * shade));
        }
}

// A small round sprite with a glow, on magenta.
void DrawDot(Picture& sheet, const SheetRect& r, Colour core, Colour glow, float radius, bool glint)
{
    Canvas c(r.Width(), r.Height());
    float cx = r.Width() * 0.5f, cy = r.Height() * 0.5f;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float d = std::sqrt(dx * dx + dy * dy);
            float body = Clamp01(radius + 0.5f - d);
            float halo = std::exp(-d * d / (radius * radius * 2.2f)) * 0.8f;
            if (glint && (std::fabs(dx) < 0.6f || std::fabs(dy) < 0.6f))
                halo = std::max(halo, 0.55f * (1.0f - d / 3.0f));
            Colour col = glow * halo + core * body;
            c.SetLight(x, y, col, std::max(body, halo));
        }
    sheet.Blit(FlattenSoft(c, Key::Magenta, 0.22f), r.left, r.top);
}

// Scanner: square display with a 25-pixel grid whose lines start one pixel in,
// so that its top-left cell tiles seamlessly as the navigation grid; range
// rings stay clear of that cell; a dark strip at the bottom takes the range
// name the space view writes there.
void DrawScanner(Picture& sheet, const ContentContext& ctx)
{
    const SheetRect& r = HUD_SCANNER;
    Colour back = ctx.Paint("scanner.back"), line = ctx.Paint("scanner.grid");
    Colour ring = ctx.Paint("scanner.ring"), frame = ctx.Paint("scanner.frame");
    Canvas c(r.Width(), r.Height());
    c.Fill(back);
    for (int i = 0; i < r.Width(); ++i)
        for (int k = 1; k < r.Width(); k += 25) {
            c.Set(k, i, line);
            c.Set(i, k, line);
        }
    // Range rings and centre cross, centred on the blip origin.
    float cx = 51.5f, cy = 51.5f;
    for (float radius : {16.5f, 33.5f})
        c.Draw(cx - 36, cy - 36, cx + 36, cy + 36, [&](float px, float py) { return SdRing(px, py, cx, cy, radius, 0.5f); },
               Flat{ring}, 0.8f);
    for (int i = 41; i <= 62; ++i) {
        c.Set(i, 51, ring);
        c.Set(51, i, ring);
    }
    // Label strip and frame.
    c.FillRect(1, 89, r.Width() - 1, r.Height() - 1, ctx.Paint("scanner.label"));
    for (int i = 0; i < r.Width(); ++i) {
        c.Set(i, 0, frame);
        c.Set(i, r.Height() - 1, frame * 0.7f);
        c.Set(0, i, frame);
        c.Set(r.Width() - 1, i, frame * 0.7f);
        c.Set(i, 88, frame * 0.55f);
    }
    sheet.Blit(FlattenSoft(c, Key::Opaque), r.left, r.top);
}

// The plasma bolt: a white-hot core trailing off to the left.
void DrawBolt(Picture& sheet, const ContentContext& ctx)
{
    const SheetRect& r = HUD_BOLT;
    Canvas c(r.Width(), r.Height());
    Colour core = ctx.Paint("bolt.core"), glow = ctx.Paint("bolt.glow");
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) {
            float dx = (x + 0.5f - 3.0f) / 3.0f, dy = (y + 0.5f - 2.5f) / 2.5f;
            float d = std::sqrt(dx * dx + dy * dy);
            float body = Clamp01(1.25f - d * 1.4f);
            float halo = Clamp01(1.1f - d);
            c.SetLight(x, y, glow * halo + core * body, Clamp01(halo * 1.6f));
        }
    sheet.Blit(FlattenSoft(c, Key::Magenta, 0.3f), r.left, r.top);
}

}  // namespace

bool WriteControls(const ContentContext& ctx)
{
    Picture sheet(CONTROLS_W, CONTROLS_H, KEY_MAGENTA);
    Colour dark = ctx.Paint("gauge.dark");
    DrawBar(sheet, HUD_BAR_LIT1, ctx.Paint("gauge.green"), dark, 10);
    DrawBar(sheet, HUD_BAR_LIT2, ctx.Paint("gauge.amber"), dark, 10);
    DrawBar(sheet, HUD_BAR_LIT3, ctx.Paint("gauge.red"), dark, 10);
    DrawBar(sheet, HUD_BAR_DARK, dark, dark, 10);
    DrawBar(sheet, HUD_BAR_HALF, ctx.Paint("gauge.green"), dark, 5);
    DrawScanner(sheet, ctx);
    DrawDot(sheet, HUD_BLIP_SHIP, ctx.Paint("blip.ship"), ctx.Paint("blip.ship") * 0.6f, 1.2f, false);
    DrawDot(sheet, HUD_BLIP_SUN, ctx.Paint("blip.sun"), ctx.Paint("blip.sun") * 0.6f, 1.3f, false);
    DrawDot(sheet, HUD_BLIP_PLANET, ctx.Paint("blip.planet"), ctx.Paint("blip.planet") * 0.5f, 2.2f, false);
    DrawDot(sheet, HUD_STAR0, ctx.Paint("star.far"), ctx.Paint("star.far") * 0.3f, 0.45f, false);
    DrawDot(sheet, HUD_STAR1, ctx.Paint("star.mid"), ctx.Paint("star.mid") * 0.45f, 0.7f, false);
    DrawDot(sheet, HUD_STAR2, ctx.Paint("star.near"), ctx.Paint("star.near") * 0.6f, 0.9f, true);
    DrawBolt(sheet, ctx);
    return SavePicture(sheet, ctx.ImagePath("Controls.pcx"));
}
