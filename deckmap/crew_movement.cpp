/*
 * Turns held keys into changes of the current crew member's position, heading, posture and map,
 * one pass per UpdateCrewMovement call. A walking step computes an offset, probes the object layer
 * through ProbeAt, moves or slides, and is clamped to the map; CheckTeleport then runs and may
 * switch CurrentMap. The nextOnMap lists must agree with each teleported member's mapIndex, and a
 * seat's node state, m.seat and the ship's operators entry are set and cleared together. Probes
 * and clamping read shared globals, so the member's map has to be current and loaded before a
 * step.
 */
#include "deckmap/crew_movement.h"

#include <cmath>

#include "crew/crew.h"
#include "deckmap/deck_map.h"
#include "deckmap/doors.h"
#include "engine/game_clock.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "platform/keys.h"
#include "space/feedback.h"
#include "space/messages.h"
#include "space/star_system.h"

int64_t MoveTime = 0;
int64_t TurnTime = 0;

const ConsoleSeat CONSOLE_SEATS[CONSOLE_SEAT_COUNT] = {
    {61, 64, CONSOLE_COMMS},   {64, 64, CONSOLE_STATUS},     {63, 65, CONSOLE_MANUAL},
    {61, 66, CONSOLE_WEAPONS}, {64, 66, CONSOLE_NAVIGATION},
};

const TeleportCell TELEPORT_CELLS[TELEPORT_CELL_COUNT] = {
    {MAP_SLOT_SHIP, 36, 55}, {MAP_SLOT_SHIP, 37, 55}, {MAP_SLOT_SHIP, 38, 55},
    {MAP_SLOT_PLANET, 6, 46}, {MAP_SLOT_PLANET, 6, 47},
};

namespace {

// Where a teleport from each map leads.
struct TeleportLink {
    int32_t from;
    int32_t to;
    double arrivalX;
    double arrivalY;
};
// Arrival points are map pixels and lie off the teleport cells, so an arriving member is not sent
// straight back: 200, 200 is cell 6, 6 and 1059, 2000 is cell 33, 62.
const TeleportLink TELEPORT_LINKS[] = {
    {MAP_SLOT_SHIP, MAP_SLOT_PLANET, 200.0, 200.0},
    {MAP_SLOT_PLANET, MAP_SLOT_SHIP, 1059.0, 2000.0},
};

constexpr double DEGREES_TO_RADIANS = 3.141592654 / 180.0;
constexpr double FORWARD_STEP = 4.0;
constexpr double BACKWARD_STEP = 2.0;
// Measured between centres, in pixels.
constexpr double CREW_CLEARANCE = 32.0;
constexpr int32_t BUMP_TURN = 2;
constexpr int32_t KEY_TURN = 4;
// Corner offsets from the centre for heading 0, which faces +x with y growing downwards: 0 front
// left, 1 rear left, 2 rear right, 3 front right. The probes rely on this order.
const double DEFAULT_CORNER_X[4] = {16, -16, -16, 16};
const double DEFAULT_CORNER_Y[4] = {-16, -16, 16, 16};

// Cell of a map pixel coordinate, truncated toward zero; false when it does
// not fit a cell number at all (which then counts as off the map).
bool CellOf(double pixel, int64_t& cell)
{
    double c = std::trunc(pixel / MAP_CELL_SIZE);
    // Written as a negated range test so that NaN, which fails every comparison, is refused before
    // the cast.
    if (!(c > -1e9 && c < 1e9))
        return false;
    cell = static_cast<int64_t>(c);
    return true;
}

bool CrewCell(const CrewMember& m, int32_t& column, int32_t& row)
{
    int64_t c = 0, r = 0;
    if (!CellOf(m.x, c) || !CellOf(m.y, r))
        return false;
    column = static_cast<int32_t>(c);
    row = static_cast<int32_t>(r);
    return true;
}

// Headings 0..90 and 181..270 slide one way, the other two quarters the other.
bool FirstSlideQuarter(int32_t heading)
{
    return (heading >= 0 && heading <= 90) || (heading >= 181 && heading <= 270);
}

int32_t CornerProbe(const CrewMember& m, int corner)
{
    return ProbeAt(m.x + m.cornerX[corner], m.y + m.cornerY[corner]);
}

int32_t EdgeProbe(const CrewMember& m, int a, int b)
{
    // The midpoint of two corners is the middle of that edge: at heading 0, corners 0 and 3 give
    // the offset 16, 0.
    return ProbeAt(m.x + (m.cornerX[a] + m.cornerX[b]) / 2, m.y + (m.cornerY[a] + m.cornerY[b]) / 2);
}

void KeepOnMap(CrewMember& m)
{
    // The upper limit is one pixel short of the size, so the centre's cell stays inside: 187
    // columns are 5984 pixels, and 5983 is still column 186.
    if (m.x < 0)
        m.x = 0;
    else if (m.x >= MapPixelWidth)
        m.x = MapPixelWidth - 1;
    if (m.y < 0)
        m.y = 0;
    else if (m.y >= MapPixelHeight)
        m.y = MapPixelHeight - 1;
}

// A step that would bring m within 32 pixels of another crew member keeps only
// the axis along which they are further apart.
void GiveWayToCrew(const CrewMember& m, double& dx, double& dy)
{
    if (!CurrentMap)
        return;
    for (const CrewMember* o = CurrentMap->crew; o; o = o->nextOnMap) {
        if (o == &m)
            continue;
        // Tests the position after the step; dy is subtracted because it points up while map y
        // grows downwards.
        double ex = (m.x + dx) - o->x;
        double ey = (m.y - dy) - o->y;
        if (std::sqrt(ex * ex + ey * ey) <= CREW_CLEARANCE) {
            // With ex = 30 and ey = 5 the distance is about 30.4, so dx is dropped and dy kept; a
            // tie also drops dx. The reduced step is what the rest of the list is tested against.
            if (std::fabs(ey) > std::fabs(ex))
                dy = 0;
            else
                dx = 0;
        }
    }
}

void Unlink(DeckMap& map, CrewMember& m)
{
    // Walks the links rather than the members, so removing the head needs no case of its own.
    for (CrewMember** link = &map.crew; *link; link = &(*link)->nextOnMap) {
        if (*link == &m) {
            *link = m.nextOnMap;
            break;
        }
    }
    m.nextOnMap = nullptr;
}

void Append(DeckMap& map, CrewMember& m)
{
    CrewMember** link = &map.crew;
    while (*link)
        link = &(*link)->nextOnMap;
    *link = &m;
    m.nextOnMap = nullptr;
}

bool IsTeleportCell(int32_t map, int32_t column, int32_t row)
{
    for (const TeleportCell& cell : TELEPORT_CELLS)
        if (cell.map == map && cell.column == column && cell.row == row)
            return true;
    return false;
}

void SetOperator(CrewMember& m, int32_t column, int32_t row, CrewMember* value)
{
    // An ordinary cell gives -1 and leaves the operators alone.
    int slot = ConsoleSlotAt(m.mapIndex, column, row);
    if (slot >= 0 && m.ship)
        m.ship->operators[slot] = value;
}

}  // namespace

int ConsoleSlotAt(int32_t mapIndex, int32_t column, int32_t row)
{
    if (mapIndex != MAP_SLOT_SHIP)
        return -1;
    for (const ConsoleSeat& seat : CONSOLE_SEATS)
        if (seat.column == column && seat.row == row)
            return seat.slot;
    return -1;
}

int32_t ProbeAt(double px, double py)
{
    // Without a map everything blocks, whereas a map without an object layer is free at each valid
    // index.
    if (!CurrentMap)
        return 1;
    int64_t column = 0, row = 0;
    if (!CellOf(px, column) || !CellOf(py, row))
        return 1;
    // CellOf limits row to under 1e9 in size, so this product fits in 64 bits.
    int64_t index = row * CurrentMap->width + column;
    int64_t cells = int64_t(CurrentMap->width) * CurrentMap->height;
    if (index < 0 || index >= cells)
        return 1;
    if (!CurrentMap->objectLayer)
        return 0;
    return CurrentMap->objectLayer[index];
}

void TurnCrewMember(CrewMember& m, int32_t degrees)
{
    // The sign is split off and whole turns removed, so the table index is 0..359.
    int32_t step = degrees < 0 ? -degrees : degrees;
    if (step >= 360)
        step %= 360;
    double c = step == KEY_TURN ? m.turnCos : CosTable[step];
    double s = step == KEY_TURN ? m.turnSin : SinTable[step];
    // Adding 360 before the second remainder keeps the heading in 0..359: from 2, a turn of -4
    // gives -2, then 358.
    m.heading = ((m.heading + (degrees < 0 ? -step : step)) % 360 + 360) % 360;
    // Turning the other way has the same cosine and the opposite sine. Corners must turn with the
    // heading, or the probes would no longer lie on the leading edge.
    TurnCrewCorners(m, c, degrees < 0 ? -s : s);
}

void WalkForward(CrewMember& m)
{
    double h = m.heading * DEGREES_TO_RADIANS;
    double dx = FORWARD_STEP * std::cos(h);
    double dy = FORWARD_STEP * std::sin(h);
    // Runs before the wall probes, so a slide below may use an axis already set to 0 and then only
    // turn.
    GiveWayToCrew(m, dx, dy);

    // Probes use the position before the step, not the one it would reach.
    bool front = EdgeProbe(m, 0, 3) != 0;
    bool left = CornerProbe(m, 0) != 0;
    bool right = CornerProbe(m, 3) != 0;
    bool firstQuarter = FirstSlideQuarter(m.heading);
    // At heading 45 with only the right corner blocked, the member slides up along y and turns 2
    // degrees left. If all three points, only the middle, or both corners without the middle are
    // blocked, it neither moves nor turns.
    if (!front && !left && !right) {
        m.x += dx;
        m.y -= dy;
    } else if (!front && !left && right) {
        // Slide A along the wall on the right, turning away from it.
        if (firstQuarter)
            m.y -= dy;
        else
            m.x += dx;
        TurnCrewMember(m, BUMP_TURN);
    } else if (!front && left && !right) {
        // Slide B along the wall on the left.
        if (firstQuarter)
            m.x += dx;
        else
            m.y -= dy;
        TurnCrewMember(m, -BUMP_TURN);
    } else if (front && left && !right) {
        TurnCrewMember(m, -BUMP_TURN);
    } else if (front && !left && right) {
        TurnCrewMember(m, BUMP_TURN);
    }
    KeepOnMap(m);

    if (GameClock.now - m.frameTime > FORWARD_FRAME_MS) {
        // Walking cycles through frames 1..9; 0 is standing and FRAME_SEATED lies outside the
        // cycle. The cycle advances even when a wall stops the step.
        m.frame = m.frame + 1 > 9 ? 1 : m.frame + 1;
        m.frameTime = GameClock.now;
    }
}

void WalkBackward(CrewMember& m)
{
    double h = m.heading * DEGREES_TO_RADIANS;
    double dx = BACKWARD_STEP * std::cos(h);
    double dy = BACKWARD_STEP * std::sin(h);

    bool back = EdgeProbe(m, 1, 2) != 0;
    bool left = CornerProbe(m, 1) != 0;
    bool right = CornerProbe(m, 2) != 0;
    bool firstQuarter = FirstSlideQuarter(m.heading);
    if (!back && !left && !right) {
        m.x -= dx;
        m.y += dy;
    } else if (!back && !left && right) {
        // The axes are the reverse of the forward slide because the rear corners face the opposite
        // walls. At heading 45 the rear right corner points straight down, so a block there leaves
        // only x free. No turn is made.
        if (firstQuarter)
            m.x -= dx;
        else
            m.y += dy;
    } else if (!back && left && !right) {
        if (firstQuarter)
            m.y += dy;
        else
            m.x -= dx;
    }
    KeepOnMap(m);

    if (GameClock.now - m.frameTime > BACKWARD_FRAME_MS) {
        // Going back skips every other frame: 9, 7, 5, 3, 1, then 9 again. From standing, 0
        // becomes -2 and so also 9.
        m.frame -= 2;
        if (m.frame < 1)
            m.frame = 9;
        m.frameTime = GameClock.now;
    }
}

namespace {

// Whether Space was held in the previous pass: a refusal is said once per
// press, not once per pass the key is held.
bool SpaceHeldBefore = false;

void Say(const CrewMember& m, const std::string& text) { PostMessage(text, m.slot, REPORT_COLOUR_CREW); }

// The crew member on the current map sitting on node, or null.
const CrewMember* SitterOf(const MapNode* node)
{
    // CurrentMap must not be null here; SitOrOpenDoor has checked it before this is reached.
    for (const CrewMember* o = CurrentMap->crew; o; o = o->nextOnMap)
        if (o->seat == node)
            return o;
    return nullptr;
}

// Why Space on this cell sat nobody down: another crew member has its seat,
// or a free seat is one cell away. Nothing to say otherwise (a door, or
// nothing at all).
void ExplainNoSeat(const CrewMember& m, int32_t column, int32_t row)
{
    if (m.posture == POSTURE_SEATED)
        return;
    bool seatNextTo = false;
    for (const MapNode* node = CurrentMap->nodes; node; node = node->next) {
        if (node->kind != NodeSeat)
            continue;
        const int32_t dc = node->column - column;
        const int32_t dr = node->row - row;
        // A taken seat on the member's own cell is reported at once, while a free neighbour is
        // only noted, since the taken seat may come later in the list.
        if (dc == 0 && dr == 0 && node->state != 0) {
            const CrewMember* sitter = SitterOf(node);
            if (sitter && sitter != &m) {
                Say(m, SeatRefusedReport(m.name, sitter->name));
                return;
            }
        }
        if (node->state == 0 && dc >= -1 && dc <= 1 && dr >= -1 && dr <= 1)
            seatNextTo = true;
    }
    if (seatNextTo)
        Say(m, SeatNotReachedReport());
}

}  // namespace

void StandUp(CrewMember& m)
{
    // The seat is freed through m.seat, so this must come before the pointer is cleared.
    if (m.seat)
        m.seat->state = 0;
    m.seat = nullptr;
    m.posture = 0;
    m.frame = 0;
    int32_t column = 0, row = 0;
    // The console is found from the member's position, which works because sitting down centred it
    // on the seat's cell.
    if (CrewCell(m, column, row))
        SetOperator(m, column, row, nullptr);
}

void SitOrOpenDoor(CrewMember& m, bool freshPress)
{
    int32_t column = 0, row = 0;
    if (!CurrentMap || !CrewCell(m, column, row))
        return;
    for (MapNode* node = CurrentMap->nodes; node; node = node->next) {
        if (node->kind != NodeSeat || node->state != 0 || node->column != column || node->row != row)
            continue;
        node->state = 1;
        m.frame = FRAME_SEATED;
        m.posture = POSTURE_SEATED;
        m.seat = node;
        SetOperator(m, column, row, &m);
        // The centre of the cell: column 61 gives 61 * 32 + 16 = 1968, which truncates back to
        // column 61.
        m.x = column * MAP_CELL_SIZE + MAP_CELL_SIZE / 2;
        m.y = row * MAP_CELL_SIZE + MAP_CELL_SIZE / 2;
        // The default corners are those of heading 0, so heading and corners have to be reset
        // together.
        m.heading = 0;
        for (int i = 0; i < 4; ++i) {
            m.cornerX[i] = DEFAULT_CORNER_X[i];
            m.cornerY[i] = DEFAULT_CORNER_Y[i];
        }
        Say(m, SeatedReport(m.name, ConsoleSlotAt(m.mapIndex, column, row)));
        // Acts on CurrentCrewMember, which need not be m.
        CheckTeleport();
        return;
    }
    if (freshPress)
        ExplainNoSeat(m, column, row);
    // Tried on each pass while Space is held, unlike the explanation above.
    OpenDoorAhead(column, row, m.heading);
}

void CheckTeleport()
{
    CrewMember* m = CurrentCrewMember;
    int32_t column = 0, row = 0;
    if (!m || !CrewCell(*m, column, row) || !IsTeleportCell(m->mapIndex, column, row))
        return;
    // The return after a match matters: mapIndex has changed by then, so going on from the ship's
    // link would match the planet's link and carry the member back.
    for (const TeleportLink& link : TELEPORT_LINKS) {
        if (link.from != m->mapIndex)
            continue;
        SoundSystem::Play(SOUND_TELEPORT);
        // Both lists use the same nextOnMap field. Appending first would set it to null and cut
        // the members behind this one off the old list.
        Unlink(DeckMaps[link.from], *m);
        Append(DeckMaps[link.to], *m);
        m->mapIndex = link.to;
        m->x = link.arrivalX;
        m->y = link.arrivalY;
        CurrentMap = &DeckMaps[link.to];
        // Besides the layers, this sets the map pixel sizes that KeepOnMap clamps to.
        LoadDeckMap(link.to);
        Say(*m, TeleportReport(m->name, link.to == MAP_SLOT_PLANET));
        return;
    }
}

ScreenKeysResult UpdateCrewMovement()
{
    CrewMember* m = CurrentCrewMember;
    if (!m)
        return SCREEN_KEYS_COMMAND_KEYS;
    int64_t now = GameClock.now;
    if (m->posture == POSTURE_SEATED) {
        // Standing up uses the whole pass; a key still held starts walking in a later one. Turn
        // keys do nothing while seated.
        if (KeyHeld(DECK_KEYS[DECK_FORWARD]))
            StandUp(*m);
    } else {
        bool stepped = false;
        // Forward wins when both keys are held. The standing frame is set only once the interval
        // has passed with neither key down, so the passes between two steps do not interrupt the
        // animation.
        if (now - MoveTime > MOVE_INTERVAL_MS) {
            if (KeyHeld(DECK_KEYS[DECK_FORWARD])) {
                MoveTime = now;
                WalkForward(*m);
                stepped = true;
            } else if (KeyHeld(DECK_KEYS[DECK_BACKWARD])) {
                MoveTime = now;
                WalkBackward(*m);
                stepped = true;
            } else {
                m->frame = 0;
            }
        }
        if (stepped)
            CheckTeleport();
        // Turning has its own timer, so a member can step and turn in the same pass.
        if (now - TurnTime > MOVE_INTERVAL_MS) {
            if (KeyHeld(DECK_KEYS[DECK_TURN_LEFT])) {
                TurnTime = now;
                TurnCrewMember(*m, KEY_TURN);
            } else if (KeyHeld(DECK_KEYS[DECK_TURN_RIGHT])) {
                TurnTime = now;
                TurnCrewMember(*m, -KEY_TURN);
            }
        }
    }
    if (KeyHeld(DECK_KEYS[DECK_SIT_OR_OPEN])) {
        // The flag still holds the previous pass's state here, so it must be updated after the
        // call. The early return means 0 and Escape are not looked at while Space is held.
        SitOrOpenDoor(*m, !SpaceHeldBefore);
        SpaceHeldBefore = true;
        return SCREEN_KEYS_DONE;
    }
    SpaceHeldBefore = false;
    if (KeyHeld(DECK_KEYS[DECK_LEAVE_ZERO]) || KeyHeld(DECK_KEYS[DECK_LEAVE_ESCAPE])) {
        // Escape leaves the map; it must not also quit: without the stamp the
        // space view's command keys would read the same Escape, still held,
        // in the next pass. A held 0 goes on to them as the 0 key.
        if (KeyHeld(DECK_KEYS[DECK_LEAVE_ESCAPE]))
            LastActionTime = now;
        return SCREEN_KEYS_SPACE_VIEW;
    }
    return SCREEN_KEYS_COMMAND_KEYS;
}

void ResetCrewMovement()
{
    // A stamp left ahead of GameClock.now would make the difference negative and block steps until
    // the clock caught up.
    MoveTime = 0;
    TurnTime = 0;
    SpaceHeldBefore = false;
}
