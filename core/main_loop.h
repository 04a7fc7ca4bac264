// The main loop: one pass is one frame. Each pass updates the sound system,
// reads the game clock, now and then starts an ambient track, advances the
// space simulation in every game state until the battle is over, sees
// whether it is, runs the screen of the current
// GameState, which draws the whole frame, presents it and reads its keys, and
// last counts the pass towards the next autosave.
#pragma once

#include <cstdint>

// Runs passes until QuitRequested (or, from the end screen, TitleRequested)
// is set after a pass, and returns how many
// passes ran. A passLimit above 0 also ends the loop after that many passes,
// so that a test of the loop's end cannot hang; the game runs it unbounded.
int RunMainLoop(int passLimit = 0);

// Exactly one pass (tests drive the game with it, on the manual clock and
// scripted keys).
void RunMainLoopPass();

// The space simulation of one frame, run in every game state before the
// screen: ships, then bolts and beams, then explosions.
void StepSpaceSimulation();

// Ambient-track stamp: GameClock.now of the last ambient change; 0 makes the
// next pass start a track.
extern int64_t AmbientTrackTime;

// Passes run by RunMainLoop since the last reset.
extern int64_t MainLoopPasses;

// Also resets the autosave, whose play time the passes count, and the end
// of the battle with its counters, which the passes watch.
void ResetMainLoop();
