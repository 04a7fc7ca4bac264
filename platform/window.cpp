#include "platform/window.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <dirent.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>

#include "platform/controller.h"
#include "platform/display_loss.h"
#include "platform/keys.h"
#include "platform/present_scale.h"
#include "platform/process.h"

namespace {

// Everything the window module holds; CloseGameWindow puts it back.
struct WindowState {
    SDL_Window* window = nullptr;
    int pictureW = 800, pictureH = 600;

    // The GPU path.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* picture = nullptr;   // the frame as uploaded
    SDL_Texture* enlarged = nullptr;  // the frame at the next whole scale, for a fractional fit

    // The window-surface path.
    SDL_Surface* surface = nullptr;
    bool directFormat = false;            // the surface takes our pixel words as they are
    std::vector<uint32_t> staging;        // the scaled picture when it does not
    SharpBilinearPlan plan;
    PictureChanges changes;  // the rows to scale and put again

    PresentLayout layout;
    int outputW = 0, outputH = 0;
    bool layoutDirty = true;
    bool clearWhole = true;  // the bars must be painted black once more
    bool oversized = false;  // the drawable is beyond the bound, and was asked back
};

WindowState State;
// Why the last OpenGameWindow failed with a display there; empty otherwise.
std::string WindowFailureText;
// Who hears of a switch to or from fullscreen; set by the game, not reset
// with the window.
FullscreenListener FullscreenChanged = nullptr;
WindowNoticeListener NoticeListener = nullptr;

// Mesa's software rasterisers name themselves in the GL renderer string.
bool SoftwareRasteriser(const char* name)
{
    if (!name)
        return true;
    for (const char* word : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"})
        if (std::strstr(name, word))
            return true;
    return false;
}

// The GL renderer string of the current context, or nullptr.
const char* CurrentGlRenderer()
{
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned GL_RENDERER_NAME = 0x1F01;
    return getString ? reinterpret_cast<const char*>(getString(GL_RENDERER_NAME)) : nullptr;
}

// Whether an accelerated renderer runs on real graphics hardware, tried on a
// small hidden window.
bool ProbeRendererHere()
{
    SDL_Window* probe = SDL_CreateWindow("Vantrell renderer probe", 0, 0, 16, 16, SDL_WINDOW_HIDDEN);
    if (!probe)
        return false;
    bool real = false;
    SDL_Renderer* renderer = SDL_CreateRenderer(probe, -1, SDL_RENDERER_ACCELERATED);
    if (renderer) {
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(renderer, &info);
        bool accelerated = (info.flags & SDL_RENDERER_ACCELERATED) && std::strcmp(info.name, "software") != 0;
        bool gl = std::strncmp(info.name, "opengl", 6) == 0;
        real = accelerated && (!gl || !SoftwareRasteriser(CurrentGlRenderer()));
        SDL_DestroyRenderer(renderer);
    }
    SDL_DestroyWindow(probe);
    return real;
}

// A machine without a render node has no GPU to ask. Otherwise the probe
// runs in a child process: a software rasteriser, once loaded, would keep
// some 60 MB of the game's memory for nothing.
bool RealGpuPresent()
{
    DIR* dri = opendir("/dev/dri");
    bool renderNode = false;
    if (dri) {
        while (dirent* entry = readdir(dri))
            renderNode = renderNode || std::strncmp(entry->d_name, "renderD", 7) == 0;
        closedir(dri);
    }
    if (!renderNode)
        return false;
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        bool real = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && ProbeRendererHere();
        _exit(real ? 0 : 1);
    }
    if (child < 0)
        return false;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool StartGpuPath()
{
    State.renderer = SDL_CreateRenderer(State.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!State.renderer)
        return false;
    State.picture = SDL_CreateTexture(State.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      State.pictureW, State.pictureH);
    if (!State.picture) {
        SDL_DestroyRenderer(State.renderer);
        State.renderer = nullptr;
        return false;
    }
    SDL_SetTextureScaleMode(State.picture, SDL_ScaleModeNearest);
    return true;
}

void DropEnlarged()
{
    if (State.enlarged)
        SDL_DestroyTexture(State.enlarged);
    State.enlarged = nullptr;
}

// Sizes, places and prepares for the window's current drawable size. Runs
// after a resize, never per frame.
void Notice(const std::string& text)
{
    if (NoticeListener)
        NoticeListener(text.c_str());
}

// Keeps the window's drawable within what the game presents. A larger one
// (a resize by another program, a window manager that ignores the maximum
// size) is asked back to the largest size within the bound, its shape kept;
// while it is still larger, nothing is presented, so no surface, texture or
// back buffer of that size is ever made. True when the drawable is within.
bool DrawableWithinBound()
{
    int units = 0, unitsH = 0, pixels = 0, pixelsH = 0;
    SDL_GetWindowSize(State.window, &units, &unitsH);
    SDL_GetWindowSizeInPixels(State.window, &pixels, &pixelsH);
    if (pixels <= MAX_WINDOW_WIDTH && pixelsH <= MAX_WINDOW_HEIGHT) {
        State.oversized = false;
        return true;
    }
    if (!State.oversized) {
        State.oversized = true;
        const double shrink = std::min(static_cast<double>(MAX_WINDOW_WIDTH) / pixels,
                                       static_cast<double>(MAX_WINDOW_HEIGHT) / pixelsH);
        const int w = std::max(1, static_cast<int>(units * shrink));
        const int h = std::max(1, static_cast<int>(unitsH * shrink));
        Notice("The window was made " + std::to_string(pixels) + " x " + std::to_string(pixelsH) +
               " pixels, more than the game presents (" + std::to_string(MAX_WINDOW_WIDTH) + " x " +
               std::to_string(MAX_WINDOW_HEIGHT) + " at most): it is set back to " + std::to_string(w) + " x " +
               std::to_string(h));
        if (WindowFullscreen())
            SDL_SetWindowFullscreen(State.window, 0);
        SDL_SetWindowSize(State.window, w, h);
        SDL_GetWindowSizeInPixels(State.window, &pixels, &pixelsH);
        if (pixels <= MAX_WINDOW_WIDTH && pixelsH <= MAX_WINDOW_HEIGHT) {
            State.oversized = false;
            return true;
        }
    }
    return false;
}

void PrepareLayout()
{
    State.layoutDirty = false;
    State.clearWhole = true;
    if (!DrawableWithinBound()) {
        // Looked at again at the next size change.
        State.surface = nullptr;
        State.outputW = State.outputH = 0;
        State.layout = PresentLayout();
        return;
    }
    if (State.renderer) {
        SDL_GetRendererOutputSize(State.renderer, &State.outputW, &State.outputH);
    } else {
        State.surface = SDL_GetWindowSurface(State.window);
        if (!State.surface) {
            State.outputW = State.outputH = 0;
            return;
        }
        State.outputW = State.surface->w;
        State.outputH = State.surface->h;
        const SDL_PixelFormat* f = State.surface->format;
        State.directFormat = f->BytesPerPixel == 4 && f->Rmask == 0xff0000u && f->Gmask == 0x00ff00u &&
                             f->Bmask == 0x0000ffu;
    }
    State.layout = FitPicture(State.outputW, State.outputH, State.pictureW, State.pictureH);
    const PresentLayout& l = State.layout;
    if (State.renderer) {
        DropEnlarged();
        if (!l.exact && l.width > 0) {
            State.enlarged = SDL_CreateTexture(State.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                               State.pictureW * l.wholeScale, State.pictureH * l.wholeScale);
            if (State.enlarged)
                SDL_SetTextureScaleMode(State.enlarged, SDL_ScaleModeLinear);
        }
        return;
    }
    if (!l.exact && l.width > 0)
        State.plan.Build(State.pictureW, State.pictureH, l.width, l.height);
    State.changes.Reset(State.pictureW, State.pictureH);
    if (!State.directFormat)
        State.staging.assign(static_cast<size_t>(l.width) * l.height, 0);
}

void PresentThroughRenderer(const uint32_t* pixels, int pitch)
{
    const PresentLayout& l = State.layout;
    if (l.width <= 0)
        return;
    SDL_UpdateTexture(State.picture, nullptr, pixels, pitch * 4);
    SDL_SetRenderDrawColor(State.renderer, 0, 0, 0, 255);
    SDL_Rect target{l.x, l.y, l.width, l.height};
    if (State.enlarged) {
        SDL_SetRenderTarget(State.renderer, State.enlarged);
        SDL_RenderCopy(State.renderer, State.picture, nullptr, nullptr);
        SDL_SetRenderTarget(State.renderer, nullptr);
        SDL_RenderClear(State.renderer);
        SDL_RenderCopy(State.renderer, State.enlarged, nullptr, &target);
    } else {
        SDL_RenderClear(State.renderer);
        SDL_RenderCopy(State.renderer, State.picture, nullptr, &target);
    }
    SDL_RenderPresent(State.renderer);
}

// The rows [begin, end) of the scaled picture made from the source rows
// first..last.
void ScaledRowsOf(int first, int last, int* begin, int* end)
{
    const PresentLayout& l = State.layout;
    if (l.exact) {
        *begin = first * l.wholeScale;
        *end = (last + 1) * l.wholeScale;
    } else {
        State.plan.OutputRowsOf(first, last, begin, end);
    }
}

// Draws the rows of the scaled picture made from source rows first..last
// (begin and end as ScaledRowsOf gives them) at out, the picture's top left
// corner (rows outPitch pixels apart).
void ScaleInto(const uint32_t* pixels, int pitch, int first, int last, int begin, int end, uint32_t* out,
               int outPitch)
{
    const PresentLayout& l = State.layout;
    if (l.exact)
        ScaleWhole(pixels + static_cast<size_t>(first) * pitch, pitch, State.pictureW, last - first + 1,
                   l.wholeScale, out + static_cast<size_t>(begin) * outPitch, outPitch);
    else
        State.plan.ScaleRows(pixels, pitch, out, outPitch, begin, end);
}

void PresentThroughSurface(const uint32_t* pixels, int pitch)
{
    SDL_Surface* s = State.surface;
    const PresentLayout& l = State.layout;
    if (!s || l.width <= 0)
        return;
    // The window keeps what was put before: only the rows made from changed
    // source rows are scaled and put again, none when the picture is the
    // same.
    if (State.clearWhole)
        State.changes.Forget();
    int first = 0, last = 0, begin = 0, end = 0;
    if (!State.changes.Find(pixels, pitch, &first, &last))
        return;
    ScaledRowsOf(first, last, &begin, &end);
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) {
        State.changes.Forget();
        return;
    }
    if (State.clearWhole)
        SDL_memset(s->pixels, 0, static_cast<size_t>(s->pitch) * s->h);
    uint8_t* corner = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(l.y) * s->pitch + l.x * 4;
    if (State.directFormat) {
        ScaleInto(pixels, pitch, first, last, begin, end, reinterpret_cast<uint32_t*>(corner), s->pitch / 4);
    } else {
        ScaleInto(pixels, pitch, first, last, begin, end, State.staging.data(), l.width);
        corner = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(l.y + begin) * s->pitch +
                 l.x * s->format->BytesPerPixel;
        SDL_ConvertPixels(l.width, end - begin, SDL_PIXELFORMAT_ARGB8888,
                          State.staging.data() + static_cast<size_t>(begin) * l.width, l.width * 4,
                          s->format->format, corner, s->pitch);
    }
    if (SDL_MUSTLOCK(s))
        SDL_UnlockSurface(s);
    if (State.clearWhole) {
        SDL_UpdateWindowSurface(State.window);
        State.clearWhole = false;
    } else {
        // Whole rows, the black bars beside the picture included: the X
        // server copies a put as wide as the window as one block, while a
        // narrower one goes through its slower blit.
        SDL_Rect rows{0, l.y + begin, s->w, end - begin};
        SDL_UpdateWindowSurfaceRects(State.window, &rows, 1);
    }
}

void HandleKey(const SDL_KeyboardEvent& e)
{
    if (e.type == SDL_KEYUP) {
        NoteKeyReleased(e.keysym.scancode);
        return;
    }
    if (e.repeat)
        return;
    // Alt+Enter belongs to the window; the screens never see that Enter.
    if (KeyTogglesFullscreen(e.keysym.scancode, e.keysym.mod)) {
        ToggleFullscreen();
        return;
    }
    NoteKeyPressed(e.keysym.scancode, VirtualKeyForKey(e.keysym.sym, e.keysym.scancode));
}

void HandleWindowEvent(const SDL_WindowEvent& e)
{
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: RequestClose(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: SetWindowFocused(false); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: SetWindowFocused(true); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
    case SDL_WINDOWEVENT_EXPOSED: State.layoutDirty = true; break;
    default: break;
    }
}

// A native Wayland window where SDL offers one, X11 otherwise; never SDL's
// invisible stand-ins (offscreen, dummy), which would run the game with no
// display at all. Without a GPU a desktop that offers both (Xwayland beside
// the compositor, as GNOME and Plasma do) gets the X11 window: the X11
// surface is a shared-memory put that Xwayland hands on as a buffer, while
// SDL's Wayland window has no surface of its own and takes its picture through
// a GL texture drawn by Mesa's software rasteriser: in the paced space view
// at 1x, 20-23 % of a core for the game (36-41 % with the rasteriser's threads)
// and 5-6 % for the compositor, against 2-3 % for the game, 3 % for Xwayland
// and 3-4 % for the compositor. The player's own choice of SDL driver stays.
void ChooseVideoDriver(bool gpu)
{
    if (std::getenv("SDL_VIDEODRIVER"))
        return;
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x11 = std::getenv("DISPLAY");
    const bool haveWayland = wayland && *wayland;
    const bool haveX11 = x11 && *x11;
    const char* order = "x11";
    if (haveWayland)
        order = gpu || !haveX11 ? "wayland,x11" : "x11,wayland";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, order);
}

// SDL's X11 driver puts the window surface with MIT-SHM, the cheapest way to
// the X server; its emulated surface would be a GL texture. A driver with no
// surface of its own (Wayland, KMS) needs the emulation, or shows nothing.
// Read by SDL when the window's surface is first asked for. Without a GPU
// the emulation draws with Mesa's software rasteriser, whose worker threads
// cost more than they save on a picture this size: drawing on the game's
// thread (LP_NUM_THREADS=0, unless the player set it) took the game from
// 36-41 % of a core to 20-23 % in the paced space view at 1x.
void AllowSurfaceEmulationWhereNeeded(bool gpu)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool native = driver && std::strcmp(driver, "x11") == 0;
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, native ? "0" : "1");
    if (!native && !gpu)
        setenv("LP_NUM_THREADS", "0", 0);
}

// Says why the window cannot be used, on standard error and for the log,
// and takes down what was made.
void FailWindow(const std::string& why)
{
    WindowFailureText = why;
    std::fprintf(stderr, "Vantrell: %s\n", why.c_str());
    if (State.window)
        CloseGameWindow();
    else
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Room kept for what SDL cannot tell on Wayland: 2.26 has no border sizes
// there and its usable area is the whole output, so a title bar drawn by
// libdecor (24 to 37 units) and a panel along the top or bottom (32 to 48)
// are allowed for.
constexpr int UNTOLD_FRAME_W = 16;
constexpr int UNTOLD_FRAME_H = 80;
// How long a window manager may take to put its frame around the new window
// (its _NET_FRAME_EXTENTS, which SDL reads from the event queue).
constexpr uint32_t FRAME_WAIT_MS = 500;

struct Frame {
    int width = 0, height = 0;  // what the frame adds to the window, in desktop units
};

// Whether a window manager runs on the window's X display (EWMH's check
// window on the root); without one a window has no frame.
bool X11WindowManagerRunning(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    Display* display = info.info.x11.display;
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType, &type,
                                    &format, &count, &after, &data) == Success &&
                 data && count == 1;
    if (data)
        XFree(data);
    return found;
}

const char* const NO_FULLSCREEN_WITHOUT_WINDOW_MANAGER =
    "Fullscreen needs a window manager on this X display, and none runs: the game stays in its window";

// On X11 a desktop fullscreen is the window manager's doing: without one the
// window would keep its size while SDL took it for the screen's, and the
// picture would be cropped. Elsewhere the compositor does it.
bool FullscreenPossible()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0)
        return true;
    return X11WindowManagerRunning(State.window);
}

// The frame around the window: as the window manager gives it on X11 (waited
// for, events left queued for the game), the allowance where SDL cannot say.
Frame WindowFrame(SDL_Window* window)
{
    Frame frame;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
        frame.width = UNTOLD_FRAME_W;
        frame.height = UNTOLD_FRAME_H;
        return frame;
    }
    if (top + left + bottom + right == 0 && X11WindowManagerRunning(window)) {
        const uint64_t start = SDL_GetTicks64();
        while (top + left + bottom + right == 0 && SDL_GetTicks64() - start < FRAME_WAIT_MS) {
            SDL_Delay(5);
            SDL_PumpEvents();
            SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right);
        }
    }
    frame.width = left + right;
    frame.height = top + bottom;
    return frame;
}

// The usable area of the display the window is on, in desktop units (the
// units of window sizes). SDL 2.26 gives a scaled Wayland output's area in
// its pixels: the window's own ratio of pixels to units converts it.
SDL_Rect UsableArea(SDL_Window* window)
{
    SDL_Rect usable{};
    int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) != 0)
        return SDL_Rect{0, 0, 0, 0};
    const char* driver = SDL_GetCurrentVideoDriver();
    if (window && driver && std::strcmp(driver, "wayland") == 0) {
        int units = 0, unitsH = 0, pixels = 0, pixelsH = 0;
        SDL_GetWindowSize(window, &units, &unitsH);
        SDL_GetWindowSizeInPixels(window, &pixels, &pixelsH);
        if (units > 0 && pixels > units) {
            const int ratio = (pixels + units / 2) / units;
            usable.x /= ratio;
            usable.y /= ratio;
            usable.w /= ratio;
            usable.h /= ratio;
        }
    }
    return usable;
}

// The largest whole scale whose window with its frame fits the usable
// area; 1 when even that does not fit.
int FittingScale(const SDL_Rect& usable, const Frame& frame, const WindowRequest& request)
{
    return LargestWholeScale(usable.w - frame.width, usable.h - frame.height, request.pictureWidth,
                             request.pictureHeight, request.maxScale);
}

// The scale the window opens at before its frame is known: the one asked
// for, or the largest that fits (on Wayland with the allowance for a frame,
// which stays untold; on X11 without, the frame is counted once it is there).
int StartScale(const WindowRequest& request)
{
    if (request.scale > 0)
        return request.scale;
    SDL_Rect usable = UsableArea(nullptr);
    if (usable.w <= 0)
        return 1;
    Frame allowance;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "wayland") == 0) {
        allowance.width = UNTOLD_FRAME_W;
        allowance.height = UNTOLD_FRAME_H;
    }
    return FittingScale(usable, allowance, request);
}

// Once the window is there and framed: the largest whole scale whose window
// with its frame fits the usable area of the screen it opened on, never more
// than the one asked for (a remembered scale too large for this screen
// shrinks). The window is resized and centred when that differs.
void FitOpenedWindow(const WindowRequest& request, int scale)
{
    SDL_Rect usable = UsableArea(State.window);
    if (usable.w <= 0)
        return;
    int fit = FittingScale(usable, WindowFrame(State.window), request);
    if (request.scale > 0 && request.scale < fit)
        fit = request.scale;
    if (fit == scale)
        return;
    const int w = request.pictureWidth * fit, h = request.pictureHeight * fit;
    SDL_SetWindowSize(State.window, w, h);
    SDL_SetWindowPosition(State.window, usable.x + (usable.w - w) / 2, usable.y + (usable.h - h) / 2);
}

// Whether the window's Wayland connection has failed (the compositor ended).
// libwayland-client is SDL's, loaded already; nothing of it is linked here.
bool WaylandConnectionLost()
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!State.window || !SDL_GetWindowWMInfo(State.window, &info) || info.subsystem != SDL_SYSWM_WAYLAND)
        return false;
    void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!library)
        return false;
    using GetError = int (*)(void*);
    auto getError = reinterpret_cast<GetError>(dlsym(library, "wl_display_get_error"));
    const bool lost = getError && getError(info.info.wl.display) != 0;
    dlclose(library);
    return lost;
}

}  // namespace

bool KeyTogglesFullscreen(int scancode, int modifiers)
{
    const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    return enter && (modifiers & KMOD_ALT) != 0;
}

bool OpenGameWindow(const WindowRequest& request)
{
    // The game's own quit signals (platform/process.h) stay in charge.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    WindowFailureText.clear();
    // The probe's child starts its own video on the driver a GPU would get.
    ChooseVideoDriver(true);
    bool gpu = request.renderer == RENDERER_GPU || (request.renderer == RENDERER_AUTO && RealGpuPresent());
    ChooseVideoDriver(gpu);
    // No display: the caller's one message says so.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    AllowSurfaceEmulationWhereNeeded(gpu);
    State = WindowState();
    State.pictureW = request.pictureWidth;
    State.pictureH = request.pictureHeight;
    int scale = StartScale(request);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    State.window = SDL_CreateWindow(request.title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    request.pictureWidth * scale, request.pictureHeight * scale, flags);
    if (!State.window) {
        FailWindow(std::string("the window cannot be made: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(State.window, request.pictureWidth / 4, request.pictureHeight / 4);
    SDL_SetWindowMaximumSize(State.window, MAX_WINDOW_WIDTH, MAX_WINDOW_HEIGHT);
    FitOpenedWindow(request, scale);
    // Fullscreen once the window is there, where it can be a real one.
    if (request.fullscreen) {
        if (FullscreenPossible())
            SDL_SetWindowFullscreen(State.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        else
            Notice(NO_FULLSCREEN_WITHOUT_WINDOW_MANAGER);
    }
    // Keys are read as keys; no input method sits between them and the game.
    SDL_StopTextInput();
    // Without a renderer the window surface presents; a window with neither
    // would run unseen.
    if (!(gpu && StartGpuPath()) && !SDL_GetWindowSurface(State.window)) {
        FailWindow(std::string("the window cannot be shown: it has no surface and no renderer on the ") +
                   (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "unknown") +
                   " video driver (" + SDL_GetError() + ")");
        return false;
    }
    State.layoutDirty = true;
    // Game controllers play beside the keys; the game runs on without them.
    StartControllers();
    return true;
}

const std::string& WindowFailure() { return WindowFailureText; }

void CloseGameWindow()
{
    if (!State.window)
        return;
    StopControllers();
    DropEnlarged();
    if (State.picture)
        SDL_DestroyTexture(State.picture);
    if (State.renderer)
        SDL_DestroyRenderer(State.renderer);
    SDL_DestroyWindow(State.window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    State = WindowState();
}

bool GameWindowOpen() { return State.window != nullptr; }

bool SetGameWindowIcon(const char* bmpPath, std::string& why)
{
    if (!State.window) {
        why = "no window";
        return false;
    }
    SDL_Surface* icon = SDL_LoadBMP(bmpPath);
    if (!icon) {
        why = SDL_GetError();
        return false;
    }
    // SDL copies the pixels into the window's property.
    SDL_SetWindowIcon(State.window, icon);
    SDL_FreeSurface(icon);
    return true;
}

void PresentPicture(const uint32_t* pixels, int pitch)
{
    if (!State.window)
        return;
    PumpWindowEvents();
    if (State.layoutDirty)
        PrepareLayout();
    if (State.renderer)
        PresentThroughRenderer(pixels, pitch);
    else
        PresentThroughSurface(pixels, pitch);
}

void PumpWindowEvents()
{
    // Without a window (tests) the controllers' events are still read.
    if (!State.window) {
        PumpControllerEvents();
        return;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT:
            // SDL's Wayland driver ends a broken connection with a quit.
            if (WaylandConnectionLost())
                HandleWaylandLoss();
            RequestClose();
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: HandleKey(e.key); break;
        case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
        default: HandleControllerEvent(e); break;
        }
    }
}

void BeginInputPass()
{
    if (!ScriptedKeys())
        PumpWindowEvents();
    BeginKeyPass();
}

void ResizeGameWindow(int width, int height)
{
    if (!State.window)
        return;
    SDL_SetWindowSize(State.window, std::clamp(width, 1, MAX_WINDOW_WIDTH), std::clamp(height, 1, MAX_WINDOW_HEIGHT));
    State.layoutDirty = true;
}

void ToggleFullscreen()
{
    if (!State.window)
        return;
    Uint32 next = WindowFullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (next && !FullscreenPossible()) {
        Notice(NO_FULLSCREEN_WITHOUT_WINDOW_MANAGER);
        return;
    }
    bool switched = SDL_SetWindowFullscreen(State.window, next) == 0;
    State.layoutDirty = true;
    if (switched && FullscreenChanged)
        FullscreenChanged(next != 0);
}

void SetFullscreenListener(FullscreenListener listener) { FullscreenChanged = listener; }

void SetWindowNoticeListener(WindowNoticeListener listener) { NoticeListener = listener; }

bool WindowFullscreen()
{
    return State.window && (SDL_GetWindowFlags(State.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool PresentingWithGpu() { return State.renderer != nullptr; }

void WindowPictureArea(int* x, int* y, int* width, int* height)
{
    *x = State.layout.x;
    *y = State.layout.y;
    *width = State.layout.width;
    *height = State.layout.height;
}

bool GameWindowHidden()
{
    return State.window && (SDL_GetWindowFlags(State.window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}
