// Detection and hostile behaviour: every ship sweeps a square around itself
// each frame; a ship inside is detected with a chance of its signature in
// percent. The player's sweep fills the scanner blips; a hostile ship's sweep
// picks its target, and UpdateShipAI attacks, evades or flies home.
#pragma once

#include <cstdint>

struct Ship;

constexpr int SCANNER_BLIP_COUNT = 50;

// One scanner blip: the object's offset from the player's ship in scanner
// cells and its source rectangle on the controls sheet. An all-zero entry
// draws nothing.
struct ScannerBlip {
    int32_t cellX = 0;
    int32_t cellY = 0;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Filled by the player's sweep; entries past ScannerBlipCount are zero. A
// sweep that finds more objects than the table holds keeps the first 50.
extern ScannerBlip ScannerBlips[SCANNER_BLIP_COUNT];
extern int ScannerBlipCount;

// World units per scanner cell for a detector setting 1..4; 0 for any other
// setting (off or out of range).
int DetectorScale(int range);
// The detector system a setting uses (17 + range), or -1 for a setting
// outside 1..4.
int DetectorSystem(int range);
// The ship's detector is switched on and its system for the current setting
// works.
bool DetectorWorking(const Ship* ship);

void ScanSurroundings(Ship* ship);
// Signature growth and decay of every ship; run by UpdateShips after removal.
void UpdateSignatures();
void UpdateShipAI(Ship* ship);
void ResetDetection();
