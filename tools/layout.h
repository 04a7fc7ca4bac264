// Where the game looks for each piece of every sheet. The pitches and places
// the game and the pictures share are in engine/sheet_geometry.h; the glyph,
// sender picture and head-up-display rectangles come from the game's own
// tables. So the pictures always put their pieces where the game reads them.
// What only the pictures need (sheet sizes, pieces the game does not read
// yet) is fixed here.
#pragma once

#include <vector>

#include "engine/sheet_geometry.h"
#include "engine/sheet_rect.h"
#include "engine/text.h"
#include "space/hud_rects.h"
#include "space/messages.h"

// --- font sheet (images/Fonts.bmp) -------------------------------------------
constexpr int FONT_SHEET_W = 280;
constexpr int FONT_SHEET_H = FONT_COLOUR_VARIANTS * FONT_COLOUR_STRIDE;  // 252

struct GlyphPlace {
    char ch;         // the character drawn there
    SheetRect rect;  // in variant 0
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
        const SheetRect& rect = GlyphRects[code - GLYPH_FIRST];
        bool taken = false;
        for (const GlyphPlace& p : places)
            taken = taken || (p.rect.left == rect.left && p.rect.top == rect.top);
        if (!taken)
            places.push_back({static_cast<char>(code), rect});
    }
    return places;
}
// The same, made on first use (filling the game's glyph table is a call, which
// must not run while globals are constructed).
inline const std::vector<GlyphPlace>& GameGlyphs()
{
    static const std::vector<GlyphPlace> places = GameGlyphPlaces();
    return places;
}

// --- sun and planet sheets (images/Star1.bmp, images/Planet1.bmp) ----------
constexpr int STAR_SHEET_W = SunPictureRect(SUN_PICTURE_COUNT - 1).right;                // 302
constexpr int STAR_SHEET_H = SUN_PICTURE_SIZE;                                           // 100
constexpr int PLANET_SHEET_W = SheetCellStart(PLANET_PICTURE_PITCH, PLANET_PICTURE_COUNT);  // 454
constexpr int PLANET_SHEET_H = PlanetPictureRect(0).bottom + 1;                          // 152

// --- controls sheet (images/Controls.pcx) ------------------------------------
constexpr int CONTROLS_W = 160;
constexpr int CONTROLS_H = 128;
// The head-up-display pieces (HUD_BAR_LIT1 to HUD_STAR2) are the game's own
// places, in space/hud_rects.h.
constexpr SheetRect HUD_BOLT{1, 8, 7, 13};
constexpr SheetRect NAV_GRID_CELL{42, 18, 67, 43};  // inside the scanner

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
// The schematic, the weapons part and the buttons of the status sheet are
// placed in engine/sheet_geometry.h.
constexpr int SCREEN_W = 800;
constexpr int SCREEN_H = 600;
constexpr int STATUS_W = 512;
constexpr int STATUS_H = 384;

// --- title picture (images/Title.jpg) ----------------------------------------
// Its place and the menu's first row are in engine/sheet_geometry.h.
constexpr int MENU_BOTTOM = TITLE_MENU_TOP + 3 * TITLE_MENU_STEP + 12;  // screen y below the last item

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
