// The game's window: lookup by title, keyboard focus, XTest keys, grabs.
// GoogleTest (through the harness header) comes before Xlib's macros.
#include "harness_internal.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

namespace e2e {

namespace {

// WM_NAME is tried first and _NET_WM_NAME serves as the fallback. A window with neither gets an
// empty string, so it cannot match a title that is being looked for.
std::string WindowTitle(Display* display, Window w)
{
    std::string title;
    char* name = nullptr;
    if (XFetchName(display, w, &name) && name) {
        title = name;
        XFree(name);
        return title;
    }
    Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    // The length 1024 counts 32-bit units, so at most 4096 bytes of title are read. UTF8_STRING
    // data has format 8, which makes count a number of bytes.
    if (XGetWindowProperty(display, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        title.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return title;
}

// The process that made the window (_NET_WM_PID, which SDL sets), or 0
// when the window does not say.
pid_t WindowPid(Display* display, Window w)
{
    Atom netPid = XInternAtom(display, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    // Xlib hands back format-32 items as an array of C longs, 8 bytes each on 64-bit Linux, hence
    // the read through unsigned long rather than uint32_t.
    if (XGetWindowProperty(display, w, netPid, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && count == 1)
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    // Freed outside the test above, because data can also be allocated when the format or count is
    // not the expected one.
    if (data)
        XFree(data);
    return pid;
}

// The parent of a process, from /proc, or 0.
pid_t ParentOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // pid (name) state ppid ...: the name may hold spaces and brackets.
    size_t close = text.rfind(')');
    // A process that has already gone leaves the text empty, so it ends here with 0, which also
    // stops the walk in MadeBy.
    if (close == std::string::npos)
        return 0;
    // For "520 (my (x) game) S 510 ..." the text after the last bracket is " S 510 ...", which
    // gives state "S" and parent 510.
    std::istringstream rest(text.substr(close + 1));
    std::string state;
    long parent = 0;
    rest >> state >> parent;
    return static_cast<pid_t>(parent);
}

// Whether a window made by process `maker` may be the game's: several games
// share the server, and their windows have the same title. A window that
// names no process, or names the game or a process the game started,
// counts; owner 0 takes any window.
bool MadeBy(pid_t maker, pid_t owner)
{
    if (owner <= 0 || maker <= 0)
        return true;
    // Climbs from the maker towards init. With owner 500, a maker 520 whose parent is 510, itself
    // a child of 500, is accepted. A chain that reaches 1, or 0 for an unreadable process, ends
    // the loop and is refused.
    for (pid_t p = maker; p > 1; p = ParentOf(p))
        if (p == owner)
            return true;
    return false;
}

}  // namespace

// Depth-first search: a window is tested before its children, and the first match ends the search.
// Returns 0 when nothing below w matches.
XWindow FindViewableWindow(Display* display, XWindow w, const std::string& title, int owner)
{
    XWindowAttributes attributes;
    // The root is searched but never returned, whatever its title. The title test comes before the
    // process test, so /proc is read just for viewable windows that already have the right title.
    if (w != DefaultRootWindow(display) && WindowTitle(display, w) == title &&
        XGetWindowAttributes(display, w, &attributes) && attributes.map_state == IsViewable &&
        MadeBy(WindowPid(display, w), owner))
        return w;
    Window root, parent;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, w, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i)
        found = FindViewableWindow(display, children[i], title, owner);
    // The child list belongs to the caller and is null for a window without children. It has to
    // outlive the loop, which is why the match is kept in found instead of being returned from
    // inside.
    if (children)
        XFree(children);
    return found;
}

XWindow Game::FindWindowByTitle()
{
    Display* display = XServer::Shared().Connection();
    if (!display)
        return 0;
    // A host window (a nested compositor's) is another program's: any one of
    // the title serves. The game's own window is the one its process made.
    if (!options.hostWindowTitle.empty())
        return FindViewableWindow(display, DefaultRootWindow(display), options.hostWindowTitle, 0);
    return FindViewableWindow(display, DefaultRootWindow(display), options.windowTitle, pid);
}

// True means that the window is viewable and also holds the keyboard focus, since the result is
// that of Focus. The lookup runs before the deadline test, so even a zero timeout looks once.
bool Game::WaitForWindow(Ms timeout)
{
    if (!options.display && options.hostWindowTitle.empty())
        return false;
    Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        window = FindWindowByTitle();
        if (window)
            return Focus();
        // Tested on each pass so that a game that dies at start-up is reported at once and by its
        // real cause, not as a timeout.
        if (!Running()) {
            failure = "the process ended before its window appeared";
            return false;
        }
        if (Clock::now() >= deadline) {
            failure = "no window titled \"" + options.windowTitle + "\" within " + std::to_string(timeout.count()) +
                      " ms";
            return false;
        }
        SleepFor(Ms(20));
    }
}

bool Game::Focus()
{
    Display* display = XServer::Shared().Connection();
    if (!display || !window)
        return false;
    // Without a window manager nobody else moves the focus. Moving it away
    // first makes the server send a fresh focus-in to the game.
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    // XSetInputFocus reports no result, so the server is asked who has the focus now.
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(display, &focused, &revert);
    if (focused != window) {
        failure = "could not give the window the keyboard focus";
        return false;
    }
    return true;
}

// Changes the stacking order and leaves the focus alone. Other windows share the server, and
// XGetImage gives no dependable pixels for the parts of a window that another one covers.
bool Game::Raise()
{
    Display* display = XServer::Shared().Connection();
    if (!display || !window)
        return false;
    XRaiseWindow(display, window);
    XSync(display, False);
    return true;
}

// 0 means no connection or no such key; real X key codes start at 8. Modifiers are not handled: a
// shifted keysym such as XK_A yields the plain key, without Shift.
unsigned Game::KeyCode(unsigned long keysym)
{
    Display* display = XServer::Shared().Connection();
    return display ? XKeysymToKeycode(display, static_cast<KeySym>(keysym)) : 0;
}

void Game::Press(unsigned long keysym)
{
    Display* display = XServer::Shared().Connection();
    unsigned code = KeyCode(keysym);
    if (!display || code == 0) {
        ADD_FAILURE() << "no key code for keysym " << keysym;
        return;
    }
    // XTest events carry no window: the server delivers them to whichever window has the focus, so
    // Focus must have succeeded before.
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XSync(display, False);
    heldKeys.push_back(code);
}

void Game::Release(unsigned long keysym)
{
    Display* display = XServer::Shared().Connection();
    unsigned code = KeyCode(keysym);
    // Silent, unlike Press: a keysym without a key code cannot have been pressed, and Press has
    // reported it by then.
    if (!display || code == 0)
        return;
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
    // Removes each entry with this code, so a key pressed twice and released once leaves nothing
    // behind for ReleaseAllKeys.
    heldKeys.erase(std::remove(heldKeys.begin(), heldKeys.end(), code), heldKeys.end());
}

// A key left down would stay down in the shared server for the next test.
void Game::ReleaseAllKeys()
{
    if (heldKeys.empty())
        return;
    Display* display = XServer::Shared().Connection();
    if (!display)
        return;
    for (unsigned code : heldKeys)
        XTestFakeKeyEvent(display, code, False, CurrentTime);
    heldKeys.clear();
    XSync(display, False);
}

// Blocks the caller for the whole hold. A program that samples the keyboard once per frame can
// miss a key that goes down and up between two samples.
void Game::Hold(unsigned long keysym, Ms hold)
{
    Press(keysym);
    SleepFor(hold);
    Release(keysym);
}

void Game::Tap(unsigned long keysym, Ms hold) { Hold(keysym, hold); }

// Sends press and release back to back with a single sync, so both may reach the game within one
// frame. Nothing enters heldKeys, because the release always follows.
void Game::TapAtOnce(unsigned long keysym)
{
    Display* display = XServer::Shared().Connection();
    unsigned code = KeyCode(keysym);
    if (!display || code == 0) {
        ADD_FAILURE() << "no key code for keysym " << keysym;
        return;
    }
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XSync(display, False);
}

// ---------------------------------------------------------------------------
// Game: screen
// ---------------------------------------------------------------------------

namespace {

// Position of the lowest set bit: 0xff00 gives 8. The test of mask itself keeps a zero mask from
// looping forever.
int MaskShift(unsigned long mask)
{
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// The top 8 bits of a colour channel of any width.
uint8_t Channel(unsigned long pixel, unsigned long mask)
{
    // A zero mask would make max 0 and the division below fail.
    if (!mask)
        return 0;
    int shift = MaskShift(mask);
    unsigned long value = (pixel & mask) >> shift;
    unsigned long max = mask >> shift;
    // Scaling by the channel's maximum makes full intensity 255 at any width. With the 5-bit mask
    // 0xf800, max is 31: 31 becomes 255 and 16 becomes 131.
    return static_cast<uint8_t>(value * 255 / max);
}

}  // namespace

// The oversized rectangle is clipped to the window, so this grabs all of it.
Image Game::Grab() { return Grab({0, 0, 1 << 16, 1 << 16}); }

bool Game::WindowSize(int* width, int* height)
{
    Display* display = XServer::Shared().Connection();
    XWindowAttributes attributes;
    if (!display || !window || !XGetWindowAttributes(display, window, &attributes) ||
        attributes.map_state != IsViewable)
        return false;
    *width = attributes.width;
    *height = attributes.height;
    return true;
}

// The result has the size of the window, with the region's pixels at their window coordinates, so
// a predicate can use the same coordinates for a partial and a full grab. A window that is gone or
// not viewable gives a default Image.
Image Game::Grab(Rect region)
{
    Display* display = XServer::Shared().Connection();
    XWindowAttributes attributes;
    if (!display || !window || !XGetWindowAttributes(display, window, &attributes) ||
        attributes.map_state != IsViewable)
        return Image();
    // XGetImage fails with BadMatch for a rectangle reaching past the window, so the region is
    // clipped first. In an 800 x 600 window {-5, 590, 20, 20} becomes x 0 to 15 and y 590 to 600.
    int x0 = std::max(region.x, 0), y0 = std::max(region.y, 0);
    int x1 = std::min(region.x + region.w, attributes.width), y1 = std::min(region.y + region.h, attributes.height);
    if (x1 <= x0 || y1 <= y0)
        return Image(attributes.width, attributes.height);
    XImage* shot = XGetImage(display, window, x0, y0, static_cast<unsigned>(x1 - x0), static_cast<unsigned>(y1 - y0),
                             AllPlanes, ZPixmap);
    if (!shot)
        return Image();
    Image image(attributes.width, attributes.height);
    // The common layout, which can be copied bytewise without a XGetPixel call per pixel. Both
    // paths give the same colours, as Channel leaves 8-bit values unchanged.
    bool plain32 = shot->bits_per_pixel == 32 && shot->red_mask == 0xff0000 && shot->green_mask == 0xff00 &&
                   shot->blue_mask == 0xff && shot->byte_order == LSBFirst;
    for (int y = 0; y < y1 - y0; ++y) {
        // Rows may be padded, so the step is bytes_per_line and not the width times the pixel
        // size.
        const uint8_t* row =
            reinterpret_cast<const uint8_t*>(shot->data) + static_cast<size_t>(y) * shot->bytes_per_line;
        for (int x = 0; x < x1 - x0; ++x) {
            if (plain32) {
                // 0xRRGGBB stored low byte first lies in memory as blue, green, red, so red is
                // p[2].
                const uint8_t* p = row + static_cast<size_t>(x) * 4;
                image.Set(x0 + x, y0 + y, {p[2], p[1], p[0]});
            } else {
                unsigned long pixel = XGetPixel(shot, x, y);
                image.Set(x0 + x, y0 + y,
                          {Channel(pixel, shot->red_mask), Channel(pixel, shot->green_mask),
                           Channel(pixel, shot->blue_mask)});
            }
        }
    }
    XDestroyImage(shot);
    lastGrab = image;
    return image;
}

bool Game::WaitForScreen(const std::function<bool(const Image&)>& pred, Ms timeout, Image* last)
{
    return WaitForScreen({0, 0, 1 << 16, 1 << 16}, pred, timeout, last);
}

bool Game::WaitForScreen(Rect region, const std::function<bool(const Image&)>& pred, Ms timeout, Image* last)
{
    Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        if (!Running()) {
            failure = "the process ended while waiting for the screen";
            return false;
        }
        // Grabbed before the deadline is checked, so the predicate gets at least one try while the
        // process runs, and a grab that crosses the deadline can still succeed.
        Image shot = Grab(region);
        if (last)
            *last = shot;
        if (!shot.Empty() && pred(shot))
            return true;
        if (Clock::now() >= deadline) {
            failure = "the screen did not show what was waited for within " + std::to_string(timeout.count()) + " ms";
            return false;
        }
        SleepFor(POLL_INTERVAL);
    }
}

bool Game::ScreenStaysUntil(const std::function<bool(const Image&)>& pred, Clock::time_point until, Image* last)
{
    for (;;) {
        // Read before the grab, so the last picture is taken at or after until. Reading it
        // afterwards could leave the final stretch unchecked.
        bool final = Clock::now() >= until;
        if (!Running()) {
            failure = "the process ended while the screen was watched";
            return false;
        }
        Image shot = Grab();
        if (last)
            *last = shot;
        // A failed grab counts as a change. Changes that come and go between two polls are not
        // seen.
        if (shot.Empty() || !pred(shot)) {
            failure = "the screen changed while it should have stayed as it was";
            return false;
        }
        if (final)
            return true;
        SleepFor(POLL_INTERVAL);
    }
}

// Brackets the moment of a change between the start of the last grab that missed and the end of
// the first that hit. If a miss runs from 100 to 104 ms and the hit from 106 to 110 ms, the change
// came between 100 and 110. When missed stays false the first grab already matched, and there is
// no lower bound.
Game::ScreenChange Game::WatchScreen(Rect region, const std::function<bool(const Image&)>& pred, Ms timeout)
{
    ScreenChange change;
    Clock::time_point deadline = Clock::now() + timeout;
    while (Running() && Clock::now() < deadline) {
        Clock::time_point start = Clock::now();
        Image shot = Grab(region);
        if (!shot.Empty() && pred(shot)) {
            change.seen = true;
            change.firstHitEnd = Clock::now();
            change.hit = std::move(shot);
            return change;
        }
        change.missed = true;
        // The start is kept, not the end, because the picture may have been taken at any moment
        // during the grab.
        change.lastMissStart = start;
        // The pause adds to the width of the bracket, so it is kept short.
        SleepFor(Ms(2));
    }
    failure = "the screen did not show what was watched for within " + std::to_string(timeout.count()) + " ms";
    return change;
}
}  // namespace e2e
