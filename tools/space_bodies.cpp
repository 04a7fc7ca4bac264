// Suns (images/Star1.bmp) and planets (images/Planet1.bmp).
//
// Both sheets have their pure black made transparent by the game, so the
// glows fade out into black and the planets' night sides keep a faint
// ambient light: a black pixel inside a planet would be a hole to the stars.
#include <cmath>

#include "content.h"
#include "layout.h"
#include "noise.h"
#include "picture.h"

namespace {

constexpr float PI = 3.14159265f;

struct SunStyle {
    const char* core;    // palette names
    const char* mid;
    const char* corona;
    float radius;
    uint32_t seed;
};

void DrawSun(Canvas& c, int ox, const SunStyle& style, const ContentContext& ctx)
{
    Colour core = ctx.Paint(style.core), mid = ctx.Paint(style.mid), corona = ctx.Paint(style.corona);
    float cx = ox + SUN_PICTURE_SIZE * 0.5f, cy = SUN_PICTURE_SIZE * 0.5f, R = style.radius;
    for (int y = 0; y < SUN_PICTURE_SIZE; ++y)
        for (int x = ox; x < ox + SUN_PICTURE_SIZE; ++x) {
            float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            float r = std::sqrt(dx * dx + dy * dy);
            float angle = std::atan2(dy, dx);
            // Corona: a soft glow with faint streamers, gone before the edge.
            float streak = 0.75f + 0.5f * Fbm(angle * 3.0f + 10.0f, r * 0.03f, 3, style.seed + 7);
            float fall = std::exp(-(r - R) / (R * 0.32f)) * streak;
            float edgeFade = 1.0f - SmoothStep(38.0f, 49.5f, r);
            if (r > R - 1.0f)
                c.Add(x, y, Mix(corona, mid, Clamp01(fall)) * (Clamp01(fall) * 0.9f * edgeFade));
            if (r < R + 1.0f) {
                // Disc with limb darkening and boiling granulation.
                float mu = std::sqrt(std::max(0.0f, 1.0f - (r * r) / (R * R)));
                float gran = Fbm(dx * 0.5f + 50.0f, dy * 0.5f + 50.0f, 3, style.seed);
                Colour disc = Mix(mid, core, std::pow(mu, 1.3f)) * (0.9f + 0.16f * gran);
                disc = Mix(disc, mid * 0.85f, 0.35f * (1.0f - mu));
                float cover = Clamp01(R + 0.5f - r);
                c.Over(x, y, disc, cover);
            }
        }
}

// Lit sphere: n the surface normal, returns the light reaching it.
float Diffuse(float nx, float ny, float nz)
{
    const float lx = -0.62f, ly = -0.48f, lz = 0.62f;  // light from the upper left
    float len = std::sqrt(lx * lx + ly * ly + lz * lz);
    return std::max(0.0f, (nx * lx + ny * ly + nz * lz) / len);
}

struct SurfacePoint {
    float lon, lat;  // radians
    float nx, ny, nz;
};

// Calls shade(point) for every pixel of a sphere of radius R at (cx, cy);
// shade returns the lit colour, an atmosphere rim is added on top.
template <class Shade>
void DrawSphere(Canvas& c, float cx, float cy, float R, Colour atmosphere, float atmosphereStrength, Shade shade)
{
    int x0 = static_cast<int>(cx - R - 6), x1 = static_cast<int>(cx + R + 6);
    int y0 = static_cast<int>(cy - R - 6), y1 = static_cast<int>(cy + R + 6);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            float dx = (x + 0.5f - cx) / R, dy = (y + 0.5f - cy) / R;
            float d2 = dx * dx + dy * dy;
            float r = std::sqrt(d2) * R;
            if (d2 < 1.0f + 2.0f / R) {
                float nz = std::sqrt(std::max(0.0f, 1.0f - d2));
                SurfacePoint p{std::atan2(dx, nz), std::asin(std::max(-1.0f, std::min(1.0f, -dy))), dx, dy, nz};
                Colour col = shade(p);
                float rim = std::pow(1.0f - nz, 3.0f) * atmosphereStrength * (0.25f + Diffuse(dx, dy, nz));
                col = col + atmosphere * rim;
                c.Over(x, y, col, Clamp01(R + 0.5f - r));
            }
            // Thin halo of air outside the limb on the lit side.
            if (atmosphereStrength > 0 && r > R - 0.5f) {
                float h = std::exp(-(r - R) / 1.6f) * atmosphereStrength * 0.55f;
                float lit = Clamp01(0.2f + Diffuse(dx / std::sqrt(d2), dy / std::sqrt(d2), 0.15f) * 1.4f);
                c.Add(x, y, atmosphere * (h * lit));
            }
        }
}

Colour Lit(Colour albedo, const SurfacePoint& p, float ambient = 0.045f)
{
    return albedo * (ambient + 1.05f * Diffuse(p.nx, p.ny, p.nz));
}

// A blue world with continents, ice and cloud (the default planet).
void DrawEarthlike(Canvas& c, float cx, float cy, const ContentContext& ctx)
{
    Colour deep = ctx.Paint("planet.ocean.deep"), shallow = ctx.Paint("planet.ocean.shallow");
    Colour green = ctx.Paint("planet.land.green"), dry = ctx.Paint("planet.land.dry");
    Colour ice = ctx.Paint("planet.ice"), cloud = ctx.Paint("planet.cloud"), city = ctx.Paint("planet.city");
    DrawSphere(c, cx, cy, 70.0f, ctx.Paint("planet.air"), 0.9f, [&](const SurfacePoint& p) {
        float u = p.lon * 1.3f + 4.0f, v = p.lat * 1.6f + 2.0f;
        float h = Fbm(u * 1.6f, v * 1.6f, 6, 11);
        float land = SmoothStep(0.52f, 0.56f, h);
        Colour ocean = Mix(deep, shallow, SmoothStep(0.42f, 0.53f, h));
        Colour ground = Mix(green, dry, SmoothStep(0.45f, 0.7f, Fbm(u * 3.0f, v * 3.0f, 4, 12)));
        Colour albedo = Mix(ocean, ground, land);
        float polar = SmoothStep(1.05f, 1.2f, std::fabs(p.lat) + 0.15f * Fbm(u * 4, v * 4, 3, 13));
        albedo = Mix(albedo, ice, polar);
        float clouds = SmoothStep(0.5f, 0.72f, Fbm(u * 2.4f + 9.0f, v * 4.0f, 5, 14));
        albedo = Mix(albedo, cloud, clouds * 0.85f);
        Colour col = Lit(albedo, p);
        // City lights on the night side of the land.
        float night = 1.0f - SmoothStep(0.0f, 0.12f, Diffuse(p.nx, p.ny, p.nz));
        float lights = land * (1.0f - clouds) * night * SmoothStep(0.78f, 0.9f, ValueNoise(u * 40, v * 40, 15));
        return col + city * (lights * 0.8f);
    });
}

// Brightness factor of a cratered surface: about one cell in three holds a
// crater of its own size, with a dark floor and a bright rim.
float Craters(float x, float y, uint32_t seed)
{
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float k = 1.0f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            uint32_t h = Hash2(ix + dx, iy + dy, seed);
            if ((h & 0xFF) > 90)
                continue;
            float px = ix + dx + 0.2f + 0.6f * ((h >> 8) & 0xFF) / 255.0f;
            float py = iy + dy + 0.2f + 0.6f * ((h >> 16) & 0xFF) / 255.0f;
            float r = 0.08f + 0.22f * (h >> 24) / 255.0f;
            float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y)) / r;
            if (d < 1.25f)
                k *= d < 0.85f ? 0.78f + 0.1f * d : 1.0f + 0.35f * (1.0f - std::fabs(d - 1.02f) / 0.23f);
        }
    return k;
}

// A rust-red desert world with dark plains and craters.
void DrawDesert(Canvas& c, float cx, float cy, const ContentContext& ctx)
{
    Colour rust = ctx.Paint("planet.rust"), dark = ctx.Paint("planet.rust.dark"), pale = ctx.Paint("planet.rust.pale");
    Colour ice = ctx.Paint("planet.ice");
    DrawSphere(c, cx, cy, 66.0f, ctx.Paint("planet.dust"), 0.45f, [&](const SurfacePoint& p) {
        float u = p.lon * 1.4f + 20.0f, v = p.lat * 1.7f + 5.0f;
        float h = Fbm(u * 2.0f, v * 2.0f, 6, 21);
        Colour albedo = Mix(dark, rust, SmoothStep(0.35f, 0.6f, h));
        albedo = Mix(albedo, pale, SmoothStep(0.62f, 0.8f, Fbm(u * 5, v * 5, 4, 22)) * 0.6f);
        albedo = albedo * Craters(u * 3.0f, v * 3.0f, 23);
        float polar = SmoothStep(1.22f, 1.32f, p.lat + 0.1f * Fbm(u * 6, v * 6, 2, 24));
        albedo = Mix(albedo, ice, polar);
        return Lit(albedo, p, 0.05f);
    });
}

// A banded gas giant with one great storm.
void DrawGasGiant(Canvas& c, float cx, float cy, const ContentContext& ctx)
{
    Colour bands[4] = {ctx.Paint("planet.gas.cream"), ctx.Paint("planet.gas.tan"), ctx.Paint("planet.gas.amber"),
                       ctx.Paint("planet.gas.brown")};
    Colour storm = ctx.Paint("planet.gas.storm");
    DrawSphere(c, cx, cy, 72.0f, ctx.Paint("planet.gas.haze"), 0.5f, [&](const SurfacePoint& p) {
        float turb = Fbm(p.lon * 3.0f + 30.0f, p.lat * 8.0f, 5, 31) - 0.5f;
        float t = p.lat * 5.5f + turb * 1.6f;
        float band = 0.5f + 0.5f * std::sin(t * 2.0f) * std::cos(t * 0.7f + 1.0f);
        int i = static_cast<int>(band * 3.0f);
        float f = band * 3.0f - i;
        Colour albedo = Mix(bands[std::min(i, 3)], bands[std::min(i + 1, 3)], f);
        albedo = albedo * (0.9f + 0.2f * Fbm(p.lon * 12.0f, p.lat * 30.0f, 3, 32));
        // The storm: an oval swirl south of the equator.
        float sx = (p.lon - 0.35f) / 0.32f, sy = (p.lat + 0.42f) / 0.13f;
        float s = sx * sx + sy * sy;
        if (s < 1.6f) {
            float swirl = 0.5f + 0.5f * std::sin(std::atan2(sy, sx) * 2.0f + s * 5.0f);
            albedo = Mix(albedo, Mix(storm, bands[0], swirl * 0.4f), SmoothStep(1.6f, 0.7f, s));
        }
        return Lit(albedo, p, 0.04f);
    });
}

}  // namespace

bool WriteSunAndPlanets(const ContentContext& ctx)
{
    Canvas suns(STAR_SHEET_W, STAR_SHEET_H);
    const SunStyle styles[SUN_PICTURE_COUNT] = {
        {"sun.yellow.core", "sun.yellow.mid", "sun.yellow.corona", 27.0f, 101},
        {"sun.red.core", "sun.red.mid", "sun.red.corona", 31.0f, 102},
        {"sun.blue.core", "sun.blue.mid", "sun.blue.corona", 22.0f, 103},
    };
    for (int i = 0; i < SUN_PICTURE_COUNT; ++i)
        DrawSun(suns, SunPictureRect(i).left, styles[i], ctx);

    Canvas planets(PLANET_SHEET_W, PLANET_SHEET_H);
    float cy = PlanetPictureRect(0).top + PLANET_PICTURE_SIZE * 0.5f;
    DrawDesert(planets, PlanetPictureRect(0).left + PLANET_PICTURE_SIZE * 0.5f, cy, ctx);
    DrawEarthlike(planets, PlanetPictureRect(1).left + PLANET_PICTURE_SIZE * 0.5f, cy, ctx);
    DrawGasGiant(planets, PlanetPictureRect(2).left + PLANET_PICTURE_SIZE * 0.5f, cy, ctx);

    bool ok = SavePicture(FlattenSoft(suns, Key::Black), ctx.ImagePath("Star1.bmp"));
    return SavePicture(FlattenSoft(planets, Key::Black, 0.0f, 0.5f), ctx.ImagePath("Planet1.bmp")) && ok;
}
