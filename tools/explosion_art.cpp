// The explosion sheet (images/Explode.pcx): fire balls in three sizes, three
// variants each, six frames from flash to fading smoke. Drawn masked over
// space, so each cell's background is magenta.
#include <cmath>

#include "content.h"
#include "layout.h"
#include "noise.h"
#include "picture.h"

namespace {

// Colour of fire by heat (0 cold smoke .. 1 white hot).
Colour FireColour(float heat, const ContentContext& ctx)
{
    static const char* names[] = {"fire.smoke", "fire.red", "fire.orange", "fire.yellow", "fire.white"};
    float t = Clamp01(heat) * 4.0f;
    int i = std::min(3, static_cast<int>(t));
    return Mix(ctx.Paint(names[i]), ctx.Paint(names[i + 1]), t - i);
}

void DrawFireball(Canvas& c, int size, int frame, uint32_t seed, const ContentContext& ctx)
{
    float t = (frame + 0.5f) / EXPLOSION_FRAMES;  // 0..1 through the blast
    float half = size * 0.5f;
    float radius = half * (0.3f + 0.66f * std::sqrt(t));
    float scale = 6.0f / size;  // noise features scale with the cell
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = x + 0.5f - half, dy = y + 0.5f - half;
            float d = std::sqrt(dx * dx + dy * dy) / radius;
            float angle = std::atan2(dy, dx);
            float lobes = Fbm(std::cos(angle) * 1.5f + seed % 17, std::sin(angle) * 1.5f + t * 0.7f, 3, seed);
            float billow = Fbm(x * scale * 1.8f + seed % 31, y * scale * 1.8f, 4, seed + 3);
            float edge = 0.75f + 0.45f * lobes;
            // Density: solid inside the lobed edge; late frames erode from
            // the middle out, leaving a broken ring of smoke.
            float density = (edge - d) * 3.0f + (billow - 0.5f) * 1.6f;
            float hollow = SmoothStep(0.45f, 1.0f, t) * (1.0f - d) * 2.2f;
            density -= hollow + SmoothStep(0.6f, 1.0f, t) * (0.9f - billow) * 1.4f;
            if (density <= 0.0f)
                continue;
            float heat = (1.15f - 1.05f * t) * (1.0f - 0.55f * d) + (billow - 0.5f) * 0.5f;
            Colour col = FireColour(heat, ctx);
            c.SetLight(x, y, col * (Clamp01(density) * (0.55f + 0.45f * Clamp01(heat * 2.0f))), Clamp01(density * 2.0f));
        }
    // Sparks flying out of the bigger blasts.
    if (size > 30) {
        Rng rng(seed * 977u + 5);
        int sparks = size / 5;
        for (int i = 0; i < sparks; ++i) {
            float a = rng.Range(0, 6.2831853f), speed = rng.Range(0.55f, 1.0f);
            float r = half * speed * (0.35f + 0.65f * t) * 0.98f;
            int sx = static_cast<int>(half + std::cos(a) * r), sy = static_cast<int>(half + std::sin(a) * r);
            float glow = (1.0f - t) * rng.Range(0.6f, 1.0f);
            if (glow > 0.15f && c.Inside(sx, sy))
                c.Set(sx, sy, FireColour(0.55f + glow * 0.5f, ctx) * glow, 1.0f);
        }
    }
}

}  // namespace

bool WriteExplosions(const ContentContext& ctx)
{
    Picture sheet(EXPLODE_W, EXPLODE_H, KEY_MAGENTA);
    for (const ExplosionCell& e : EXPLOSION_CELLS)
        for (int v = 0; v < EXPLOSION_VARIANTS; ++v) {
            uint32_t seed = 1000u + e.size * 10u + v;
            for (int f = 0; f < EXPLOSION_FRAMES; ++f) {
                Canvas cell(e.size, e.size);
                DrawFireball(cell, e.size, f, seed, ctx);
                sheet.Blit(FlattenSoft(cell, Key::Magenta, 0.2f), e.x1 + f * (e.size + 1), e.y1 + v * (e.size + 1));
            }
        }
    return SavePicture(sheet, ctx.ImagePath("Explode.pcx"));
}
