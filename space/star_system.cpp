/*
 * Owns the ships, planets, suns and stars of the running game, fills them at the start and clears
 * them at the end. LoadStarSystem creates the player's ship first, then the hostile ships, planets
 * and suns from their data files; a file that is missing or breaks off is logged and defaults
 * stand in, so loading carries on. Ships get their common values from the row of their kind and
 * join ShipList, which FreeShips later deletes.
 */
#include "space/star_system.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/files.h"
#include "engine/game_clock.h"
#include "engine/log.h"
#include "engine/sheet_geometry.h"
#include "space/hud_rects.h"
#include "space/ship_kind.h"

Ship* PlayerShip = nullptr;
Ship* ShipList = nullptr;
Planet Planets[PLANET_COUNT];
Sun Suns[SUN_COUNT];
Star Stars[STAR_COUNT];

// The order matters: the three names below are taken from here by position.
const char* const StarSystemFiles[STAR_SYSTEM_FILE_COUNT] = {"DAT/ships.dat", "DAT/planets.dat", "DAT/suns.dat"};

namespace {

const char* const SHIPS_FILE = StarSystemFiles[0];
const char* const PLANETS_FILE = StarSystemFiles[1];
const char* const SUNS_FILE = StarSystemFiles[2];

// Largest star-system file read (1 MiB); the game's files take a few hundred
// bytes, and a larger file is one that could not be opened.
constexpr size_t MAX_DAT_FILE_BYTES = 1 << 20;

// Puts the newest ship at the head, so after loading the hostile ships come in reverse order of
// creation and the player's ship is last.
void PushShip(Ship* ship)
{
    ship->next = ShipList;
    ShipList = ship;
}

// The start values of the kind's row; what every kind shares is set here.
void ApplyTemplate(Ship* ship, const ShipKindRow& row)
{
    // Position, home, leader, frameTime and the list link are not touched here; the callers set
    // them.
    const ShipStart& t = row.start;
    ship->senderId = t.senderId;
    for (int i = 0; i < 4; ++i) {
        ship->cornerX[i] = t.cornerX[i];
        ship->cornerY[i] = t.cornerY[i];
    }
    ship->mode = ModeAttacking;
    ship->kind = row.kind;
    ship->forcewallRaised = 0;
    ship->heading = 0;
    ship->desiredHeading = 0;
    ship->driftHeading = -1;
    ship->turnStep = 1;
    ship->speed = 0.0f;
    ship->maxSpeed = t.maxSpeed;
    ship->targetSpeed = 0.0f;
    ship->speedStepTime = 0;
    ship->turnStepTime = 0;
    ship->repairTime = 0;
    ship->spriteFrame = row.restFrame;
    for (int b = 0; b < SHIP_BANK_COUNT; ++b) {
        // With a bankCount of 3, banks 0 to 2 start full and the others get both a charge and a
        // maximum of 0.
        ship->banks[b] = b < t.bankCount ? FULL_BANK : 0;
        ship->bankMax[b] = ship->banks[b];
    }
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w) {
        ship->weaponKind[w] = t.weaponKind[w];
        ship->weaponState[w] = t.weaponState[w];
        ship->mountX[w] = t.mountX[w];
        ship->mountY[w] = t.mountY[w];
        ship->weaponArmed[w] = 0;
    }
    for (int s = 0; s < SHIP_SYSTEM_COUNT; ++s) {
        // Each system starts at its maximum, so the row's one value serves for both.
        ship->systems[s] = t.systems[s];
        ship->systemMax[s] = t.systems[s];
    }
    ship->energyCapacity = t.energyCapacity;
    ship->solarRecharge = t.solarRecharge;
    ship->aiControlled = t.aiControlled;
    ship->side = t.side;
    ship->signature = t.signature;
    ship->baseSignature = t.signature;
    ship->detectedCount = 0;
    ship->accelDelay = t.accelDelay;
    ship->detectorRange = 1;
    ship->maxDetectorRange = t.maxDetectorRange;
    ship->inRangeCount = 0;
    ship->modeTime = 0;
    for (CrewMember*& seated : ship->operators)
        seated = nullptr;
    ship->target = nullptr;
}

void FillStarField()
{
    for (Star& star : Stars) {
        star.x = static_cast<float>(std::rand() % 800);
        star.y = static_cast<float>(std::rand() % 600);
        // Four values in six give the slowest layer and one each the two faster ones, so about two
        // thirds of the stars drift at 0.2.
        int r = std::rand() % 6;
        if (r <= 3) {
            star.drift = 0.2f;
            star.layer = 0;
        } else if (r == 4) {
            star.drift = 0.4f;
            star.layer = 1;
        } else {
            star.drift = 0.6f;
            star.layer = 2;
        }
    }
}

void LogIncompleteFile(const char* fileName, const DatReadResult& result)
{
    if (result.complete)
        return;
    // Records count from 0 in the result but from 1 in the log, so record 0 is reported as 1.
    WriteLog(std::string("Warning: ") + fileName + ": record " + std::to_string(result.record + 1) + ", field " +
                 result.field + (result.endedEarly ? " is missing" : " is malformed") +
                 "; reading stopped and the rest keep their defaults",
             1);
}

// The file's text, read whole. A file that is missing, not a regular file (a
// directory, a pipe) or unreadable gets one line naming it and what stays at
// its defaults, and false.
bool ReadDatFile(const char* fileName, const char* keptDefaults, std::string& text)
{
    if (ReadRegularFile(fileName, text, MAX_DAT_FILE_BYTES))
        return true;
    WriteLog(std::string("Warning: ") + fileName + " could not be opened; " + keptDefaults, 1);
    return false;
}

// An unreadable file means no hostile ships at all, while one that breaks off still yields the
// full number, the unread ones at their default placements.
void CreateHostileShips()
{
    ShipPlacement placements[HOSTILE_SHIP_COUNT];
    std::string text;
    if (!ReadDatFile(SHIPS_FILE, "no hostile ships are placed", text))
        return;
    LogIncompleteFile(SHIPS_FILE, ReadShipsDat(std::string_view(text), placements));

    Ship* formationLeader = nullptr;
    for (int i = 0; i < HOSTILE_SHIP_COUNT; ++i) {
        Ship* ship = new Ship();
        ship->x = placements[i].x;
        ship->y = placements[i].y;
        ship->homeX = ship->x;
        ship->homeY = ship->y;
        InitHostileShip(ship);
        // The second ship leads the third and fourth.
        if (i == 1)
            formationLeader = ship;
        // The leader is a plain pointer to a ship in ShipList, set by creation order: the second
        // ship is remembered at i == 1, before the third and fourth need it.
        ship->leader = (i == 2 || i == 3) ? formationLeader : nullptr;
    }
}

// Defaults go in first because the reader may stop early; the records it does not reach then still
// hold usable values.
void LoadPlanets()
{
    for (int i = 0; i < PLANET_COUNT; ++i)
        Planets[i] = DefaultPlanet(i);
    std::string text;
    if (ReadDatFile(PLANETS_FILE, "the planets keep their defaults", text))
        LogIncompleteFile(PLANETS_FILE, ReadPlanetsDat(std::string_view(text), Planets));
}

void LoadSuns()
{
    for (int i = 0; i < SUN_COUNT; ++i)
        Suns[i] = DefaultSun(i);
    std::string text;
    if (ReadDatFile(SUNS_FILE, "the suns keep their defaults", text))
        LogIncompleteFile(SUNS_FILE, ReadSunsDat(std::string_view(text), Suns));
}

}  // namespace

namespace {

}  // namespace

// Defaults stand in a row 150 units apart, so index 2 lies at x 5300 and no two share a place.
Planet DefaultPlanet(int index)
{
    Planet p;
    p.name = "ABC";
    p.planetType = 1;
    p.government = 0;
    p.x = 5000 + 150 * index;
    p.y = 16000;
    p.picture = PlanetPictureRect(DEFAULT_PLANET_PICTURE);
    p.visible = 0;
    return p;
}

// Spaced like the default planets but at y 15050; baseX and baseY start equal to the position.
Sun DefaultSun(int index)
{
    Sun s;
    s.x = 5000 + 150 * index;
    s.y = 15050;
    s.baseX = s.x;
    s.baseY = s.y;
    s.picture = SunPictureRect(DEFAULT_SUN_PICTURE);
    s.visible = 0;
    s.parallax = 5;
    return s;
}

// Takes a ship whose position is already set and links it into ShipList, which then owns it. Home
// is the origin here, whereas hostile ships have their starting place as home.
void InitPlayerShip(Ship* ship)
{
    ApplyTemplate(ship, ShipKindOf(SHIP_KIND_PLAYER));
    ship->homeX = 0.0;
    ship->homeY = 0.0;
    ship->frameTime = GameClock.now;
    ship->leader = nullptr;
    PushShip(ship);
}

void InitHostileShip(Ship* ship)
{
    ApplyTemplate(ship, ShipKindOf(SHIP_KIND_HOSTILE));
    ship->frameTime = 0;
    PushShip(ship);
}

// Expects an empty ShipList: ships are added to whatever is there and PlayerShip is overwritten,
// so a second load needs ResetStarSystem before it. The result is 1 even when data files are
// missing.
int LoadStarSystem()
{
    SetHudSourceRects();
    FillStarField();

    Ship* player = new Ship();
    player->x = PLAYER_START_X;
    player->y = PLAYER_START_Y;
    InitPlayerShip(player);
    PlayerShip = player;

    CreateHostileShips();
    LoadPlanets();
    LoadSuns();
    return 1;
}

// Works whether or not the player's ship is in ShipList: the flag notes whether the loop deleted
// it, which prevents a second delete. With no player's ship the last delete gets null and does
// nothing.
void FreeShips()
{
    bool playerFreed = false;
    while (ShipList) {
        Ship* next = ShipList->next;
        // The comparison has to come before the delete, while the pointer is still valid.
        playerFreed = playerFreed || ShipList == PlayerShip;
        delete ShipList;
        ShipList = next;
    }
    if (!playerFreed)
        delete PlayerShip;
    PlayerShip = nullptr;
}

void ResetStarSystem()
{
    FreeShips();
    for (Planet& p : Planets)
        p = Planet{};
    for (Sun& s : Suns)
        s = Sun{};
    for (Star& s : Stars)
        s = Star{};
    ResetHudRects();
}
