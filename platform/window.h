// The game's window: one SDL window, its events and the presentation of the
// game's picture in it.
//
// The game draws each frame into a 32-bit picture of its own (0xAARRGGBB
// words); PresentPicture shows it scaled into the window, centred with black
// around it and its shape kept: a whole scale nearest-neighbour, a fractional
// fit sharp-bilinear (platform/present_scale.h). Two ways to the screen:
//   * a GPU renderer, in step with the display where the driver offers it;
//   * the window's own surface, scaled by the game's own code, where there is
//     no GPU (the only accelerated renderer is Mesa's software rasteriser, or
//     there is none: virtual machines, Xvfb). There a GPU renderer would cost
//     several times the CPU of the whole game.
// The event pump runs on the game thread: the close button asks the game to
// close (platform/process.h), key events reach platform/keys.h, a lost focus
// releases every key, game controller events reach platform/controller.h
// (started and stopped with the window), and Alt+Enter toggles fullscreen at
// the desktop's own resolution (no video-mode change).
#pragma once

#include <cstdint>
#include <string>

// The largest drawable the game presents into, in pixels: an 8K screen. A
// window made larger is asked back within it, and nothing of a larger size
// is ever allocated.
constexpr int MAX_WINDOW_WIDTH = 7680;
constexpr int MAX_WINDOW_HEIGHT = 4320;

enum RendererChoice {
    RENDERER_AUTO = 0,      // a GPU renderer when there is a real GPU
    RENDERER_GPU = 1,       // a GPU renderer whatever the driver
    RENDERER_SOFTWARE = 2,  // the window surface and the game's own scaler
};

struct WindowRequest {
    const char* title = "";
    int pictureWidth = 800;
    int pictureHeight = 600;
    bool fullscreen = false;
    int scale = 0;  // the window's whole scale; 0 the largest that fits the desktop
    int maxScale = 4;
    int renderer = RENDERER_AUTO;
};

// Opens the window (and SDL's video). False when there is no display, or,
// with the reason on standard error and in WindowFailure, when the window
// cannot be made or cannot show a picture (no surface and no renderer).
bool OpenGameWindow(const WindowRequest& request);
// Why the last OpenGameWindow failed although a display was there; empty
// when it did not fail that way.
const std::string& WindowFailure();
void CloseGameWindow();
bool GameWindowOpen();

// Gives the open window the picture of a BMP file (with alpha) as its icon.
// False, with the reason in why, when the file cannot be read: the window
// then simply has no icon.
bool SetGameWindowIcon(const char* bmpPath, std::string& why);

// Shows one frame: pixels is the picture of the requested size, rows pitch
// pixels apart. Uploads it once and presents it.
void PresentPicture(const uint32_t* pixels, int pitch);

// Reads every waiting event of the window; without a window, those of the
// game controllers alone.
void PumpWindowEvents();
// The start of every pass's input: the events of the window and the pads
// read (unless the keys are scripted), then the key layer's pass begun
// (platform/keys.h BeginKeyPass).
void BeginInputPass();

// Asks for a window of this size (the player's resize does the same).
void ResizeGameWindow(int width, int height);
void ToggleFullscreen();
// Told the new state whenever the window has switched between fullscreen
// and a window (Alt+Enter or ToggleFullscreen), on the thread that pumps the
// events; nullptr for nobody. It outlives the window (CloseGameWindow keeps
// it).
using FullscreenListener = void (*)(bool fullscreen);
void SetFullscreenListener(FullscreenListener listener);
bool WindowFullscreen();
// The window is hidden or minimised: nothing of a frame would be seen.
bool GameWindowHidden();
// Told, on the thread that pumps the events, what the window could not do as
// asked (a size beyond the bound, fullscreen without a window manager), one
// line for the log; nullptr for nobody. It outlives the window.
using WindowNoticeListener = void (*)(const char* text);
void SetWindowNoticeListener(WindowNoticeListener listener);
// The presentation goes through a GPU renderer (not the window surface).
bool PresentingWithGpu();
// The size the picture is drawn at in the window and the window's drawable
// size, in pixels (for tests and the log).
void WindowPictureArea(int* x, int* y, int* width, int* height);

// Whether a key pressed with these modifiers (SDL scancode and SDL_Keymod
// bits) is the window's own fullscreen toggle: Enter or the keypad's Enter
// with either Alt. The screens never see that Enter.
bool KeyTogglesFullscreen(int scancode, int modifiers);
