// Where the pieces lie on the picture sheets and where the fixed pictures go
// on the screen. The game cuts and draws by these numbers and the content
// generator paints by them, so each pitch and place is written once, here.
//
// Sheets of equal cells (tiles, ship frames, crew frames) keep a one-pixel
// gutter in front of every cell: cell i of a row starts at 1 + pitch * i,
// where the pitch is the cell size plus that gutter.
#pragma once

#include "engine/sheet_rect.h"

// Left (or top) edge of cell i in a row of cells with the given pitch.
constexpr int SheetCellStart(int pitch, int i) { return 1 + pitch * i; }

// --- tile sheets (images/tiles1.bmp planet, images/tiles2.bmp ship) ---------
// 24 x 18 tiles of 32 x 32; a tile code counts row by row from the top left.
constexpr int TILE_SIZE = 32;
constexpr int TILE_PITCH = TILE_SIZE + 1;  // 33
constexpr int TILE_SHEET_COLUMNS = 24;
constexpr int TILE_SHEET_ROWS = 18;
constexpr int TILE_SHEET_WIDTH = SheetCellStart(TILE_PITCH, TILE_SHEET_COLUMNS);  // 793
constexpr int TILE_SHEET_HEIGHT = SheetCellStart(TILE_PITCH, TILE_SHEET_ROWS);    // 595

// The tile of a code in 0 .. 24 * 18 - 1.
constexpr SheetRect TileSheetRect(int code)
{
    int left = SheetCellStart(TILE_PITCH, code % TILE_SHEET_COLUMNS);
    int top = SheetCellStart(TILE_PITCH, code / TILE_SHEET_COLUMNS);
    return SheetRect{left, top, left + TILE_SIZE, top + TILE_SIZE};
}

// --- ship sheet (images/Ships1.pcx) -----------------------------------------
// A row of seven 80 x 80 frames of the player's ship, and under it a row of
// two 32 x 32 frames of the hostile ships.
constexpr int SHIP_FRAME_SIZE = 80;
constexpr int SHIP_FRAME_PITCH = SHIP_FRAME_SIZE + 1;  // 81
constexpr int SHIP_FRAME_COUNT = 7;
constexpr int SHIP_FRAME_TOP = 1;
constexpr int SMALL_SHIP_FRAME_SIZE = 32;
constexpr int SMALL_SHIP_FRAME_PITCH = SMALL_SHIP_FRAME_SIZE + 1;  // 33
constexpr int SMALL_SHIP_FRAME_COUNT = 2;
constexpr int SMALL_SHIP_FRAME_TOP = SHIP_FRAME_TOP + SHIP_FRAME_PITCH;  // 82
constexpr int SHIP_SHEET_WIDTH = SheetCellStart(SHIP_FRAME_PITCH, SHIP_FRAME_COUNT);        // 568
constexpr int SHIP_SHEET_HEIGHT = SMALL_SHIP_FRAME_TOP + SMALL_SHIP_FRAME_PITCH;            // 115

// The frames a ship shows: the row of the ship sheet they are cut from and,
// for each sprite facing (Ship::spriteFrame), the frame of that row. A ship
// kind names its set; the engine only cuts and hands out the frames.
enum ShipFrameRow { SHIP_FRAMES_LARGE, SHIP_FRAMES_SMALL };
constexpr int MAX_SHIP_FACINGS = 11;
struct ShipSprites {
    ShipFrameRow row;
    int facings;                           // facings 0 .. facings - 1 have a frame
    int frameOfFacing[MAX_SHIP_FACINGS];
};
// The player's ship has frames for half its engine cycle (facings 0..9; the
// second half shows the first half's frames again) and the force-wall frame
// at facing 10. A hostile ship has its normal and its force-wall frame.
constexpr ShipSprites PLAYER_SHIP_SPRITES{SHIP_FRAMES_LARGE, 11, {0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 6}};
constexpr ShipSprites HOSTILE_SHIP_SPRITES{SHIP_FRAMES_SMALL, 2, {0, 1}};

// --- crew sheet (images/CharFrames.bmp): one row of eleven 32 x 32 frames ---
constexpr int CREW_FRAME_SIZE = 32;
constexpr int CREW_FRAME_PITCH = CREW_FRAME_SIZE + 1;  // 33
constexpr int CREW_FRAME_COUNT = 11;
constexpr int CREW_FRAME_TOP = 1;
constexpr int CREW_SHEET_WIDTH = SheetCellStart(CREW_FRAME_PITCH, CREW_FRAME_COUNT);  // 364
constexpr int CREW_SHEET_HEIGHT = CREW_FRAME_TOP + CREW_FRAME_PITCH;                   // 34

// --- font sheet (images/Fonts.bmp) ------------------------------------------
// Seven colour variants of the same glyphs, each 36 pixels below the last;
// the glyph rectangles (engine/text.h) are those of variant 0.
constexpr int FONT_COLOUR_VARIANTS = 7;
constexpr int FONT_COLOUR_STRIDE = 36;

// --- sun and planet sheets (images/Star1.bmp, images/Planet1.bmp) -----------
// Three suns of 100 x 100 from the top left corner, 101 apart; three planets
// of 150 x 150 with the one-pixel gutter, 151 apart. A star system without
// its own picture shows the first sun and the second planet.
constexpr int SUN_PICTURE_SIZE = 100;
constexpr int SUN_PICTURE_PITCH = SUN_PICTURE_SIZE + 1;  // 101
constexpr int SUN_PICTURE_COUNT = 3;
constexpr int DEFAULT_SUN_PICTURE = 0;
constexpr int PLANET_PICTURE_SIZE = 150;
constexpr int PLANET_PICTURE_PITCH = PLANET_PICTURE_SIZE + 1;  // 151
constexpr int PLANET_PICTURE_COUNT = 3;
constexpr int DEFAULT_PLANET_PICTURE = 1;

constexpr SheetRect SunPictureRect(int i)
{
    int left = SUN_PICTURE_PITCH * i;
    return SheetRect{left, 0, left + SUN_PICTURE_SIZE, SUN_PICTURE_SIZE};
}

constexpr SheetRect PlanetPictureRect(int i)
{
    int left = SheetCellStart(PLANET_PICTURE_PITCH, i);
    return SheetRect{left, 1, left + PLANET_PICTURE_SIZE, 1 + PLANET_PICTURE_SIZE};
}

// --- controls sheet (images/Controls.pcx) ------------------------------------
// The head-up-display pieces of the space view are placed in space/hud_rects.h;
// the two pieces drawn elsewhere are here.
constexpr SheetRect HUD_BOLT{1, 8, 7, 13};          // a plasma bolt in flight
constexpr SheetRect NAV_GRID_CELL{42, 18, 67, 43};  // one cell of the navigation grid, inside the scanner

// --- explosion sheet (images/Explode.pcx) ------------------------------------
// Three sizes of square cells. Each size has three rows of six frames: frame f
// of row v lies f * (size + 1) right of and v * (size + 1) below the first.
constexpr int EXPLOSION_FRAMES = 6;
constexpr int EXPLOSION_VARIANTS = 3;
constexpr int EXPLOSION_SMALL_SIZE = 21;
constexpr int EXPLOSION_MEDIUM_SIZE = 44;
constexpr int EXPLOSION_LARGE_SIZE = 90;
struct ExplosionCell {
    int size;
    int x1;  // the first frame's left edge
    int y1;  // the first row's top
};
constexpr ExplosionCell EXPLOSION_CELLS[] = {
    {EXPLOSION_SMALL_SIZE, 316, 274},
    {EXPLOSION_MEDIUM_SIZE, 1, 274},
    {EXPLOSION_LARGE_SIZE, 1, 1},
};

// --- title screen (images/Title.jpg) ----------------------------------------
// The 640 x 480 picture centred on the 800 x 600 screen; the menu's four
// items lie over its lower part, 32 pixels apart from y 348.
constexpr int TITLE_PICTURE_X = 80;
constexpr int TITLE_PICTURE_Y = 60;
constexpr int TITLE_PICTURE_WIDTH = 640;
constexpr int TITLE_PICTURE_HEIGHT = 480;
constexpr int TITLE_MENU_TOP = 348;
constexpr int TITLE_MENU_STEP = 32;

// --- status sheet (images/Status.jpg) ---------------------------------------
// The ship schematic the status console draws at (140, 70), the part of it
// the weapons console draws at (310, 70), and the console buttons below.
constexpr SheetRect STATUS_SCHEMATIC{0, 0, 506, 326};
constexpr int STATUS_SCHEMATIC_X = 140;
constexpr int STATUS_SCHEMATIC_Y = 70;
constexpr SheetRect STATUS_WEAPONS{327, 0, 506, 161};
constexpr int STATUS_WEAPONS_X = 310;
constexpr int STATUS_WEAPONS_Y = 70;
constexpr SheetRect LARGE_BUTTON_LIT{0, 328, 45, 383};
constexpr SheetRect LARGE_BUTTON_UNLIT{46, 328, 91, 383};
constexpr SheetRect SMALL_BUTTON_LIT{91, 328, 130, 367};
constexpr SheetRect SMALL_BUTTON_UNLIT{131, 328, 171, 367};
