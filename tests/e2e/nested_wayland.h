// A Wayland desktop for the end-to-end tests: weston nested in the shared
// Xvfb (its X11 backend, pixman rendering, no GPU), with a runtime directory
// of its own. The game then gets WAYLAND_DISPLAY (and no DISPLAY unless a test
// gives it Xwayland's); keys sent to the Xvfb with XTest reach weston's output
// window and through it the focused Wayland window, and the Xvfb's grab of
// that output window shows what weston composited. weston's own screenshooter
// is no use here: it zeroes every pixel whose alpha is 0.
//
// Traps this avoids: without -i 0 weston blanks its output after 300 s and
// slows its frames; headless weston has no input seat, on which SDL 2.26
// crashes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "harness.h"

namespace e2e {

struct WestonConfig {
    int width = 1024;  // the output, in pixels
    int height = 768;
    int scale = 1;       // the output's scale (2: a HiDPI desktop)
    bool panel = true;   // desktop-shell's panel along the top
    bool xwayland = false;
};

// The title of weston's output window on the X server.
extern const char* const WESTON_OUTPUT_TITLE;

class NestedWeston {
public:
    NestedWeston() = default;
    ~NestedWeston() { Stop(); }
    NestedWeston(const NestedWeston&) = delete;
    NestedWeston& operator=(const NestedWeston&) = delete;

    // Starts weston on the shared X server (made large enough for the output)
    // and waits until its socket and output window are there. False with
    // Error() saying why.
    bool Start(const WestonConfig& config);
    void Stop();
    const std::string& Error() const { return error; }
    pid_t Pid() const { return pid; }

    // What the game needs to reach it: WAYLAND_DISPLAY and XDG_RUNTIME_DIR,
    // with DISPLAY removed.
    std::vector<std::string> GameEnvironment() const;
    // Xwayland's X display (":N"), started on first use by weston; empty
    // without xwayland.
    std::string XwaylandDisplay() const;

private:
    WestonConfig config;
    pid_t pid = -1;
    std::string runtimeDir;
    std::string socket;
    std::string error;
};

// Whether weston with its X11 backend is installed; why not in why.
bool WestonAvailable(std::string* why);
bool XwaylandAvailable();

// Options for a game on the nested desktop: its environment, and the
// window looked for is weston's output window.
void UseNestedDesktop(GameOptions& options, const NestedWeston& weston);

// Where the game's 800 x 600 picture lies in a grab of the output window,
// found by its content: the place at which pred holds for the picture cut
// out there. Tried at every place; false when none.
bool FindPicture(const Image& shot, int width, int height, const std::function<bool(const Image&, int, int)>& at,
                 int* x, int* y);
// Whether a mapped window of this title is on the X display (Xwayland's).
bool WindowTitledOn(const std::string& display, const std::string& title);

// Moves the shared server's pointer off weston's output (to the screen's
// bottom-right corner), so that weston draws no cursor over the picture.
void MovePointerOffOutput();

// The region of a grab as a picture of its own.
Image Cut(const Image& shot, Rect r);

}  // namespace e2e
