// Ship motion: the per-frame update of every ship and the rules by which a
// ship changes speed in half steps, turns one degree at a time toward its
// desired heading and moves by elapsed time along its direction. Moving the
// player's ship also scrolls the star field and drifts the suns by parallax.
#pragma once

#include <cstdint>

struct Ship;

// Stamps of the last change the flight keys made to targetSpeed and
// desiredHeading (GameClock ms, 0 at start).
extern int64_t SpeedKeyTime, TurnKeyTime;

// Once per frame: every ship breaks up or sweeps, runs its weapon timers, its
// behaviour, its motion and its energy tick; removed hostile ships are
// unlinked and freed (every reference to them cleared first); then the
// signatures are updated.
void UpdateShips();
void MoveShip(Ship* ship);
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
void ResetMotion();
