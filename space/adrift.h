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
#pragma once

struct Ship;

// How far from its line the Kalveron can get by turning without CONTROL
// (circles at its top speed), and how far its beams reach, in world units,
// both rounded up.
constexpr double ADRIFT_TURN_MARGIN = 1000.0;
constexpr double ADRIFT_WEAPON_REACH = 2000.0;

// The Kalveron can steer now or may again.
bool KalveronCanSteer(const Ship* ship);
// True when the battle can no longer change (above).
bool BattleAdrift();
