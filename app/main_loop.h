// The main loop: the one loop of the game, from the title picture to the
// last pass of play. Each pass reads the input once, lets the screen on top
// take it, steps the simulation when that screen lets it, draws the screen
// and presents the frame:
//
//   * the title picture, the title menu, the options screen and the tutorial
//     are screens of their own; the game stands still under them (there is
//     none to step before the first game);
//   * in play, the screen of the current GameState; the pause and a
//     console's short waits hold the game still over it.
//
// The pace is 60 simulation steps per second of play, whatever the display
// does: a pass whose present took longer than a slot is followed by as many
// steps as the time owes (up to MAIN_LOOP_CATCH_UP_STEPS, so a machine that
// cannot keep up slows down instead of spiralling), all drawn as one frame;
// while the window is hidden the game stands still and nothing is drawn or
// presented. Time the game stands still never reaches the play clock
// (engine/game_clock.h).
#pragma once

#include <cstdint>

// The screens outside play. APP_PLAY is the running game, whose screen is
// GameState's.
enum AppScreen {
    APP_TITLE_PICTURE,
    APP_TITLE_MENU,
    APP_OPTIONS,
    APP_CONTROLS,
    APP_TUTORIAL,
    APP_PLAY,
};
extern AppScreen CurrentAppScreen;

// Runs passes until QuitRequested is set after a pass (the loop ends in play
// or on the title menu's EXIT GAME), and returns how many passes ran. A
// passLimit above 0 also ends the loop after that many passes, so that a test
// of the loop's end cannot hang; the game runs it unbounded.
int RunMainLoop(int passLimit = 0);

// The same until done() answers true after a pass (or QuitRequested is set,
// or passLimit passes ran when above 0): tests run the menus with it.
int RunMainLoopUntil(bool (*done)(), int passLimit = 0);

// What the last visit to the title menu led to.
enum TitleOutcome {
    TITLE_NEW_GAME = 0,
    TITLE_RESUMED = 1,  // a saved game was loaded and is ready to run
    TITLE_EXIT = 2,     // EXIT GAME or the window's close button: QuitRequested is set
};
extern TitleOutcome LastTitleOutcome;
// The item (or TITLE_SHOW_OPTIONS) the title menu last answered; -1 for none.
extern int TitleMenuAnswer;

// Exactly one pass with exactly one simulation step in play, to the play
// clock's time now (tests drive the game with it, on the manual clock and
// scripted keys).
void RunMainLoopPass();

// The space simulation of one step: ships, then bolts and beams, then
// explosions.
void StepSpaceSimulation();

// The title picture, presented at presentedMs of the platform timer: the
// title menu follows once more than two seconds have passed (at once when
// the window is closed).
void ShowTitlePictureScreen(uint32_t presentedMs);
// The title menu with its highlight on the first item.
void ShowTitleMenuScreen();
// A screen outside play comes up as it opens (the menu on its first item,
// the options on their first row, the tutorial on its first page).
void OpenAppScreen(AppScreen screen);

// Most steps one pass may run to catch up with the time it owes.
constexpr int MAIN_LOOP_CATCH_UP_STEPS = 15;

// Passes run by RunMainLoop since the last reset, and simulation steps.
extern int64_t MainLoopPasses;
extern int64_t SimulationSteps;

// What the loop asks of the window, replaceable by tests: whether it is
// hidden or minimised, and the present of a frame.
extern bool (*LoopWindowHidden)();
extern void (*LoopPresent)();

// Also resets the autosave, whose play time the passes count, the end of the
// battle with its counters, which the passes watch, and the pause; the loop
// is in play again.
void ResetMainLoop();
