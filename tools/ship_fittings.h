// Painters for what stands on the ship's deck: seats, console desks, doors,
// teleport pads and furniture. Each paints one 32 x 32 tile (or a larger
// canvas that is cut into tiles) facing the way its comment says.
#pragma once

#include "canvas.h"
#include "content.h"

// Turns a square canvas by quarter turns counter-clockwise on screen.
Canvas RotateQuarter(const Canvas& src, int quarterTurns);
// The 32 x 32 tile at (column, row) of a larger canvas.
Canvas CutTile(const Canvas& big, int column, int row);

// Seats, all facing right (the game seats a crew member with heading 0).
enum class SeatStyle { Command, Crew, Stool, Operator };
void PaintSeat(Canvas& t, SeatStyle style, const ContentContext& ctx);

// A console desk with its operator on the left, screen facing them.
enum class ConsoleScreen { Status, Navigation, Weapons, Communications, Helm, Generic };
void PaintConsoleDesk(Canvas& t, ConsoleScreen screen, const ContentContext& ctx);

// Doors: the closed door slab runs top to bottom across the tile (a door in a
// north-south wall, passed east-west); frame 0 closed .. 4 fully open.
struct DoorLook {
    Colour panel, jamb, rim;
    bool striped;  // hazard stripes across the panels
};
void PaintDoor(Canvas& t, const DoorLook& look, int frame, const ContentContext& ctx);

void PaintTeleportPad(Canvas& t, bool bright, const ContentContext& ctx);

enum class Fitting {
    Locker, Crate, CrateStack, Tank, Plant, RoundTable, SquareTable, Cabinet, CabinetLights,
    Machinery, Pump, Shelf, WashUnit, Dispenser, WallScreen, Pillar
};
void PaintFitting(Canvas& t, Fitting f, const ContentContext& ctx);

// Multi-tile pieces, painted whole.
Canvas PaintBunk(const ContentContext& ctx, bool medical);           // 64 x 32, head on the left
Canvas PaintReactor(const ContentContext& ctx);                      // 64 x 64
Canvas PaintViewscreen(const ContentContext& ctx);                   // 96 x 32, screen facing down
