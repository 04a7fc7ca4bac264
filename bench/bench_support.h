// Shared set-up of the benchmarks: a headless engine over the built game
// directory, with a memory bitmap standing in for the screen so that every
// frame is presented for real.
#pragma once

// Installs Allegro without a system driver, makes the back buffer and an
// 800 x 600 screen bitmap, changes into the game directory and loads the image
// set. Safe to call from every benchmark.
void StartBenchEngine();

// Frees the image set and the screen bitmap while Allegro still runs.
void StopBenchEngine();
