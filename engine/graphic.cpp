// The graphics mode, the back buffer and the surface operations.
//
// Every surface is drawn into BackBuffer. The pixel-level operations
// (ReplaceColor, ApplyMaskAlpha, CopyMaskFrom, DrawLine) work on the 32-bit
// pictures the game keeps; they use Allegro's depth-aware pixel calls for any
// other depth so that a picture fresh from a decoder is never misread.
#include "engine/graphic.h"

#include <allegro.h>
#include <jpgalleg.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/blit.h"
#include "engine/log.h"
#include "engine/rotation_cache.h"
#include "engine/text_cache.h"
#include "platform/controller.h"
#include "platform/display_loss.h"
#include "platform/process.h"
#include "platform/window.h"

ClientGraphic* BackBuffer = nullptr;
ClientGraphic* ScreenGraphic = nullptr;
bool AllegroShutDown = false;

namespace {

// The window's icon, generated with the desktop icons, read from the working
// directory like every other data file.
const char* const WINDOW_ICON_FILE = "icons/vantrell.bmp";

// Working pictures of the DrawRegion stages; they exist between StartGraphics
// and ShutdownGraphics. Without them (headless tests) a stage uses a local
// surface instead.
ClientGraphic* ScratchDim = nullptr;
ClientGraphic* ScratchBlend = nullptr;
ClientGraphic* ScratchOpacity = nullptr;

// The last serial NoteMaskPixels handed out. Never reset: a serial must not
// name two pictures while a cache may still hold an entry of one of them.
uint64_t LastPictureSerial = 0;

const char* const ReleaseAfterShutdownWarning =
    "WARNING: ClientGraphic::Release() called after Allegro shutdown. It is possible that global "
    "script object are still referencing native graphics objects. Be sure to free all global "
    "objects in the onShutdown() function!";

int ReadPixel(BITMAP* bmp, int x, int y)
{
    if (bitmap_color_depth(bmp) == 32)
        return _getpixel32(bmp, x, y);
    return getpixel(bmp, x, y);
}

void WritePixel(BITMAP* bmp, int x, int y, int colour)
{
    if (bitmap_color_depth(bmp) == 32)
        _putpixel32(bmp, x, y, colour);
    else
        putpixel(bmp, x, y, colour);
}

bool HasTarget(const ClientGraphic* surface)
{
    return surface->bitmap && BackBuffer && BackBuffer->bitmap;
}

void SetBlender(int mode, const Rgba& c)
{
    switch (mode) {
    case 1: set_trans_blender(c.r, c.g, c.b, c.a); break;
    case 2: set_screen_blender(c.r, c.g, c.b, c.a); break;
    case 3: set_add_blender(c.r, c.g, c.b, c.a); break;
    case 4: set_burn_blender(c.r, c.g, c.b, c.a); break;
    case 5: set_color_blender(c.r, c.g, c.b, c.a); break;
    case 6: set_difference_blender(c.r, c.g, c.b, c.a); break;
    case 7: set_dissolve_blender(c.r, c.g, c.b, c.a); break;
    case 8: set_dodge_blender(c.r, c.g, c.b, c.a); break;
    case 9: set_hue_blender(c.r, c.g, c.b, c.a); break;
    case 10: set_invert_blender(c.r, c.g, c.b, c.a); break;
    case 11: set_luminance_blender(c.r, c.g, c.b, c.a); break;
    case 12: set_multiply_blender(c.r, c.g, c.b, c.a); break;
    case 13: set_saturation_blender(c.r, c.g, c.b, c.a); break;
    default: break;  // the stage runs without changing the blender
    }
}

// Gives the scratch surface a fresh 32-bit picture of w x h cleared to colour.
bool PrepareScratch(ClientGraphic* scratch, int w, int h, int colour)
{
    scratch->Release();
    scratch->Attach(create_bitmap_ex(32, w, h));
    if (!scratch->bitmap)
        return false;
    clear_to_color(scratch->bitmap, colour);
    return true;
}

int PositiveModulo(int value, int modulus)
{
    int m = value % modulus;
    return m < 0 ? m + modulus : m;
}

// One random channel of the flickering line: at least 75, below the limit.
int LineChannel(int limit)
{
    int value = rand() % limit;
    return value < 75 ? 75 : value;
}

}  // namespace

// --- graphics handler -------------------------------------------------------

int StartGraphics(StartupSettings& settings)
{
    printf("Starting %s %d/%d/%d graphics handler\n", allegro_id, 5, 19, 2011);
    fflush(stdout);
    // Allegro draws and decodes pictures in memory only; the window, its
    // keys and the presentation are the platform layer's.
    if (!system_driver && install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
        return 1;
    set_color_depth(32);
    settings.colourDepth = 32;
    // Pixels as 0xAARRGGBB words, the order the window takes them in (and the
    // one Allegro's own X11 driver chose on a 24-bit desktop): set before any
    // picture is decoded, as decoding writes pixels in this order.
    _rgb_r_shift_32 = 16;
    _rgb_g_shift_32 = 8;
    _rgb_b_shift_32 = 0;
    _rgb_a_shift_32 = 24;

    // What the window could not do as asked goes to the log.
    SetWindowNoticeListener([](const char* text) { WriteLog(std::string("Warning: ") + text, 1); });
    // Pads coming and going are told on the output, as the start is, and kept
    // in the log.
    SetControllerLogListener([](const char* text) {
        std::printf("%s\n", text);
        WriteLog(text, 0);
    });
    WindowRequest request;
    request.title = settings.windowTitle;
    request.pictureWidth = settings.width;
    request.pictureHeight = settings.height;
    request.fullscreen = settings.fullscreen;
    request.scale = settings.scale;
    request.renderer = settings.renderer;
    if (!OpenGameWindow(request)) {
        if (!WindowFailure().empty())
            WriteLog("The window cannot be used: " + WindowFailure(), 2);
        return 1;
    }
    std::string why;
    if (!SetGameWindowIcon(WINDOW_ICON_FILE, why))
        WriteLog(std::string("Warning: The window has no icon: ") + WINDOW_ICON_FILE + ": " + why, 1);

    if (!BackBuffer)
        BackBuffer = new ClientGraphic();
    if (!ScreenGraphic)
        ScreenGraphic = new ClientGraphic();
    BITMAP* back = create_bitmap_ex(32, settings.width, settings.height);
    if (!back)
        return 1;
    BackBuffer->Attach(back);

    ScratchDim = new ClientGraphic();
    ScratchBlend = new ClientGraphic();
    ScratchOpacity = new ClientGraphic();

    jpgalleg_init();
    return 0;
}

void ShutdownGraphics()
{
    for (ClientGraphic** surface : {&BackBuffer, &ScreenGraphic}) {
        if (*surface)
            (*surface)->Release();
        delete *surface;
        *surface = nullptr;
    }
    printf("Shutting down Allegro\n");
    fflush(stdout);
    FreeRotationCache();
    FreeTextCache();
    for (ClientGraphic** surface : {&ScratchDim, &ScratchBlend, &ScratchOpacity}) {
        if (*surface)
            (*surface)->Release();
        delete *surface;
        *surface = nullptr;
    }
    CloseGameWindow();
    allegro_exit();
    AllegroShutDown = true;
}

void ClearBackBuffer()
{
    if (BackBuffer && BackBuffer->bitmap)
        clear_to_color(BackBuffer->bitmap, makeacol(0, 0, 0, 255));
}

// The only drawing to the screen: where the game thread meets a lost display
// connection (see platform/display_loss.h), between frames. Without a window,
// a memory bitmap standing in for Allegro's screen (benchmarks) receives the
// frame as a plain copy.
void PresentFrame()
{
    if (!BackBuffer || !BackBuffer->bitmap)
        return;
    BITMAP* back = BackBuffer->bitmap;
    if (GameWindowOpen()) {
        int pitch = back->h > 1 ? static_cast<int>((back->line[1] - back->line[0]) / 4) : back->w;
        EnterScreenUpdate();
        PresentPicture(reinterpret_cast<const uint32_t*>(back->line[0]), pitch);
        LeaveScreenUpdate();
        return;
    }
    if (!screen)
        return;
    EnterScreenUpdate();
    blit(back, screen, 0, 0, 0, 0, back->w, back->h);
    LeaveScreenUpdate();
}

void PrefetchBackBufferPixel(int x, int y)
{
    if (!BackBuffer || !BackBuffer->bitmap)
        return;
    BITMAP* b = BackBuffer->bitmap;
    if (x < 0 || y < 0 || x >= b->w || y >= b->h || bitmap_color_depth(b) != 32 || !is_memory_bitmap(b))
        return;
    __builtin_prefetch(b->line[y] + static_cast<size_t>(x) * 4, 1);
}

// No events are read here: a pass sees the window's events as they stood at
// its start, so that held keys and presses never disagree within it.
bool CloseButtonPressed() { return CloseRequested(); }

void ClearCloseButton() { ClearCloseRequest(); }

void ResetGraphicsState()
{
    AllegroShutDown = false;
    ClearCloseRequest();
    ResetDisplayLoss();
}

// --- surfaces ---------------------------------------------------------------

// A surface that holds no picture once Allegro is down (the image set, freed
// in the ordered shutdown, dying at process exit) has nothing to release; only
// one still holding a picture is a late release worth the warning.
ClientGraphic::~ClientGraphic()
{
    if (bitmap || !AllegroShutDown)
        Release();
}

void ClientGraphic::Release()
{
    if (AllegroShutDown) {
        WriteLog(ReleaseAfterShutdownWarning, 0);
        return;
    }
    // Once Allegro has gone down through its own exit handler (a process that
    // never called ShutdownGraphics, such as a test) its bitmaps are gone
    // with it; destroying one then would crash.
    if (bitmap && this != ScreenGraphic && system_driver)
        destroy_bitmap(bitmap);
    bitmap = nullptr;
    PictureChanged();
    maskRuns.Free();
}

void ClientGraphic::Attach(BITMAP* bmp)
{
    bitmap = bmp;
    PictureChanged();
}

void ClientGraphic::PictureChanged()
{
    opaque = false;
    pictureSerial = 0;
    maskRuns.Clear();
}

static bool HasMaskPixel(BITMAP* bmp)
{
    const int mask = bitmap_mask_color(bmp);
    for (int y = 0; y < bmp->h; ++y)
        for (int x = 0; x < bmp->w; ++x)
            if (ReadPixel(bmp, x, y) == mask)
                return true;
    return false;
}

void ClientGraphic::NoteMaskPixels()
{
    PictureChanged();
    if (!bitmap)
        return;
    opaque = !HasMaskPixel(bitmap);
    if (!opaque)
        maskRuns.Build(bitmap);
    pictureSerial = ++LastPictureSerial;
    ReserveRotationCache(bitmap->w, bitmap->h);
}

int ClientGraphic::GetWidth() { return bitmap ? bitmap->w : 0; }

int ClientGraphic::GetHeight() { return bitmap ? bitmap->h : 0; }

void ClientGraphic::Draw(int x, int y)
{
    if (!HasTarget(this))
        return;
    BITMAP* target = BackBuffer->bitmap;
    if (!masked || (opaque && !scaled))
        CopyRect(bitmap, target, 0, 0, x, y, bitmap->w, bitmap->h);
    else if (scaled)
        stretch_sprite(target, bitmap, x, y, static_cast<int>(bitmap->w * scaleX),
                       static_cast<int>(bitmap->h * scaleY));
    else if (!maskRuns.CopyRect(bitmap, target, 0, 0, x, y, bitmap->w, bitmap->h))
        draw_sprite(target, bitmap, x, y);
}

void ClientGraphic::DrawRegion(int dx, int dy, int sx, int sy, int w, int h)
{
    if (!HasTarget(this))
        return;
    BITMAP* target = BackBuffer->bitmap;
    // The per-frame path: default settings, a plain copy for a picture
    // without mask pixels and the runs for a final one with them.
    if (!dimmed && blendMode == 0 && opacity >= 255 && !scaled) {
        if (!masked || opaque)
            CopyRect(bitmap, target, sx, sy, dx, dy, w, h);
        else if (!maskRuns.CopyRect(bitmap, target, sx, sy, dx, dy, w, h))
            CopyRectMasked(bitmap, target, sx, sy, dx, dy, w, h);
        return;
    }
    BITMAP* source = bitmap;
    ClientGraphic localDim, localBlend, localOpacity;
    ClientGraphic* dim = ScratchDim ? ScratchDim : &localDim;
    ClientGraphic* blend = ScratchBlend ? ScratchBlend : &localBlend;
    ClientGraphic* fade = ScratchOpacity ? ScratchOpacity : &localOpacity;
    bool ready = true;

    if (dimmed) {
        ready = PrepareScratch(dim, source->w, source->h, makeacol32(0, 0, 0, 255));
        if (ready) {
            set_trans_blender(255, 255, 255, static_cast<int>(brightness * 255) & 255);
            draw_trans_sprite(dim->bitmap, source, 0, 0);
            if (masked)
                dim->CopyMaskFrom(this);
            source = dim->bitmap;
        }
    }
    if (ready && blendMode != 0) {
        const Rgba& bg = blendBackground;
        ready = PrepareScratch(blend, source->w, source->h, makeacol32(bg.r, bg.g, bg.b, bg.a));
        if (ready) {
            if (dimmed)
                blit(source, blend->bitmap, dx, dy, sx, sy, w, h);
            SetBlender(blendMode, blendColour);
            draw_trans_sprite(blend->bitmap, source, 0, 0);
            if (masked && maskAfterBlend)
                blend->CopyMaskFrom(this);
            source = blend->bitmap;
        }
    }
    if (ready && opacity < 255) {
        ready = PrepareScratch(fade, source->w, source->h, makeacol32(0, 0, 0, 255));
        if (ready) {
            blit(target, fade->bitmap, dx, dy, sx, sy, w, h);
            set_trans_blender(255, 255, 255, opacity);
            draw_trans_sprite(fade->bitmap, source, 0, 0);
            if (masked)
                fade->CopyMaskFrom(this);
            source = fade->bitmap;
        }
    }

    if (ready) {
        int sw = static_cast<int>(w * scaleX);
        int sh = static_cast<int>(h * scaleY);
        if (masked && scaled)
            masked_stretch_blit(source, target, sx, sy, w, h, dx, dy, sw, sh);
        else if (masked)
            masked_blit(source, target, sx, sy, dx, dy, w, h);
        else if (scaled)
            stretch_blit(source, target, sx, sy, w, h, dx, dy, sw, sh);
        else
            blit(source, target, sx, sy, dx, dy, w, h);
    }
    dim->Release();
    blend->Release();
    fade->Release();
}

// The mirror is drawn as a sprite, which skips mask pixels; the picture is
// cleared to the mask colour first so those places become transparent in the
// mirror instead of keeping the unmirrored pixel.
static void MirrorPicture(BITMAP* bmp, void (*drawMirrored)(BITMAP*, BITMAP*, int, int))
{
    BITMAP* copy = create_bitmap_ex(bitmap_color_depth(bmp), bmp->w, bmp->h);
    if (!copy)
        return;
    blit(bmp, copy, 0, 0, 0, 0, bmp->w, bmp->h);
    clear_to_color(bmp, bitmap_mask_color(bmp));
    drawMirrored(bmp, copy, 0, 0);
    destroy_bitmap(copy);
}

void ClientGraphic::FlipVertical()
{
    PictureChanged();
    if (bitmap)
        MirrorPicture(bitmap, draw_sprite_v_flip);
}

void ClientGraphic::FlipHorizontal()
{
    PictureChanged();
    if (bitmap)
        MirrorPicture(bitmap, draw_sprite_h_flip);
}

void ClientGraphic::FlipBoth()
{
    PictureChanged();
    if (bitmap)
        MirrorPicture(bitmap, draw_sprite_vh_flip);
}

void ClientGraphic::ApplyMaskAlpha()
{
    PictureChanged();
    if (!bitmap || bitmap_color_depth(bitmap) != 32)
        return;  // only 32-bit pictures carry alpha
    const int mask = makeacol32(255, 0, 255, 0);
    for (int y = 0; y < bitmap->h; ++y) {
        for (int x = 0; x < bitmap->w; ++x) {
            int p = _getpixel32(bitmap, x, y);
            int alpha = p == mask ? 0 : 255;
            _putpixel32(bitmap, x, y, makeacol32(getr32(p), getg32(p), getb32(p), alpha));
        }
    }
}

bool ClientGraphic::CopyFrom(const ClientGraphic* other)
{
    if (other == this)
        return bitmap != nullptr;
    Release();
    if (!other || !other->bitmap)
        return false;
    BITMAP* copy = create_bitmap_ex(32, other->bitmap->w, other->bitmap->h);
    if (!copy)
        return false;
    blit(other->bitmap, copy, 0, 0, 0, 0, copy->w, copy->h);
    Attach(copy);
    return true;
}

void ClientGraphic::Clear(int r, int g, int b, int a)
{
    PictureChanged();
    if (bitmap)
        clear_to_color(bitmap, makeacol_depth(bitmap_color_depth(bitmap), r, g, b, a));
}

void ClientGraphic::ReplaceColor(int r, int g, int b)
{
    PictureChanged();
    if (!bitmap)
        return;
    int depth = bitmap_color_depth(bitmap);
    const int from = makecol_depth(depth, r, g, b);
    const int to = makecol_depth(depth, 255, 0, 255);
    for (int y = 0; y < bitmap->h; ++y)
        for (int x = 0; x < bitmap->w; ++x)
            if (ReadPixel(bitmap, x, y) == from)
                WritePixel(bitmap, x, y, to);
}

void ClientGraphic::CopyMaskFrom(const ClientGraphic* other)
{
    PictureChanged();
    if (!bitmap || !other || !other->bitmap)
        return;
    BITMAP* src = other->bitmap;
    const int mask = bitmap_mask_color(src);
    int w = src->w < bitmap->w ? src->w : bitmap->w;
    int h = src->h < bitmap->h ? src->h : bitmap->h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ReadPixel(src, x, y) == mask)
                WritePixel(bitmap, x, y, mask);
}

void ClientGraphic::Scroll(int dx, int dy)
{
    PictureChanged();
    if ((dx == 0 && dy == 0) || !bitmap)
        return;
    int w = bitmap->w, h = bitmap->h;
    if (w == 0 || h == 0)
        return;
    int sx = PositiveModulo(dx, w);
    int sy = PositiveModulo(dy, h);
    BITMAP* moved = create_bitmap_ex(bitmap_color_depth(bitmap), w, h);
    if (!moved)
        return;
    // Four blocks: each quadrant of the source lands on the opposite side.
    blit(bitmap, moved, 0, 0, sx, sy, w - sx, h - sy);
    blit(bitmap, moved, w - sx, 0, 0, sy, sx, h - sy);
    blit(bitmap, moved, 0, h - sy, sx, 0, w - sx, sy);
    blit(bitmap, moved, w - sx, h - sy, 0, 0, sx, sy);
    blit(moved, bitmap, 0, 0, 0, 0, w, h);
    destroy_bitmap(moved);
}

void ClientGraphic::DrawLine(int x1, int y1, int x2, int y2, const uint8_t limits[3])
{
    PictureChanged();
    if (!HasTarget(this))
        return;
    bool x1Outside = x1 < 0 || x1 > 799;
    bool x2Outside = x2 < 0 || x2 > 799;
    if ((x1Outside && x2Outside) || y1 > 599 || (y1 < 0 && y2 < 0))
        return;

    // The screen area, and never past the picture itself.
    int maxX = (bitmap->w < 800 ? bitmap->w : 800) - 1;
    int maxY = (bitmap->h < 600 ? bitmap->h : 600) - 1;
    int adx = abs(x2 - x1), ady = abs(y2 - y1);
    int stepX = x2 > x1 ? 1 : (x2 < x1 ? -1 : 0);
    int stepY = y2 > y1 ? 1 : (y2 < y1 ? -1 : 0);
    bool alongX = adx > ady;
    int steps = (alongX ? adx : ady) + 1;
    int channel[3] = {0, 0, 0};
    int x = x1, y = y1, error = 0;

    for (int i = 0; i < steps; ++i) {
        if (x < 0 || x > maxX || y < 0 || y > maxY)
            break;
        for (int c = 0; c < 3; ++c)
            if (limits[c] != 0)
                channel[c] = LineChannel(limits[c]);
        WritePixel(bitmap, x, y,
                   makeacol_depth(bitmap_color_depth(bitmap), channel[0], channel[1], channel[2], 255));
        if (alongX) {
            error += ady;
            if (error > adx) {
                error -= adx;
                y += stepY;
            }
            x += stepX;
        } else {
            error += adx;
            if (error > 0) {
                error -= ady;
                x += stepX;
            }
            y += stepY;
        }
    }
}

// Nothing that far off the 800 x 600 screen can show, so a position beyond
// +-4096 is not drawn and RotateSpriteInto's multiplications cannot overflow.
void ClientGraphic::DrawRotated(int x, int y, float angleDegrees)
{
    if (!HasTarget(this))
        return;
    constexpr int FAR_OFF_SCREEN = 4096;
    if (x < -FAR_OFF_SCREEN || x > FAR_OFF_SCREEN || y < -FAR_OFF_SCREEN || y > FAR_OFF_SCREEN)
        return;
    BITMAP* target = BackBuffer->bitmap;
    int32_t angle = ftofix(angleDegrees / 360.0f * 256.0f);
    if (!DrawRotatedFromCache(target, bitmap, pictureSerial, x, y, angle))
        RotateSpriteInto(target, bitmap, x, y, angle);
}

void Point::Print() const
{
    printf("(%d, %d)\n", x, y);
    fflush(stdout);
}
