#include "space/ship_kind.h"

#include <cmath>
#include <iterator>

#include "engine/images.h"

namespace {

// The player's ship gains a little energy at low speed (best at 1.0) and pays
// more the faster it goes.
int32_t EngineCurveEnergy(double v)
{
    return static_cast<int32_t>(std::trunc(5.0 * std::trunc(2.0 * v - v * v) + 0.5));
}

// Hostile ships gain trunc(speed) per frame.
int32_t SpeedEnergy(double v)
{
    return static_cast<int32_t>(std::trunc(v));
}

// Rows by kind, in the order of the kind numbers from SHIP_KIND_PLAYER on.
constexpr ShipKindRow KIND_ROWS[] = {
    {
        SHIP_KIND_PLAYER,
        {
            SENDER_PLAYER_SHIP,
            {40, -40, -40, 40},
            {-40, -40, 40, 40},
            12.0f,
            7,
            {KindBlaster, KindBlaster, KindBlaster, KindNoProjectile, KindNoProjectile},
            {WeaponOff, WeaponOff, WeaponOff, WeaponOff, WeaponOff},
            {26, 27, 27, 26, 26},
            {0, -15, 15, 0, 0},
            // banks 1-10 | hull, forcewall, control, warp, computer, life
            // support, auto repair | detectors 1-4 | hull sensor,
            // communication, teleport | weapons 1-5
            {20, 20, 20, 20, 20, 20, 20, -1, -1, -1,
             50, 20, 20, 20, 10, 30, 30,
             10, 10, 10, 10,
             15, 10, 10,
             10, 10, 10, 10, 10},
            700000,
            1,
            0,
            0,
            15,
            4,
            4,
        },
        // The hull takes 40 % of hits, the rest is spread over banks 1-7 and
        // every other system.
        26,
        {
            {39, SYSTEM_HULL},          {42, 0},  {45, 1},  {48, 2},  {51, 3},  {54, 4},  {57, 5},  {60, 6},
            {64, SYSTEM_FORCEWALL},     {67, 17}, {70, 18}, {73, 19}, {76, 20}, {78, SYSTEM_HULL_SENSOR},
            {80, 24},                   {82, 25}, {84, 26}, {85, 27}, {86, 28}, {88, SYSTEM_CONTROL},
            {90, SYSTEM_WARP_DRIVE},    {92, SYSTEM_COMPUTER},     {94, SYSTEM_COMMUNICATION},
            {95, SYSTEM_TELEPORT},      {97, SYSTEM_AUTO_REPAIR},  {99, SYSTEM_LIFE_SUPPORT},
        },
        PLAYER_SHIP_SPRITES,
        5,
        10,
        10,
        SHIP_FRAME_SIZE / 2,
        3,
        28,  // the player's large wall absorbs more
        EngineCurveEnergy,
    },
    {
        SHIP_KIND_HOSTILE,
        {
            SENDER_HOSTILE_SHIP,
            {16, -16, -16, 16},
            {-16, -16, 16, 16},
            5.0f,
            4,
            {KindPlasmaBolt, -1, -1, -1, -1},
            {WeaponOff, -1, -1, -1, -1},
            {10, 0, 0, 0, 0},
            {0, 0, 0, 0, 0},
            {20, 20, 20, 20, -1, -1, -1, -1, -1, -1,
             20, 15, 16, 20, -1, 20, -1,
             10, 10, 10, -1,
             10, 10, -1,
             20, -1, -1, -1, -1},
            0,
            0,
            1,
            1,
            10,
            3,
            3,
        },
        // Half of all hits land on the hull.
        15,
        {
            {49, SYSTEM_HULL},       {53, 0},  {57, 1},  {61, 2},  {65, 3},  {71, SYSTEM_FORCEWALL},
            {75, 17},                {79, 18}, {83, 19}, {86, SYSTEM_HULL_SENSOR}, {89, SYSTEM_WEAPON_1},
            {92, SYSTEM_CONTROL},    {94, SYSTEM_WARP_DRIVE},   {96, SYSTEM_COMMUNICATION},
            {99, SYSTEM_LIFE_SUPPORT},
        },
        HOSTILE_SHIP_SPRITES,
        0,
        1,
        0,
        SMALL_SHIP_FRAME_SIZE / 2,
        2,
        19,
        SpeedEnergy,
    },
};

constexpr int KIND_COUNT = static_cast<int>(std::size(KIND_ROWS));

// Each row sits at its kind's place, and its hit table ends at 99.
constexpr bool RowsInKindOrder()
{
    for (int i = 0; i < KIND_COUNT; ++i) {
        const ShipKindRow& row = KIND_ROWS[i];
        if (row.kind != SHIP_KIND_PLAYER + i || row.hitBandCount < 1 || row.hitBandCount > MAX_HIT_BANDS ||
            row.hits[row.hitBandCount - 1].last != 99)
            return false;
    }
    return true;
}
static_assert(RowsInKindOrder(), "the kind table is indexed by kind and every hit table covers 0..99");

constexpr int DEFAULT_ROW = SHIP_KIND_HOSTILE - SHIP_KIND_PLAYER;

}  // namespace

bool ShipKindKnown(int32_t kind)
{
    return kind >= SHIP_KIND_PLAYER && kind < SHIP_KIND_PLAYER + KIND_COUNT;
}

const ShipKindRow& ShipKindOf(int32_t kind)
{
    return KIND_ROWS[ShipKindKnown(kind) ? kind - SHIP_KIND_PLAYER : DEFAULT_ROW];
}

ClientGraphic* GetShipFrame(int kind, int facing)
{
    if (!ShipKindKnown(kind))
        return nullptr;
    return ShipSpriteFrame(ShipKindOf(kind).sprites, facing);
}
