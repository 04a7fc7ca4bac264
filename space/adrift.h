// A battle that neither side can change any more: the Kalveron can no longer
// steer and never will, and on the one line it can still move along no
// hostile ship can ever see it or be reached by its weapons, while no hostile
// is after it and nothing is in flight. The hostiles then stay at home for
// good and the Kalveron drifts on, so the battle is over: lost.
//
// Read from the rules:
// - Speed is always the crew's (the manual control console sets it whatever
//   the WARP DRIVE, and up to 2 whatever the energy), so the Kalveron always
//   moves where it points; only CONTROL lets it point anywhere else.
// - Without CONTROL the ship moves along driftHeading or its heading, and a
//   ship that keeps turning without CONTROL turns for good: a fixed line, or
//   circles around where it is.
// - CONTROL comes back only through a chosen repair: AUTO REPAIR working,
//   CONTROL above 0, and energy above the repair's floor or a working bank
//   that flying at speed 1 fills.
// - A hostile engages only what lies inside its detector square; a hostile
//   at rest keeps its place, one returning goes home.
//
// A hostile can also leave the battle for good: a hostile never mends, so
// with its detector failed it never sweeps again and keeps its mode, target
// and course (after evading, or past its home, a straight line at 3 or 3.5
// for ever), and with CONTROL failed it never turns again and flies its one
// line at the 3.5 its steering asks for. Such a ship flies faster than the
// Kalveron can keep up: speed 2 costs her nothing, every speed above it
// costs energy each pass (4 at 2.5, the cheapest, for half a step more),
// and the speeds below it lose more ground than their charge buys back, so
// beyond what speed 2 covers each unit of energy takes her at most 12.5 / 60
// of a unit further at 60 passes a second; her banks hold what they hold,
// and only a sun in view refills them faster. Once such a hostile leads her
// and every sun by more than her full banks buy along its line, neither can
// ever reach the other. Ahead of her, or coming back toward its home, it
// still can.
#pragma once

struct Ship;

// How far from its line the Kalveron can get by turning without CONTROL
// (circles at its top speed), and how far its beams reach, in world units,
// both rounded up.
constexpr double ADRIFT_TURN_MARGIN = 1000.0;
constexpr double ADRIFT_WEAPON_REACH = 2000.0;

// The Kalveron can steer now or may again.
bool KalveronCanSteer(const Ship* ship);

// A hostile flying one straight line for good, faster than the Kalveron can
// follow, already beyond anything she could ever reach (above).
bool HostileGoneForGood(const Ship* hostile);

enum BattleStandstill {
    BATTLE_CAN_CHANGE = 0,
    BATTLE_ADRIFT,          // she cannot steer and no hostile will ever reach her
    BATTLE_HOSTILES_GONE,   // she can steer, but every hostile left is gone for good
};
BattleStandstill BattleBeyondChange();
// True when the battle can no longer change and the Kalveron cannot steer.
bool BattleAdrift();
