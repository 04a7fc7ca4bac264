/*
 * Makes repeatable randomness in two ways. Rng steps a stored state, so its results depend on the
 * order of calls, whereas the noise functions keep no state and depend only on position and seed.
 * They draw on Hash2: NoiseWrapped blends the hashed values of four lattice corners, Fbm and
 * TileableFbm sum such noise at doubling frequencies, and CellDistance turns hash bits into
 * points.
 */
#include "noise.h"

#include <cmath>

uint32_t Rng::Next()
{
    // splitmix64, folded to 32 bits
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<uint32_t>(z >> 32);
}

float Rng::Gauss()
{
    float s = 0;
    for (int i = 0; i < 4; ++i)
        s += Unit();
    // Four uniforms have mean 2 and variance 4/12, so the factor is the square root of 3; the
    // result stays within about 3.46 of zero.
    return (s - 2.0f) * 1.7320508f;
}

uint32_t Hash2(int x, int y, uint32_t seed)
{
    uint32_t h = seed * 0x27D4EB2Du;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h *= 0x165667B1u;
    h ^= h >> 15;
    h *= 0x85EBCA77u;
    h ^= h >> 13;
    return h;
}

static float Lattice(int x, int y, uint32_t seed)
{
    return (Hash2(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

static float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

static float NoiseWrapped(float x, float y, int period, uint32_t seed)
{
    float fx = std::floor(x), fy = std::floor(y);
    int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    float tx = Smooth(x - fx), ty = Smooth(y - fy);
    // The second modulo brings negative coordinates into range: with period 4, -1 becomes 3.
    // Period 0 turns wrapping off.
    auto wrap = [period](int v) { return period > 0 ? ((v % period) + period) % period : v; };
    int x0 = wrap(ix), x1 = wrap(ix + 1), y0 = wrap(iy), y1 = wrap(iy + 1);
    float a = Lattice(x0, y0, seed), b = Lattice(x1, y0, seed);
    float c = Lattice(x0, y1, seed), d = Lattice(x1, y1, seed);
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

float ValueNoise(float x, float y, uint32_t seed) { return NoiseWrapped(x, y, 0, seed); }

float Fbm(float x, float y, int octaves, uint32_t seed)
{
    float sum = 0, amp = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += ValueNoise(x, y, seed + o * 101u) * amp;
        total += amp;
        amp *= 0.5f;
        x *= 2.0f;
        y *= 2.0f;
    }
    return sum / total;
}

float TileableFbm(float x, float y, int period, int octaves, uint32_t seed)
{
    float sum = 0, amp = 1, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += NoiseWrapped(x, y, period, seed + o * 101u) * amp;
        total += amp;
        amp *= 0.5f;
        x *= 2.0f;
        y *= 2.0f;
        // The period doubles with the coordinates, so each octave repeats over the same input
        // distance.
        period *= 2;
    }
    return sum / total;
}

float CellDistance(float x, float y, uint32_t seed)
{
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    float best = 9.0f;
    // The nearest point may lie in a neighbouring cell, so the eight around this one are searched
    // too.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            uint32_t h = Hash2(ix + dx, iy + dy, seed);
            float px = ix + dx + (h & 0xFFFF) / 65536.0f;
            float py = iy + dy + (h >> 16) / 65536.0f;
            float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
            if (d < best)
                best = d;
        }
    return best;
}
