/*
 * Drives the game's consoles in tests and checks the back buffer against the picture sheets, pixel
 * by pixel. LoadConsolePictures loads the sheets once and remembers the game directory, from which
 * SetUp later copies two deck maps into the test's own DAT. OpenConsole makes sure the console has
 * an operator, walking one there through the deck map if needed, and then taps the console's key.
 * Key taps go through PassAfter, which moves the manual clock before it runs the main loop. The
 * checks at the end compare only the 24 colour bits and report the first pixel that differs.
 */
#include "support/console_screen.h"

#include "app/command_keys.h"
#include "consoles/navigation_console.h"

#include <allegro.h>
#include <jpgalleg.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/main_loop.h"
#include "crew/crew.h"
#include "deckmap/crew_movement.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/log.h"
#include "engine/text.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "space/star_system.h"
#include "support/route_driver.h"

namespace fs = std::filesystem;

// False until code outside LoadConsolePictures sets it, as that function only returns its result;
// SetUp skips the test while it is false.
bool ConsoleTest::imagesLoaded = false;

namespace {

// The built game directory LoadConsolePictures was given.
std::string gameDirectory;

// Rows between two colour variants of a glyph on the font sheet: in colour 2, a glyph whose
// rectangle starts at row 10 is read from row 82.
constexpr int FONT_VARIANT_STEP = 36;
constexpr uint32_t MASK_COLOUR = 0xFF00FF;

// Drops the top byte, which is not part of the colour and could make equal colours compare
// unequal.
uint32_t Rgb24(uint32_t p) { return p & 0xFFFFFFu; }

bool OnScreen(int x, int y) { return x >= 0 && x < 800 && y >= 0 && y < 600; }

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table; "123456789" gives
// 0xCBF43926.
uint32_t Crc32(const std::string& data)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char c : data) {
        crc ^= c;
        for (int k = 0; k < 8; ++k)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// PNG stores numbers with the highest byte first: 800 is written as 00 00 03 20.
void PutBig32(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

void PutChunk(std::string& out, const char* type, const std::string& data)
{
    // The length counts the data alone, while the checksum covers the type and the data.
    PutBig32(out, static_cast<uint32_t>(data.size()));
    std::string typed = std::string(type, 4) + data;
    out += typed;
    PutBig32(out, Crc32(typed));
}

// An RGB PNG of the bitmap, its image data in stored (uncompressed) deflate
// blocks.
std::string EncodePng(BITMAP* bmp)
{
    std::string raw;
    for (int y = 0; y < bmp->h; ++y) {
        // Each PNG row starts with its filter type; 0 means the bytes are stored unfiltered.
        raw.push_back(0);
        for (int x = 0; x < bmp->w; ++x) {
            uint32_t p = static_cast<uint32_t>(_getpixel32(bmp, x, y));
            // Allegro's accessors give red, green and blue whatever their order inside the pixel.
            raw.push_back(static_cast<char>(getr32(p)));
            raw.push_back(static_cast<char>(getg32(p)));
            raw.push_back(static_cast<char>(getb32(p)));
        }
    }
    std::string zlib = "\x78\x01";
    // A stored block has a 16-bit length, hence the steps of 65535. An 800 x 600 picture has 600 *
    // (1 + 2400) = 1440600 raw bytes, so 21 full blocks and a last one of 64365.
    for (size_t pos = 0; pos < raw.size(); pos += 65535) {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        // Bit 0 marks the last block; the two type bits above it are 0 for a stored one.
        zlib.push_back(pos + n >= raw.size() ? 1 : 0);
        zlib.push_back(static_cast<char>(n & 0xFF));
        zlib.push_back(static_cast<char>(n >> 8));
        // Deflate wants the length followed by its one's complement, both low byte first.
        zlib.push_back(static_cast<char>(~n & 0xFF));
        zlib.push_back(static_cast<char>((~n >> 8) & 0xFF));
        zlib.append(raw, pos, n);
    }
    // Adler-32 of the raw bytes, not of the blocks, closes the zlib stream.
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    PutBig32(zlib, (b << 16) | a);
    std::string header;
    PutBig32(header, static_cast<uint32_t>(bmp->w));
    PutBig32(header, static_cast<uint32_t>(bmp->h));
    // Eight bits per channel, colour type 2 (RGB), no interlacing. The explicit length keeps the
    // zero bytes, at which a plain literal would end.
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", "");
    return png;
}

}  // namespace

bool LoadConsolePictures(const char* gameDir)
{
    // Kept as given: SetUp uses it again, so a relative path is then taken from the directory
    // current at that time.
    gameDirectory = gameDir;
    StartHeadlessEngine();
    jpgalleg_init();
    FillGlyphRects(Images[IMAGE_FONTS]);
    ReleaseImageSet();
    fs::path previous = fs::current_path();
    // With an error code a missing directory does not throw; the loading is skipped and the check
    // of the bitmaps decides the result.
    std::error_code ec;
    fs::current_path(gameDir, ec);
    if (!ec) {
        LogEnabled = false;
        LoadImageSet();
        ResetLog();
        fs::current_path(previous);
    }
    bool loaded = true;
    for (unsigned id : {IMAGE_FONTS, IMAGE_CONSOLE, IMAGE_STATUS, IMAGE_CONTROLS, IMAGE_PLANET, IMAGE_PICTURES})
        loaded = loaded && GetImage(id)->bitmap;
    StopHeadlessEngine();
    return loaded;
}

void ReleaseConsolePictures()
{
    ReleaseImageSet();
}

void ConsoleTest::SetUp()
{
    GameWorldTest::SetUp();
    if (!imagesLoaded)
        GTEST_SKIP() << "the game's pictures were not found in the built game directory";
    FillGlyphRects(Images[IMAGE_FONTS]);
    // The operators walk on the ship's real deck map; the rest of the world
    // stays the built-in one the tests set up by hand.
    fs::create_directories("DAT");
    // The copy reports an error if the target exists, so each test must start in a directory
    // without these maps.
    for (const char* map : {"kalveron.map", "earth.map"}) {
        std::error_code ec;
        fs::copy_file(fs::path(gameDirectory) / "DAT" / map, fs::path("DAT") / map, ec);
        ASSERT_FALSE(ec) << map << " from " << gameDirectory << ": " << ec.message();
    }
    LoadWorld();
    // Tests set the ship's conditions by hand; the auto-repair tick would
    // mend them between passes, so its next tick is put an hour away.
    PlayerShip->repairTime = START_MS + 3600000;
}

namespace {
constexpr uint32_t PACED_PASS_MS = 16;
}

// Does not return while the game is paused, so a key already held down, or the passes themselves,
// must end the pause.
void ConsoleTest::PassAfter(uint32_t ms)
{
    AdvanceManualClock(ms);
    RunMainLoopPass();
    // What holds the game still spans passes of the loop: a pause runs pass
    // by paced pass until a key ends it; a console's short wait only needs
    // its time to pass.
    while (GamePaused()) {
        SleepMs(PACED_PASS_MS);
        RunMainLoopPass();
    }
    while (NavigationConsoleWaiting()) {
        // No pass runs in this loop, so the frame clock has to be read here.
        SleepMs(1);
        ReadFrameClock();
    }
}

// The key stays down through any extra passes PassAfter runs, and is up again before the next
// call's pass.
void ConsoleTest::TapAfter(uint32_t ms, int vk)
{
    PressKey(vk);
    PassAfter(ms);
    ReleaseKey(vk);
}

namespace {

const ConsoleSeat* SeatOf(ConsoleSlot slot)
{
    for (const ConsoleSeat& s : CONSOLE_SEATS)
        if (s.slot == slot)
            return &s;
    return nullptr;
}

// Who walks to a seat: the crew member whose start place is nearest to it,
// so the walk takes the fewest passes (each pays the ship's upkeep) and the
// least game time. MIRRA OSTVALE stands just west of the bridge consoles,
// BRUN HOL just south of them.
constexpr int MIRRA_OSTVALE = 3, BRUN_HOL = 5;
// Column 61 still goes to MIRRA_OSTVALE, column 62 to BRUN_HOL.
int OperatorFor(const ConsoleSeat& seat) { return seat.column <= 61 ? MIRRA_OSTVALE : BRUN_HOL; }

}  // namespace

void ConsoleTest::OpenConsole(ConsoleSlot slot, int vk, int state)
{
    const ConsoleSeat* seat = SeatOf(slot);
    ASSERT_NE(seat, nullptr) << "no seat for that console";
    // Any operator already there will do. The wrapper is needed because a failed ASSERT inside
    // SeatOperator leaves only that function.
    if (PlayerShip->operators[slot] == nullptr) {
        ASSERT_NO_FATAL_FAILURE(SeatOperator(OperatorFor(*seat), slot));
    }
    TapAfter(250, vk);
    ASSERT_EQ(GameState, state);
}

// Must start in the space view, unless the member already holds the slot, and ends there with
// nobody selected. A member seated elsewhere is made to stand up first.
void ConsoleTest::SeatOperator(int rosterIndex, ConsoleSlot slot)
{
    const ConsoleSeat* seat = SeatOf(slot);
    ASSERT_NE(seat, nullptr) << "no seat for that console";
    CrewMember* m = RosterMember(rosterIndex);
    ASSERT_NE(m, nullptr);
    if (PlayerShip->operators[slot] == m)
        return;
    ASSERT_EQ(GameState, STATE_SPACE_VIEW) << "operators are seated from the space view";

    RouteDriver driver;
    ASSERT_TRUE(driver.Select(rosterIndex)) << driver.Failure();
    if (m->posture == POSTURE_SEATED) {
        ASSERT_TRUE(driver.LeaveSeat()) << driver.Failure();
    }
    ASSERT_TRUE(driver.SitAt({seat->column, seat->row})) << driver.Failure();
    ASSERT_EQ(PlayerShip->operators[slot], m) << "sitting down did not name " << m->name << " the operator";

    // The first pass with 0 leaves the map; the space view's command keys
    // take the still-held 0 once the selection delay has passed and drop the
    // selection, so the same digit shows this map again next time.
    for (int pass = 0; pass < 40 && (GameState != STATE_SPACE_VIEW || SelectedCrewIndex != -1); ++pass)
        driver.Pass({VKEY_0});
    // The loop gives up after 40 passes; these two checks tell which of its conditions was not
    // met.
    ASSERT_EQ(GameState, STATE_SPACE_VIEW) << "0 did not leave the deck map";
    ASSERT_EQ(SelectedCrewIndex, -1) << "0 did not drop the selection";
}

void ConsoleTest::SaveScreenshot(const std::string& name)
{
    // Writes nothing when the variable is unset or empty. The directory must exist, as the stream
    // does not create it.
    const char* dir = std::getenv("VANTRELL_SCREENSHOT_DIR");
    if (!dir || !*dir)
        return;
    std::ofstream out(std::string(dir) + "/console-" + name + ".png", std::ios::binary);
    out << EncodePng(BackBuffer->bitmap);
}

::testing::AssertionResult TextAt(const std::string& text, int x, int y, int colour)
{
    // Every glyph pixel must match, background included; unlike RegionShows, this makes no
    // exception for the mask colour.
    BITMAP* sheet = Images[IMAGE_FONTS].bitmap;
    BITMAP* screen = BackBuffer->bitmap;
    int pen = x;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        // Such a character takes no width here, whereas CentredX stops measuring at it.
        if (c < GLYPH_FIRST || c > GLYPH_LAST)
            continue;
        const SheetRect& g = GlyphRects[c - GLYPH_FIRST];
        for (int sy = g.top; sy < g.bottom; ++sy)
            for (int sx = g.left; sx < g.right; ++sx) {
                int px = pen + sx - g.left, py = y + sy - g.top;
                // Pixels off the screen are passed over, since _getpixel32 does no bounds check.
                if (!OnScreen(px, py))
                    continue;
                uint32_t want = Rgb24(_getpixel32(sheet, sx, sy + FONT_VARIANT_STEP * colour));
                uint32_t got = Rgb24(_getpixel32(screen, px, py));
                if (want != got)
                    return ::testing::AssertionFailure()
                           << "\"" << text << "\" in colour " << colour << " at (" << x << ", " << y << "): glyph '"
                           << ch << "' differs at (" << px << ", " << py << ")";
            }
        pen += g.right - g.left;
    }
    return ::testing::AssertionSuccess();
}

int CentredX(const std::string& text, int right)
{
    int sum = 0;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c < GLYPH_FIRST || c > GLYPH_LAST)
            break;
        const SheetRect& g = GlyphRects[c - GLYPH_FIRST];
        sum += g.right - g.left;
    }
    // The halves are rounded down separately: right 100 and width 51 give 50 - 25 = 25, where
    // halving the difference would give 24.
    return (right >> 1) - (sum >> 1);
}

::testing::AssertionResult RegionShows(int dx, int dy, ClientGraphic* source, int sx, int sy, int w, int h)
{
    // Both rectangles must lie inside their bitmaps, as nothing is clipped here.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t want = Rgb24(_getpixel32(source->bitmap, sx + x, sy + y));
            if (want == MASK_COLOUR)
                continue;  // transparent: whatever lies below shows
            uint32_t got = Rgb24(_getpixel32(BackBuffer->bitmap, dx + x, dy + y));
            if (want != got)
                return ::testing::AssertionFailure() << "region at (" << dx << ", " << dy << ") differs from its source ("
                                                     << sx << ", " << sy << ") at offset (" << x << ", " << y << ")";
        }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult FilledWith(int left, int top, int right, int bottom, int r, int g, int b)
{
    // All four edges are inclusive: left 10 and right 12 cover three columns.
    uint32_t want = Colour(r, g, b);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (ColourAt(x, y) != want)
                return ::testing::AssertionFailure() << "(" << x << ", " << y << ") of rectangle (" << left << ", " << top
                                                     << ", " << right << ", " << bottom << ") is not (" << r << ", " << g
                                                     << ", " << b << ")";
    return ::testing::AssertionSuccess();
}

uint32_t ColourAt(int x, int y) { return Rgb24(_getpixel32(BackBuffer->bitmap, x, y)); }

// Built by makecol32, so the channel order matches what ColourAt reads.
uint32_t Colour(int r, int g, int b) { return Rgb24(makecol32(r, g, b)); }
