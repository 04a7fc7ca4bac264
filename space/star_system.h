// The star system: the ship records of the player's ship and the hostile
// ships, the three planets, the three suns and the background star field, and
// the loading of the system from DAT/ships.dat, DAT/planets.dat and
// DAT/suns.dat.
//
// Ships are heap records owned by ShipList (newest first; the player's ship,
// created first, is the last element). Planets, suns and stars are fixed
// tables. Everything is loaded once at startup; ResetStarSystem frees the
// ships and puts every table back to its start values.
//
// The DAT files are white-space separated tokens. Reading stops at the first
// value that is missing or malformed; that value and every later one keep
// their defaults, and one log line names the file, record and field.
#pragma once

#include <cstdint>
#include <istream>
#include <string_view>
#include <string>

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
    int32_t picture[4] = {};  // x1, y1, x2, y2 in the planet image
    uint8_t visible = 0;
};

struct Sun {
    int32_t x = 0;  // drawn position; follows the player's ship by parallax
    int32_t y = 0;
    int32_t baseX = 0;  // the sun's own position
    int32_t baseY = 0;
    int32_t screenX = 0;
    int32_t screenY = 0;
    int32_t picture[4] = {};  // x1, y1, x2, y2 in the sun image
    uint8_t visible = 0;
    int32_t parallax = 0;  // divisor, never 0 after loading
};

struct Star {
    float x = 0.0f;  // screen pixels
    float y = 0.0f;
    float drift = 0.0f;  // 0.2, 0.4 or 0.6
    int32_t layer = 0;   // 0, 1 or 2: which star sprite
};

extern Ship* PlayerShip;
extern Ship* ShipList;
extern Planet Planets[PLANET_COUNT];
extern Sun Suns[SUN_COUNT];
extern Star Stars[STAR_COUNT];

// The star-system files, in the order LoadStarSystem reads them: ships,
// planets, suns.
constexpr int STAR_SYSTEM_FILE_COUNT = 3;
extern const char* const StarSystemFiles[STAR_SYSTEM_FILE_COUNT];

// Fills the HUD rectangles, the star field, the player's ship, the hostile
// ships, the planets and the suns. A file that is missing, or is not a
// regular file, or cannot be read, is skipped with one warning line (no
// hostile ships without ships.dat; planets and suns keep their defaults).
// Always returns 1.
int LoadStarSystem();

// Set every field to the start value of its kind (all but x, y and, for a
// hostile ship, homeX, homeY and leader) and push the ship at the front of
// ShipList.
void InitPlayerShip(Ship* ship);
void InitHostileShip(Ship* ship);

// systems[index] >= systemMax[index] >> 1; false for a null ship or an index
// outside 0..28. An absent system (-1 of -1) counts as working.
bool SystemWorking(const Ship* ship, int index);
// Sum of the charges of the banks that exist (systemMax not -1), whatever
// their condition.
int32_t TotalEnergy(const Ship* ship);

// Frees every ship and puts all tables (HUD rectangles included) back to
// their start values.
// Frees every ship of ShipList and the player's ship, leaving both null.
void FreeShips();

void ResetStarSystem();

// --- readers of the three DAT files, over any stream (tests and fuzzing) ---

// Where reading stopped. complete is true when every record was read.
struct DatReadResult {
    bool complete = true;
    int record = 0;             // 0-based record of the first value not stored
    const char* field = "";     // its field name
    bool endedEarly = false;    // true: the file ended; false: a malformed value
};

struct ShipPlacement {
    double x = MISSING_SHIP_X;
    double y = MISSING_SHIP_Y;
};

// Each reads over the values already in its table (the defaults) and stops at
// the first missing or malformed value.
DatReadResult ReadShipsDat(std::string_view text, ShipPlacement placements[HOSTILE_SHIP_COUNT]);
DatReadResult ReadPlanetsDat(std::string_view text, Planet planets[PLANET_COUNT]);
DatReadResult ReadSunsDat(std::string_view text, Sun suns[SUN_COUNT]);
// The same over a stream, read whole first; a stream that fails part-way
// counts as ending there.
DatReadResult ReadShipsDat(std::istream& in, ShipPlacement placements[HOSTILE_SHIP_COUNT]);
DatReadResult ReadPlanetsDat(std::istream& in, Planet planets[PLANET_COUNT]);
DatReadResult ReadSunsDat(std::istream& in, Sun suns[SUN_COUNT]);

// Start values of planet and sun index i (before any file is read).
Planet DefaultPlanet(int index);
Sun DefaultSun(int index);
