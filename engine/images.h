// The game's image set: thirteen image files under images/, loaded once at
// startup into a fixed table of surfaces, and the frames cut from the ship and
// crew sheets. A missing file is logged and leaves its surface empty; drawing
// an empty surface does nothing.
#pragma once

#include <string>

#include "engine/graphic.h"
#include "engine/sheet_geometry.h"

enum ImageId {
    IMAGE_FONTS = 2,
    IMAGE_SHIPS = 3,
    IMAGE_STAR = 4,
    IMAGE_PLANET = 5,
    IMAGE_CONTROLS = 6,
    IMAGE_TILES_PLANET = 7,
    IMAGE_CREW_FRAMES = 8,
    IMAGE_TITLE = 9,
    IMAGE_PICTURES = 10,
    IMAGE_EXPLOSIONS = 11,
    IMAGE_CONSOLE = 12,
    IMAGE_STATUS = 13,
    IMAGE_TILES_SHIP = 15,
};

constexpr int IMAGE_COUNT = 16;

// Which step of LoadImageSet loads a file: the steps between the groups work
// on the pictures of the groups before them.
enum ImageGroup {
    IMAGE_GROUP_SPACE,     // ship sheet, planet, star, controls, explosions, consoles
    IMAGE_GROUP_MAP,       // crew frames and the two tile sets
    IMAGE_GROUP_TITLE,     // title picture and font sheet
    IMAGE_GROUP_PICTURES,  // sender pictures
};

struct ImageFile {
    int id;
    const char* path;
    ImageGroup group;
};

// The thirteen image files, in load order.
constexpr int IMAGE_FILE_COUNT = 13;
extern const ImageFile ImageFiles[IMAGE_FILE_COUNT];

extern ClientGraphic Images[IMAGE_COUNT];
extern ClientGraphic ShipFrames[SHIP_FRAME_COUNT];
extern ClientGraphic SmallShipFrames[SMALL_SHIP_FRAME_COUNT];
extern ClientGraphic CrewFrames[CREW_FRAME_COUNT];

// Loads the title picture alone, so that it can show before the rest of the
// set is decoded; always returns 0. A LoadImageSet that follows keeps it and
// loads the rest.
int LoadTitlePicture();
// Loads every image (but a title picture LoadTitlePicture has just loaded) and
// cuts the frames; always returns 0.
int LoadImageSet();
// A new surface decoded from the file (the caller owns it), or null when the
// file is missing, empty or unreadable. A file that cannot be read, and one
// that cannot be decoded (the surface then has no picture), gets a warning
// line naming the file and the reason.
ClientGraphic* LoadImage(const std::string& path);
// Entry id of Images, or null when id is above 15 (ids are unsigned).
ClientGraphic* GetImage(unsigned id);
// The frame a sprite set shows at a facing, or null for a facing it has no
// frame for. Ship kinds name their set (space/ship_kind.h, GetShipFrame).
ClientGraphic* ShipSpriteFrame(const ShipSprites& sprites, int facing);

// Releases every surface of the set (tests start clean with it); the next
// LoadImageSet loads the title picture again.
void ReleaseImageSet();
