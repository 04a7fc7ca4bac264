// The kinds of ship: everything in which the player's ship and a hostile ship
// differ is one row of the kind table, and the rules read the row of a ship's
// kind instead of asking which kind it is. A new kind is a new row (and its
// frames on the ship sheet).
//
// Kinds enter the game from two places only, the start values of a new ship
// and the saved game; the save refuses a kind without a row (ShipKindKnown).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/sheet_geometry.h"
#include "space/ship_records.h"

class ClientGraphic;

// One band of a hit table: the rolls up to `last` (of 0..99), from the end of
// the band before, hit `system`.
struct HitBand {
    int last;
    int system;
};
constexpr int MAX_HIT_BANDS = 32;

// The values a new ship of the kind starts with (InitPlayerShip and
// InitHostileShip copy them; its position is the caller's).
struct ShipStart {
    int32_t senderId;
    double cornerX[4];
    double cornerY[4];
    float maxSpeed;
    int bankCount;  // banks 1..bankCount are full, the rest absent
    int32_t weaponKind[SHIP_WEAPON_COUNT];
    int32_t weaponState[SHIP_WEAPON_COUNT];
    double mountX[SHIP_WEAPON_COUNT];
    double mountY[SHIP_WEAPON_COUNT];
    int32_t systems[SHIP_SYSTEM_COUNT];
    int32_t energyCapacity;
    uint8_t solarRecharge;
    uint8_t aiControlled;
    int32_t side;
    int32_t signature;
    int32_t accelDelay;
    int32_t maxDetectorRange;
};

struct ShipKindRow {
    int32_t kind;
    ShipStart start;
    // Which system a hit lands on, by the roll r = rand() % 100; the bands
    // cover 0..99 in order.
    int hitBandCount;
    HitBand hits[MAX_HIT_BANDS];
    ShipSprites sprites;
    int32_t restFrame;       // sprite frame with the force wall down (and a new ship's)
    int32_t forcewallFrame;  // sprite frame with the force wall raised
    int32_t engineFrames;    // frames 0 .. engineFrames - 1 cycle while it flies; 0: no engine cycle
    double beamHitRadius;    // a beam head nearer than this hits the ship: half its sprite size
    // A raised force wall takes wallSoftenBase + rand() % wallSoftenSpread
    // off a beam hit.
    int32_t wallSoftenBase;
    int32_t wallSoftenSpread;
    // Energy gained (positive) or spent per frame of flight at a speed.
    int32_t (*motionEnergy)(double speed);
};

// True when the kind has a row. Only such kinds enter the game.
bool ShipKindKnown(int32_t kind);
// The row of a kind. A kind without a row only reaches here from a ship
// record that was never given a kind (a zeroed test fixture); such a ship
// follows the hostile row, as every rule has always treated it.
const ShipKindRow& ShipKindOf(int32_t kind);
inline const ShipKindRow& ShipKindOf(const Ship* ship) { return ShipKindOf(ship->kind); }

// The frame a ship of the kind shows at a sprite facing, or null for a kind
// without a row or a facing the kind has no frame for.
ClientGraphic* GetShipFrame(int kind, int facing);
