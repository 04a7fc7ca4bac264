#include "support/pilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/main_loop.h"
#include "consoles/status_console.h"
#include "crew/crew.h"
#include "deckmap/crew_movement.h"
#include "engine/game_clock.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "screens/end_screen.h"
#include "space/battle_record.h"
#include "space/detection.h"
#include "space/energy.h"
#include "space/hud_rects.h"
#include "space/space_view.h"
#include "space/star_system.h"
#include "space/weapons.h"
#include "support/route_driver.h"

namespace {

constexpr double PI = 3.141592654;
constexpr int64_t STATUS_VISIT_MS = 8000;
constexpr int64_t SEARCH_LEG_MS = 20000;
// The crew member for each console, by roster index.
struct Posting {
    int rosterIndex;
    ConsoleSlot slot;
};
const Posting POSTINGS[] = {
    {0, CONSOLE_MANUAL}, {1, CONSOLE_WEAPONS}, {2, CONSOLE_NAVIGATION}, {3, CONSOLE_STATUS}};

// The systems worth a chosen repair, most needed first.
const int REPAIR_ORDER[] = {SYSTEM_CONTROL, SYSTEM_WARP_DRIVE, SYSTEM_WEAPON_1, SYSTEM_WEAPON_1 + 1,
                            SYSTEM_WEAPON_1 + 2, SYSTEM_AUTO_REPAIR, SYSTEM_HULL, SYSTEM_DETECTOR_1 + 2,
                            SYSTEM_FORCEWALL, 0, 1, 2, 3, 4, 5, 6, SYSTEM_DETECTOR_1 + 1, SYSTEM_COMPUTER};

const ConsoleSeat* SeatOf(ConsoleSlot slot)
{
    for (const ConsoleSeat& s : CONSOLE_SEATS)
        if (s.slot == slot)
            return &s;
    return nullptr;
}

// The heading, in the game's convention, from the Kalveron to a world point.
int BearingTo(double dx, double dy)
{
    double deg = std::atan2(-dy, dx) * 180.0 / PI;
    if (deg < 0)
        deg += 360.0;
    return static_cast<int>(std::lround(deg)) % 360;
}

int HeadingDiff(int to, int from)
{
    int d = (to - from) % 360;
    if (d > 180)
        d -= 360;
    if (d < -180)
        d += 360;
    return d;
}

struct Sighting {
    bool found = false;
    bool exact = false;  // drawn in the view, not a scanner blip
    double x = 0.0, y = 0.0;
    double distance = 0.0;
};

// The nearest hostile drawn in the space view: its box overlaps the view.
Sighting HostileInView(const Ship* k)
{
    Sighting best;
    for (const Ship* s = ShipList; s; s = s->next) {
        if (s == k || s->mode == ModeRemoved || s->mode == ModeBreakingUp)
            continue;
        const double dx = s->x - k->x;
        const double dy = s->y - k->y;
        if (std::fabs(dx) > 420 || std::fabs(dy) > 320)
            continue;
        const double d = std::hypot(dx, dy);
        if (!best.found || d < best.distance)
            best = {true, true, s->x, s->y, d};
    }
    return best;
}

// The nearest ship blip on the scanner, back in world units.
Sighting HostileOnScanner(const Ship* k)
{
    Sighting best;
    if (!DetectorWorking(k))
        return best;
    const int scale = DetectorScale(k->detectorRange);
    for (int i = 0; i < ScannerBlipCount; ++i) {
        const ScannerBlip& b = ScannerBlips[i];
        if (b.x1 != HudBlipShip.left || b.y1 != HudBlipShip.top)
            continue;
        const double x = k->x - b.cellX * static_cast<double>(scale);
        const double y = k->y - b.cellY * static_cast<double>(scale);
        const double d = std::hypot(x - k->x, y - k->y);
        if (!best.found || d < best.distance)
            best = {true, false, x, y, d};
    }
    return best;
}

bool AnyReady(const Ship* k)
{
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w)
        if (k->weaponKind[w] != KindNoProjectile && k->weaponState[w] == WeaponReady)
            return true;
    return false;
}

bool AnyFiring(const Ship* k)
{
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w)
        if (k->weaponState[w] == WeaponFiring)
            return true;
    return false;
}

bool AnyOff(const Ship* k)
{
    for (int w = 0; w < 3; ++w)
        if (k->weaponState[w] == WeaponOff)
            return true;
    return false;
}

}  // namespace

void Pilot::Pass(std::initializer_list<int> keys)
{
    // 17, 17, 16 ms: sixty passes a second.
    const uint32_t ms = passIndex % 3 == 2 ? 16 : 17;
    ++passIndex;
    AdvanceManualClock(ms);
    elapsedMs += ms;
    for (int k : keys)
        PressKey(k);
    RunMainLoopPass();
    for (int k : keys)
        ReleaseKey(k);
}

bool Pilot::SeatCrew()
{
    for (const Posting& p : POSTINGS) {
        const ConsoleSeat* seat = SeatOf(p.slot);
        if (!seat) {
            failure = "no seat for a console";
            return false;
        }
        RouteDriver driver;
        if (!driver.Select(p.rosterIndex) || !driver.SitAt({seat->column, seat->row})) {
            failure = driver.Failure();
            return false;
        }
        for (int pass = 0; pass < 40 && (GameState != STATE_SPACE_VIEW || SelectedCrewIndex != -1); ++pass)
            driver.Pass({VKEY_0});
        if (GameState != STATE_SPACE_VIEW) {
            failure = "0 did not leave the deck map";
            return false;
        }
    }
    // Let the selection delay pass, then widen the detector range once.
    for (int i = 0; i < 15; ++i)
        Pass({});
    Pass({VKEY_COMMA});
    return true;
}

void Pilot::VisitStatusConsole()
{
    Pass({VKEY_S});
    for (int i = 0; i < 15 && GameState != STATE_STATUS_CONSOLE; ++i)
        Pass({});
    if (GameState != STATE_STATUS_CONSOLE)
        return;
    const Ship* k = PlayerShip;
    // The figures as the console lists them: condition in percent of full.
    auto percent = [k](int j) { return 100.0 * k->systems[j] / k->systemMax[j]; };
    hullPercent = percent(SYSTEM_HULL);
    int choice = -1;
    for (int j : REPAIR_ORDER) {
        if (k->systemMax[j] <= 0)
            continue;
        const double p = percent(j);
        // Below half: out of use, and never mended unless chosen.
        if (p > 0.0 && k->systems[j] < (k->systemMax[j] + 1) / 2 && !SystemWorking(k, j)) {
            choice = j;
            break;
        }
    }
    if (choice >= 0) {
        for (int step = 0; step < 60 && StatusCursor != choice && GameState == STATE_STATUS_CONSOLE; ++step) {
            Pass({StatusCursor < choice ? VKEY_DOWN : VKEY_UP});
            for (int i = 0; i < 6; ++i)
                Pass({});
        }
        if (StatusCursor == choice) {
            Pass({VKEY_ENTER});
            for (int i = 0; i < 13; ++i)
                Pass({});
        }
    }
    for (int i = 0; i < 13; ++i)
        Pass({});
    Pass({VKEY_S});
    for (int i = 0; i < 15 && GameState != STATE_SPACE_VIEW; ++i)
        Pass({});
}

void Pilot::FlyAndFight()
{
    const Ship* k = PlayerShip;
    std::vector<int> keys;
    Sighting seen = HostileInView(k);
    if (!seen.found)
        seen = HostileOnScanner(k);
    if (seen.found) {
        knowTarget = true;
        targetX = seen.x;
        targetY = seen.y;
    } else {
        int mx = 0, my = 0;
        if (BearingMarker(mx, my)) {
            knowTarget = true;
            targetX = k->x + (mx - 400) * 10.0;
            targetY = k->y + (my - 300) * 10.0;
        } else if (knowTarget && std::hypot(targetX - k->x, targetY - k->y) < 400) {
            knowTarget = false;  // gone from where it was last seen
        }
    }
    int want = searchHeading;
    double distance = 1e9;
    if (knowTarget) {
        want = BearingTo(targetX - k->x, targetY - k->y);
        distance = std::hypot(targetX - k->x, targetY - k->y);
    } else if (elapsedMs % SEARCH_LEG_MS < 17) {
        searchHeading = (searchHeading + 90) % 360;
    }
    const int diff = HeadingDiff(want, k->heading);
    if (!AnyFiring(k)) {
        if (diff > 0)
            keys.push_back(VKEY_LEFT);
        else if (diff < 0)
            keys.push_back(VKEY_RIGHT);
    }
    // Speed: closing in fast from afar, slowly near, resting at 1 close by
    // (which charges the banks).
    // Close by it stops and turns on the spot: flying on, it would circle
    // the hostile at the radius of its turn and never face it.
    float speed = 4.0f;
    if (seen.exact && distance < 350)
        speed = 0.0f;
    else if (seen.exact && distance < 700)
        speed = 1.0f;
    else if (seen.exact && distance < 1400)
        speed = 2.0f;
    else if (seen.found && distance < 1500)
        speed = 1.0f;  // on the scanner close by, just out of view: let it come
    if (std::fabs(k->speed - speed) > 0.25f && std::fabs(k->targetSpeed - speed) > 0.25f)
        keys.push_back(speed == 0.0f ? VKEY_BACKSPACE : VKEY_F1 + static_cast<int>(speed) - 1);

    // One weapon key a pass, the first that fits.
    const bool ready = AnyReady(k);
    // Ahead when the beam, flying along the heading, passes within a hostile's
    // hit radius (16 units) of its centre.
    const int tolerance = std::max(0, static_cast<int>(std::atan2(12.0, distance) * 180.0 / PI));
    const bool ahead = seen.exact && distance < 1400 && std::abs(diff) <= tolerance;
    if (AnyOff(k) && elapsedMs - lastArmMs > 2000) {
        keys.push_back(VKEY_CONTROL);
        lastArmMs = elapsedMs;
    } else if (k->forcewallRaised && ready && ahead) {
        keys.push_back(VKEY_ENTER);  // down, to fire
    } else if (ready && ahead && !k->forcewallRaised) {
        keys.push_back(VKEY_SPACE);
    } else if (!k->forcewallRaised && !ready && hullPercent < 45.0 && seen.exact && distance < 1500) {
        keys.push_back(VKEY_ENTER);  // up, while nothing can fire
    }
    switch (keys.size()) {
    case 0: Pass({}); break;
    case 1: Pass({keys[0]}); break;
    case 2: Pass({keys[0], keys[1]}); break;
    default: Pass({keys[0], keys[1], keys[2]}); break;
    }
}

PilotResult Pilot::Play(int64_t maxGameMs)
{
    nextStatusVisit = elapsedMs + STATUS_VISIT_MS;
    while (GameState != STATE_END_SCREEN && Battle.playTimeMs < maxGameMs) {
        if (GameState != STATE_SPACE_VIEW) {
            // Back to the space view the way a player would: S closes the
            // status console, 0 leaves a deck map.
            Pass({GameState == STATE_STATUS_CONSOLE ? VKEY_S : VKEY_0});
            for (int i = 0; i < 13; ++i)
                Pass({});
            continue;
        }
        if (elapsedMs >= nextStatusVisit) {
            const Sighting near = HostileInView(PlayerShip);
            if (!near.found || near.distance > 1500) {
                VisitStatusConsole();
                nextStatusVisit = elapsedMs + STATUS_VISIT_MS;
                continue;
            }
        }
        FlyAndFight();
    }
    PilotResult r;
    r.ended = GameState == STATE_END_SCREEN;
    r.won = r.ended && EndScreenShown().won;
    r.adrift = r.ended && EndScreenShown().adrift;
    r.gameMs = Battle.playTimeMs;
    r.kills = Battle.hostilesDestroyed;
    r.hitsTaken = Battle.hitsTaken;
    return r;
}
