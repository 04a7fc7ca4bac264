// The title picture (images/Title.jpg, 640 x 480, shown at 80, 60): the
// Kalveron above a planet at sunrise, the name VANTRELL across the top. The
// title menu writes its four items centred at screen rows 348 to 456 (rows
// 288 to 396 of this picture) with black glyph boxes, so that band is kept
// dark and starless in the middle.
#include <cmath>

#include "content.h"
#include "layout.h"
#include "noise.h"
#include "picture.h"
#include "text_render.h"

namespace {

constexpr float MENU_X0 = 200, MENU_X1 = 440;
constexpr float MENU_Y0 = TITLE_MENU_TOP - TITLE_PICTURE_Y - 10.0f;    // 278
constexpr float MENU_Y1 = MENU_BOTTOM - TITLE_PICTURE_Y + 6.0f;  // 402

// 1 inside the menu band (with a soft border), 0 away from it.
float MenuBand(float x, float y)
{
    float dx = std::max(0.0f, std::max(MENU_X0 - x, x - MENU_X1));
    float dy = std::max(0.0f, std::max(MENU_Y0 - y, y - MENU_Y1));
    return 1.0f - SmoothStep(0.0f, 40.0f, std::sqrt(dx * dx + dy * dy));
}

void PaintSky(Canvas& c, const ContentContext& ctx)
{
    Colour top = ctx.Paint("title.sky.top"), low = ctx.Paint("title.sky.low");
    Colour neb1 = ctx.Paint("title.nebula.a"), neb2 = ctx.Paint("title.nebula.b");
    for (int y = 0; y < TITLE_PICTURE_HEIGHT; ++y)
        for (int x = 0; x < TITLE_PICTURE_WIDTH; ++x) {
            float t = static_cast<float>(y) / TITLE_PICTURE_HEIGHT;
            Colour col = Mix(top, low, t);
            float cloud = Fbm(x / 140.0f + 3.0f, y / 110.0f, 6, 701);
            float wisp = Fbm(x / 60.0f, y / 45.0f + 9.0f, 5, 702);
            float body = SmoothStep(0.45f, 0.8f, cloud) * (0.55f + 0.6f * wisp);
            // The nebula lies in a diagonal sweep from the upper left.
            float sweep = std::exp(-std::pow((x * 0.6f + y - 260.0f) / 210.0f, 2.0f));
            col = col + Mix(neb1, neb2, wisp) * (body * sweep * 1.3f * (1.0f - 0.9f * MenuBand(x, y)));
            c.Set(x, y, col);
        }
    Rng rng(703);
    for (int i = 0; i < 900; ++i) {
        float x = rng.Range(0, TITLE_PICTURE_WIDTH), y = rng.Range(0, 440);
        float b = std::pow(rng.Unit(), 3.0f);
        if (MenuBand(x, y) > 0.05f)
            continue;
        Colour tint = Mix(Rgb(170, 190, 255), Rgb(255, 230, 200), rng.Unit());
        float r = 0.45f + b * 1.1f;
        c.Glow(x - 4, y - 4, x + 4, y + 4, [=](float px, float py) {
            float d2 = (px - x) * (px - x) + (py - y) * (py - y);
            return tint * ((0.25f + 0.9f * b) * std::exp(-d2 / (r * r)));
        });
    }
}

// A planet filling the bottom of the picture, the sun rising behind its limb.
void PaintPlanet(Canvas& c, const ContentContext& ctx)
{
    const float cx = 300.0f, cy = 1080.0f, R = 655.0f;  // top of the limb at y 425
    Colour deep = ctx.Paint("planet.ocean.deep"), shallow = ctx.Paint("planet.ocean.shallow");
    Colour land = ctx.Paint("planet.land.green"), cloud = ctx.Paint("planet.cloud"), air = ctx.Paint("planet.air");
    for (int y = 380; y < TITLE_PICTURE_HEIGHT; ++y)
        for (int x = 0; x < TITLE_PICTURE_WIDTH; ++x) {
            float dx = (x + 0.5f - cx) / R, dy = (y + 0.5f - cy) / R;
            float r = std::sqrt(dx * dx + dy * dy);
            if (r < 1.0f) {
                float nz = std::sqrt(1.0f - r * r);
                float lon = std::atan2(dx, nz) * 6.0f, lat = std::asin(-dy) * 9.0f;
                float h = Fbm(lon * 1.2f + 5, lat * 1.2f, 6, 711);
                Colour albedo = Mix(deep, shallow, SmoothStep(0.4f, 0.55f, h));
                albedo = Mix(albedo, land, SmoothStep(0.56f, 0.6f, h));
                albedo = Mix(albedo, cloud, SmoothStep(0.5f, 0.75f, Fbm(lon * 2.0f, lat * 3.5f, 5, 712)) * 0.85f);
                // Lit from behind the limb on the right: a bright crescent edge.
                float lx = 0.55f, ly = -0.8f, lz = -0.1f;
                float diffuse = std::max(0.0f, dx * lx + dy * ly + nz * lz);
                float rim = std::pow(1.0f - nz, 4.0f);
                Colour col = albedo * (0.03f + 1.1f * diffuse) + air * (rim * (0.4f + diffuse * 2.0f));
                c.Over(x, y, col, Clamp01((1.0f - r) * R + 0.5f));
            }
            // Atmosphere glow above the limb.
            float above = (r - 1.0f) * R;
            if (above > -1.0f && above < 16.0f) {
                float side = Clamp01(0.35f + (x - cx) / 500.0f);
                c.Add(x, y, air * (0.5f * side * std::exp(-std::max(0.0f, above) / 4.0f) * (1.0f - 0.8f * MenuBand(x, y))));
            }
        }
    // The sun just at the limb, with a horizontal flare.
    const float sx = 505.0f, sy = 456.0f;
    Colour sun = ctx.Paint("title.sun");
    c.Glow(0, 300, TITLE_PICTURE_WIDTH, TITLE_PICTURE_HEIGHT, [=](float px, float py) {
        float dx = px - sx, dy = py - sy;
        float d = std::sqrt(dx * dx + dy * dy);
        // Behind the planet only the flare and a little halo come through.
        float above = Clamp01((std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy)) - R) / 3.0f + 0.5f);
        float core = std::exp(-d * d / 50.0f) * 2.2f * above;
        float halo = std::exp(-d / 16.0f) * (0.25f + 0.6f * above);
        float flare = std::exp(-std::fabs(dy) / 1.5f) * std::exp(-std::fabs(dx) / 110.0f) * 0.8f;
        return sun * ((core + halo + flare) * (1.0f - MenuBand(px, py)));
    });
}

void PaintShip(Canvas& c, const ContentContext& ctx)
{
    const float scale = 2.3f, angle = 0.36f;
    const Vec2 at{492, 212};
    Vec2 centre = Rotate(Vec2{40, 40} * scale, angle);
    c.SetTransform(scale, angle, at.x - centre.x, at.y - centre.y);
    DrawKalveronPicture(c, ctx, 0);
    c.ResetTransform();
}

void PaintName(Canvas& c, const ContentContext& ctx)
{
    TextMask name = RenderText(ctx.fontPath, ctx.texts.Text("title.name"), 86.0f, 7.0f);
    TextMask outline = Dilate(name, 2.0f);
    TextMask glow = Dilate(name, 7.0f);
    int x = (TITLE_PICTURE_WIDTH - name.width) / 2, y = 26;
    Colour glowColour = ctx.Paint("title.glow"), edge = ctx.Paint("title.edge");
    Colour top = ctx.Paint("title.metal.top"), mid = ctx.Paint("title.metal.mid"), low = ctx.Paint("title.metal.low");
    PaintText(c, glow, x - 7, y - 7, [&](float, float) { return glowColour; }, 0.35f);
    PaintText(c, outline, x - 2, y - 2, [&](float, float) { return edge; });
    PaintText(c, name, x, y, [&](float, float v) {
        // Chrome: bright above a horizon line across the letters, darker below.
        float t = (v - 0.18f) / 0.62f;
        Colour col = t < 0.5f ? Mix(top, mid, t * 2.0f) : Mix(low, mid, (1.0f - t) * 0.8f);
        return col;
    });
    TextMask sub = RenderText(ctx.fontPath, ctx.texts.Text("title.subtitle"), 15.0f, 5.0f);
    PaintText(c, sub, (TITLE_PICTURE_WIDTH - sub.width) / 2, y + name.height + 2,
              [&](float, float) { return ctx.Paint("title.subtitle"); });
}

}  // namespace

bool WriteTitle(const ContentContext& ctx)
{
    Canvas c(TITLE_PICTURE_WIDTH, TITLE_PICTURE_HEIGHT);
    PaintSky(c, ctx);
    PaintPlanet(c, ctx);
    PaintShip(c, ctx);
    PaintName(c, ctx);
    return SavePicture(FlattenSoft(c, Key::Opaque), ctx.ImagePath("Title.jpg"), 92);
}
