// What a window manager does to the game's window when the user clicks its
// close button: the ICCCM WM_DELETE_WINDOW request.
#pragma once

#include "harness.h"

namespace e2e {

// Whether the game's window lists WM_DELETE_WINDOW in its WM_PROTOCOLS, which
// is what makes a window manager ask it to close instead of killing the client.
bool WindowTakesDeleteRequests(Game& game);

// Sends the game's window the WM_PROTOCOLS client message carrying
// WM_DELETE_WINDOW, as a window manager does for the close button. False when
// there is no window or the server refused the event.
bool RequestWindowClose(Game& game);

// Resizes the game's window from outside, as another program (or a window
// manager that ignores size hints) may. False when there is no window.
bool ResizeWindowFromOutside(Game& game, int width, int height);

}  // namespace e2e
