// The records of the star system: a ship (the player's and every hostile
// one, with its systems, banks, weapons and the crew at its consoles), a
// planet, a sun and a background star, with the enums and counts they use.
#pragma once

#include <cstdint>
#include <string>

#include "engine/sheet_rect.h"
#include "space/console_slot.h"

struct CrewMember;

enum ShipMode {
    ModeRemoved = 0,    // taken out of ShipList at the end of the frame (never the player's ship)
    ModeAttacking = 1,
    ModeBreakingUp = 2,
    ModeIdle = 3,
    ModeEvading = 7,
    ModeReturning = 8,
};

enum WeaponKind {
    KindBlaster = 0,       // fires a blaster beam
    KindPlasmaBolt = 1,    // fires a plasma bolt
    KindNoProjectile = 2,  // can be armed and charged, fires nothing
};

enum WeaponState {
    WeaponOff = 0,
    WeaponReady = 1,
    WeaponFiring = 2,  // a beam of this weapon is in flight
    WeaponCharging = 3,
    WeaponDischarging = 4,
};

enum ShipKind {
    SHIP_KIND_PLAYER = 1,
    SHIP_KIND_HOSTILE = 2,
};

// Indices into Ship::systems and Ship::systemMax. Energy bank n is system n - 1.
enum ShipSystem {
    SYSTEM_ENERGY_BANK_1 = 0,  // banks 1..10 are 0..9
    SYSTEM_HULL = 10,
    SYSTEM_FORCEWALL = 11,
    SYSTEM_CONTROL = 12,
    SYSTEM_WARP_DRIVE = 13,
    SYSTEM_COMPUTER = 14,
    SYSTEM_LIFE_SUPPORT = 15,
    SYSTEM_AUTO_REPAIR = 16,
    SYSTEM_DETECTOR_1 = 17,  // detectors 1..4 are 17..20
    SYSTEM_HULL_SENSOR = 21,
    SYSTEM_COMMUNICATION = 22,
    SYSTEM_TELEPORT = 23,
    SYSTEM_WEAPON_1 = 24,  // weapons 1..5 are 24..28
};

constexpr int SHIP_SYSTEM_COUNT = 29;
constexpr int SHIP_BANK_COUNT = 10;
constexpr int SHIP_WEAPON_COUNT = 5;
constexpr int32_t FULL_BANK = 100000;
constexpr int32_t SENDER_PLAYER_SHIP = 22;
constexpr int32_t SENDER_HOSTILE_SHIP = 25;

constexpr int HOSTILE_SHIP_COUNT = 12;
// The longest ship list a saved game holds. The game makes its ships once, at
// the start, and never more than these.
constexpr int32_t SHIP_LIST_LIMIT = 256;
static_assert(HOSTILE_SHIP_COUNT + 1 <= SHIP_LIST_LIMIT, "every ship of the game fits in a saved game");
constexpr int PLANET_COUNT = 3;
constexpr int SUN_COUNT = 3;
constexpr int STAR_COUNT = 200;

constexpr double PLAYER_START_X = 1000.0;
constexpr double PLAYER_START_Y = 9000.0;
// How far from the world origin a ship can be, on each axis. The rules give
// the star system no edge, but the screen conversions of positions take the
// int range, ships.dat may place a ship no farther (its reader takes that
// range), and the motion stops a ship that flies there. A saved game holds
// no ship beyond it.
constexpr double SHIP_POSITION_LIMIT = 2147483647.0;
// Where a hostile ship sits (and has its home) when ships.dat ends before its
// record: the world origin, about 9,000 units from the player's start, outside
// every ship's SHORT detector sweep, so a broken file never puts a ship on top
// of the player.
constexpr double MISSING_SHIP_X = 0.0;
constexpr double MISSING_SHIP_Y = 0.0;

// One ship. Times are GameClock milliseconds; -1 in systems, systemMax,
// weaponKind or weaponState means the ship has no such part.
struct Ship {
    int32_t senderId = 0;
    double cornerX[4] = {};
    double cornerY[4] = {};
    int32_t mode = 0;
    int32_t kind = 0;
    double x = 0.0;
    double y = 0.0;
    double homeX = 0.0;
    double homeY = 0.0;
    uint8_t forcewallRaised = 0;
    int32_t heading = 0;
    int32_t desiredHeading = 0;
    int32_t driftHeading = -1;
    int32_t turnStep = 0;
    float speed = 0.0f;
    float maxSpeed = 0.0f;
    float targetSpeed = 0.0f;
    int64_t speedStepTime = 0;
    int64_t turnStepTime = 0;
    int64_t repairTime = 0;
    int64_t frameTime = 0;
    int64_t breakupTime = 0;
    int32_t spriteFrame = 0;
    int32_t banks[SHIP_BANK_COUNT] = {};
    int32_t bankMax[SHIP_BANK_COUNT] = {};
    int32_t weaponKind[SHIP_WEAPON_COUNT] = {};
    int32_t weaponState[SHIP_WEAPON_COUNT] = {};
    double mountX[SHIP_WEAPON_COUNT] = {};
    double mountY[SHIP_WEAPON_COUNT] = {};
    int64_t weaponTime[SHIP_WEAPON_COUNT] = {};
    uint8_t weaponArmed[SHIP_WEAPON_COUNT] = {};
    int32_t systems[SHIP_SYSTEM_COUNT] = {};
    int32_t systemMax[SHIP_SYSTEM_COUNT] = {};
    int32_t energyCapacity = 0;
    uint8_t solarRecharge = 0;
    uint8_t aiControlled = 0;
    int32_t side = 0;
    int32_t signature = 0;
    int32_t baseSignature = 0;
    int32_t detectedCount = 0;
    int32_t accelDelay = 0;
    int32_t detectorRange = 0;
    int32_t maxDetectorRange = 0;
    int32_t inRangeCount = 0;
    int64_t modeTime = 0;
    // The crew member seated at each bridge console, or null; written by the
    // deck map when a crew member sits down or stands up. Only the player's
    // ship has any.
    CrewMember* operators[CONSOLE_SLOT_COUNT] = {};
    Ship* target = nullptr;
    Ship* next = nullptr;
    Ship* leader = nullptr;
};

struct Planet {
    std::string name;
    int32_t planetType = 0;  // 0 UNPOPULATED, 1 POPULATED
    int32_t government = 0;  // 0 FREE WORLD, 1 FEDERATION
    int32_t x = 0;
    int32_t y = 0;
    int32_t screenX = 0;
    int32_t screenY = 0;
    SheetRect picture;  // in the planet image
    uint8_t visible = 0;
};

struct Sun {
    int32_t x = 0;  // drawn position; follows the player's ship by parallax
    int32_t y = 0;
    int32_t baseX = 0;  // the sun's own position
    int32_t baseY = 0;
    int32_t screenX = 0;
    int32_t screenY = 0;
    SheetRect picture;  // in the sun image
    uint8_t visible = 0;
    int32_t parallax = 0;  // divisor, never 0 after loading
};

struct Star {
    float x = 0.0f;  // screen pixels
    float y = 0.0f;
    float drift = 0.0f;  // 0.2, 0.4 or 0.6
    int32_t layer = 0;   // 0, 1 or 2: which star sprite
};
