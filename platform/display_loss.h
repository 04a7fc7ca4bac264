// Losing the display: the X server going away under the game (a logout, a
// crashed display server). Xlib reports that through its fatal I/O error
// handler, which must not return; its default ends the process with exit
// code 1 at once, and whatever was played since the last save is lost.
//
// Here the handler ends the game as a quit does, without touching X again:
// the ending the game gave (save, log lines) runs once, then the process
// exits with code 0. The handler may run on Allegro's window thread while
// the game thread is in the middle of a frame, so the game thread takes the
// ending on itself at its next drawing to the screen (when it changes no game
// state). Only when the game thread is drawing to the screen already (it
// cannot then change the game, and may wait on the dead connection), or does
// not come within DISPLAY_LOSS_HANDOFF_MS (a pause busy-waits without
// drawing), does the handler's thread run the ending itself.
#pragma once

// Runs once when the display is lost; the process then exits with code 0.
using DisplayLossEnding = void (*)();

constexpr int DISPLAY_LOSS_HANDOFF_MS = 2000;

// Installs the handler with Xlib and takes the calling thread as the game
// thread. Call it on the game thread once the display connection is open.
void InstallDisplayLossHandler(DisplayLossEnding ending);

// Around every drawing of the game thread to the screen. Either ends the
// game (and does not return) when the display is gone.
void EnterScreenUpdate();
void LeaveScreenUpdate();

bool DisplayLost();

// The Wayland compositor went away (the connection SDL reads is broken): the
// same ending as a lost X display, with its own cause. Does not return.
[[noreturn]] void HandleWaylandLoss();
// What went away, for the ending's log line: "the X server went away" or
// "the Wayland compositor went away".
const char* DisplayLossCause();

// Start values: no display lost, no ending, no game thread.
void ResetDisplayLoss();

// For tests: what the handler does when the display goes, without X.
// Does not return.
[[noreturn]] void HandleDisplayLoss();
