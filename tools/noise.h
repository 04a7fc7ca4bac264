// Deterministic randomness for the content generator: a seeded generator and
// lattice noise. Everything is integer hashing, so the same seed gives the
// same pictures and sounds on every machine.
#pragma once

#include <cstdint>

class Rng {
public:
    explicit Rng(uint64_t seed) : state(seed) {}
    uint32_t Next();
    // Uniform in [0, 1).
    float Unit() { return (Next() >> 8) * (1.0f / 16777216.0f); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    int Int(int lo, int hiInclusive) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hiInclusive - lo + 1)); }
    // Roughly normal (sum of uniforms), mean 0, deviation about 1.
    float Gauss();

private:
    uint64_t state;
};

uint32_t Hash2(int x, int y, uint32_t seed);
// Smooth value noise in 0..1 with unit lattice spacing.
float ValueNoise(float x, float y, uint32_t seed);
// Sum of octaves of value noise, normalised to 0..1.
float Fbm(float x, float y, int octaves, uint32_t seed);
// Noise that wraps with the given period in x and y (for seamless tiles).
float TileableFbm(float x, float y, int period, int octaves, uint32_t seed);
// Cell noise: distance to the nearest of one random point per cell (0..~1.4).
float CellDistance(float x, float y, uint32_t seed);
