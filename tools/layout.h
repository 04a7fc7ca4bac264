// Where the game looks for each piece of every sheet. The glyph, sender
// picture and head-up-display rectangles come from the game's own tables, so
// the pictures always put their pieces where the game reads them; the other
// sheets' layouts are fixed here.
#pragma once

#include <vector>

#include "consoles/messages.h"
#include "engine/text.h"
#include "space/hud_rects.h"

struct Rect {
    int x1, y1, x2, y2;  // x2, y2 exclusive
    int W() const { return x2 - x1; }
    int H() const { return y2 - y1; }
};

// --- font sheet (images/Fonts.bmp) -------------------------------------------
constexpr int FONT_VARIANTS = 7;
constexpr int FONT_VARIANT_STEP = 36;  // variant c lies 36 * c pixels below variant 0
constexpr int FONT_SHEET_W = 280;
constexpr int FONT_SHEET_H = 252;

struct GlyphPlace {
    char ch;        // the character drawn there
    Rect rect;      // in variant 0
};

// Every glyph rectangle of the game's table once, with the character drawn in
// it. "<" and ">" share one rectangle, as do "(" and "[" and ")" and "]": the
// first character of each pair owns it (the shared "<" shows a diamond marker).
// The space is left blank.
inline std::vector<GlyphPlace> GameGlyphPlaces()
{
    FillGlyphRects();
    std::vector<GlyphPlace> places;
    for (int code = GLYPH_FIRST + 1; code <= GLYPH_LAST; ++code) {
        const GlyphRect& g = GlyphRects[code - GLYPH_FIRST];
        Rect rect{g.x1, g.y1, g.x2, g.y2};
        bool taken = false;
        for (const GlyphPlace& p : places)
            taken = taken || (p.rect.x1 == rect.x1 && p.rect.y1 == rect.y1);
        if (!taken)
            places.push_back({static_cast<char>(code), rect});
    }
    return places;
}
inline const std::vector<GlyphPlace> GLYPHS = GameGlyphPlaces();

// --- ship sheet (images/Ships1.pcx) ------------------------------------------
constexpr int SHIP_FRAME = 80;
constexpr int SHIP_FRAMES = 7;
constexpr int SMALL_SHIP_FRAME = 32;
constexpr int SMALL_SHIP_FRAMES = 2;
constexpr int SHIP_SHEET_W = 1 + 81 * SHIP_FRAMES;  // 568
constexpr int SHIP_SHEET_H = 82 + 33;               // 115
inline int ShipFrameX(int i) { return 1 + 81 * i; }
inline int SmallShipFrameX(int i) { return 1 + 33 * i; }
constexpr int SHIP_FRAME_Y = 1;
constexpr int SMALL_SHIP_FRAME_Y = 82;

// --- crew sheet (images/CharFrames.bmp) --------------------------------------
constexpr int CREW_FRAMES = 11;
constexpr int CREW_SHEET_W = 1 + 33 * CREW_FRAMES;  // 364
constexpr int CREW_SHEET_H = 34;
inline int CrewFrameX(int i) { return 1 + 33 * i; }

// --- tile sheets (images/tiles1.bmp, images/tiles2.bmp) ----------------------
constexpr int TILE = 32;
constexpr int TILE_COLUMNS = 24;
constexpr int TILE_ROWS = 18;
constexpr int TILE_SHEET_W = 1 + 33 * TILE_COLUMNS;  // 793
constexpr int TILE_SHEET_H = 1 + 33 * TILE_ROWS;     // 595
inline int TileX(int code) { return 1 + 33 * (code % TILE_COLUMNS); }
inline int TileY(int code) { return 1 + 33 * (code / TILE_COLUMNS); }

// --- sun and planets (images/Star1.bmp, images/Planet1.bmp) ------------------
constexpr int SUN_SIZE = 100;
constexpr int SUN_COUNT = 3;  // at x 0, 101, 202; the first is the default
constexpr int STAR_SHEET_W = 302;
constexpr int STAR_SHEET_H = 100;
constexpr int PLANET_SIZE = 150;
constexpr int PLANET_COUNT = 3;  // at x 1, 152, 303, y 1; the second is the default
constexpr int PLANET_SHEET_W = 454;
constexpr int PLANET_SHEET_H = 152;
inline int SunX(int i) { return 101 * i; }
inline int PlanetX(int i) { return 1 + 151 * i; }

// --- controls sheet (images/Controls.pcx) ------------------------------------
constexpr int CONTROLS_W = 160;
constexpr int CONTROLS_H = 128;
// The head-up-display pieces, where the space view reads them.
inline Rect GameHudRect(const HudRect& r)
{
    SetHudSourceRects();
    return Rect{r.x1, r.y1, r.x2, r.y2};
}
inline const Rect HUD_BAR_LIT1 = GameHudRect(HudBarLit1);
inline const Rect HUD_BAR_LIT2 = GameHudRect(HudBarLit2);
inline const Rect HUD_BAR_LIT3 = GameHudRect(HudBarLit3);
inline const Rect HUD_BAR_DARK = GameHudRect(HudBarDark);
inline const Rect HUD_BAR_HALF = GameHudRect(HudBarHalf);
inline const Rect HUD_SCANNER = GameHudRect(HudScanner);
inline const Rect HUD_BLIP_SHIP = GameHudRect(HudBlipShip);
inline const Rect HUD_BLIP_SUN = GameHudRect(HudBlipSun);
inline const Rect HUD_BLIP_PLANET = GameHudRect(HudBlipPlanet);
inline const Rect HUD_STAR0 = GameHudRect(HudStar0);
inline const Rect HUD_STAR1 = GameHudRect(HudStar1);
inline const Rect HUD_STAR2 = GameHudRect(HudStar2);
constexpr Rect HUD_BOLT{1, 8, 7, 13};
constexpr Rect NAV_GRID_CELL{42, 18, 67, 43};  // inside the scanner

// --- explosion sheet (images/Explode.pcx) ------------------------------------
constexpr int EXPLOSION_FRAMES = 6;
constexpr int EXPLOSION_VARIANTS = 3;
constexpr int EXPLODE_W = 560;
constexpr int EXPLODE_H = 412;
struct ExplosionSize {
    int size;
    int x1;  // first frame's left edge; frame f is size + 1 further right per step
    int y1;  // first variant's top; variant v is v * (size + 1) lower
};
constexpr ExplosionSize EXPLOSION_SIZES[] = {{21, 316, 274}, {44, 1, 274}, {90, 1, 1}};

// --- sender pictures (images/Pics1.bmp) --------------------------------------
constexpr int PORTRAIT_W = 58;
constexpr int PORTRAIT_H = 75;
constexpr int PICS_W = 592;
constexpr int PICS_H = 77;
// Each sender's picture goes where SenderPicture says.

// --- consoles (images/Console.jpg, images/Status.jpg) ------------------------
constexpr int SCREEN_W = 800;
constexpr int SCREEN_H = 600;
constexpr int STATUS_W = 512;
constexpr int STATUS_H = 384;
constexpr Rect STATUS_SCHEMATIC{0, 0, 506, 326};   // drawn at (140, 70)
constexpr int SCHEMATIC_SCREEN_X = 140;
constexpr int SCHEMATIC_SCREEN_Y = 70;
constexpr Rect STATUS_WEAPONS{327, 0, 506, 161};   // drawn at (310, 70) by the weapons console
constexpr int BUTTON_TOP = 328;
constexpr Rect LARGE_BUTTON_LIT{0, 328, 45, 383};
constexpr Rect LARGE_BUTTON_UNLIT{46, 328, 91, 383};
constexpr Rect SMALL_BUTTON_LIT{91, 328, 130, 367};
constexpr Rect SMALL_BUTTON_UNLIT{131, 328, 171, 367};

// --- title picture (images/Title.jpg), drawn at (80, 60) ---------------------
constexpr int TITLE_W = 640;
constexpr int TITLE_H = 480;
constexpr int TITLE_SCREEN_X = 80;
constexpr int TITLE_SCREEN_Y = 60;
constexpr int MENU_TOP = 348;     // screen y of the first menu item
constexpr int MENU_BOTTOM = 456;  // screen y below the last

// The status console fills these rectangles (screen coordinates, corners
// inclusive) over the schematic for the selected system; each lies on the
// part of the ship it names. Systems 12, 14, 15, 16, 22 and 23 share theirs.
struct SchematicPart {
    int system;
    int x1, y1, x2, y2;
};
constexpr SchematicPart SCHEMATIC_PARTS[] = {
    {0, 290, 158, 367, 180},  {0, 237, 323, 314, 345},  {0, 544, 158, 569, 182},
    {1, 261, 195, 312, 219},  {1, 610, 198, 636, 220},
    {2, 294, 360, 345, 384},  {2, 477, 198, 503, 220},
    {3, 260, 80, 311, 104},   {3, 293, 246, 344, 270},  {3, 543, 83, 569, 105},
    {4, 320, 195, 371, 219},  {4, 477, 359, 503, 381},
    {5, 234, 360, 285, 384},  {5, 609, 359, 635, 381},
    {6, 320, 80, 371, 104},   {6, 234, 246, 285, 270},  {6, 544, 244, 570, 266},
    {11, 201, 160, 220, 179}, {11, 379, 81, 385, 103},  {11, 384, 324, 403, 343}, {11, 380, 196, 386, 218},
    {11, 219, 247, 225, 269}, {11, 218, 361, 224, 383}, {11, 481, 359, 499, 381}, {11, 613, 359, 631, 381},
    {11, 548, 244, 566, 266}, {11, 546, 160, 567, 180},
    {12, 233, 159, 272, 179}, {12, 333, 324, 372, 344}, {12, 546, 160, 567, 180},
    {13, 399, 137, 458, 200}, {13, 145, 302, 204, 365}, {13, 523, 299, 592, 362},
    {17, 141, 169, 200, 171}, {17, 453, 160, 465, 176}, {17, 139, 326, 151, 342}, {17, 404, 333, 464, 335},
    {17, 524, 321, 590, 339}, {17, 556, 170, 558, 172},
    {21, 221, 162, 232, 177}, {21, 373, 326, 383, 341}, {21, 551, 164, 563, 177},
    {24, 224, 89, 252, 97},   {24, 352, 253, 380, 261}, {24, 552, 90, 560, 99},
    {25, 224, 205, 252, 213}, {25, 619, 204, 627, 213},
    {26, 352, 368, 380, 376}, {26, 486, 204, 494, 213},
};
