// Shared support for the headless unit tests: Allegro without a system driver
// and memory bitmaps, the back buffer, the manual clock and scripted keys, and
// a fresh temporary working directory per test.
#pragma once

#include <cstdint>
#include <string>

#include "support/basics.h"  // ReadFile, Lines, ScopedEnv

struct BITMAP;

// Installs Allegro with SYSTEM_NONE (once per process), sets 32-bit colour,
// creates an 800 x 600 BackBuffer, switches to the manual clock (starting at
// startMs, msPerRead per read) and scripted keys, and resets the game state
// and the settings (with autosave off).
void StartHeadlessEngine(uint32_t startMs = 1000000, uint32_t msPerRead = 0);
// Deletes the BackBuffer again and releases scripted keys.
void StopHeadlessEngine();

// A 32-bit memory bitmap; the caller destroys it.
BITMAP* MakeBitmap(int w, int h, int r, int g, int b);
// A 32-bit picture whose every pixel differs from its neighbours, so that a
// misplaced copy shows; none is the mask colour. The caller destroys it.
BITMAP* MakeGradient(int w, int h);
uint32_t Pixel(BITMAP* bmp, int x, int y);
uint32_t Rgb(int r, int g, int b);        // makecol in 32 bits
uint32_t Rgba32(int r, int g, int b, int a);

// Changes into a new empty directory for the lifetime of the object and back
// (and removes the directory) afterwards.
class ScopedTempDir {
public:
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;
    const std::string& Path() const { return path; }

private:
    std::string path;
    std::string previous;
};

void WriteFile(const std::string& path, const std::string& bytes);
