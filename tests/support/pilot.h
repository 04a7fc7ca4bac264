// An automated pilot for the balance runs and the tests: it plays a battle
// only as a player can. It reads what the screens show: the space view's
// readouts (the heading), the hostiles drawn in the view, the scanner's ship
// blips, the bearing marker, the weapon gauge and the messages; the status
// console's figures while it is open; and acts only through the game's keys,
// pressed and released as scripted keys, one main-loop pass per 1/60 s of
// the manual clock. The figures are read from the tables the screens draw
// them from in the same pass (the same numbers, not a picture of them).
//
// It seats four crew members with the route driver (manual control,
// weapons, navigation, ship status), widens the detector range, arms every
// weapon, flies toward the nearest hostile it knows of, turns to face it,
// fires when it lies ahead, raises the force wall while the hull is low and
// no weapon is ready, and every few seconds opens the status console to
// choose the most needed repair. As a player would, it remembers where it
// saw hostiles, suns and planets on the scanner: with nothing in sight it
// makes for the nearest place a hostile was last seen, else tours the suns
// and planets with the detector as wide as the banks allow (on a setting
// whose detector works); with the banks low it waits by the nearest sun
// until they are as full as they will get; close by it aims the line of a
// weapon that can fire; and with the WARP DRIVE failed, when no flight key
// works, it steers from the manual control console.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PilotResult {
    bool ended = false;   // the end screen came up
    bool won = false;
    bool adrift = false;
    int64_t gameMs = 0;   // game time the pilot played
    int32_t kills = 0;
    int32_t hitsTaken = 0;
    int32_t standstill = 0;        // for a battle that did not end: its BattleStandstill then
    int64_t standstillFromMs = -1;  // game time it was first seen beyond change, -1 never
};

class Pilot {
public:
    // Seats the crew; false (with Failure()) when a crew member found no
    // way to its seat.
    bool SeatCrew();
    // Plays until the end screen or maxGameMs of game time.
    PilotResult Play(int64_t maxGameMs);
    const std::string& Failure() const { return failure; }

    // The one place the pilot drives the game: the manual clock on by one
    // sixtieth of a second, the keys held for one main-loop pass.
    void Pass(std::initializer_list<int> keys);

    struct Place {
        double x = 0.0, y = 0.0;
    };

private:
    void FlyAndFight();
    void VisitStatusConsole();
    void Remember();
    bool NearestPlace(const std::vector<Place>& places, Place& out) const;
    void SteerFromManualConsole(int heading, float speed);
    void Wait(int passes);

    std::string failure;
    int passIndex = 0;
    int64_t elapsedMs = 0;
    int64_t nextStatusVisit = 0;
    int searchHeading = 0;
    int64_t lastArmMs = 0;
    int64_t lastConsoleSteerMs = 0;
    int64_t lastDetectorMs = 0;
    double hullPercent = 100.0;  // as the status console last showed it
    bool recharging = false;
    bool blipsReadable = false;
    double chargePeak = 0.0;
    double chargeCeiling = 0.0;
    int64_t chargeRiseMs = 0;
    size_t searchIndex = 0;
    std::vector<Place> hostileSightings;  // where hostiles were last seen
    std::vector<Place> suns;
    std::vector<Place> landmarks;         // suns and planets, in the order first seen
};
