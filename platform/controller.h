// Game controllers: SDL's game controller layer turned into the key layer's
// pad codes (platform/keys.h), so that a pad's buttons and stick directions
// arrive exactly as keys do.
//
// Mappings: SDL's own database, the player's SDL_GAMECONTROLLERCONFIG (SDL
// reads it itself when the layer starts) and a gamecontrollerdb.txt in the
// folder given to LoadControllerMappings. Buttons are read by their place on
// the pad (south, east, west, north), whatever the letters printed on them.
//
// Pads may come and go while the game runs: each is opened when SDL reports
// it (a pad plugged in before the start too) and closed when it goes, with a
// line for the log each time, and up to PAD_SLOT_LIMIT pads play at once,
// their inputs merged. An unplugged pad lets go of all it held.
//
// The left stick presses a direction once it is pushed past
// STICK_PRESS_THRESHOLD and lets go once it is back within
// STICK_RELEASE_THRESHOLD; the triggers likewise. The gap between the two
// keeps a noisy stick from pressing again and again, and an input that is
// off its rest when the pad is opened (a stick that rests off-centre, a
// trigger held at the plug-in) presses nothing until it has been back at rest.
//
// Everything runs on the thread that pumps the window's events.
#pragma once

#include <SDL2/SDL_events.h>

#include <string>

// Axis values (SDL's range: -32768 to 32767, triggers 0 to 32767).
constexpr int STICK_PRESS_THRESHOLD = 16384;   // half way
constexpr int STICK_RELEASE_THRESHOLD = 10923;  // a third

// Starts SDL's game controller layer (the window's start calls it). Pads
// already plugged in are opened by the events SDL then sends. False, with a
// log line, when SDL cannot start it: the game runs on without controllers.
// Calling it again while started does nothing.
bool StartControllers();
// Closes every pad (all they held is released) and stops the layer.
void StopControllers();
bool ControllersStarted();

// Adds the mappings of folder/gamecontrollerdb.txt, now when the layer runs
// and again at each later start; a missing file is no fault and says
// nothing. Logs how many mappings were added, or why the file was refused.
// Returns that number, 0 for no file (or the layer not started yet), -1 for a
// file SDL refused.
int LoadControllerMappings(const std::string& folder);

// One event of the window's event pump: the controller events are taken,
// every other event is left alone.
void HandleControllerEvent(const SDL_Event& e);
// Reads the controllers' events alone, for a game without a window (tests);
// the window's event pump hands them over otherwise.
void PumpControllerEvents();

// How many pads are open.
int OpenControllerCount();

// Told every line for the log, on the thread that pumps the events; nullptr
// (the start) writes the lines to standard output.
using ControllerLogListener = void (*)(const char* line);
void SetControllerLogListener(ControllerLogListener listener);

// Stops the layer and forgets the mappings folder and the listener (tests).
void ResetControllers();
