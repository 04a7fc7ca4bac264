// Steering: the rules by which a ship changes speed in half steps toward its
// target speed and turns one degree at a time toward its desired heading, and
// how a ship sets that heading toward a point. Flight (space/motion), the
// hostiles' behaviour and a ship breaking up all steer through these.
#pragma once

#include <cstdint>

struct Ship;

// Any whole number of degrees as a table index 0..359, so a heading written
// from outside can never index the direction tables out of bounds.
int DegreeIndex(int32_t degrees);
// One half step of speed toward targetSpeed when the step delay has passed.
void StepSpeed(Ship* ship);
// One degree toward desiredHeading, the shorter way, at most once per 10 ms.
void StepHeading(Ship* ship);
// Turns corners and weapon mounts by turnStep degrees; direction 1 after a
// step that lowered heading, 0 after one that raised it.
void RotateShipPoints(Ship* ship, int direction);
// dx, dy: the ship's position minus the point steered to; distance their
// length. Sets desiredHeading toward the point (and, for an AI ship, a
// targetSpeed by distance).
void SteerToward(Ship* ship, double dx, double dy, double distance);
