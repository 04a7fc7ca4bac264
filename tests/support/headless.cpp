/*
 * Gives tests an engine with no window, real clock or keyboard, plus pixel and file helpers.
 * StartHeadlessEngine can run before every test: Allegro is installed once, while clock, keys,
 * game state and settings are put back each time. StopHeadlessEngine drops the back buffer, so the
 * next start makes a new one.
 */
#include "support/headless.h"

#include <allegro.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "config/settings.h"
#include "engine/actions.h"
#include "engine/graphic.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "play/game_state.h"

namespace fs = std::filesystem;

void StartHeadlessEngine(uint32_t startMs, uint32_t msPerRead)
{
    // Set only after a successful install, so a failed attempt is tried again on the next call.
    static bool installed = false;
    if (!installed) {
        if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0)
            throw std::runtime_error("install_allegro(SYSTEM_NONE) failed");
        installed = true;
    }
    set_color_depth(32);
    ResetGraphicsState();
    if (!BackBuffer) {
        BackBuffer = new ClientGraphic();
        BackBuffer->Attach(create_bitmap_ex(32, 800, 600));
        clear_to_color(BackBuffer->bitmap, makeacol32(0, 0, 0, 255));
    }
    UseManualClock(startMs, msPerRead);
    UseScriptedKeys();
    ReleaseAllKeys();
    ResetGameState();
    ResetActionKeys();
    // A test that pressed a pad's codes leaves the next one keyboard-named.
    ResetLastInputDevice();
    FillDirectionTables();
    // Settings at their defaults and no file, but autosave off: a test that
    // plays minutes of game time would otherwise leave saves behind, written
    // on a thread of their own. The autosave tests switch it on.
    ResetSettings();
    SetSetting(SETTING_AUTOSAVE, 0);
}

void StopHeadlessEngine()
{
    delete BackBuffer;
    // StartHeadlessEngine tests this pointer to decide whether to create a buffer.
    BackBuffer = nullptr;
    ReleaseAllKeys();
}

BITMAP* MakeBitmap(int w, int h, int r, int g, int b)
{
    BITMAP* bmp = create_bitmap_ex(32, w, h);
    clear_to_color(bmp, makeacol32(r, g, b, 255));
    return bmp;
}

BITMAP* MakeGradient(int w, int h)
{
    BITMAP* bmp = create_bitmap_ex(32, w, h);
    // The remainders keep each channel within 0 to 255: pixel (40, 30) gets red 280 % 256 = 24,
    // green 330 % 256 = 74 and blue 70.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            _putpixel32(bmp, x, y, makeacol32(x * 7 % 256, y * 11 % 256, (x + y) % 256, 255));
    return bmp;
}

uint32_t Pixel(BITMAP* bmp, int x, int y)
{
    // _getpixel32 does no bounds check, so x and y must lie inside the bitmap.
    return static_cast<uint32_t>(_getpixel32(bmp, x, y));
}

// The alpha bits stay 0, so this differs from a raw Pixel of an opaque bitmap; compare those with
// Rgba32 and alpha 255.
uint32_t Rgb(int r, int g, int b) { return static_cast<uint32_t>(makecol32(r, g, b)); }
uint32_t Rgba32(int r, int g, int b, int a) { return static_cast<uint32_t>(makeacol32(r, g, b, a)); }

ScopedTempDir::ScopedTempDir()
{
    previous = fs::current_path().string();
    std::string pattern = (fs::temp_directory_path() / "vantrell-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so pattern then holds the real directory
    // name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path = pattern;
    fs::current_path(path);
}

ScopedTempDir::~ScopedTempDir()
{
    std::error_code ec;
    // Leaves the directory before deleting it; the error_code overloads keep filesystem errors
    // from throwing out of the destructor.
    fs::current_path(previous, ec);
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path, ec);
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    fs::path p(path);
    if (p.has_parent_path())
        fs::create_directories(p.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}
