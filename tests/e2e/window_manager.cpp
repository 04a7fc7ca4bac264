// GoogleTest (through the harness header) comes before Xlib's macros.
#include "window_manager.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace e2e {

bool WindowTakesDeleteRequests(Game& game)
{
    Display* display = XServer::Shared().Connection();
    Window window = game.GameWindow();
    if (!display || !window)
        return false;
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    Atom* protocols = nullptr;
    int count = 0;
    // A zero status means the property is missing or unreadable, so there is no array to search or
    // free.
    if (!XGetWMProtocols(display, window, &protocols, &count))
        return false;
    // The search has to finish before XFree, because the array belongs to Xlib's allocation; a
    // name that is absent yields the end pointer, hence false.
    bool listed = std::find(protocols, protocols + count, deleteWindow) != protocols + count;
    XFree(protocols);
    return listed;
}

bool RequestWindowClose(Game& game)
{
    Display* display = XServer::Shared().Connection();
    Window window = game.GameWindow();
    if (!display || !window)
        return false;
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // ICCCM puts the protocol's atom in the first long and a timestamp in the second.
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the event goes to the client that made the
    // window, the way window managers deliver protocol messages.
    Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    // XSendEvent only queues the request; without this round trip it could sit in Xlib's buffer
    // while the caller waits for the game to exit.
    XSync(display, False);
    return sent != 0;
}

bool ResizeWindowFromOutside(Game& game, int width, int height)
{
    Display* display = XServer::Shared().Connection();
    Window window = game.GameWindow();
    if (!display || !window)
        return false;
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display, False);
    // True says the server has processed the request, not that the size lasted: the game may
    // resize itself again, so callers poll for the outcome.
    return true;
}

}  // namespace e2e
