#include "support/route_driver.h"

#include <cmath>
#include <cstdio>
#include <deque>

#include "core/game_state.h"
#include "core/main_loop.h"
#include "deckmap/crew_movement.h"
#include "deckmap/deck_map.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "screens/crew.h"

namespace {

constexpr double LATTICE = 16.0;
constexpr double LATTICE_OFFSET = 8.0;
constexpr double STEP = 4.0;
constexpr double CREW_GAP = 34.0;  // a little more than the 32 pixels the game keeps
constexpr int STUCK_PASSES = 60;
constexpr int MAX_REPLANS = 4;
constexpr int MAX_PASSES = 6000;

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
    for (int k : keys)
        PressKey(k);
    AdvanceManualClock(msPerPass);
    RunMainLoopPass();
    for (int k : keys)
        ReleaseKey(k);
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
    std::vector<Point> route = Plan(*m, target);
    size_t next = 0;
    double lastX = m->x, lastY = m->y;
    int still = 0;
    for (int pass = 0; pass < MAX_PASSES; ++pass) {
        if (arrived())
            return true;
        if (route.empty())
            return Fail(m, target, "no route");
        if (m->posture == POSTURE_SEATED)
            return Fail(m, target, "seated");

        // Waypoint reached: within 2.5 pixels, or passed along the move.
        while (next < route.size()) {
            double vx = route[next].x - m->x, vy = route[next].y - m->y;
            bool passed = false;
            if (next > 0) {
                double ax = route[next].x - route[next - 1].x, ay = route[next].y - route[next - 1].y;
                passed = vx * ax + vy * ay <= 0 && std::hypot(vx, vy) < 6;
            }
            if (std::hypot(vx, vy) > 2.5 && !passed)
                break;
            ++next;
        }
        if (next >= route.size()) {
            // At the goal lattice point but not in the cell: plan again.
            route = Plan(*m, target);
            next = 0;
            if (++replans > MAX_REPLANS)
                return Fail(m, target, "the route ended outside the goal");
            continue;
        }

        double vx = route[next].x - m->x, vy = route[next].y - m->y;
        int want = static_cast<int>(std::lround(std::atan2(-vy, vx) * 180.0 / 3.141592654));
        want = (want % 360 + 360) % 360;
        // On a lattice move keep to the exact axis unless drifted off it.
        if (next > 0) {
            double ax = route[next].x - route[next - 1].x, ay = route[next].y - route[next - 1].y;
            double lateral = std::fabs(ax) > 0 ? std::fabs(vy) : std::fabs(vx);
            if (lateral < 1.5)
                want = ax > 0 ? 0 : ax < 0 ? 180 : ay < 0 ? 90 : 270;
        }

        std::vector<int> keys;
        int diff = HeadingDiff(m->heading, want);
        if (std::abs(diff) > 20) {
            keys.push_back(diff > 0 ? VKEY_LEFT : VKEY_RIGHT);
        } else {
            // A door in the way: open it, or wait while it opens.
            double fx = m->x + (m->cornerX[0] + m->cornerX[3]) / 2, fy = m->y + (m->cornerY[0] + m->cornerY[3]) / 2;
            MapNode* door = BlockingDoorAt(fx, fy);
            if (!door)
                door = BlockingDoorAt(m->x + m->cornerX[0], m->y + m->cornerY[0]);
            if (!door)
                door = BlockingDoorAt(m->x + m->cornerX[3], m->y + m->cornerY[3]);
            if (door) {
                if (door->state == 0)
                    keys.push_back(VKEY_SPACE);
                Pass(keys);
                still = 0;
                continue;
            }
            keys.push_back(VKEY_UP);
            int after = HeadingDiff(m->heading + PredictedBump(*m), want);
            if (after >= 2)
                keys.push_back(VKEY_LEFT);
            else if (after <= -2)
                keys.push_back(VKEY_RIGHT);
        }
        Pass(keys);

        if (std::hypot(m->x - lastX, m->y - lastY) < 0.01)
            ++still;
        else
            still = 0;
        lastX = m->x;
        lastY = m->y;
        bool onlyTurning = keys.size() == 1 && keys[0] != VKEY_UP;
        if (still > STUCK_PASSES && !onlyTurning) {
            if (++replans > MAX_REPLANS)
                return Fail(m, target, "does not get on");
            route = Plan(*m, target);
            next = 0;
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
