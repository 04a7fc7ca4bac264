// The window's icon: the game's own picture from icons/vantrell.bmp, as the
// window manager reads it (_NET_WM_ICON), and no icon but one warning in the
// log when the file is missing.
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "harness.h"

// Xlib after GoogleTest (through the harness header).
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace e2e {
namespace {

const Ms START_TIMEOUT = Seconds(30);
const Ms STEP_TIMEOUT = Seconds(10);
constexpr int ICON_SIZE = 64;

// The window's _NET_WM_ICON: width, height, then one 0xAARRGGBB word per
// pixel, rows top down. Empty when the window has none.
std::vector<unsigned long> IconProperty(XWindow window)
{
    Display* display = XServer::Shared().Connection();
    Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type;
    int format;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<unsigned long> words;
    if (XGetWindowProperty(display, window, icon, 0, 1 << 20, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data) {
        // Format-32 properties come as longs whatever their width.
        const unsigned long* longs = reinterpret_cast<const unsigned long*>(data);
        words.assign(longs, longs + count);
        XFree(data);
    }
    return words;
}

// The pixels of the generated BMP (32-bit, rows bottom up after the header)
// as 0xAARRGGBB words, rows top down.
std::vector<unsigned long> IconFilePixels()
{
    std::ifstream in(GameDir() + "/icons/vantrell.bmp", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<unsigned long> pixels;
    if (bytes.size() < 14)
        return pixels;
    auto byte = [&](size_t i) { return static_cast<unsigned long>(static_cast<unsigned char>(bytes[i])); };
    size_t start = byte(10) | byte(11) << 8 | byte(12) << 16 | byte(13) << 24;
    if (bytes.size() < start + ICON_SIZE * ICON_SIZE * 4)
        return pixels;
    for (int y = 0; y < ICON_SIZE; ++y)
        for (int x = 0; x < ICON_SIZE; ++x) {
            size_t at = start + (static_cast<size_t>(ICON_SIZE - 1 - y) * ICON_SIZE + x) * 4;
            pixels.push_back(byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | byte(at + 3) << 24);
        }
    return pixels;
}

// The icon is set just after the window is made; a moment is allowed for it
// to reach the server.
std::vector<unsigned long> WaitForIcon(XWindow window, Ms timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    std::vector<unsigned long> icon = IconProperty(window);
    while (icon.empty() && Clock::now() < deadline) {
        std::this_thread::sleep_for(Ms(50));
        icon = IconProperty(window);
    }
    return icon;
}

class WindowIconTest : public GameTest {};

TEST_F(WindowIconTest, TheWindowCarriesTheGamesIconPixelForPixel)
{
    std::vector<unsigned long> file = IconFilePixels();
    ASSERT_EQ(file.size(), static_cast<size_t>(ICON_SIZE * ICON_SIZE)) << "icons/vantrell.bmp in " << GameDir();
    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    std::vector<unsigned long> icon = WaitForIcon(game->GameWindow(), STEP_TIMEOUT);
    ASSERT_EQ(icon.size(), 2u + ICON_SIZE * ICON_SIZE) << game->Describe();
    EXPECT_EQ(icon[0], static_cast<unsigned long>(ICON_SIZE));
    EXPECT_EQ(icon[1], static_cast<unsigned long>(ICON_SIZE));
    int wrong = 0;
    for (size_t i = 0; i < file.size(); ++i)
        wrong += (icon[2 + i] & 0xffffffffu) != file[i];
    EXPECT_EQ(wrong, 0) << "pixels of the window's icon that differ from the file";
    // A round badge: clear corners, an opaque middle.
    EXPECT_EQ(icon[2] >> 24 & 0xff, 0u);
    EXPECT_EQ(icon[2 + ICON_SIZE * ICON_SIZE / 2 + ICON_SIZE / 2] >> 24 & 0xff, 0xffu);
}

TEST_F(WindowIconTest, WithoutTheIconFileTheGameRunsWithoutAnIconAndLogsItOnce)
{
    GameOptions options;
    options.removeFiles = {"icons/vantrell.bmp"};
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(game->WaitForStdoutLine("Starting FreeType 2.3.9 font handler", STEP_TIMEOUT)) << game->Describe();
    EXPECT_TRUE(IconProperty(game->GameWindow()).empty());
    int warnings = 0;
    for (const std::string& line : game->LogLines())
        warnings += line.find("Warning: The window has no icon: icons/vantrell.bmp") != std::string::npos;
    EXPECT_EQ(warnings, 1) << game->Describe();
}

}  // namespace
}  // namespace e2e
