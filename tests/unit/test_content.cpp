// The generated pictures and sounds, read back through the game's own
// loaders: every file decodes with its size, every region the game draws
// from holds a picture, transparency sits where the game needs it, sounds
// have their lengths and headroom, and the generator repeats itself byte for
// byte. Also writes the contact sheet of the whole art set.
//
// The files are made by the build (tools/); in a configuration without the
// content generator these tests are skipped.
#include <gtest/gtest.h>

#ifdef VANTRELL_CONTENT_TOOL

#include <allegro.h>
#include <jpgalleg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "consoles/console_frame.h"
#include "consoles/status_schematic.h"
#include "engine/images.h"
#include "engine/sheet_geometry.h"
#include "engine/log.h"
#include "engine/text.h"
#include "platform/audio.h"
#include "space/hud_rects.h"
#include "space/messages.h"
#include "support/headless.h"

namespace fs = std::filesystem;

namespace {

// Used both as a path prefix and as the directory the fixture changes into. A relative value would
// be resolved against itself once ContentImages has moved there, so Image() depends on the build
// passing an absolute path.
const std::string GAME_DIR = VANTRELL_GAME_DIR;

std::string Image(const std::string& name) { return GAME_DIR + "/images/" + name; }
std::string SoundFile(const std::string& name) { return GAME_DIR + "/sounds/" + name; }

// Converts each char to unsigned, so header checks can compare with values such as 0xFF; as signed
// chars those bytes would be negative and never match.
std::vector<uint8_t> Bytes(const std::string& path)
{
    std::string s = ReadFile(path);
    return std::vector<uint8_t>(s.begin(), s.end());
}

// Half-open area: columns x to x + w - 1 and rows y to y + h - 1. The pixel helpers do not clip,
// so a box must lie wholly inside the bitmap it is used on.
struct Box {
    int x, y, w, h;
};

// A region of one of the game's tables as a box.
Box BoxOf(const SheetRect& r) { return {r.left, r.top, r.Width(), r.Height()}; }

// Pixel statistics of a region of a loaded surface.
struct RegionStats {
    // Every pixel visited, masked ones included, so the drawn area of a region is pixels - mask.
    // The other figures leave masked pixels out; a fully masked region has dark, maxChannel and
    // distinct all 0.
    int pixels = 0;
    int mask = 0;      // magenta: transparent in masked drawing
    int dark = 0;      // every channel at most 24
    int maxChannel = 0;
    int distinct = 0;  // different colours seen (up to 64)
};

// Drops the top byte first, so raw _getpixel32 results can be passed directly. Magenta has equal
// red and blue, so the value is the same in either channel order.
bool IsMask(uint32_t p) { return (p & 0xFFFFFF) == 0xFF00FF; }

// Visits the box once, row by row, and gathers all figures together. _getpixel32 reads memory
// directly without a bounds check, so the bitmap must be 32 bits deep and contain the box.
RegionStats Stats(ClientGraphic* g, Box b)
{
    RegionStats s;
    std::vector<uint32_t> seen;
    for (int y = b.y; y < b.y + b.h; ++y)
        for (int x = b.x; x < b.x + b.w; ++x) {
            uint32_t p = static_cast<uint32_t>(_getpixel32(g->bitmap, x, y)) & 0xFFFFFF;
            int r = getr32(p), gr = getg32(p), bl = getb32(p);
            ++s.pixels;
            // Masked pixels leave the loop here: magenta has channels of 255 and would otherwise
            // push maxChannel to its limit and count as a colour.
            if (IsMask(p)) {
                ++s.mask;
                continue;
            }
            if (r <= 24 && gr <= 24 && bl <= 24)
                ++s.dark;
            s.maxChannel = std::max(s.maxChannel, std::max(r, std::max(gr, bl)));
            // The size test comes first, so the linear search stops once 64 colours are known and
            // large regions stay cheap. A check on distinct can therefore ask for at most 64.
            if (seen.size() < 64 && std::find(seen.begin(), seen.end(), p) == seen.end())
                seen.push_back(p);
        }
    s.distinct = static_cast<int>(seen.size());
    return s;
}

// Tests only the four extreme pixels, hence the - 1 on the far sides. It shows that a picture is
// cut out from its frame, not that the whole border is transparent.
bool CornersMasked(ClientGraphic* g, Box b)
{
    return IsMask(_getpixel32(g->bitmap, b.x, b.y)) && IsMask(_getpixel32(g->bitmap, b.x + b.w - 1, b.y)) &&
           IsMask(_getpixel32(g->bitmap, b.x, b.y + b.h - 1)) && IsMask(_getpixel32(g->bitmap, b.x + b.w - 1, b.y + b.h - 1));
}

Box TileBox(int code) { return BoxOf(TileSheetRect(code)); }

// The image set loaded by the game from the game directory, with logging off
// so that nothing is written there.
class ContentImages : public ::testing::Test {
protected:
    // The order matters: Allegro must run before bitmaps are loaded, jpgalleg_init must register
    // the JPEG loader before the set with its .jpg files is read, and the working directory must
    // be the game's because LoadImageSet takes no path. Any earlier image set is released first.
    void SetUp() override
    {
        StartHeadlessEngine();
        ResetLog();
        LogEnabled = false;
        jpgalleg_init();
        ReleaseImageSet();
        previous = fs::current_path();
        fs::current_path(GAME_DIR);
        LoadImageSet();
        SetHudSourceRects();
    }
    // Google Test calls this even after a failed ASSERT in the test body, so the working directory
    // is restored for later tests. The images are released while the engine is still running.
    void TearDown() override
    {
        fs::current_path(previous);
        ReleaseImageSet();
        ResetHudRects();
        ResetLog();
        StopHeadlessEngine();
    }

    // Working directory before SetUp changed it; process-wide state that the other tests in this
    // program share.
    fs::path previous;
};

TEST_F(ContentImages, EveryFileDecodesWithItsSizeAndTheSignatureTheLoaderChecks)
{
    // Expected sizes in pixels. Where the game has a constant the table uses it, so a changed
    // sheet layout and its picture are compared with each other.
    const struct {
        const char* name;
        int w, h;
    } files[] = {
        {"Title.jpg", TITLE_PICTURE_WIDTH, TITLE_PICTURE_HEIGHT},
        {"Fonts.bmp", 280, FONT_COLOUR_VARIANTS * FONT_COLOUR_STRIDE},
        {"Pics1.bmp", 592, 77},
        {"CharFrames.bmp", CREW_SHEET_WIDTH, CREW_SHEET_HEIGHT},
        {"tiles1.bmp", TILE_SHEET_WIDTH, TILE_SHEET_HEIGHT},
        {"tiles2.bmp", TILE_SHEET_WIDTH, TILE_SHEET_HEIGHT},
        {"Ships1.pcx", SHIP_SHEET_WIDTH, SHIP_SHEET_HEIGHT},
        {"Planet1.bmp", 454, 152},
        {"Star1.bmp", 302, 100},
        {"Controls.pcx", 160, 128},
        {"Explode.pcx", 560, 412},
        {"Console.jpg", 800, 600},
        {"Status.jpg", 512, 384},
    };
    for (const auto& f : files) {
        std::vector<uint8_t> b = Bytes(Image(f.name));
        // Must stop the test, because the header checks below index up to byte 74 without looking
        // at the size. A PCX header alone takes 128 bytes.
        ASSERT_GT(b.size(), 128u) << f.name;
        // Takes the last three characters, so each name in the table needs a three-letter
        // extension; anything other than jpg or bmp is checked as PCX.
        std::string ext = std::string(f.name).substr(std::strlen(f.name) - 3);
        if (ext == "jpg") {
            // A JPEG begins with the start marker FF D8 and then the FF of the next marker. The
            // JFIF tag sits at offset 6, after two bytes each of start marker, segment marker and
            // segment length.
            EXPECT_TRUE(b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) << f.name;
            EXPECT_EQ(std::string(b.begin() + 6, b.begin() + 10), "JFIF") << f.name;
        } else if (ext == "bmp") {
            // Bytes 6 to 9 are the reserved fields of the BMP file header.
            EXPECT_TRUE(b[0] == 'B' && b[1] == 'M' && b[6] == 0 && b[7] == 0 && b[8] == 0 && b[9] == 0) << f.name;
        } else {
            // The PCX header starts with the maker byte 10, the version and 1 for run-length
            // encoding; byte 64 is reserved and byte 74 lies in the filler.
            EXPECT_TRUE(b[0] == 10 && b[1] <= 5 && b[2] == 1 && b[64] == 0 && b[74] == 0) << f.name;
        }
        // This copy is loaded separately from the fixture's image set and is freed at the end of
        // each pass.
        std::unique_ptr<ClientGraphic> g(LoadImage(Image(f.name)));
        ASSERT_TRUE(g && g->bitmap) << f.name << " does not decode";
        EXPECT_EQ(g->GetWidth(), f.w) << f.name;
        EXPECT_EQ(g->GetHeight(), f.h) << f.name;
    }
}

TEST_F(ContentImages, ShipFramesShowTheShipsOnTransparentFramesAndAnimate)
{
    // Complete copies of the frames, kept so that neighbours can be compared once all are read.
    // Only consecutive frames must differ; an animation may return to an earlier picture.
    std::vector<std::vector<uint32_t>> pixels;
    for (int i = 0; i < SHIP_FRAME_COUNT; ++i) {
        ClientGraphic* f = &ShipFrames[i];
        ASSERT_TRUE(f->bitmap);
        const Box whole{0, 0, SHIP_FRAME_SIZE, SHIP_FRAME_SIZE};
        RegionStats s = Stats(f, whole);
        // Together with the mask count below this limits the frame from both sides: a blank frame
        // fails here, and one filled to the edges fails there.
        EXPECT_GT(s.pixels - s.mask, 1200) << "ship frame " << i << " is nearly empty";
        EXPECT_GT(s.mask, 1500) << "ship frame " << i << " has no transparent background";
        EXPECT_GT(s.distinct, 32) << "ship frame " << i;
        EXPECT_TRUE(CornersMasked(f, whole)) << "ship frame " << i;
        std::vector<uint32_t> all;
        for (int y = 0; y < SHIP_FRAME_SIZE; ++y)
            for (int x = 0; x < SHIP_FRAME_SIZE; ++x)
                all.push_back(_getpixel32(f->bitmap, x, y));
        pixels.push_back(all);
    }
    // The engine cycle changes the picture; the force wall frame differs again.
    for (int i = 1; i < SHIP_FRAME_COUNT; ++i)
        EXPECT_NE(pixels[i], pixels[i - 1]) << "ship frames " << i - 1 << " and " << i << " are the same";
    const Box small{0, 0, SMALL_SHIP_FRAME_SIZE, SMALL_SHIP_FRAME_SIZE};
    for (int i = 0; i < SMALL_SHIP_FRAME_COUNT; ++i) {
        RegionStats s = Stats(&SmallShipFrames[i], small);
        EXPECT_GT(s.pixels - s.mask, 150) << "hostile frame " << i;
        EXPECT_TRUE(CornersMasked(&SmallShipFrames[i], small)) << "hostile frame " << i;
    }
    // Compares drawn area, not colour: frame 1 must have more unmasked pixels than frame 0.
    EXPECT_GT(Stats(&SmallShipFrames[1], small).pixels - Stats(&SmallShipFrames[1], small).mask,
              Stats(&SmallShipFrames[0], small).pixels - Stats(&SmallShipFrames[0], small).mask)
        << "the shielded hostile should cover more than the plain one";
}

TEST_F(ContentImages, CrewFramesStandWalkAndSitOnTransparentBackground)
{
    std::vector<std::vector<uint32_t>> pixels;
    for (int i = 0; i < CREW_FRAME_COUNT; ++i) {
        ClientGraphic* f = &CrewFrames[i];
        ASSERT_TRUE(f->bitmap);
        const Box whole{0, 0, CREW_FRAME_SIZE, CREW_FRAME_SIZE};
        RegionStats s = Stats(f, whole);
        EXPECT_GT(s.pixels - s.mask, 120) << "crew frame " << i;
        // Stats recognises only magenta as transparent, so a background left black would count as
        // drawn and fail here.
        EXPECT_GT(s.mask, 400) << "crew frame " << i << " (black must have become transparent)";
        EXPECT_TRUE(CornersMasked(f, whole)) << "crew frame " << i;
        std::vector<uint32_t> all;
        for (int y = 0; y < CREW_FRAME_SIZE; ++y)
            for (int x = 0; x < CREW_FRAME_SIZE; ++x)
                all.push_back(_getpixel32(f->bitmap, x, y));
        pixels.push_back(all);
    }
    // Starts at 2 so that the first comparison is frame 2 against frame 1. Frame 0, the standing
    // figure, takes no part in the walk and is compared with the seated frame 10 afterwards.
    for (int i = 2; i <= 9; ++i)
        EXPECT_NE(pixels[i], pixels[i - 1]) << "walk frames " << i - 1 << " and " << i;
    EXPECT_NE(pixels[10], pixels[0]) << "seated and standing look the same";
}

TEST_F(ContentImages, FontSheetHasEveryGlyphInSevenDistinctColours)
{
    ClientGraphic* font = GetImage(IMAGE_FONTS);
    ASSERT_TRUE(font && font->bitmap);
    // Space is blank; every other character from '!' to ']' has ink.
    const SheetRect& space = GlyphRects[0];
    EXPECT_EQ(Stats(font, BoxOf(space)).maxChannel, 0);
    // One entry per colour variant, starting at black and raised to the brightest pixel found in
    // any glyph of that variant. Dimmer pixels thus do not affect the colour comparison at the
    // end.
    std::vector<uint32_t> brightest(FONT_COLOUR_VARIANTS, 0);
    for (int c = GLYPH_FIRST + 1; c <= GLYPH_LAST; ++c) {
        const SheetRect& r = GlyphRects[c - GLYPH_FIRST];
        for (int v = 0; v < FONT_COLOUR_VARIANTS; ++v) {
            // The table describes the glyphs of variant 0; the others repeat the same layout
            // further down. Variant 2, for example, is read 2 * FONT_COLOUR_STRIDE rows lower.
            Box b{r.left, r.top + FONT_COLOUR_STRIDE * v, r.Width(), r.Height()};
            RegionStats s = Stats(font, b);
            EXPECT_EQ(s.mask, 0) << "glyph '" << static_cast<char>(c) << "' colour " << v;
            // Ink means a channel above 24. At least three such pixels are needed, few enough for
            // the smallest punctuation to pass.
            EXPECT_GT(s.pixels - s.dark, 2) << "glyph '" << static_cast<char>(c) << "' colour " << v << " has no ink";
            for (int y = b.y; y < b.y + b.h; ++y)
                for (int x = b.x; x < b.x + b.w; ++x) {
                    uint32_t p = _getpixel32(font->bitmap, x, y) & 0xFFFFFF;
                    // Brightness is the plain sum of the three channels; on a tie the pixel found
                    // first stays.
                    uint32_t best = brightest[v];
                    if (getr32(p) + getg32(p) + getb32(p) > getr32(best) + getg32(best) + getb32(best))
                        brightest[v] = p;
                }
        }
    }
    // The full-strength colour of each variant differs clearly from the others.
    for (int a = 0; a < FONT_COLOUR_VARIANTS; ++a)
        for (int b = a + 1; b < FONT_COLOUR_VARIANTS; ++b) {
            // Sum of the channel differences. Colours (255, 0, 0) and (200, 0, 0) are 55 apart and
            // would fail, while (255, 0, 0) and (0, 255, 0) are 510 apart.
            int d = std::abs(getr32(brightest[a]) - getr32(brightest[b])) + std::abs(getg32(brightest[a]) - getg32(brightest[b])) +
                    std::abs(getb32(brightest[a]) - getb32(brightest[b]));
            EXPECT_GT(d, 60) << "font colours " << a << " and " << b << " are too alike";
        }
}

TEST_F(ContentImages, HudPiecesSitAtTheirRectanglesWithMaskAroundTheSmallOnes)
{
    ClientGraphic* controls = GetImage(IMAGE_CONTROLS);
    ASSERT_TRUE(controls && controls->bitmap);
    const struct {
        const char* name;
        // Copied when the test body runs, which is after SetUp has called SetHudSourceRects, so
        // the table holds the source rectangles.
        SheetRect r;
        bool opaque;  // drawn edge to edge; the others sit on magenta
    } pieces[] = {
        {"HudBarLit1", HudBarLit1, true},   {"HudBarLit2", HudBarLit2, true},     {"HudBarLit3", HudBarLit3, true},
        {"HudBarDark", HudBarDark, true},   {"HudBarHalf", HudBarHalf, true},     {"HudScanner", HudScanner, true},
        {"HudBlipShip", HudBlipShip, false}, {"HudBlipSun", HudBlipSun, false},  {"HudBlipPlanet", HudBlipPlanet, false},
        {"HudStar0", HudStar0, false},      {"HudStar1", HudStar1, false},       {"HudStar2", HudStar2, false},
        {"bolt", HUD_BOLT, false},          {"navigation grid cell", NAV_GRID_CELL, true},
    };
    for (const auto& p : pieces) {
        Box b = BoxOf(p.r);
        // Stops on an unset or reversed rectangle before its corners are read; a zero width would
        // place the right-hand corners outside the box.
        ASSERT_GT(b.w, 0) << p.name;
        RegionStats s = Stats(controls, b);
        EXPECT_GT(s.pixels - s.mask, 0) << p.name << " is empty";
        EXPECT_GT(s.maxChannel, 60) << p.name << " is too dark to see";
        if (p.opaque)
            EXPECT_EQ(s.mask, 0) << p.name << " has holes";
        else
            EXPECT_TRUE(CornersMasked(controls, b)) << p.name << " is not cut out";
    }
    // The four bar states and the half mark look different.
    RegionStats lit1 = Stats(controls, BoxOf(HudBarLit1)), dark = Stats(controls, BoxOf(HudBarDark));
    EXPECT_GT(lit1.maxChannel, dark.maxChannel + 60);
    // Samples a single pixel dx columns in and one row below the top edge. Using the same offset
    // in each bar makes the colours directly comparable.
    auto inside = [&](const SheetRect& r, int dx) { return _getpixel32(controls->bitmap, r.left + dx, r.top + 1); };
    EXPECT_NE(inside(HudBarLit1, 1), inside(HudBarLit2, 1));
    EXPECT_NE(inside(HudBarLit2, 1), inside(HudBarLit3, 1));
    // The half bar changes colour within its own width: column 1 and column 8 must fall on
    // different sides of the change.
    EXPECT_NE(inside(HudBarHalf, 1), inside(HudBarHalf, 8));
}

TEST_F(ContentImages, SunAndPlanetsAreSolidDiscsOnTransparentBlack)
{
    ClientGraphic* sun = GetImage(IMAGE_STAR);
    ClientGraphic* planets = GetImage(IMAGE_PLANET);
    ASSERT_TRUE(sun && sun->bitmap && planets && planets->bitmap);
    const SheetRect sunRect = SunPictureRect(DEFAULT_SUN_PICTURE);
    // Covers offsets 35 to 64 in both directions, well away from the masked corners, so a single
    // transparent pixel here is a hole in the disc.
    const Box sunCore{sunRect.left + 35, sunRect.top + 35, 30, 30};
    EXPECT_TRUE(CornersMasked(sun, BoxOf(sunRect)));
    EXPECT_EQ(Stats(sun, sunCore).mask, 0);
    EXPECT_GT(Stats(sun, sunCore).maxChannel, 200);
    for (int i = 0; i < PLANET_PICTURE_COUNT; ++i) {
        const SheetRect r = PlanetPictureRect(i);
        const int left = r.left;
        EXPECT_TRUE(CornersMasked(planets, BoxOf(r))) << "planet at " << left;
        // No hole anywhere inside the disc, night side included.
        RegionStats inner = Stats(planets, {r.left + 30, r.top + 30, 90, 90});
        // The square spans offsets 30 to 119. Its corners are about 64 pixels from the centre at
        // 75, so a disc of smaller radius would also show mask here and fail.
        EXPECT_EQ(inner.mask, 0) << "planet at " << left << " has transparent pixels inside";
        EXPECT_GT(inner.distinct, 40) << "planet at " << left << " is flat";
    }
}

TEST_F(ContentImages, ExplosionCellsHoldSixFramesInThreeSizesAndRows)
{
    ClientGraphic* sheet = GetImage(IMAGE_EXPLOSIONS);
    ASSERT_TRUE(sheet && sheet->bitmap);
    for (const ExplosionCell& s : EXPLOSION_CELLS)
        for (int row = 0; row < EXPLOSION_VARIANTS; ++row)
            for (int frame = 0; frame < EXPLOSION_FRAMES; ++frame) {
                // Cells are spaced size + 1 apart, which leaves a one-pixel line between them.
                // With size 40, frame 2 starts 82 pixels right of x1. Leaving out the + 1 would
                // shift later frames further and further into their neighbours.
                Box b{s.x1 + frame * (s.size + 1), s.y1 + row * (s.size + 1), s.size, s.size};
                RegionStats st = Stats(sheet, b);
                // The limit grows with the cell: more pixels must be drawn than one full row of it
                // holds.
                EXPECT_GT(st.pixels - st.mask, s.size) << "size " << s.size << " row " << row << " frame " << frame;
                EXPECT_TRUE(CornersMasked(sheet, b)) << "size " << s.size << " row " << row << " frame " << frame;
            }
}

TEST_F(ContentImages, TileSheetsHoldFloorsSeatsAndOpeningDoors)
{
    const struct {
        unsigned id;
        std::vector<int> floors;  // must be opaque edge to edge (teleport pads among them)
    } sheets[] = {{IMAGE_TILES_SHIP, {1, 2, 3, 4, 5, 6, 40}}, {IMAGE_TILES_PLANET, {0, 1, 4, 5, 19, 24}}};
    for (const auto& sheet : sheets) {
        ClientGraphic* g = GetImage(sheet.id);
        ASSERT_TRUE(g && g->bitmap);
        // Tile boxes are worked out for the standard sheet width and Stats does not clip, so a
        // narrower sheet must stop the test before any tile is read.
        ASSERT_EQ(g->GetWidth(), TILE_SHEET_WIDTH);
        for (int code : sheet.floors)
            EXPECT_EQ(Stats(g, TileBox(code)).mask, 0) << "image " << sheet.id << " floor " << code << " has holes";
        // The same seat codes are used in both sheets. A seat needs drawn pixels and mask as well,
        // since it is laid over a floor tile that has to show around it.
        for (int code : {8, 9, 32, 33}) {
            RegionStats s = Stats(g, TileBox(code));
            EXPECT_GT(s.pixels - s.mask, 150) << "image " << sheet.id << " seat " << code;
            EXPECT_GT(s.mask, 50) << "image " << sheet.id << " seat " << code << " hides the floor";
        }
        for (int row = 8; row < 16; ++row) {
            // Tile codes run 24 to a row, so the doors start at codes 192, 216 and so on up to
            // 360, with their five frames in consecutive codes.
            int base = row * 24;
            // Drawn pixels for each frame, from closed to open. Every frame must draw strictly
            // less than the one before, so two equal frames fail, yet even the last must keep more
            // than 100 pixels.
            int covered[5];
            for (int f = 0; f < 5; ++f) {
                RegionStats s = Stats(g, TileBox(base + f));
                covered[f] = s.pixels - s.mask;
                EXPECT_GT(covered[f], 100) << "image " << sheet.id << " door " << base << " frame " << f;
            }
            // Opening uncovers more and more of the floor.
            for (int f = 1; f < 5; ++f)
                EXPECT_LT(covered[f], covered[f - 1]) << "image " << sheet.id << " door " << base << " frame " << f;
        }
    }
}

TEST_F(ContentImages, SenderPicturesFillTheirRectangles)
{
    ClientGraphic* pics = GetImage(IMAGE_PICTURES);
    ASSERT_TRUE(pics && pics->bitmap);
    for (int sender : {0, 1, 3, 4, 5, 6, 7, 8, 22}) {
        SheetRect r = SenderPicture(sender);
        // The exact size is required before reading, because the box below uses 58 and 75 as fixed
        // numbers.
        ASSERT_EQ(r.right - r.left, 58) << "sender " << sender;
        ASSERT_EQ(r.bottom - r.top, 75) << "sender " << sender;
        RegionStats s = Stats(pics, {r.left, r.top, 58, 75});
        EXPECT_EQ(s.mask, 0) << "sender " << sender;
        // 58 * 75 / 3 is 1450, so more than a third of the 4350 pixels must have a channel above
        // 24.
        EXPECT_GT(s.pixels - s.dark, 58 * 75 / 3) << "sender " << sender << " is mostly dark";
        // Stats stops counting at 64 colours, so this asks for the highest value it can report; a
        // strict "greater than" could never pass.
        EXPECT_GE(s.distinct, 64) << "sender " << sender << " is flat";
    }
}

TEST_F(ContentImages, ConsolePicturesHoldButtonsABlackDisplayAndTheSchematicUnderEveryHighlight)
{
    ClientGraphic* console = GetImage(IMAGE_CONSOLE);
    ClientGraphic* status = GetImage(IMAGE_STATUS);
    ASSERT_TRUE(console && console->bitmap && status && status->bitmap);
    // Text is copied with its black glyph boxes: the display must be black.
    RegionStats display = Stats(console, {130, 40, 540, 530});
    // Dark here allows channels up to 24, not only pure black. Masked pixels are counted in pixels
    // but not in dark, so they would fail the check too.
    EXPECT_EQ(display.pixels, display.dark) << "the console display is not black";
    // Buttons: lit clearly brighter than unlit, and neither uses the mask.
    struct Pair {
        // The sheet both boxes are read from. The two consoles have separate pictures, so the
        // large button is checked once in each.
        ClientGraphic* g;
        Box lit, unlit;
    } pairs[] = {{console, BoxOf(ConsoleButtonPicture(BUTTON_LARGE, true)), BoxOf(ConsoleButtonPicture(BUTTON_LARGE, false))},
                 {status, BoxOf(ConsoleButtonPicture(BUTTON_LARGE, true)), BoxOf(ConsoleButtonPicture(BUTTON_LARGE, false))},
                 {status, BoxOf(ConsoleButtonPicture(BUTTON_SMALL, true)), BoxOf(ConsoleButtonPicture(BUTTON_SMALL, false))}};
    for (const Pair& p : pairs) {
        RegionStats lit = Stats(p.g, p.lit), unlit = Stats(p.g, p.unlit);
        // Neither count can be negative, so a sum of 0 means both are 0.
        EXPECT_EQ(lit.mask + unlit.mask, 0);
        EXPECT_GT(lit.maxChannel, unlit.maxChannel + 80) << "button at " << p.lit.x << ", " << p.lit.y;
    }
    // Each highlight rectangle the status console fills lies on a drawn part,
    // not on black (the part of it left of the schematic is not looked at).
    for (const SchematicPart& part : SCHEMATIC_PARTS) {
        const SheetRect& r = part.screen;
        // Cuts off what reaches left of the schematic, which would otherwise be read from outside
        // its area in the picture.
        const int left = std::max(r.left, STATUS_SCHEMATIC_X);
        // Moves the rectangle from screen to picture coordinates by taking off the schematic's
        // screen position and adding its place in the sheet. A part 10 pixels right of
        // STATUS_SCHEMATIC_X is read from column STATUS_SCHEMATIC.left + 10.
        RegionStats s = Stats(status, {STATUS_SCHEMATIC.left + left - STATUS_SCHEMATIC_X,
                                       STATUS_SCHEMATIC.top + r.top - STATUS_SCHEMATIC_Y, r.right - left, r.Height()});
        // Less than a quarter may be dark: of 400 pixels, at most 99. The strict comparison also
        // fails a box that came out empty, since 0 < 0 is false.
        EXPECT_LT(s.dark * 4, s.pixels) << "highlight " << r.left << ", " << r.top << " falls on empty schematic";
    }
    // The weapons picture (the bow view) holds a drawing too.
    EXPECT_GT(Stats(status, BoxOf(STATUS_WEAPONS)).distinct, 16);
}

TEST_F(ContentImages, TitleLeavesTheMenuRowsDarkAndShowsTheName)
{
    ClientGraphic* title = GetImage(IMAGE_TITLE);
    ASSERT_TRUE(title && title->bitmap);
    // The characters index GlyphRects without a check, so each must lie between GLYPH_FIRST and
    // GLYPH_LAST; lower-case letters would read past the table.
    const char* items[] = {"START NEW GAME", "LOAD SAVED GAME", "VIEW TUTORIAL", "EXIT GAME"};
    for (int i = 0; i < 4; ++i) {
        // Sum of the glyph widths, needed to centre the item on screen column 400. A width of 120
        // gives a left edge of 340, from which the picture's own screen position is then
        // subtracted.
        int width = 0;
        for (const char* p = items[i]; *p; ++p)
            width += GlyphRects[*p - GLYPH_FIRST].right - GlyphRects[*p - GLYPH_FIRST].left;
        // Screen box of the centred item, in picture coordinates.
        Box b{400 - width / 2 - TITLE_PICTURE_X, TITLE_MENU_TOP + TITLE_MENU_STEP * i - TITLE_PICTURE_Y, width, 12};
        RegionStats s = Stats(title, b);
        EXPECT_EQ(s.dark, s.pixels) << items[i] << " would show its glyph boxes on the picture";
    }
    EXPECT_GT(Stats(title, {40, 20, 560, 110}).maxChannel, 230) << "no bright title lettering";
}

// --- sounds -------------------------------------------------------------------

struct Decoded {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;  // interleaved, -1..1
    // The sample count covers all channels, so it is divided by both: 88200 values at 2 channels
    // and 44100 Hz last one second. Returns 0 instead of dividing by zero before a decoder has
    // filled the fields in.
    double Seconds() const { return channels && rate ? samples.size() / static_cast<double>(channels * rate) : 0.0; }
    // Largest magnitude across all channels, negative swings included; 0 when there are no
    // samples.
    float Peak() const
    {
        float p = 0;
        for (float v : samples)
            p = std::max(p, std::fabs(v));
        return p;
    }
};

// Reads a little-endian number of up to four bytes, working from the last byte down. Bytes 22 56
// in hex become 0x5622, which is 22050. The caller has to ensure that the range lies inside b.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | b[at + i];
    return v;
}

// Canonical 16-bit PCM WAV as the generator writes it.
bool DecodeWav(const std::vector<uint8_t>& b, Decoded& out)
{
    // The size test must stay first, since the fixed offsets after it reach byte 43. Only the
    // plain layout passes: format tag 1, 16 bits per sample and the data chunk directly after the
    // format chunk. A file with an extra chunk in between is refused.
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVEfmt ", 8) != 0 ||
        Le(b, 20, 2) != 1 || Le(b, 34, 2) != 16 || std::memcmp(b.data() + 36, "data", 4) != 0)
        return false;
    out.channels = static_cast<int>(Le(b, 22, 2));
    out.rate = static_cast<int>(Le(b, 24, 4));
    uint32_t bytes = Le(b, 40, 4);
    // Refuses a data length that claims more bytes than the file holds, so the loop below stays
    // inside the buffer.
    if (44 + static_cast<size_t>(bytes) > b.size())
        return false;
    // The i + 1 test ignores a single left-over byte. The cast to int16_t restores the sign, and
    // dividing by 32768 maps -32768 to -1.0 and 32767 to just under 1.0.
    for (size_t i = 44; i + 1 < 44 + static_cast<size_t>(bytes); i += 2)
        out.samples.push_back(static_cast<int16_t>(Le(b, i, 2)) / 32768.0f);
    return true;
}

bool DecodeOgg(const std::string& path, Decoded& out)
{
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0)
        return false;
    vorbis_info* info = ov_info(&vf, -1);
    out.channels = info->channels;
    out.rate = static_cast<int>(info->rate);
    int section = 0;
    for (;;) {
        float** pcm = nullptr;
        // Returns the number of samples per channel, 0 at the end and a negative value on an
        // error. Both end the loop, so a stream broken off early is returned short and shows up in
        // the length check.
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0)
            break;
        // The library delivers one array per channel; they are interleaved here so that Seconds()
        // and Peak() work the same for both formats.
        for (long i = 0; i < n; ++i)
            for (int ch = 0; ch < out.channels; ++ch)
                out.samples.push_back(pcm[ch][i]);
    }
    ov_clear(&vf);
    return true;
}

TEST(ContentSounds, EveryFileDecodesWithItsLengthAndPeaksBelowFullScale)
{
    const struct {
        const char* name;
        double minSeconds, maxSeconds;
    } files[] = {
        {"VantrellTitle.wav", 30, 60}, {"PlasBolt.wav", 0.1, 3}, {"Blaster.wav", 0.1, 3},   {"Hit.wav", 0.1, 3},
        {"Explode.wav", 0.5, 5},      {"TeleUp.wav", 0.5, 4},   {"MScreen.wav", 0.3, 4},   {"Bracelet.wav", 0.1, 2},
        {"ambient1.ogg", 45, 90},     {"ambient2.ogg", 45, 90}, {"ambient3.ogg", 45, 90},  {"ambient4.ogg", 45, 90},
        {"ambient5.ogg", 45, 90},     {"ambient6.ogg", 45, 90},
    };
    // Set before the system is created, so that the test needs no sound device.
    AudioForceDummyOutput(true);
    AudioSystem* system = nullptr;
    ASSERT_EQ(AudioSystemCreate(&system), AUDIO_OK);
    ASSERT_EQ(AudioSystemInit(system, 16, AUDIO_INIT_NORMAL, nullptr), AUDIO_OK);
    std::vector<Decoded> ambient;
    for (const auto& f : files) {
        std::string path = SoundFile(f.name);
        std::vector<uint8_t> bytes = Bytes(path);
        ASSERT_FALSE(bytes.empty()) << f.name;
        // The game's audio layer takes it.
        AudioSoundInfo info{sizeof(AudioSoundInfo), static_cast<uint32_t>(bytes.size())};
        AudioSound* sound = nullptr;
        EXPECT_EQ(AudioCreateSound(system, bytes.data(), AUDIO_MODE_OPENMEMORY | AUDIO_MODE_SOFTWARE | AUDIO_MODE_3D, &info, &sound),
                  AUDIO_OK)
            << f.name;
        // The check above does not stop the test, so sound can still be null here.
        if (sound)
            AudioSoundRelease(sound);
        // Second decoding, independent of the audio layer, because length and level are measured
        // on the samples themselves.
        Decoded d;
        bool ogg = std::string(f.name).find(".ogg") != std::string::npos;
        ASSERT_TRUE(ogg ? DecodeOgg(path, d) : DecodeWav(bytes, d)) << f.name;
        EXPECT_TRUE(d.rate == 22050 || d.rate == 44100) << f.name;
        EXPECT_TRUE(d.channels == 1 || d.channels == 2) << f.name;
        EXPECT_GE(d.Seconds(), f.minSeconds) << f.name;
        EXPECT_LE(d.Seconds(), f.maxSeconds) << f.name;
        // The two limits keep the loudest sample between 0.3 and 0.98, where 1.0 is full scale.
        EXPECT_LT(d.Peak(), 0.98f) << f.name << " reaches full scale";
        EXPECT_GT(d.Peak(), 0.3f) << f.name << " is too quiet";
        // Added in table order, so index 0 is ambient1; the message at the end relies on this when
        // it prints a + 1.
        if (ogg)
            ambient.push_back(d);
    }
    AudioSystemRelease(system);
    AudioForceDummyOutput(false);
    // The ambient tracks are different pieces, not one piece six times.
    for (size_t a = 0; a < ambient.size(); ++a)
        for (size_t b = a + 1; b < ambient.size(); ++b) {
            size_t n = std::min(ambient[a].samples.size(), ambient[b].samples.size());
            // Sums for a normalised correlation: ab compares the tracks, aa and bb are their
            // energies. A copy at half volume gives ab = 0.5 aa and bb = 0.25 aa, so the ratio is
            // still 1.
            double ab = 0, aa = 0, bb = 0;
            for (size_t i = 0; i < n; ++i) {
                ab += ambient[a].samples[i] * ambient[b].samples[i];
                aa += ambient[a].samples[i] * ambient[a].samples[i];
                bb += ambient[b].samples[i] * ambient[b].samples[i];
            }
            // The absolute value catches an inverted copy as well, and the small constant avoids a
            // division by zero on silence. Unrelated pieces come out near 0.
            EXPECT_LT(std::fabs(ab) / std::sqrt(aa * bb + 1e-12), 0.5) << "ambient" << a + 1 << " and ambient" << b + 1;
        }
}

// --- the generator ------------------------------------------------------------

int RunTool(const std::string& command) { return std::system((command + " > /dev/null 2>&1").c_str()); }

TEST(ContentGenerator, SecondRunWritesTheSameBytesAsTheBuild)
{
    ScopedTempDir out;
    // The quotes keep paths with spaces together in the shell. A result of 0 means that the
    // generator ran and reported success.
    ASSERT_EQ(RunTool(std::string("\"") + VANTRELL_CONTENT_TOOL + "\" --out \"" + out.Path() + "\" --data \"" + VANTRELL_CONTENT_DATA +
                  "\" --font \"" + VANTRELL_CONTENT_FONT + "\""),
              0);
    int files = 0;
    for (const char* dir : {"images", "sounds"})
        for (const auto& entry : fs::directory_iterator(out.Path() + "/" + dir)) {
            std::string name = entry.path().filename().string();
            // Compared inside EXPECT_TRUE so that a difference prints only the file name and not
            // the binary contents of both files.
            EXPECT_TRUE(ReadFile(entry.path().string()) == ReadFile(GAME_DIR + "/" + dir + "/" + name))
                << dir << "/" << name << " differs between two runs";
            ++files;
        }
    // 13 pictures and 14 sounds, as listed in the tables above. The loop looks only at what the
    // second run wrote, so this count is what notices a file it left out; it has to change when a
    // file is added.
    EXPECT_EQ(files, 27);
}

TEST(ContentGenerator, RejectsIncompleteInputsWithoutWriting)
{
    ScopedTempDir out;
    fs::create_directories(out.Path() + "/data");
    WriteFile(out.Path() + "/data/palette.txt", "font.0 1 2 3\n");
    // No texts.txt: the generator must refuse and say so through its exit code.
    EXPECT_NE(RunTool(std::string("\"") + VANTRELL_CONTENT_TOOL + "\" --out \"" + out.Path() + "/game\" --data \"" + out.Path() +
                  "/data\" --font \"" + VANTRELL_CONTENT_FONT + "\""),
              0);
    EXPECT_FALSE(fs::exists(out.Path() + "/game/images/Fonts.bmp"));
    // An option without its value must be refused as well.
    EXPECT_NE(RunTool(std::string("\"") + VANTRELL_CONTENT_TOOL + "\" --out"), 0);
}

TEST(ContentGenerator, WritesTheContactSheet)
{
    std::string png = VANTRELL_CONTACT_SHEET;
    // Removes the result of an earlier run, which could otherwise pass the checks below. A missing
    // file is not an error here.
    fs::remove(png);
    ASSERT_EQ(RunTool(std::string("\"") + VANTRELL_CONTENT_TOOL + "\" --contact-sheet \"" + GAME_DIR + "\" \"" + png + "\""), 0);
    std::vector<uint8_t> b = Bytes(png);
    // Also guards the fixed offsets read below.
    ASSERT_GT(b.size(), 100000u);
    EXPECT_EQ(std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8), 0);
    // After the 8-byte signature come the chunk length and, at offset 12, the chunk name; the
    // header chunk has to be the first.
    EXPECT_EQ(std::memcmp(b.data() + 12, "IHDR", 4), 0);
    // PNG stores numbers with the highest byte first, the reverse of what Le() reads. Bytes 00 00
    // 03 20 in hex give 800, the smallest width accepted.
    uint32_t width = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
    uint32_t height = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
    EXPECT_GE(width, 800u);
    EXPECT_GE(height, 2000u);
}

}  // namespace

#else

// Leaves a visible skipped entry in the test report when the tests above are not compiled in.
TEST(ContentFiles, NeedTheContentGenerator)
{
    GTEST_SKIP() << "built without the content generator (VANTRELL_CONTENT=OFF)";
}

#endif
