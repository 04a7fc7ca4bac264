// Shared set-up of the benchmarks: a headless engine over the built game
// directory, with a memory bitmap standing in for the screen so that every
// frame is presented for real.
#pragma once

#include <cstdint>

struct Ship;

// Installs Allegro without a system driver, makes the back buffer and an
// 800 x 600 screen bitmap, changes into the game directory and loads the image
// set. Safe to call from every benchmark.
void StartBenchEngine();

// Frees the image set and the screen bitmap while Allegro still runs.
void StopBenchEngine();

// The busy space scene of the space and save benchmarks, at BUSY_NOW on the
// game clock: the hostile ships spread in view around the player's ship, all
// attacking, 20 plasma bolts, 5 blaster beams and 30 explosions.

constexpr int64_t BUSY_NOW = 5000000;

// Puts up to 12 hostiles in view and in attack mode; fills hostiles and
// returns how many there are.
int PlaceBusyHostiles(Ship* hostiles[]);
// Adds the bolts, beams and explosions. staggered: fired over the last
// moments, with the first beam the player's own, as in a battle under way;
// else all fired at BUSY_NOW by the hostiles.
void AddBusyProjectiles(Ship* const* hostiles, int count, bool staggered);
