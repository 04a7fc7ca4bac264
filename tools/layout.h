// Where the game looks for each piece of every sheet. The pitches and places
// the game and the pictures share are in engine/sheet_geometry.h; the glyph,
// sender picture and head-up-display rectangles come from the game's own
// tables. So the pictures always put their pieces where the game reads them.
// What only the pictures need (sheet sizes, pieces the game does not read
// yet) is fixed here.
#pragma once

#include <vector>

#include "consoles/status_schematic.h"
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
    std::vector<GlyphPlace> places;
    for (int code = GLYPH_FIRST + 1; code <= GLYPH_LAST; ++code) {
        const SheetRect& rect = GLYPH_TABLE[code - GLYPH_FIRST];
        bool taken = false;
        for (const GlyphPlace& p : places)
            taken = taken || (p.rect.left == rect.left && p.rect.top == rect.top);
        if (!taken)
            places.push_back({static_cast<char>(code), rect});
    }
    return places;
}
// The same, made on first use.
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
// The bolt and the navigation grid cell are placed in engine/sheet_geometry.h.

// --- explosion sheet (images/Explode.pcx) ------------------------------------
// The cells are placed in engine/sheet_geometry.h.
constexpr int EXPLODE_W = 560;
constexpr int EXPLODE_H = 412;

// --- sender pictures (images/Pics1.bmp) --------------------------------------
constexpr int PORTRAIT_W = 58;
constexpr int PORTRAIT_H = 75;
constexpr int PICS_W = 592;
constexpr int PICS_H = 77;
// Each sender's picture goes where SenderPicture says.

// --- consoles (images/Console.jpg, images/Status.jpg) ------------------------
// The schematic, the weapons part and the buttons of the status sheet are
// placed in engine/sheet_geometry.h, the parts of the schematic that show each
// system in consoles/status_schematic.h.
constexpr int SCREEN_W = 800;
constexpr int SCREEN_H = 600;
constexpr int STATUS_W = 512;
constexpr int STATUS_H = 384;

// --- title picture (images/Title.jpg) ----------------------------------------
// Its place and the menu's first row are in engine/sheet_geometry.h.
constexpr int MENU_BOTTOM = TITLE_MENU_TOP + 3 * TITLE_MENU_STEP + 12;  // screen y below the last item
