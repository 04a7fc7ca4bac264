// The sender pictures (images/Pics1.bmp): 58 x 75 portraits at the places
// the message list gives: the six crew (senders 3 to 8), the ship's computer
// (0), fleet command (1) and the Kalveron itself (22). The sheet is drawn
// masked but never recoloured: black stays opaque, and no portrait holds
// magenta.
#include <cmath>

#include "content.h"
#include "layout.h"
#include "noise.h"
#include "picture.h"

namespace {

// PaintBust draws the style last, over the head, except that Long also has a part behind the head
// and Bald draws nothing.
enum class Hair { Short, Long, Curly, Bald, Swept };

// The text fields are palette names looked up through ctx.Paint; sender picks the place on the
// sheet and also varies the backdrop noise.
struct Face {
    int sender;
    const char* skin;
    const char* hair;
    const char* uniform;
    const char* trim;
    const char* backdrop;
    Hair style;
    bool beard;
    bool alien;     // ridged brow, large dark eyes, no hair
    bool glasses;
    float build;    // shoulder width factor
    int pips;       // rank marks on the collar
};

const float CX = PORTRAIT_W * 0.5f;

// Sets every pixel, so it has to run before anything else is drawn on the canvas.
void PaintBackdrop(Canvas& c, Colour backdrop, uint32_t seed)
{
    for (int y = 0; y < PORTRAIT_H; ++y)
        for (int x = 0; x < PORTRAIT_W; ++x) {
            float n = Fbm(x * 0.12f, y * 0.12f, 3, seed);
            // The light falls from 1.15 at the top to about 0.61 at row 74, and the noise shifts
            // it by at most 0.125 either way.
            float light = 1.15f - 0.55f * (static_cast<float>(y) / PORTRAIT_H) + 0.25f * (n - 0.5f);
            c.Set(x, y, backdrop * light);
        }
}

// Paints from back to front, so the order of the calls decides what covers what: the collar hides
// the lower neck, and the beard and hair lie over the finished face. Shapes are signed distances,
// negative inside, so std::max of two keeps their overlap and std::max with a negated one cuts
// that shape out.
void PaintBust(Canvas& c, const Face& f, const ContentContext& ctx)
{
    Colour skin = ctx.Paint(f.skin), hair = ctx.Paint(f.hair), uniform = ctx.Paint(f.uniform), trim = ctx.Paint(f.trim);
    // With CX at 29, a build of 1.15 gives 28.75 and nearly fills the width; much more would push
    // the shoulders off the sides.
    float hw = 25.0f * f.build;
    // Shoulders and uniform.
    c.DrawBevelled(CX - hw - 2, 52, CX + hw + 2, 80, [=](float px, float py) { return SdBox(px, py, CX, 70, hw, 16, 12); },
                   [=](float px, float) { return uniform * (1.05f - 0.25f * std::fabs(px - CX) / hw); }, 4.0f, 0.6f);
    // Neck, then the collar over it.
    c.DrawBevelled(CX - 8, 40, CX + 8, 60, [=](float px, float py) { return SdBox(px, py, CX, 51, 6.5f, 8, 3); },
                   Flat{skin * 0.82f}, 2.0f, 0.6f);
    std::vector<Vec2> collar{{CX - 11, 55}, {CX, 64}, {CX + 11, 55}, {CX + 13, 58}, {CX, 68}, {CX - 13, 58}};
    c.DrawBevelled(CX - 14, 54, CX + 14, 69, [&](float px, float py) { return SdPolygon(px, py, collar); }, Flat{trim}, 1.2f, 0.7f);
    for (int i = 0; i < f.pips; ++i) {
        // Pips run towards the right edge: with four, the last is centred at 54.5 and ends at
        // 55.7, and a fifth at 58 would fall off the picture.
        float x = CX + 15 + i * 3.5f, y = 63;
        c.Draw(x - 2, y - 2, x + 2, y + 2, [=](float px, float py) { return SdCircle(px, py, x, y, 1.2f); }, Flat{trim * 1.2f});
    }
    // Long hair falls behind the head and onto the shoulders.
    if (f.style == Hair::Long)
        c.DrawBevelled(CX - 17, 14, CX + 17, 62, [=](float px, float py) {
            // Two locks down the sides, open under the chin.
            return std::max(SdBox(px, py, CX, 38, 15.5f, 22, 8), -SdBox(px, py, CX, 58, 8.5f, 14, 4));
        },
                       [=](float px, float py) { return hair * (0.8f + 0.3f * ValueNoise(px * 0.8f, py * 0.2f, 9)); }, 3.0f, 0.6f);
    // Ears and head.
    for (float side : {-1.0f, 1.0f})
        c.DrawBevelled(CX + side * 13 - 3, 28, CX + side * 13 + 3, 40,
                       [=](float px, float py) { return SdEllipse(px, py, CX + side * 12.5f, 34, 2.6f, 4.2f); }, Flat{skin * 0.9f}, 1.5f, 0.6f);
    auto head = [=](float px, float py) { return SdEllipse(px, py, CX, 31, 11.8f, 15.0f); };
    c.DrawBevelled(CX - 13, 15, CX + 13, 47, head, [=](float px, float py) {
        // Light from the upper left, a little colour in the cheeks.
        float shade = 1.08f - 0.3f * Clamp01((px - CX + 8) / 22) - 0.15f * Clamp01((py - 30) / 16);
        return skin * shade;
    }, 3.5f, 0.35f);
    if (f.alien)
        for (int i = 0; i < 3; ++i) {
            // The ridges sit at rows 19, 22.5 and 26, and i pulls both ends in, so they narrow
            // from 14 to 10 pixels towards the eyes.
            float y = 19.0f + i * 3.5f;
            c.Draw(CX - 9, y - 1, CX + 9, y + 1, [=](float px, float py) { return SdSegment(px, py, {CX - 7 + i, y}, {CX + 7 - i, y}, 0.6f); },
                   Flat{skin * 0.7f});
        }
    // Eyes, brows, nose, mouth.
    for (float side : {-1.0f, 1.0f}) {
        float ex = CX + side * 5.2f, ey = 32;
        if (f.alien) {
            c.Draw(ex - 3, ey - 3, ex + 3, ey + 3, [=](float px, float py) { return SdEllipse(px, py, ex, ey, 2.6f, 2.0f); }, Flat{Rgb(12, 16, 30)});
            c.Draw(ex - 2, ey - 2, ex + 2, ey + 2, [=](float px, float py) { return SdCircle(px, py, ex - 0.8f, ey - 0.6f, 0.6f); },
                   Flat{Rgb(200, 230, 255)});
            // Skips the white, brow and glasses, so the glasses flag has no effect on an alien
            // face.
            continue;
        }
        c.Draw(ex - 3, ey - 2, ex + 3, ey + 2, [=](float px, float py) { return SdEllipse(px, py, ex, ey, 2.3f, 1.2f); }, Flat{Rgb(236, 232, 226)});
        c.Draw(ex - 2, ey - 2, ex + 2, ey + 2, [=](float px, float py) { return SdCircle(px, py, ex + 0.3f, ey, 1.0f); }, Flat{ctx.Paint("eye")});
        // The side term flips the tilt so that both brows drop towards the nose: the left runs
        // from row 29.1 down to 29.3, the right from 28.7 down to 29.7.
        c.Draw(ex - 3, ey - 5, ex + 3, ey - 2, [=](float px, float py) {
            return SdSegment(px, py, {ex - 2.6f, ey - 2.6f + side * 0.3f}, {ex + 2.4f, ey - 3.0f - side * 0.3f}, 0.6f);
        }, Flat{hair * 0.7f});
        if (f.glasses)
            c.Draw(ex - 4, ey - 4, ex + 4, ey + 4, [=](float px, float py) { return SdRing(px, py, ex, ey, 3.0f, 0.45f); }, Flat{Rgb(60, 60, 70)});
    }
    c.Draw(CX - 3, 32, CX + 3, 41, [=](float px, float py) { return SdSegment(px, py, {CX + 0.5f, 34}, {CX + 1.5f, 39}, 0.7f); },
           Flat{skin * 0.7f});
    c.Draw(CX - 5, 41, CX + 5, 46, [=](float px, float py) { return SdSegment(px, py, {CX - 3.2f, 43.2f}, {CX + 3.2f, 43.0f}, 0.65f); },
           Flat{Mix(skin, Rgb(140, 50, 50), 0.5f) * 0.75f});
    if (f.beard)
        c.DrawBevelled(CX - 12, 36, CX + 12, 50, [=](float px, float py) {
            // The second ellipse clears the beard from the middle of the face down to row 42.
            return std::max(SdEllipse(px, py, CX, 40, 11.5f, 9.5f), -SdEllipse(px, py, CX, 37.5f, 9.0f, 4.5f));
        }, [=](float px, float py) {
            // The beard covers the rows where the mouth was drawn, so the lips are painted again
            // as part of its fill.
            float mouth = SdEllipse(px, py, CX, 43.1f, 3.6f, 1.2f);
            return mouth < 0 ? Mix(skin, Rgb(140, 50, 50), 0.5f) * 0.7f : hair * (0.85f + 0.3f * ValueNoise(px, py, 4));
        }, 2.0f, 0.5f);
    // Hair on top.
    auto hairPaint = [=](float px, float py) { return hair * (0.8f + 0.35f * ValueNoise(px * 1.2f, py * 0.5f, 5)); };
    switch (f.style) {
    case Hair::Short:
        c.DrawBevelled(CX - 13, 13, CX + 13, 32, [=](float px, float py) {
            // The hairline is at row 23 in the middle and drops at the sides, to about 27.8 when
            // 12 pixels out, which makes the sideburns.
            return std::max(SdEllipse(px, py, CX, 27, 12.6f, 13.5f), py - 23.0f - 4.0f * Clamp01(std::fabs(px - CX) / 12 - 0.6f) * 3);
        }, hairPaint, 2.5f, 0.6f);
        break;
    case Hair::Swept:
        c.DrawBevelled(CX - 14, 12, CX + 14, 32, [=](float px, float py) {
            // The 0.35 slope tilts the hairline: 8 pixels left of CX it is at row 18.2, 8 pixels
            // right at 23.8.
            return std::max(SdEllipse(px, py, CX + 1, 26, 13.0f, 14.0f), py - 21.0f - 0.35f * (px - CX) - 6.0f * Clamp01(std::fabs(px - CX) / 12 - 0.75f) * 3);
        }, hairPaint, 2.5f, 0.6f);
        break;
    case Hair::Long:
        c.DrawBevelled(CX - 14, 12, CX + 14, 30, [=](float px, float py) {
            // A notch 3 pixels right of CX lifts the hairline from row 22 to 17, as a parting.
            return std::max(SdEllipse(px, py, CX, 27, 13.2f, 13.8f), py - 22.0f + 5.0f * Clamp01(1.0f - std::fabs(px - CX - 3) / 5));
        }, hairPaint, 2.5f, 0.6f);
        break;
    case Hair::Curly:
        for (int i = 0; i < 14; ++i) {
            // Fourteen steps of 0.2243 make half a turn, starting at the left; sine is negative
            // there, so the curls arch over the head, each close enough to overlap the next.
            float a = 3.14159f + i * 0.2243f;
            float x = CX + std::cos(a) * 11.5f, y = 28 + std::sin(a) * 13.0f;
            c.DrawBevelled(x - 5, y - 5, x + 5, y + 5, [=](float px, float py) { return SdCircle(px, py, x, y, 3.8f); }, hairPaint, 2.0f, 0.7f);
        }
        break;
    case Hair::Bald:
        break;
    }
}

void PaintFrame(Canvas& c, Colour line)
{
    for (int x = 0; x < PORTRAIT_W; ++x) {
        c.Set(x, 0, line);
        c.Set(x, PORTRAIT_H - 1, line * 0.6f);
    }
    // Runs after the rows, so the columns decide the corners: the lower left one is bright and the
    // upper right one dark.
    for (int y = 0; y < PORTRAIT_H; ++y) {
        c.Set(0, y, line);
        c.Set(PORTRAIT_W - 1, y, line * 0.6f);
    }
}

// The ship's computer: a glowing eye in rings over a scrolling waveform.
void PaintComputer(Canvas& c, const ContentContext& ctx)
{
    Colour glow = ctx.Paint("computer.glow");
    PaintBackdrop(c, ctx.Paint("backdrop.computer"), 300);
    // Each ring is wider, thinner and dimmer than the one before: radius 8, 14.5 and 21 at 1, 0.75
    // and 0.5 of the glow.
    for (int i = 0; i < 3; ++i)
        c.Draw(0, 0, 58, 75, [=](float px, float py) { return SdRing(px, py, CX, 30, 8.0f + i * 6.5f, 0.8f - i * 0.15f); },
               Flat{glow * (1.0f - i * 0.25f)});
    c.Glow(0, 0, 58, 75, [=](float px, float py) {
        float d = std::sqrt((px - CX) * (px - CX) + (py - 30) * (py - 30));
        return glow * (0.9f * std::exp(-d * d / 18.0f));
    });
    for (int x = 6; x < 52; ++x) {
        // The slower sine sets the envelope of the faster one, so the trace swells and shrinks but
        // stays within 4 rows of row 62.
        float y = 62 + 4.0f * std::sin(x * 0.55f) * std::sin(x * 0.13f + 1);
        c.Draw(x - 1, y - 2, x + 2, y + 2, [=](float px, float py) { return SdSegment(px, py, {x + 0.0f, y}, {x + 1.0f, y}, 0.6f); },
               Flat{glow * 0.8f});
    }
}

void PaintShipPicture(Canvas& c, const ContentContext& ctx)
{
    PaintBackdrop(c, ctx.Paint("backdrop.space"), 322);
    Rng rng(322);
    // The ranges leave out the outermost pixels, which the frame covers.
    for (int i = 0; i < 40; ++i)
        c.Set(rng.Int(1, 56), rng.Int(1, 73), Rgb(200, 210, 255) * rng.Range(0.3f, 1.0f));
    // Bow up, a little turned: the frame's centre (40, 40) goes to (27, 38).
    const float scale = 0.82f, angle = 1.7f;
    Vec2 centre = Rotate(Vec2{40, 40} * scale, angle);
    // Scaling and turning happen about the origin, so the turned centre is subtracted from the
    // target to get the shift.
    c.SetTransform(scale, angle, 27 - centre.x, 38 - centre.y);
    DrawKalveronPicture(c, ctx, 1);
    c.ResetTransform();
}

}  // namespace

bool WritePortraits(const ContentContext& ctx)
{
    const Face faces[] = {
        {3, "skin.tan", "hair.black", "uniform.command", "trim.gold", "backdrop.blue", Hair::Short, false, false, false, 1.0f, 3},
        {4, "skin.pale", "hair.blond", "uniform.science", "trim.silver", "backdrop.teal", Hair::Swept, false, false, true, 0.95f, 2},
        {5, "skin.dark", "hair.black", "uniform.ops", "trim.silver", "backdrop.green", Hair::Curly, false, false, false, 0.85f, 1},
        {6, "skin.fair", "hair.auburn", "uniform.science", "trim.silver", "backdrop.violet", Hair::Long, false, false, false, 0.9f, 2},
        {7, "skin.alien", "hair.black", "uniform.alien", "trim.silver", "backdrop.amber", Hair::Bald, false, true, false, 0.9f, 1},
        {8, "skin.ruddy", "hair.brown", "uniform.ops", "trim.gold", "backdrop.red", Hair::Short, true, false, false, 1.15f, 1},
        {1, "skin.fair", "hair.grey", "uniform.fleet", "trim.gold", "backdrop.fleet", Hair::Swept, true, false, false, 1.05f, 4},
    };
    Picture sheet(PICS_W, PICS_H, KEY_BLACK);
    // A sender without a place gives an empty rectangle and its portrait is left out. Key::Opaque
    // lets black through unchanged.
    auto place = [&](int sender, const Canvas& c) {
        SheetRect r = SenderPicture(sender);
        if (!r.Empty())
            sheet.Blit(FlattenSoft(c, Key::Opaque), r.left, r.top);
    };
    for (const Face& f : faces) {
        Canvas c(PORTRAIT_W, PORTRAIT_H);
        PaintBackdrop(c, ctx.Paint(f.backdrop), 200 + f.sender);
        PaintBust(c, f, ctx);
        PaintFrame(c, ctx.Paint(f.trim) * 0.8f);
        place(f.sender, c);
    }
    Canvas computer(PORTRAIT_W, PORTRAIT_H);
    PaintComputer(computer, ctx);
    PaintFrame(computer, ctx.Paint("computer.glow") * 0.7f);
    place(0, computer);
    Canvas ship(PORTRAIT_W, PORTRAIT_H);
    PaintShipPicture(ship, ctx);
    PaintFrame(ship, ctx.Paint("trim.silver") * 0.8f);
    place(22, ship);
    return SavePicture(sheet, ctx.ImagePath("Pics1.bmp"));
}
