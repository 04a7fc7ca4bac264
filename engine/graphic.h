// Drawing surfaces, the back buffer and the graphics mode.
//
// Every screen draws its whole frame into BackBuffer (ClearBackBuffer first,
// PresentFrame last). All drawing operations of a surface draw into the back
// buffer. Every picture is 32 bits per pixel; magenta (255, 0, 255) is the
// transparent colour of masked drawing.
//
// Operations on a surface without a picture, or while the back buffer has
// none, do nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/blit.h"
#include "engine/mask_runs.h"

struct BITMAP;

// Filled by the entry point before anything starts; the graphics handler
// writes back the depth and size it really got. width x height is the game's
// picture; the window shows it scaled (platform/window.h).
struct StartupSettings {
    bool fullscreen = false;
    int width = 800;
    int height = 600;
    int colourDepth = 32;
    int scale = 0;       // the window's whole scale; 0 the largest that fits
    int renderer = 0;    // a RendererChoice of platform/window.h
    const char* windowTitle = "";
    const char* logFileName = "";
};

struct Rgba {
    uint8_t r, g, b, a;
};

class Graphic {
public:
    virtual ~Graphic() = default;
    virtual void DrawRegion(int dx, int dy, int sx, int sy, int w, int h) = 0;
    virtual void Draw(int x, int y) = 0;
    virtual void FlipVertical() {}
    virtual void FlipBoth() {}
    virtual void FlipHorizontal() {}
    virtual void ApplyMaskAlpha() {}
    virtual int GetHeight() = 0;
    virtual int GetWidth() = 0;
    virtual void Release() = 0;
    virtual void Scroll(int, int) {}

    BITMAP* bitmap = nullptr;
    bool masked = true;
    bool maskAfterBlend = false;
    bool scaled = false;
    bool dimmed = false;
    int opacity = 255;
    float brightness = 1.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    int blendMode = 0;
    Rgba blendBackground{0, 0, 0, 255};
    Rgba blendColour{255, 255, 255, 255};
};

// A surface over an Allegro bitmap; owns its bitmap except for ScreenGraphic.
class ClientGraphic : public Graphic {
public:
    ClientGraphic() = default;
    ClientGraphic(const ClientGraphic&) = delete;
    ClientGraphic& operator=(const ClientGraphic&) = delete;
    ~ClientGraphic() override;

    void DrawRegion(int dx, int dy, int sx, int sy, int w, int h) override;
    void Draw(int x, int y) override;
    void FlipVertical() override;
    void FlipBoth() override;
    void FlipHorizontal() override;
    void ApplyMaskAlpha() override;
    int GetHeight() override;
    int GetWidth() override;
    // Frees the picture. After ShutdownGraphics it only logs a warning.
    void Release() override;
    void Scroll(int dx, int dy) override;

    bool CopyFrom(const ClientGraphic* other);
    void Clear(int r, int g, int b, int a);
    void ReplaceColor(int r, int g, int b);
    void CopyMaskFrom(const ClientGraphic* other);
    // Flickering line into this surface's own picture; limits are the red,
    // green and blue bounds of the random colour (0 keeps a channel).
    void DrawLine(int x1, int y1, int x2, int y2, const uint8_t limits[3]);
    void DrawRotated(int x, int y, float angleDegrees);
    // Decodes an image file held in memory (JPEG, TGA, BMP or PCX, chosen by
    // its first bytes). Any bytes are safe: a file that cannot be decoded
    // leaves the surface without a picture and returns false.
    bool LoadFromMemory(const uint8_t* bytes, size_t n);

    // Takes ownership of a bitmap (used by the graphics handler and tests).
    void Attach(BITMAP* bmp);

    // Marks the picture final, which the image set does once it has cut and
    // prepared its pictures: sets opaque when the picture holds no mask
    // pixel, finds the runs of its other pixels for masked drawing, and gives
    // it a serial, by which the rotation and text caches know it
    // (engine/rotation_cache.h, engine/text_cache.h). A picture
    // changed through Allegro behind the surface's back after this would be
    // drawn as it was; every operation of the surface that changes the
    // picture undoes all three.
    void NoteMaskPixels();

    // The picture holds no mask-coloured pixel, so masked drawing is a plain
    // copy. Only NoteMaskPixels sets it.
    bool opaque = false;
    // Names this state of the picture for the rotation and text caches; 0
    // until NoteMaskPixels, and again after any change.
    uint64_t pictureSerial = 0;
    // The non-mask runs of a final picture that has mask pixels; empty else.
    MaskRuns maskRuns;

private:
    // Forgets what NoteMaskPixels found; the picture has changed.
    void PictureChanged();
};

class Point {
public:
    Point() = default;
    Point(int px, int py) : x(px), y(py) {}
    virtual ~Point() = default;
    virtual void Add(const Point& p) { x += p.x; y += p.y; }
    virtual void Add(int dx, int dy) { x += dx; y += dy; }
    virtual void Subtract(const Point& p) { x -= p.x; y -= p.y; }
    virtual void Subtract(int dx, int dy) { x -= dx; y -= dy; }
    virtual void Print() const;

    int x = 0;
    int y = 0;
};

// Asks the processor to fetch the back buffer's pixel (x, y) for writing, so
// that many small pictures scattered over the frame (stars) do not each wait
// for their own cache miss. A hint only; a place outside the picture is
// ignored.
void PrefetchBackBufferPixel(int x, int y);

extern ClientGraphic* BackBuffer;
extern ClientGraphic* ScreenGraphic;
extern bool AllegroShutDown;

// Allegro without a graphics driver of its own (it draws into memory
// pictures only), the game's window, and the back buffer. 0 on success, 1
// when no window could be opened (no display).
int StartGraphics(StartupSettings& settings);
void ShutdownGraphics();
void ClearBackBuffer();
void PresentFrame();

// Set by the window's close button (from the window's events, which the
// main loop reads once at the start of every pass, with the keys) and by the
// quit signals (platform/process.h); read by the game thread, which treats it
// like Escape on every screen.
bool CloseButtonPressed();
void ClearCloseButton();

// Puts the module back to its start values (AllegroShutDown false). Does not
// free BackBuffer; tests create and delete it themselves.
void ResetGraphicsState();
