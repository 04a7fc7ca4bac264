// The ship sheet (images/Ships1.pcx): the Kalveron seen from above, facing
// right, in six engine frames and a force-wall frame, and the hostile raider,
// plain and shielded. The game never recolours this sheet, so black stays
// opaque and the frame background is the magenta mask.
//
// Engine frames: the game runs the cycle 0, 1, .. 5, 4, .. 1 while moving and
// rests on frame 5, so frame 0 has the longest flame and frame 5 only an idle
// glow.
#include <cmath>
#include <vector>

#include "content.h"
#include "layout.h"
#include "noise.h"
#include "picture.h"

namespace {

// A soft-edged exhaust plume pointing left from (x, y).
void DrawFlame(Canvas& c, float x, float y, float length, float width, Colour core, Colour outer)
{
    if (length <= 0.0f)
        return;
    c.Glow(x - length - 2, y - width - 2, x + 1, y + width + 2, [=](float px, float py) {
        float u = (x - px) / length;  // 0 at the nozzle, 1 at the tip
        if (u < -0.15f || u > 1.0f)
            return Colour{};
        float halfW = width * (1.0f - 0.85f * Clamp01(u)) + 0.4f;
        float v = std::fabs(py - y) / halfW;
        if (v > 1.0f)
            return Colour{};
        float heat = (1.0f - Clamp01(u)) * (1.0f - v * v);
        Colour col = Mix(outer, core, SmoothStep(0.35f, 0.9f, heat));
        return col * ((0.35f + 0.9f * heat) * Clamp01(1.0f - u * 0.9f));
    });
}

// Distance from p to the nearest edge of a hexagonal lattice with unit cells
// (0 on an edge, 0.5 at a cell's centre).
float HexEdgeDistance(float x, float y)
{
    const float sx = 1.0f, sy = 1.7320508f;
    float ax = std::floor(x / sx) + 0.5f, ay = std::floor(y / sy) + 0.5f;
    float bx = std::floor((x - 0.5f) / sx) + 0.5f, by = std::floor((y - 1.0f) / sy) + 0.5f;
    float hx = x - ax * sx, hy = y - ay * sy;
    float kx = x - (bx + 0.5f) * sx, ky = y - (by + 0.5f) * sy;
    if (kx * kx + ky * ky < hx * hx + hy * hy) {
        hx = kx;
        hy = ky;
    }
    hx = std::fabs(hx);
    hy = std::fabs(hy);
    float d = std::max(hx * 0.5f * sx + hy * 0.5f * sy, hx);
    return 0.5f - d;
}

// Force wall: a lattice of hexagonal cells over a bright rim; the ship shows
// between the lines.
void DrawShield(Canvas& c, float cx, float cy, float radius, float cell, Colour colour)
{
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float r = std::sqrt(dx * dx + dy * dy);
            if (r > radius + 1.0f)
                continue;
            float e = HexEdgeDistance(dx / cell + 0.25f, dy / cell + 0.1f);
            float line = 1.0f - SmoothStep(0.03f, 0.09f, e);
            float fresnel = std::pow(Clamp01(r / radius), 3.0f);
            float rim = Clamp01(1.0f - std::fabs(r - radius + 0.8f) / 1.2f);
            float a = Clamp01(line * (0.3f + 0.6f * fresnel) + rim);
            if (a > 0.02f)
                c.Over(x, y, colour * (0.7f + 0.3f * fresnel), a);
        }
}

struct KalveronPaint {
    Colour hull, panel, dark, accent, glow, window;
};

std::vector<Vec2> Mirrored(const std::vector<Vec2>& upper, float cy)
{
    std::vector<Vec2> out;
    for (Vec2 p : upper)
        out.push_back({p.x, 2 * cy - p.y});
    return out;
}

// The Kalveron: a long arrowhead hull with swept wings that carry two engine
// pods, canards at the bow and a raised bridge, in an 80 x 80 frame facing +x.
void DrawKalveron(Canvas& c, const KalveronPaint& k, int engineFrame, bool shielded, Colour shield,
                  Colour flameCore, Colour flameOuter)
{
    const float cy = 40.0f;
    std::vector<Vec2> hullTop{{78, 40}, {70, 36}, {56, 32.5f}, {40, 31}, {24, 32}, {15, 35}, {13, 40}};
    std::vector<Vec2> hull = hullTop;
    for (int i = static_cast<int>(hullTop.size()) - 2; i > 0; --i)
        hull.push_back({hullTop[i].x, 2 * cy - hullTop[i].y});
    std::vector<Vec2> wing{{55, 33}, {30, 31.5f}, {17, 19}, {35, 18}};
    std::vector<Vec2> pod{{39, 15.5f}, {35, 12}, {13, 12.5f}, {10.5f, 15}, {10.5f, 19}, {13, 21.5f}, {35, 21}, {39, 18}};
    std::vector<Vec2> canard{{67, 35}, {61, 33.5f}, {57, 27.5f}, {61.5f, 27.5f}};
    const float podY = 16.75f;

    // Engine plumes go under the hull.
    const float flameLength[6] = {15, 12.5f, 10, 7.5f, 5, 2.5f};
    float len = shielded ? 2.5f : flameLength[engineFrame];
    for (float y : {podY, 2 * cy - podY})
        DrawFlame(c, 10.5f, y, len, 3.0f, flameCore, flameOuter);
    DrawFlame(c, 13.0f, cy, len * 0.85f, 3.4f, flameCore, flameOuter);

    for (const std::vector<Vec2>& w : {wing, Mirrored(wing, cy)})
        c.DrawBevelled(18, 10, 56, 70, [&](float px, float py) { return SdPolygon(px, py, w); }, Flat{k.panel}, 2.0f, 0.6f);
    for (const std::vector<Vec2>& w : {canard, Mirrored(canard, cy)})
        c.DrawBevelled(54, 24, 70, 56, [&](float px, float py) { return SdPolygon(px, py, w); }, Flat{k.panel}, 1.5f, 0.6f);
    for (float side : {-1.0f, 1.0f}) {
        std::vector<Vec2> shape = side < 0 ? pod : Mirrored(pod, cy);
        float y0 = side < 0 ? podY : 2 * cy - podY;
        c.DrawBevelled(8, y0 - 7, 42, y0 + 7, [&](float px, float py) { return SdPolygon(px, py, shape); },
                       [&](float px, float py) {
                           // Glowing vents on the outer flank, blue intakes at the front.
                           float outer = (py - y0) * side;
                           if (outer > 2.2f && outer < 3.6f && px > 15 && px < 33 && static_cast<int>(px) % 4 != 0)
                               return k.glow;
                           if (px > 35.0f)
                               return k.accent;
                           return k.hull;
                       },
                       2.0f, 0.7f);
    }
    c.DrawBevelled(11, 29, 80, 51, [&](float px, float py) { return SdPolygon(px, py, hull); },
                   [&](float px, float) {
                       // Plates: a seam every 8 pixels along the hull, darker aft.
                       float seam = std::fabs(std::fmod(px - 2.0f, 8.0f) - 4.0f) > 3.6f ? 0.84f : 1.0f;
                       return k.hull * seam * (0.9f + 0.1f * Clamp01((px - 14) / 40));
                   },
                   2.4f, 0.7f);
    // Spine stripe, bridge and bow sensor.
    c.Draw(18, cy - 1.2f, 56, cy + 1.2f, [&](float px, float py) { return SdBox(px, py, 36, cy, 18, 0.9f); },
           Flat{k.accent}, 0.9f);
    c.DrawBevelled(51, cy - 5, 66, cy + 5, [&](float px, float py) { return SdBox(px, py, 58, cy, 6.5f, 4.2f, 2.5f); },
                   Flat{k.accent}, 1.6f, 0.9f);
    c.Draw(61, cy - 3, 65, cy + 3, [&](float px, float py) { return SdBox(px, py, 62.8f, cy, 0.8f, 2.6f, 0.6f); },
           Flat{k.window});
    c.Draw(71, cy - 2, 76, cy + 2, [&](float px, float py) { return SdCircle(px, py, 73.5f, cy, 1.2f); }, Flat{k.glow});
    // Weapon emitters at the pod fronts and hatches on the aft hull.
    for (Vec2 w : {Vec2{37.5f, podY}, Vec2{37.5f, 2 * cy - podY}})
        c.Draw(w.x - 2, w.y - 2, w.x + 2, w.y + 2, [&](float px, float py) { return SdCircle(px, py, w.x, w.y, 1.2f); },
               Flat{k.dark});
    for (float x : {24.0f, 30.0f})
        for (float side : {-1.0f, 1.0f})
            c.Draw(x - 2, cy + side * 5 - 2, x + 2, cy + side * 5 + 2,
                   [&](float px, float py) { return SdBox(px, py, x, cy + side * 5, 1.6f, 1.0f); }, Flat{k.dark}, 0.8f);
    // Engine nozzles glow with the cycle.
    float idle = shielded ? 0.35f : 1.0f - engineFrame * 0.12f;
    for (Vec2 n : {Vec2{11.5f, podY}, Vec2{11.5f, 2 * cy - podY}, Vec2{14.0f, cy}})
        c.Draw(n.x - 3, n.y - 4, n.x + 3, n.y + 4, [&](float px, float py) { return SdBox(px, py, n.x, n.y, 1.2f, 2.6f, 1.0f); },
               Flat{Mix(flameOuter, flameCore, idle)});
    if (shielded)
        DrawShield(c, 40, 40, 38.5f, 5.0f, shield);
}

// The hostile raider: a crimson arrowhead with swept blades, 32 x 32.
void DrawRaider(Canvas& c, bool shielded, const ContentContext& ctx)
{
    Colour hull = ctx.Paint("raider.hull"), edge = ctx.Paint("raider.edge"), canopy = ctx.Paint("raider.canopy");
    Colour engine = ctx.Paint("raider.engine");
    const float cy = 16.0f;
    std::vector<Vec2> wings{{29.5f, cy}, {17, cy - 4}, {5, cy - 13}, {8.5f, cy - 5.5f}, {6, cy},
                            {8.5f, cy + 5.5f}, {5, cy + 13}, {17, cy + 4}};
    DrawFlame(c, 7.0f, cy, shielded ? 1.5f : 5.0f, 2.0f, ctx.Paint("raider.flame.core"), engine);
    c.DrawBevelled(3, 2, 31, 30, [&](float px, float py) { return SdPolygon(px, py, wings); },
                   [&](float, float py) {
                       float blade = std::fabs(py - cy) > 6.5f ? 1.0f : 0.0f;
                       return Mix(hull, edge, blade * 0.6f);
                   },
                   1.6f, 0.9f);
    c.DrawBevelled(9, cy - 3, 25, cy + 3, [&](float px, float py) { return SdEllipse(px, py, 16.5f, cy, 7.0f, 2.4f); },
                   Flat{edge}, 1.2f, 0.8f);
    c.Draw(18, cy - 2, 24, cy + 2, [&](float px, float py) { return SdEllipse(px, py, 21, cy, 2.4f, 1.2f); }, Flat{canopy});
    c.Draw(6, cy - 2, 10, cy + 2, [&](float px, float py) { return SdCircle(px, py, 8.0f, cy, 1.3f); }, Flat{engine});
    if (shielded)
        DrawShield(c, 16, 16, 15.2f, 3.2f, ctx.Paint("raider.shield"));
}

}  // namespace

void DrawKalveronPicture(Canvas& c, const ContentContext& ctx, int engineFrame)
{
    KalveronPaint k{ctx.Paint("kalveron.hull"),   ctx.Paint("kalveron.panel"), ctx.Paint("kalveron.dark"),
                    ctx.Paint("kalveron.accent"), ctx.Paint("kalveron.glow"),  ctx.Paint("kalveron.window")};
    DrawKalveron(c, k, engineFrame, false, ctx.Paint("kalveron.shield"), ctx.Paint("flame.core"), ctx.Paint("flame.outer"));
}

bool WriteShipSheet(const ContentContext& ctx)
{
    Picture sheet(SHIP_SHEET_WIDTH, SHIP_SHEET_HEIGHT, KEY_MAGENTA);
    KalveronPaint k{ctx.Paint("kalveron.hull"),   ctx.Paint("kalveron.panel"), ctx.Paint("kalveron.dark"),
                    ctx.Paint("kalveron.accent"), ctx.Paint("kalveron.glow"),  ctx.Paint("kalveron.window")};
    for (int f = 0; f < SHIP_FRAME_COUNT; ++f) {
        Canvas frame(SHIP_FRAME_SIZE, SHIP_FRAME_SIZE);
        bool shielded = f == SHIP_FRAME_COUNT - 1;
        DrawKalveron(frame, k, shielded ? 5 : f, shielded, ctx.Paint("kalveron.shield"), ctx.Paint("flame.core"),
                     ctx.Paint("flame.outer"));
        sheet.Blit(FlattenSoft(frame, Key::Magenta, 0.3f), SheetCellStart(SHIP_FRAME_PITCH, f), SHIP_FRAME_TOP);
    }
    for (int f = 0; f < SMALL_SHIP_FRAME_COUNT; ++f) {
        Canvas frame(SMALL_SHIP_FRAME_SIZE, SMALL_SHIP_FRAME_SIZE);
        DrawRaider(frame, f == 1, ctx);
        sheet.Blit(FlattenSoft(frame, Key::Magenta, 0.3f), SheetCellStart(SMALL_SHIP_FRAME_PITCH, f), SMALL_SHIP_FRAME_TOP);
    }
    return SavePicture(sheet, ctx.ImagePath("Ships1.pcx"));
}
