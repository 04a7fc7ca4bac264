// Ship motion: the per-frame update of every ship, and a ship moving by
// elapsed time along its direction with its steering (space/steering) and
// the energy flight costs. Moving the player's ship also scrolls the star
// field and drifts the suns by parallax.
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
void ResetMotion();
