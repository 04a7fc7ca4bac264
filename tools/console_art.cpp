// The console background (images/Console.jpg): a metal bezel around a black
// display. Every console draws it whole and writes its text and buttons into
// the display, whose glyph rectangles are copied with their black background,
// so the display stays pure black. The manual control console takes its two
// button images from this picture's row 328, which lies in the left panel.
#include <cmath>

#include "console_art.h"
#include "layout.h"
#include "noise.h"
#include "picture.h"
#include "text_render.h"

namespace {

// Builds the console picture back to front on one canvas and saves it. WriteConsole covers the
// whole screen with metal, then adds the display, lamps, button rack, grille, dials and name
// plate. Each painter covers what lies under it, so the order of the calls decides what stays
// visible. Raised and sunken parts differ in the sign of the strength given to DrawBevelled:
// positive brightens the upper left rim, negative darkens it. The painters share no state but the
// canvas and the read-only context that names their paints.
const SheetRect DISPLAY{124, 34, 676, 576};

void PaintButton(Canvas& c, const SheetRect& r, Colour cap, bool lit)
{
    // The three layers share this centre, and the well and cap are 4 and 6 pixels smaller on each
    // side, so housing and well stay visible as rings around the cap.
    float cx = (r.left + r.right) * 0.5f, cy = (r.top + r.bottom) * 0.5f;
    float hw = r.Width() * 0.5f, hh = r.Height() * 0.5f;
    // Housing, recessed well, then the cap.
    c.DrawBevelled(r.left, r.top, r.right, r.bottom,
                   [=](float px, float py) { return SdBox(px, py, cx, cy, hw, hh, 3.0f); },
                   Flat{Rgb(58, 64, 76)}, 2.0f, 0.7f);
    c.DrawBevelled(r.left, r.top, r.right, r.bottom,
                   [=](float px, float py) { return SdBox(px, py, cx, cy, hw - 4, hh - 4, 4.0f); },
                   Flat{Rgb(14, 16, 20)}, 1.5f, -0.8f);
    // Both states come from one paint; the unlit cap keeps the hue at 22 percent brightness.
    Colour body = lit ? cap : cap * 0.22f;
    c.DrawBevelled(r.left, r.top, r.right, r.bottom,
                   [=](float px, float py) { return SdBox(px, py, cx, cy, hw - 6, hh - 6, 4.0f); },
                   [=](float px, float py) {
                       // d is 0 at the centre and 1 at the middle of each housing side, so a lit
                       // cap fades from 1.25 times its colour towards 0.75, an unlit one only from
                       // 1.0 towards 0.75.
                       float d = std::sqrt((px - cx) * (px - cx) / (hw * hw) + (py - cy) * (py - cy) / (hh * hh));
                       float glow = lit ? 1.25f - 0.5f * d : 1.0f - 0.25f * d;
                       return body * glow;
                   },
                   2.5f, lit ? 0.5f : 0.9f);
    // A glint on the upper left of the cap.
    c.Draw(r.left, r.top, r.right, r.bottom,
           [=](float px, float py) { return SdBox(px, py, cx - hw * 0.35f, r.top + 9.0f, hw * 0.25f, 1.0f, 1.0f); },
           Flat{lit ? Rgb(255, 255, 255) : Rgb(90, 100, 110)}, lit ? 0.6f : 0.35f);
}

// Brushed metal with a few panel seams and rivets.
void PaintBezel(Canvas& c, const ContentContext& ctx)
{
    Colour hi = ctx.Paint("bezel.light"), lo = ctx.Paint("bezel.dark");
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x) {
            // The noise runs 45 times faster down than across, which stretches it into horizontal
            // brush strokes. A value of 0.5 mixes both paints equally: 0.35 + 0.15.
            float brush = Fbm(x * 0.02f, y * 0.9f, 3, 501);
            float shade = 1.0f - 0.35f * (static_cast<float>(y) / SCREEN_H);
            c.Set(x, y, Mix(lo, hi, 0.35f + 0.3f * brush) * shade);
        }
    // A dark line with a light one just after it reads as a groove. PaintDisplay later covers the
    // middle stretch of these two horizontal seams.
    for (int y : {30, 578})
        for (int x = 0; x < SCREEN_W; ++x) {
            c.Set(x, y, lo * 0.5f);
            c.Set(x, y + 1, hi * 1.1f);
        }
    for (int x : {116, 683})
        for (int y = 0; y < SCREEN_H; ++y) {
            c.Set(x, y, lo * 0.5f);
            c.Set(x + 1, y, hi * 1.1f);
        }
    // Rivets come after the seams because one pair lands on a seam: 12 + 14 * 48 = 684, on the
    // vertical lines at 683 and 684.
    for (int x = 12; x < SCREEN_W; x += 48)
        for (int y : {14, 589}) {
            c.DrawBevelled(x - 3, y - 3, x + 3, y + 3, [=](float px, float py) { return SdCircle(px, py, x + 0.5f, y + 0.5f, 2.2f); },
                           Flat{hi}, 1.2f, 0.9f);
        }
}

void PaintDisplay(Canvas& c, const ContentContext& ctx)
{
    float cx = (DISPLAY.left + DISPLAY.right) * 0.5f, cy = (DISPLAY.top + DISPLAY.bottom) * 0.5f;
    float hw = DISPLAY.Width() * 0.5f, hh = DISPLAY.Height() * 0.5f;
    c.DrawBevelled(DISPLAY.left - 8, DISPLAY.top - 8, DISPLAY.right + 8, DISPLAY.bottom + 8,
                   [=](float px, float py) { return SdBox(px, py, cx, cy, hw + 7, hh + 7, 14.0f); }, Flat{ctx.Paint("bezel.light")},
                   4.0f, -0.9f);
    Colour edge = ctx.Paint("display.edge");
    c.Draw(DISPLAY.left - 2, DISPLAY.top - 2, DISPLAY.right + 2, DISPLAY.bottom + 2,
           [=](float px, float py) { return SdBox(px, py, cx, cy, hw + 1.5f, hh + 1.5f, 9.0f); }, Flat{edge});
    // The display itself: pure black, exactly.
    c.Draw(DISPLAY.left, DISPLAY.top, DISPLAY.right, DISPLAY.bottom,
           [=](float px, float py) { return SdBox(px, py, cx, cy, hw, hh, 8.0f); },
           Flat{Colour{}});
    // Set replaces pixels instead of blending, so nothing of the layers below remains. The inset
    // of 4 keeps this block's square corners inside the 8 pixel rounding: a corner pixel's centre
    // is 3.5 from the arc's centre on both axes, about 4.95 away.
    for (int y = DISPLAY.top + 4; y < DISPLAY.bottom - 4; ++y)
        for (int x = DISPLAY.left + 4; x < DISPLAY.right - 4; ++x)
            c.Set(x, y, Colour{});
}

void PaintIndicators(Canvas& c, const ContentContext& ctx)
{
    static const char* lights[] = {"light.green", "light.green", "light.amber", "light.green", "light.red", "light.green"};
    for (int i = 0; i < 6; ++i)
        for (int col = 0; col < 2; ++col) {
            float x = 34.0f + col * 48, y = 70.0f + i * 36;
            // Three of the four values of the two low bits mean lit, and the inputs depend only on
            // the lamp's place in the grid.
            bool on = (Hash2(i, col, 7) & 3) != 0;
            // Adding the column shifts the right-hand lamps by one entry: row 1 is green on the
            // left and amber on the right.
            Colour lamp = ctx.Paint(lights[(i + col) % 6]) * (on ? 1.0f : 0.25f);
            c.DrawBevelled(x - 9, y - 9, x + 9, y + 9, [=](float px, float py) { return SdCircle(px, py, x, y, 7.0f); },
                           Flat{ctx.Paint("bezel.dark")}, 1.5f, -0.8f);
            c.DrawBevelled(x - 6, y - 6, x + 6, y + 6, [=](float px, float py) { return SdCircle(px, py, x, y, 4.6f); },
                           [=](float px, float py) {
                               float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y)) / 4.6f;
                               return lamp * (1.3f - 0.6f * d);
                           },
                           1.5f, 0.6f);
            c.Draw(x - 10, y + 9, x + 10, y + 13, [=](float px, float py) { return SdBox(px, py, x, y + 11, 9, 1.6f, 0.8f); },
                   Flat{ctx.Paint("bezel.dark") * 0.7f});
        }
}

void PaintGrille(Canvas& c, float x0, float y0, int columns, int rows, const ContentContext& ctx)
{
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            // Odd rows move by half the 9 pixel pitch so the holes interlock. The 10 by 17 grid
            // that starts at x = 18 reaches 18 + 81 + 4.5 + 2.4 = 105.9, short of the seam at 116.
            float x = x0 + i * 9 + (j % 2) * 4.5f, y = y0 + j * 8;
            c.DrawBevelled(x - 4, y - 4, x + 4, y + 4, [=](float px, float py) { return SdCircle(px, py, x, y, 2.4f); },
                           Flat{ctx.Paint("bezel.dark") * 0.35f}, 1.0f, -0.9f);
        }
}

void PaintDials(Canvas& c, const ContentContext& ctx)
{
    for (int i = 0; i < 3; ++i) {
        float x = 741.5f, y = 100.0f + i * 110;
        c.DrawBevelled(x - 34, y - 34, x + 34, y + 34, [=](float px, float py) { return SdCircle(px, py, x, y, 31); },
                       Flat{ctx.Paint("bezel.light")}, 3.0f, 0.8f);
        c.Draw(x - 30, y - 30, x + 30, y + 30, [=](float px, float py) { return SdCircle(px, py, x, y, 26); }, Flat{Rgb(6, 10, 12)});
        for (int t = 0; t <= 10; ++t) {
            // Angles count counter-clockwise from the right, and the sine is subtracted because y
            // grows downwards. The ticks start at the lower left and go clockwise over the top to
            // straight down, 3.93 - 5.5 = -1.57.
            float a = 3.93f - t * 0.55f;
            Vec2 p0{x + std::cos(a) * 20, y - std::sin(a) * 20}, p1{x + std::cos(a) * 24, y - std::sin(a) * 24};
            c.Draw(x - 30, y - 30, x + 30, y + 30, [=](float px, float py) { return SdSegment(px, py, p0, p1, 0.7f); },
                   Flat{t > 7 ? ctx.Paint("light.red") : ctx.Paint("display.edge")});
        }
        // The needles stand at 2.6, 1.8 and 1.0 radians, all short of the red ticks, which begin
        // at 3.93 - 8 * 0.55 = -0.47.
        float a = 3.5f - (0.9f + i * 0.8f);
        Vec2 tip{x + std::cos(a) * 21, y - std::sin(a) * 21};
        c.Draw(x - 30, y - 30, x + 30, y + 30, [=](float px, float py) { return SdSegment(px, py, {x, y}, tip, 1.1f); },
               Flat{ctx.Paint("light.amber")});
        // The hub goes on last to hide the root of the needle.
        c.DrawBevelled(x - 5, y - 5, x + 5, y + 5, [=](float px, float py) { return SdCircle(px, py, x, y, 3.5f); },
                       Flat{ctx.Paint("bezel.light")}, 1.5f, 0.8f);
    }
    // A bar meter below the dials.
    for (int i = 0; i < 16; ++i) {
        float y = 545.0f - i * 9;
        // Counted from the bottom, eight green and three amber bars are lit; the fourth amber bar
        // and the four red ones are dimmed.
        bool lit = i < 11;
        Colour c0 = i < 8 ? ctx.Paint("gauge.green") : i < 12 ? ctx.Paint("gauge.amber") : ctx.Paint("gauge.red");
        c.DrawBevelled(712, y - 4, 772, y + 4, [=](float px, float py) { return SdBox(px, py, 741.5f, y, 26, 3, 1.0f); },
                       Flat{lit ? c0 : c0 * 0.2f}, 1.0f, 0.6f);
    }
}

void PaintPlate(Canvas& c, const std::string& text, float centreX, float top, const ContentContext& ctx)
{
    TextMask m = RenderText(ctx.fontPath, text, 11.0f, 2.0f);
    // Leaves 12 pixels of plate on either side of the text, whatever its length.
    float w = m.width + 24.0f;
    c.DrawBevelled(centreX - w / 2 - 2, top - 2, centreX + w / 2 + 2, top + 20, [=](float px, float py) {
        return SdBox(px, py, centreX, top + 9, w / 2, 9, 3.0f);
    }, Flat{ctx.Paint("bezel.dark")}, 2.0f, -0.7f);
    PaintText(c, m, static_cast<int>(centreX - m.width / 2.0f), static_cast<int>(top + 9 - m.height / 2.0f),
              [&](float, float) { return ctx.Paint("display.edge") * 0.9f; });
}

}  // namespace

void PaintButtonRow(Canvas& c, const ContentContext& ctx, bool small)
{
    PaintButton(c, LARGE_BUTTON_LIT, ctx.Paint("button.large"), true);
    PaintButton(c, LARGE_BUTTON_UNLIT, ctx.Paint("button.large"), false);
    // WriteConsole passes false: by the positions in console_art.h the second small button starts
    // at x = 131, inside the display, which begins at 124.
    if (small) {
        PaintButton(c, SMALL_BUTTON_LIT, ctx.Paint("button.small"), true);
        PaintButton(c, SMALL_BUTTON_UNLIT, ctx.Paint("button.small"), false);
    }
}

bool WriteConsole(const ContentContext& ctx)
{
    Canvas c(SCREEN_W, SCREEN_H);
    PaintBezel(c, ctx);
    PaintDisplay(c, ctx);
    PaintIndicators(c, ctx);
    // The button rack on the left panel holds the manual control buttons.
    c.DrawBevelled(0, 318, 112, 394, [](float px, float py) { return SdBox(px, py, 46, 356, 62, 36, 5.0f); },
                   Flat{ctx.Paint("bezel.dark")}, 3.0f, -0.8f);
    // The ground has the same colour as the wells in PaintButton. It must be filled before the
    // buttons, or it would cover them.
    c.FillRect(0, 325, 94, 386, Rgb(14, 16, 20));
    PaintButtonRow(c, ctx, false);
    PaintGrille(c, 18, 430, 10, 17, ctx);
    PaintDials(c, ctx);
    PaintPlate(c, ctx.texts.Text("console.plate"), SCREEN_W / 2.0f, 5, ctx);
    return SavePicture(FlattenSoft(c, Key::Opaque), ctx.ImagePath("Console.jpg"), 92);
}
