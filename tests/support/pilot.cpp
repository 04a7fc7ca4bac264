#include "support/pilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/main_loop.h"
#include "consoles/manual_console.h"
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
// A console key answers only once its debounce (at most 200 ms) has passed
// since the last action: 13 passes.
constexpr int SETTLE_PASSES = 13;
// Sightings closer than this are taken for the same hostile or group.
constexpr double SAME_PLACE = 2500.0;
// A remembered place this close with nothing in view is given up.
constexpr double PLACE_REACHED = 900.0;
// The banks, as the energy gauge shows them, in tenths of the whole.
constexpr double RECHARGE_BELOW = 0.3;
constexpr double RECHARGED_ABOVE = 0.9;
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

// Every blip of one kind on the scanner, back in world units.
template <typename Visit>
void ForEachBlip(const Ship* k, const SheetRect& kind, Visit visit)
{
    if (!DetectorWorking(k))
        return;
    const int scale = DetectorScale(k->detectorRange);
    for (int i = 0; i < ScannerBlipCount; ++i) {
        const ScannerBlip& b = ScannerBlips[i];
        if (b.x1 == kind.left && b.y1 == kind.top)
            visit(k->x - b.cellX * static_cast<double>(scale), k->y - b.cellY * static_cast<double>(scale));
    }
}

// The energy gauge: what the banks hold, as a part of their capacity.
double EnergyShown(const Ship* k)
{
    return k->energyCapacity > 0 ? static_cast<double>(TotalEnergy(k)) / k->energyCapacity : 0.0;
}

bool SunInView()
{
    for (const Sun& sun : Suns)
        if (sun.visible)
            return true;
    return false;
}

void Note(std::vector<Pilot::Place>& places, double x, double y, bool move)
{
    for (Pilot::Place& p : places) {
        if (std::hypot(p.x - x, p.y - y) < SAME_PLACE) {
            if (move)
                p = {x, y};
            return;
        }
    }
    places.push_back({x, y});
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
    const int rangeBefore = PlayerShip ? PlayerShip->detectorRange : 0;
    const bool sweeping = PlayerShip && DetectorWorking(PlayerShip);
    RunMainLoopPass();
    // The sweep at the start of the pass used the setting as it was; one
    // changed within the pass (a key, the banks running low) shows the
    // blips at a scale the range name no longer gives, and a detector that
    // did not sweep (failed, mended only later in the pass) left an older
    // sweep's blips: neither is read.
    blipsReadable = sweeping && PlayerShip->detectorRange == rangeBefore && DetectorWorking(PlayerShip);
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

void Pilot::Wait(int passes)
{
    for (int i = 0; i < passes; ++i)
        Pass({});
}

void Pilot::VisitStatusConsole()
{
    Pass({VKEY_S});
    for (int i = 0; i < 15 && GameState != STATE_STATUS_CONSOLE; ++i)
        Pass({});
    if (GameState != STATE_STATUS_CONSOLE)
        return;
    // The console answers once the S that opened it is past its debounce.
    Wait(SETTLE_PASSES);
    const Ship* k = PlayerShip;
    // The figures as the console lists them: condition in percent of full.
    auto percent = [k](int j) { return 100.0 * k->systems[j] / k->systemMax[j]; };
    hullPercent = percent(SYSTEM_HULL);
    int choice = -1;
    // With the banks low, a failed bank first: it takes no charge until mended.
    std::vector<int> order(std::begin(REPAIR_ORDER), std::end(REPAIR_ORDER));
    if (EnergyShown(k) < RECHARGE_BELOW)
        std::stable_partition(order.begin(), order.end(), [](int j) { return j < SHIP_BANK_COUNT; });
    for (int j : order) {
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
            Wait(SETTLE_PASSES);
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

// What the scanner and the view show this pass, kept as a player keeps it
// in mind: hostiles where they were last seen, suns, and suns and planets
// as places to look for hostiles.
void Pilot::Remember()
{
    const Ship* k = PlayerShip;
    if (blipsReadable) {
        ForEachBlip(k, HudBlipShip, [this](double x, double y) { Note(hostileSightings, x, y, true); });
        ForEachBlip(k, HudBlipSun, [this](double x, double y) {
            Note(suns, x, y, false);
            Note(landmarks, x, y, false);
        });
        ForEachBlip(k, HudBlipPlanet, [this](double x, double y) { Note(landmarks, x, y, false); });
    }
    const Sighting seen = HostileInView(k);
    if (seen.found)
        Note(hostileSightings, seen.x, seen.y, true);
    // A place reached with no hostile in view has nothing left there.
    const bool anyInView = seen.found;
    hostileSightings.erase(std::remove_if(hostileSightings.begin(), hostileSightings.end(),
                                          [k, anyInView](const Place& p) {
                                              return !anyInView && std::hypot(p.x - k->x, p.y - k->y) < PLACE_REACHED;
                                          }),
                           hostileSightings.end());
}

bool Pilot::NearestPlace(const std::vector<Place>& places, Place& out) const
{
    const Ship* k = PlayerShip;
    double best = INFINITY;
    for (const Place& p : places) {
        const double d = std::hypot(p.x - k->x, p.y - k->y);
        if (d < best) {
            best = d;
            out = p;
        }
    }
    return best < INFINITY;
}

// With the WARP DRIVE failed no flight key works; the manual control
// console still sets the wanted heading and speed. Fine turning moves the
// wanted heading one degree a pass, its commands change the speed by half
// steps.
void Pilot::SteerFromManualConsole(int heading, float speed)
{
    Pass({VKEY_M});
    for (int i = 0; i < 15 && GameState != STATE_MANUAL_CONSOLE; ++i)
        Pass({});
    if (GameState != STATE_MANUAL_CONSOLE)
        return;
    Ship* k = PlayerShip;
    Wait(SETTLE_PASSES);
    // The console shows the heading; the wanted one follows the keys.
    for (int turned = 0; turned < 180 && k->desiredHeading != heading; ++turned)
        Pass({HeadingDiff(heading, k->desiredHeading) > 0 ? VKEY_LEFT : VKEY_RIGHT});
    for (int step = 0; step < 30 && std::fabs(k->targetSpeed - speed) >= 0.25f; ++step) {
        const int command = speed == 0.0f ? 2 : k->targetSpeed < speed ? 0 : 1;
        while (ManualCursor != command && GameState == STATE_MANUAL_CONSOLE) {
            Pass({ManualCursor < command ? VKEY_DOWN : VKEY_UP});
            Wait(7);
        }
        Wait(SETTLE_PASSES);
        Pass({VKEY_ENTER});
    }
    Wait(SETTLE_PASSES);
    Pass({VKEY_M});
    for (int i = 0; i < 15 && GameState != STATE_SPACE_VIEW; ++i)
        Pass({});
}

void Pilot::FlyAndFight()
{
    const Ship* k = PlayerShip;
    Remember();
    const double energy = EnergyShown(k);
    // Charging stops with the banks nearly full, or once the gauge has not
    // risen for a while (a failed bank takes no charge).
    if (energy > chargePeak + 0.01) {
        chargePeak = energy;
        chargeRiseMs = elapsedMs;
    }
    // What the banks that still take a charge can hold: measured by the
    // last charge that stopped rising; low is low against that.
    chargeCeiling = std::max(chargeCeiling, energy);
    if (energy < RECHARGE_BELOW * chargeCeiling && !recharging) {
        recharging = true;
        chargePeak = energy;
        chargeRiseMs = elapsedMs;
    } else if (recharging && energy > RECHARGED_ABOVE) {
        recharging = false;
    } else if (recharging && SunInView() && elapsedMs - chargeRiseMs > 20000) {
        recharging = false;
        chargeCeiling = energy;
    }

    Sighting seen = HostileInView(k);
    if (!seen.found && blipsReadable)
        seen = HostileOnScanner(k);
    // Where to go: a hostile in sight; else, with the banks low, the nearest
    // sun; else the bearing marker, the last place a hostile was seen, or
    // the next sun or planet to look around.
    bool goal = false;
    bool atSun = false;
    double goalX = 0.0, goalY = 0.0;
    Place place;
    int mx = 0, my = 0;
    if (seen.found && (seen.exact || !recharging)) {
        goal = true;
        goalX = seen.x;
        goalY = seen.y;
    } else if (recharging && NearestPlace(suns, place)) {
        goal = true;
        goalX = place.x;
        goalY = place.y;
        atSun = SunInView();  // in view is what charges the banks
    } else if (BearingMarker(mx, my)) {
        goal = true;
        goalX = k->x + (mx - 400) * 10.0;
        goalY = k->y + (my - 300) * 10.0;
    } else if (NearestPlace(hostileSightings, place)) {
        goal = true;
        goalX = place.x;
        goalY = place.y;
    } else if (!landmarks.empty()) {
        const Place& next = landmarks[searchIndex % landmarks.size()];
        if (std::hypot(next.x - k->x, next.y - k->y) < PLACE_REACHED)
            ++searchIndex;
        goal = true;
        goalX = landmarks[searchIndex % landmarks.size()].x;
        goalY = landmarks[searchIndex % landmarks.size()].y;
    }
    const bool hunting = seen.found || !hostileSightings.empty();

    // The beams leave from the weapon mounts, the side ones 15 units off the
    // ship's line: close by, the pilot aims the line of a weapon that can
    // fire, the middle one first, as a player sees the beams go.
    int aimSlot = 0;
    for (int w = 0; w < 3; ++w) {
        if (SystemWorking(k, SYSTEM_WEAPON_1 + w)) {
            aimSlot = w;
            break;
        }
    }
    const double fromX = k->x + k->mountX[aimSlot];
    const double fromY = k->y + k->mountY[aimSlot];
    int want = searchHeading;
    double distance = 1e9;
    if (goal) {
        distance = std::hypot(goalX - k->x, goalY - k->y);
        want = seen.exact && distance < 1400 ? BearingTo(goalX - fromX, goalY - fromY)
                                             : BearingTo(goalX - k->x, goalY - k->y);
    } else if (elapsedMs % SEARCH_LEG_MS < 17) {
        searchHeading = (searchHeading + 90) % 360;
    }
    const int diff = HeadingDiff(want, k->heading);

    // Speed: closing in fast from afar, slowly near, resting at 1 close by
    // (which charges the banks).
    // Close by it stops and turns on the spot: flying on, it would circle
    // the hostile at the radius of its turn and never face it.
    // Above 2 flying costs energy; with the banks low the speed is cut to 2;
    // nearly empty, speed 1 charges them by more than the short scanner
    // takes, which keeps the scanner on.
    float speed = energy > 0.5 ? 4.0f : energy > 0.2 ? 3.0f : energy > 0.1 ? 2.0f : 1.0f;
    if (atSun)
        speed = 0.0f;  // the sun in view charges the banks
    else if (seen.exact && distance < 350)
        speed = 0.0f;
    else if (seen.exact && distance < 700)
        speed = 1.0f;
    else if (seen.exact && distance < 1400)
        speed = 2.0f;
    else if (seen.found && distance < 1500)
        speed = 1.0f;  // on the scanner close by, just out of view: let it come

    std::vector<int> keys;
    const bool flightKeys = SystemWorking(k, SYSTEM_WARP_DRIVE);
    if (!flightKeys) {
        // No flight key works: now and then from the manual control console.
        // Close by a hostile the heading counts to the degree; travelling,
        // a few degrees off are not worth a visit to the console.
        const int slack = seen.exact ? 0 : 8;
        const bool off = std::abs(diff) > slack || std::fabs(k->targetSpeed - speed) > 0.25f;
        if (off && !AnyFiring(k) && elapsedMs - lastConsoleSteerMs > 1500) {
            lastConsoleSteerMs = elapsedMs;
            SteerFromManualConsole(want, speed);
            return;
        }
    } else {
        if (!AnyFiring(k)) {
            if (diff > 0)
                keys.push_back(VKEY_LEFT);
            else if (diff < 0)
                keys.push_back(VKEY_RIGHT);
        }
        if (std::fabs(k->speed - speed) > 0.25f && std::fabs(k->targetSpeed - speed) > 0.25f)
            keys.push_back(speed == 0.0f ? VKEY_BACKSPACE : VKEY_F1 + static_cast<int>(speed) - 1);
    }
    // The detector: INTERMEDIATE while hunting; looking round, as wide as
    // the banks allow (a wider setting drains them faster).
    // A setting whose detector has failed shows no scanner: the next one
    // down that shows one, else up.
    int range = hunting || recharging ? 2 : energy > 0.5 ? 4 : energy > 0.3 ? 3 : 2;
    auto shows = [k](int r) { return SystemWorking(k, DetectorSystem(r)); };
    int usable = range;
    while (usable > 1 && !shows(usable))
        --usable;
    if (!shows(usable))
        for (usable = range + 1; usable < 4 && !shows(usable); ++usable) {
        }
    if (shows(usable))
        range = usable;
    // The banks' own cut: below a tenth no setting above SHORT stays, below
    // a quarter none above INTERMEDIATE, at half none above LONG.
    range = std::min(range, energy <= 0.1 ? 1 : energy <= 0.25 ? 2 : energy <= 0.5 ? 3 : 4);
    if (k->detectorRange != range && elapsedMs - lastDetectorMs > 400) {
        keys.push_back(k->detectorRange < range ? VKEY_COMMA : VKEY_STOP);
        lastDetectorMs = elapsedMs;
    }

    // One weapon key a pass, the first that fits.
    const bool ready = AnyReady(k);
    // Ahead when the beam, flying along the heading, passes within a hostile's
    // hit radius (16 units) of its centre.
    const double hd = k->heading * PI / 180.0;
    const double along = (goalX - fromX) * std::cos(hd) - (goalY - fromY) * std::sin(hd);
    const double across = (goalX - fromX) * std::sin(hd) + (goalY - fromY) * std::cos(hd);
    const bool ahead = seen.exact && distance < 1400 && along > 0.0 && std::fabs(across) < 12.0;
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
    case 3: Pass({keys[0], keys[1], keys[2]}); break;
    default: Pass({keys[0], keys[1], keys[2], keys[3]}); break;
    }
}

PilotResult Pilot::Play(int64_t maxGameMs)
{
    // Played on from an earlier call, the pilot keeps its own rhythm.
    if (nextStatusVisit == 0)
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
