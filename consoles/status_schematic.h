// The parts of the ship's schematic that show each system: the status
// console fills them for the selected system, the content generator paints
// each part under its rectangle, and the tests check the art against them.
// Screen rectangles (the schematic is drawn at STATUS_SCHEMATIC_X,
// STATUS_SCHEMATIC_Y, engine/sheet_geometry.h), right and bottom exclusive.
#pragma once

#include <cstddef>
#include <iterator>

#include "engine/sheet_rect.h"

struct SchematicPart {
    int system;  // ship system index (space/star_system.h)
    SheetRect screen;
};

// The computer core holds CONTROL (12), COMPUTER, LIFE SUPPORT, AUTO REPAIR,
// COMMUNICATION and TELEPORT; the four detectors share one sensor array
// (DETECTOR 1, 17). The table lists each shared part once, under its first
// system. Larger parts are painted first, so their order here only matters
// among parts of equal size.
constexpr SchematicPart SCHEMATIC_PARTS[] = {
    {0, {290, 158, 368, 181}},
    {0, {237, 323, 315, 346}},
    {0, {544, 158, 570, 183}},
    {1, {261, 195, 313, 220}},
    {1, {610, 198, 637, 221}},
    {2, {294, 360, 346, 385}},
    {2, {477, 198, 504, 221}},
    {3, {260, 80, 312, 105}},
    {3, {293, 246, 345, 271}},
    {3, {543, 83, 570, 106}},
    {4, {320, 195, 372, 220}},
    {4, {477, 359, 504, 382}},
    {5, {234, 360, 286, 385}},
    {5, {609, 359, 636, 382}},
    {6, {320, 80, 372, 105}},
    {6, {234, 246, 286, 271}},
    {6, {544, 244, 571, 267}},
    {11, {201, 160, 221, 180}},
    {11, {379, 81, 386, 104}},
    {11, {384, 324, 404, 344}},
    {11, {380, 196, 387, 219}},
    {11, {219, 247, 226, 270}},
    {11, {218, 361, 225, 384}},
    {11, {481, 359, 500, 382}},
    {11, {613, 359, 632, 382}},
    {11, {548, 244, 567, 267}},
    {11, {546, 160, 568, 181}},
    {12, {233, 159, 273, 180}},
    {12, {333, 324, 373, 345}},
    {12, {546, 160, 568, 181}},
    {13, {399, 137, 459, 201}},
    {13, {145, 302, 205, 366}},
    {13, {523, 299, 593, 363}},
    {17, {141, 169, 201, 172}},
    {17, {453, 160, 466, 177}},
    {17, {139, 326, 152, 343}},
    {17, {404, 333, 465, 336}},
    {17, {524, 321, 591, 340}},
    {17, {556, 170, 559, 173}},
    {21, {221, 162, 233, 178}},
    {21, {373, 326, 384, 342}},
    {21, {551, 164, 564, 178}},
    {24, {224, 89, 253, 98}},
    {24, {352, 253, 381, 262}},
    {24, {552, 90, 561, 100}},
    {25, {224, 205, 253, 214}},
    {25, {619, 204, 628, 214}},
    {26, {352, 368, 381, 377}},
    {26, {486, 204, 495, 214}},
};
constexpr size_t SCHEMATIC_PART_COUNT = std::size(SCHEMATIC_PARTS);

// The system whose parts show system j.
constexpr int SchematicOwner(int j)
{
    switch (j) {
    case 14: case 15: case 16: case 22: case 23:
        return 12;
    case 18: case 19: case 20:
        return 17;
    default:
        return j;
    }
}
