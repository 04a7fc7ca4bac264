#include "support/route_driver.h"

#include <cmath>
#include <cstdio>
#include <deque>

#include "app/main_loop.h"
#include "crew/crew.h"
#include "deckmap/crew_movement.h"
#include "deckmap/deck_map.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "play/game_state.h"

namespace {

constexpr double LATTICE = 16.0;
constexpr double LATTICE_OFFSET = 8.0;
constexpr double STEP = 4.0;
constexpr double CREW_GAP = 34.0;  // a little more than the 32 pixels the game keeps
constexpr int STUCK_PASSES = 60;
constexpr int MAX_REPLANS = 4;
constexpr int MAX_PASSES = 6000;
// How far LeaveSeat steps back: from the middle of a cell onto the lattice.
constexpr double SEAT_BACK_OFF = LATTICE_OFFSET;

// The four axis moves: heading, unit vector (y down), and which front probe
// may be blocked while the step still carries along the axis (the slide that
// keeps to it): 'L' the left corner, 'R' the right one.
struct Axis {
    int heading;
    int dx, dy;
    char slideSide;
};
const Axis AXES[4] = {{0, 1, 0, 'L'}, {90, 0, -1, 'R'}, {180, -1, 0, 'R'}, {270, 0, 1, 'R'}};

bool IsDoorCell(int64_t column, int64_t row)
{
    for (MapNode* n = CurrentMap ? CurrentMap->nodes : nullptr; n; n = n->next)
        if (n->kind == NodeDoor && n->column == column && n->row == row)
            return true;
    return false;
}

MapNode* BlockingDoorAt(double px, double py)
{
    int64_t column = static_cast<int64_t>(std::trunc(px / MAP_CELL_SIZE));
    int64_t row = static_cast<int64_t>(std::trunc(py / MAP_CELL_SIZE));
    for (MapNode* n = CurrentMap ? CurrentMap->nodes : nullptr; n; n = n->next)
        if (n->kind == NodeDoor && n->blocking && n->column == column && n->row == row)
            return n;
    return nullptr;
}

bool IsTeleport(int map, int64_t column, int64_t row)
{
    for (const TeleportCell& t : TELEPORT_CELLS)
        if (t.map == map && t.column == column && t.row == row)
            return true;
    return false;
}

// Blocked for planning: what the game's probe finds, doors counting as open.
bool PlanBlocked(double px, double py)
{
    if (ProbeAt(px, py) == 0)
        return false;
    return !IsDoorCell(static_cast<int64_t>(std::trunc(px / MAP_CELL_SIZE)),
                       static_cast<int64_t>(std::trunc(py / MAP_CELL_SIZE)));
}

// Front probes of an axis-aligned crew member at (x, y): middle, left, right.
void FrontProbes(const Axis& a, double x, double y, double out[3][2])
{
    // Left of the heading is the heading turned by +90 (screen y down).
    double fx = a.dx, fy = a.dy;
    double lx = fy, ly = -fx;
    out[0][0] = x + 16 * fx;
    out[0][1] = y + 16 * fy;
    out[1][0] = out[0][0] + 16 * lx;
    out[1][1] = out[0][1] + 16 * ly;
    out[2][0] = out[0][0] - 16 * lx;
    out[2][1] = out[0][1] - 16 * ly;
}

bool StepCarries(const Axis& a, double x, double y)
{
    double p[3][2];
    FrontProbes(a, x, y, p);
    bool f = PlanBlocked(p[0][0], p[0][1]);
    bool l = PlanBlocked(p[1][0], p[1][1]);
    bool r = PlanBlocked(p[2][0], p[2][1]);
    if (f)
        return false;
    if (!l && !r)
        return true;
    return a.slideSide == 'L' ? (l && !r) : (r && !l);
}

bool ClearOfCrew(const CrewMember& m, double x, double y)
{
    for (const CrewMember* o = CurrentMap ? CurrentMap->crew : nullptr; o; o = o->nextOnMap) {
        if (o == &m)
            continue;
        if (std::hypot(x - o->x, y - o->y) <= CREW_GAP)
            return false;
    }
    return true;
}

int64_t CellOf(double v) { return static_cast<int64_t>(std::trunc(v / MAP_CELL_SIZE)); }

int HeadingDiff(int from, int to)
{
    int d = ((to - from) % 360 + 540) % 360 - 180;
    return d;
}

// What the coming step will do to the heading: +2, -2 or 0, by the game's
// probe rule at the crew member's present corners.
int PredictedBump(const CrewMember& m)
{
    auto probe = [&](double ox, double oy) { return ProbeAt(m.x + ox, m.y + oy) != 0; };
    bool f = probe((m.cornerX[0] + m.cornerX[3]) / 2, (m.cornerY[0] + m.cornerY[3]) / 2);
    bool l = probe(m.cornerX[0], m.cornerY[0]);
    bool r = probe(m.cornerX[3], m.cornerY[3]);
    if (!f && !l && r)
        return 2;
    if (!f && l && !r)
        return -2;
    if (f && l && !r)
        return -2;
    if (f && !l && r)
        return 2;
    return 0;
}

}  // namespace

RouteDriver::RouteDriver(uint32_t msPerPass) : msPerPass(msPerPass) {}

void RouteDriver::Pass(const std::vector<int>& keys)
{
    for (int k : keys) {
        if (keyHand)
            keyHand(k, true);
        else
            PressKey(k);
    }
    AdvanceManualClock(msPerPass);
    RunMainLoopPass();
    for (int k : keys) {
        if (keyHand)
            keyHand(k, false);
        else
            ReleaseKey(k);
    }
    ++passes;
}

void RouteDriver::Idle(uint32_t ms)
{
    for (uint32_t t = 0; t < ms; t += msPerPass)
        Pass({});
}

bool RouteDriver::Fail(const CrewMember* m, RouteCell target, const std::string& why)
{
    char text[256];
    if (m)
        std::snprintf(text, sizeof text, "%s to cell (%d, %d) on map %d: %s; stuck at (%.1f, %.1f), cell (%d, %d), heading %d",
                      m->name.c_str(), target.column, target.row, m->mapIndex, why.c_str(), m->x, m->y,
                      int(CellOf(m->x)), int(CellOf(m->y)), m->heading);
    else
        std::snprintf(text, sizeof text, "no crew member to cell (%d, %d): %s", target.column, target.row, why.c_str());
    failure = text;
    return false;
}

bool RouteDriver::Select(int rosterIndex)
{
    failure.clear();
    Idle(250);  // past the selection delay of the last choice
    Pass({VKEY_0 + 1 + rosterIndex});
    CrewMember* wanted = RosterMember(rosterIndex);
    if (!wanted || CurrentCrewMember != wanted || GameState != STATE_DECK_MAP) {
        failure = "selecting roster index " + std::to_string(rosterIndex) + " did not show its deck map";
        return false;
    }
    return true;
}

namespace {

// Whether a crew member at (x, y) walks straight along axis a until its
// coordinate on that axis reaches `to`, by the same 4-pixel probe rule the
// lattice moves are planned with.
bool StraightCarries(const Axis& a, double x, double y, double to)
{
    double along = a.dx != 0 ? x : y;
    int direction = a.dx != 0 ? a.dx : a.dy;  // +1 toward larger values (y grows downwards)
    for (; (to - along) * direction > 0; along += direction * STEP) {
        bool ok = a.dx != 0 ? StepCarries(a, along, y) : StepCarries(a, x, along);
        if (!ok)
            return false;
    }
    return true;
}

// The first legs LegsOf gives towards a start point, across then along,
// can be walked (legs of 2 pixels or less are skipped there too).
bool ApproachCarries(double x, double y, double tx, double ty)
{
    if (std::fabs(tx - x) > 2 && !StraightCarries(AXES[tx > x ? 0 : 2], x, y, tx))
        return false;
    return std::fabs(ty - y) <= 2 || StraightCarries(AXES[ty > y ? 3 : 1], tx, y, ty);
}

}  // namespace

std::vector<RouteDriver::Point> RouteDriver::Plan(const CrewMember& m, RouteCell target) const
{
    std::vector<Point> route;
    if (!CurrentMap || CurrentMap->width <= 0)
        return route;
    const int columns = static_cast<int>(CurrentMap->width * MAP_CELL_SIZE / LATTICE);
    const int rows = static_cast<int>(CurrentMap->height * MAP_CELL_SIZE / LATTICE);
    auto px = [](int i) { return LATTICE_OFFSET + LATTICE * i; };
    auto index = [&](int i, int j) { return j * columns + i; };
    int si = static_cast<int>(std::lround((m.x - LATTICE_OFFSET) / LATTICE));
    int sj = static_cast<int>(std::lround((m.y - LATTICE_OFFSET) / LATTICE));
    // Off the lattice (as where a seat puts a crew member, with desks
    // touching its edges) the nearest point may not be the one it can walk
    // to: then take the nearest of the four around it that it can.
    if (!ApproachCarries(m.x, m.y, px(si), px(sj))) {
        int i0 = static_cast<int>(std::floor((m.x - LATTICE_OFFSET) / LATTICE));
        int j0 = static_cast<int>(std::floor((m.y - LATTICE_OFFSET) / LATTICE));
        double best = 1e9;
        for (int i = i0; i <= i0 + 1; ++i)
            for (int j = j0; j <= j0 + 1; ++j) {
                double d = std::hypot(px(i) - m.x, px(j) - m.y);
                if (d < best && ApproachCarries(m.x, m.y, px(i), px(j))) {
                    best = d;
                    si = i;
                    sj = j;
                }
            }
    }
    if (si < 0 || sj < 0 || si >= columns || sj >= rows)
        return route;

    std::vector<int> from(static_cast<size_t>(columns) * rows, -2);
    std::deque<int> open;
    from[index(si, sj)] = -1;
    open.push_back(index(si, sj));
    int goal = -1;
    while (!open.empty() && goal < 0) {
        int at = open.front();
        open.pop_front();
        int i = at % columns, j = at / columns;
        if (CellOf(px(i)) == target.column && CellOf(px(j)) == target.row) {
            goal = at;
            break;
        }
        for (const Axis& a : AXES) {
            int ni = i + a.dx, nj = j + a.dy;
            if (ni < 0 || nj < 0 || ni >= columns || nj >= rows || from[index(ni, nj)] != -2)
                continue;
            bool ok = true;
            for (int k = 0; k < 4 && ok; ++k) {
                double x = px(i) + a.dx * STEP * k, y = px(j) + a.dy * STEP * k;
                double nx = x + a.dx * STEP, ny = y + a.dy * STEP;
                ok = StepCarries(a, x, y) && ClearOfCrew(m, nx, ny);
                bool goalCell = CellOf(nx) == target.column && CellOf(ny) == target.row;
                if (ok && !goalCell && IsTeleport(m.mapIndex, CellOf(nx), CellOf(ny)))
                    ok = false;
            }
            if (!ok)
                continue;
            from[index(ni, nj)] = at;
            open.push_back(index(ni, nj));
        }
    }
    if (goal < 0)
        return route;
    for (int at = goal; at >= 0; at = from[at])
        route.insert(route.begin(), Point{px(at % columns), px(at / columns)});
    return route;
}

namespace {

// One straight leg of a route: from where the crew member is, along an axis,
// until its coordinate on that axis reaches `to`.
struct Leg {
    int heading;  // 0, 90, 180 or 270
    double to;
};

// Legs from a route of lattice points: first onto the start point (across,
// then along), then one leg per straight run.
std::vector<Leg> LegsOf(const std::vector<RouteDriver::Point>& route, double x, double y)
{
    std::vector<Leg> legs;
    if (route.empty())
        return legs;
    if (std::fabs(route[0].x - x) > 2)
        legs.push_back({route[0].x > x ? 0 : 180, route[0].x});
    if (std::fabs(route[0].y - y) > 2)
        legs.push_back({route[0].y > y ? 270 : 90, route[0].y});
    for (size_t i = 1; i < route.size(); ++i) {
        double dx = route[i].x - route[i - 1].x, dy = route[i].y - route[i - 1].y;
        int heading = dx > 0 ? 0 : dx < 0 ? 180 : dy < 0 ? 90 : 270;
        double to = dx != 0 ? route[i].x : route[i].y;
        if (!legs.empty() && legs.back().heading == heading)
            legs.back().to = to;
        else
            legs.push_back({heading, to});
    }
    return legs;
}

// How far the crew member still has to go on a leg (negative once past).
double Remaining(const Leg& leg, const CrewMember& m)
{
    switch (leg.heading) {
    case 0:
        return leg.to - m.x;
    case 180:
        return m.x - leg.to;
    case 90:
        return m.y - leg.to;
    default:
        return leg.to - m.y;
    }
}

MapNode* DoorAhead(const CrewMember& m)
{
    const int corners[3][2] = {{0, 3}, {0, 0}, {3, 3}};
    for (const auto& c : corners) {
        double px = m.x + (m.cornerX[c[0]] + m.cornerX[c[1]]) / 2;
        double py = m.y + (m.cornerY[c[0]] + m.cornerY[c[1]]) / 2;
        if (MapNode* door = BlockingDoorAt(px, py))
            return door;
    }
    return nullptr;
}

}  // namespace

bool RouteDriver::Follow(RouteCell target, bool teleport)
{
    failure.clear();
    CrewMember* m = CurrentCrewMember;
    if (!m)
        return Fail(nullptr, target, "nobody is selected");
    const int startMap = m->mapIndex;
    auto arrived = [&] {
        if (teleport)
            return m->mapIndex != startMap;
        return CellOf(m->x) == target.column && CellOf(m->y) == target.row;
    };

    int replans = 0;
    std::vector<Leg> legs = LegsOf(Plan(*m, target), m->x, m->y);
    size_t leg = 0;
    int still = 0, doorPresses = 0;
    double lastX = m->x, lastY = m->y;
    for (int pass = 0; pass < MAX_PASSES; ++pass) {
        if (arrived())
            return true;
        if (legs.empty())
            return Fail(m, target, "no route");
        if (m->posture == POSTURE_SEATED)
            return Fail(m, target, "seated on the way");
        while (leg < legs.size() && Remaining(legs[leg], *m) <= 2)
            ++leg;
        if (leg >= legs.size()) {
            if (++replans > MAX_REPLANS)
                return Fail(m, target, "the route ended outside the goal");
            legs = LegsOf(Plan(*m, target), m->x, m->y);
            leg = 0;
            continue;
        }

        std::vector<int> keys;
        const int want = legs[leg].heading;
        int diff = HeadingDiff(m->heading, want);
        bool walking = false;
        if (std::abs(diff) > 2) {
            keys.push_back(diff > 0 ? VKEY_LEFT : VKEY_RIGHT);
        } else if (MapNode* door = DoorAhead(*m)) {
            // Open it, or wait while it opens.
            if (door->state == 0) {
                keys.push_back(VKEY_SPACE);
                if (++doorPresses > 5)
                    return Fail(m, target, "the door ahead does not open");
            }
        } else {
            walking = true;
            keys.push_back(VKEY_UP);
            int after = HeadingDiff(m->heading + PredictedBump(*m), want);
            if (after >= 2)
                keys.push_back(VKEY_LEFT);
            else if (after <= -2)
                keys.push_back(VKEY_RIGHT);
        }
        Pass(keys);

        bool moved = std::hypot(m->x - lastX, m->y - lastY) > 0.01;
        lastX = m->x;
        lastY = m->y;
        still = walking && !moved ? still + 1 : 0;
        if (still > STUCK_PASSES) {
            if (++replans > MAX_REPLANS)
                return Fail(m, target, "does not get on");
            legs = LegsOf(Plan(*m, target), m->x, m->y);
            leg = 0;
            still = 0;
        }
    }
    return Fail(m, target, "ran out of passes");
}

bool RouteDriver::WalkToCell(RouteCell target) { return Follow(target, false); }

bool RouteDriver::TeleportVia(RouteCell pad) { return Follow(pad, true); }

bool RouteDriver::SitAt(RouteCell seat)
{
    if (!Follow(seat, false))
        return false;
    CrewMember* m = CurrentCrewMember;
    Pass({VKEY_SPACE});
    if (m->posture != POSTURE_SEATED || !m->seat || m->seat->column != seat.column || m->seat->row != seat.row)
        return Fail(m, seat, "Space did not seat it");
    return true;
}

bool RouteDriver::LeaveSeat()
{
    if (!StandUp())
        return false;
    // Seated, the crew member's edges lie on the lines of its cell, so its
    // probes touch the desk ahead and the cells beside; it cannot walk on
    // from there but steps back (backward steps go on along the axis with a
    // corner touching).
    CrewMember* m = CurrentCrewMember;
    const double startX = m->x, startY = m->y;
    for (int pass = 0; pass < 20 && std::hypot(m->x - startX, m->y - startY) < SEAT_BACK_OFF; ++pass)
        Pass({VKEY_DOWN});
    if (std::hypot(m->x - startX, m->y - startY) < SEAT_BACK_OFF) {
        failure = "Down did not step " + m->name + " back from the seat";
        return false;
    }
    return true;
}

bool RouteDriver::StandUp()
{
    failure.clear();
    CrewMember* m = CurrentCrewMember;
    Idle(50);
    Pass({VKEY_UP});
    if (!m || m->posture == POSTURE_SEATED) {
        failure = "Up did not stand the crew member up";
        return false;
    }
    return true;
}
