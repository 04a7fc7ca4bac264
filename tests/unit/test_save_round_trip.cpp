// Saving a busy battle and loading it back, on real main-loop passes with the
// manual clock and the real deck maps.
//
// The battle: a scout and a hostile patrol attacking, one of the patrol
// breaking away from the player's ship, a ship flying back to its station,
// ships idle at home and one breaking up; a plasma bolt and the player's
// blaster beam in flight and its other weapons charging; explosions; two
// crew members walked to the weapons and
// navigation seats, the weapons console's cursor moved and a planet name
// typed at the navigation console; a third crew member opening a door, which
// is mid-cycle when the game is saved; messages in the list and the computer
// log.
//
// Loading it into a fresh start gives back every record, field by field
// (compared through tables of named fields, times relative to the clock, and
// references as indices), and saving again gives the same bytes. Loaded at a
// much later clock, the restored game goes on exactly as the saved one did:
// the door closes, the weapons become ready, the broken-up ship goes and the
// newest message is on the screen on the same passes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "consoles/comms_console.h"
#include "consoles/console_frame.h"
#include "consoles/manual_console.h"
#include "consoles/navigation_console.h"
#include "consoles/status_console.h"
#include "consoles/weapons_console.h"
#include "crew/crew.h"
#include "deckmap/crew_movement.h"
#include "deckmap/deck_map.h"
#include "engine/game_clock.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "play/save_game.h"
#include "space/damage.h"
#include "space/energy.h"
#include "space/messages.h"
#include "space/motion.h"
#include "space/star_system.h"
#include "space/star_system_save.h"
#include "space/weapons.h"
#include "support/console_screen.h"
#include "support/route_driver.h"

namespace fs = std::filesystem;

namespace {

const std::string GAME_DIR = VANTRELL_GAME_DIR;

constexpr uint32_t PASS_MS = 16;
const RouteCell WEAPONS_SEAT = {61, 66};
const RouteCell NAVIGATION_SEAT = {64, 66};
const char* const NO_OPERATOR = "NO OPERATOR EXISTS AT THAT CONSOLE.";

// A scout 900 units east of the player's start, a patrol of three behind it
// (ship 2 leads 3 and 4), and eight ships far away at their stations.
std::string ShipsDat()
{
    std::ostringstream out;
    out << "SCOUT 1900.0 9000.0\n"
           "LEADER 3600.0 9300.0\nPORT 3550.0 9250.0\nSTARBOARD 3550.0 9350.0\n";
    for (int i = 4; i < HOSTILE_SHIP_COUNT; ++i)
        out << "FAR " << 90000 + 1000 * i << ".0 90000.0\n";
    return out.str();
}

// --- the state as named values ---------------------------------------------

std::string Text(int32_t v) { return std::to_string(v); }
std::string Text(uint8_t v) { return std::to_string(v); }
std::string Text(bool v) { return v ? "true" : "false"; }
std::string Text(const std::string& v) { return "\"" + v + "\""; }
std::string Text(const SheetRect& r)
{
    return "[" + Text(r.left) + " " + Text(r.top) + " " + Text(r.right) + " " + Text(r.bottom) + "]";
}
std::string Text(double v)
{
    char s[40];
    std::snprintf(s, sizeof s, "%.17g", v);
    return s;
}
std::string Text(float v) { return Text(static_cast<double>(v)); }
template <class T, size_t N>
std::string Text(const T (&values)[N])
{
    std::string s;
    for (const T& v : values)
        s += (s.empty() ? "" : ",") + Text(v);
    return s;
}
std::string Text(const std::vector<int32_t>& values)
{
    std::string s;
    for (int32_t v : values)
        s += (s.empty() ? "" : ",") + Text(v);
    return s;
}

// Times are compared as offsets from the clock of the moment, as the save
// keeps them.
std::string Time(int64_t t) { return std::to_string(t - GameClock.now) + " ms"; }
template <size_t N>
std::string Time(const int64_t (&times)[N])
{
    std::string s;
    for (int64_t t : times)
        s += (s.empty() ? "" : ",") + Time(t);
    return s;
}

std::string ShipRef(const Ship* s) { return "ship " + std::to_string(ShipIndex(s)); }
std::string CrewRef(const CrewMember* m) { return m ? "crew slot " + std::to_string(m->slot) : "none"; }

std::string NodeRef(const MapNode* node)
{
    if (!node)
        return "none";
    for (int slot = 0; slot < 2; ++slot) {
        int i = 0;
        for (const MapNode* n = DeckMaps[slot].nodes; n; n = n->next, ++i)
            if (n == node)
                return "map " + std::to_string(slot) + " node " + std::to_string(i);
    }
    return "a node of no map";
}

template <class T>
struct Field {
    const char* name;
    std::function<std::string(const T&)> value;
};

#define FIELD(T, f) Field<T>{#f, [](const T& r) { return Text(r.f); }}
#define TIME_FIELD(T, f) Field<T>{#f, [](const T& r) { return Time(r.f); }}

const Field<Ship> SHIP_FIELDS[] = {
    FIELD(Ship, senderId),        FIELD(Ship, cornerX),        FIELD(Ship, cornerY),
    FIELD(Ship, mode),            FIELD(Ship, kind),           FIELD(Ship, x),
    FIELD(Ship, y),               FIELD(Ship, homeX),          FIELD(Ship, homeY),
    FIELD(Ship, forcewallRaised), FIELD(Ship, heading),        FIELD(Ship, desiredHeading),
    FIELD(Ship, driftHeading),    FIELD(Ship, turnStep),       FIELD(Ship, speed),
    FIELD(Ship, maxSpeed),        FIELD(Ship, targetSpeed),    TIME_FIELD(Ship, speedStepTime),
    TIME_FIELD(Ship, turnStepTime), TIME_FIELD(Ship, repairTime), TIME_FIELD(Ship, frameTime),
    TIME_FIELD(Ship, breakupTime), FIELD(Ship, spriteFrame),   FIELD(Ship, banks),
    FIELD(Ship, bankMax),         FIELD(Ship, weaponKind),     FIELD(Ship, weaponState),
    FIELD(Ship, mountX),          FIELD(Ship, mountY),         TIME_FIELD(Ship, weaponTime),
    FIELD(Ship, weaponArmed),     FIELD(Ship, systems),        FIELD(Ship, systemMax),
    FIELD(Ship, energyCapacity),  FIELD(Ship, solarRecharge),  FIELD(Ship, aiControlled),
    FIELD(Ship, side),            FIELD(Ship, signature),      FIELD(Ship, baseSignature),
    FIELD(Ship, detectedCount),   FIELD(Ship, accelDelay),     FIELD(Ship, detectorRange),
    FIELD(Ship, maxDetectorRange), FIELD(Ship, inRangeCount),  TIME_FIELD(Ship, modeTime),
    {"target", [](const Ship& s) { return ShipRef(s.target); }},
    {"leader", [](const Ship& s) { return ShipRef(s.leader); }},
    {"commsOperator", [](const Ship& s) { return CrewRef(s.operators[CONSOLE_COMMS]); }},
    {"manualOperator", [](const Ship& s) { return CrewRef(s.operators[CONSOLE_MANUAL]); }},
    {"navigationOperator", [](const Ship& s) { return CrewRef(s.operators[CONSOLE_NAVIGATION]); }},
    {"statusOperator", [](const Ship& s) { return CrewRef(s.operators[CONSOLE_STATUS]); }},
    {"weaponsOperator", [](const Ship& s) { return CrewRef(s.operators[CONSOLE_WEAPONS]); }},
};

const Field<Bolt> BOLT_FIELDS[] = {
    FIELD(Bolt, x),     FIELD(Bolt, y),         FIELD(Bolt, speed), TIME_FIELD(Bolt, fireTime),
    FIELD(Bolt, state), FIELD(Bolt, direction),
    {"target", [](const Bolt& b) { return ShipRef(b.target); }},
    {"owner", [](const Bolt& b) { return ShipRef(b.owner); }},
};

const Field<Beam> BEAM_FIELDS[] = {
    FIELD(Beam, headX),     FIELD(Beam, headY),     FIELD(Beam, tailX),     FIELD(Beam, tailY),
    FIELD(Beam, speed),     TIME_FIELD(Beam, fireTime), FIELD(Beam, state), FIELD(Beam, direction),
    FIELD(Beam, weapon),    FIELD(Beam, tailLessX), FIELD(Beam, tailMoreX), FIELD(Beam, tailLessY),
    FIELD(Beam, tailMoreY),
    {"owner", [](const Beam& b) { return ShipRef(b.owner); }},
};

const Field<Explosion> EXPLOSION_FIELDS[] = {
    FIELD(Explosion, x),     FIELD(Explosion, y),     FIELD(Explosion, srcX1), FIELD(Explosion, srcY1),
    FIELD(Explosion, srcX2), FIELD(Explosion, srcY2), FIELD(Explosion, size),  FIELD(Explosion, alive),
    FIELD(Explosion, frame), TIME_FIELD(Explosion, stepTime),
};

const Field<CrewMember> CREW_FIELDS[] = {
    FIELD(CrewMember, slot),       FIELD(CrewMember, name),       FIELD(CrewMember, mapIndex),
    FIELD(CrewMember, cornerX),    FIELD(CrewMember, cornerY),    FIELD(CrewMember, heading),
    FIELD(CrewMember, turnCos),    FIELD(CrewMember, turnSin),    TIME_FIELD(CrewMember, frameTime),
    FIELD(CrewMember, frame),      FIELD(CrewMember, size),       FIELD(CrewMember, x),
    FIELD(CrewMember, y),          FIELD(CrewMember, posture),    FIELD(CrewMember, strength),
    FIELD(CrewMember, endurance),  FIELD(CrewMember, initiative), FIELD(CrewMember, dexterity),
    FIELD(CrewMember, perception), FIELD(CrewMember, willPower),  FIELD(CrewMember, reason),
    FIELD(CrewMember, charisma),   FIELD(CrewMember, empathy),    FIELD(CrewMember, hp),
    FIELD(CrewMember, computer),   FIELD(CrewMember, electronics), FIELD(CrewMember, firearms),
    FIELD(CrewMember, stealth),    FIELD(CrewMember, pilot),      FIELD(CrewMember, telepathy),
    {"nextOnMap", [](const CrewMember& m) { return CrewRef(m.nextOnMap); }},
    {"seat", [](const CrewMember& m) { return NodeRef(m.seat); }},
    {"ship", [](const CrewMember& m) { return ShipRef(m.ship); }},
};

const Field<MapNode> NODE_FIELDS[] = {
    FIELD(MapNode, kind),  FIELD(MapNode, tile),     FIELD(MapNode, column),          FIELD(MapNode, row),
    FIELD(MapNode, state), FIELD(MapNode, blocking), TIME_FIELD(MapNode, triggerTime),
};

const Field<MessageNode> MESSAGE_FIELDS[] = {
    FIELD(MessageNode, sender), FIELD(MessageNode, colour), FIELD(MessageNode, text)};

const Field<Planet> PLANET_FIELDS[] = {
    FIELD(Planet, name), FIELD(Planet, x),       FIELD(Planet, y),      FIELD(Planet, screenX),
    FIELD(Planet, screenY), FIELD(Planet, picture), FIELD(Planet, visible),
};

const Field<Sun> SUN_FIELDS[] = {
    FIELD(Sun, x),       FIELD(Sun, y),       FIELD(Sun, baseX),   FIELD(Sun, baseY),    FIELD(Sun, screenX),
    FIELD(Sun, screenY), FIELD(Sun, picture), FIELD(Sun, visible), FIELD(Sun, parallax),
};

const Field<Star> STAR_FIELDS[] = {FIELD(Star, x), FIELD(Star, y), FIELD(Star, drift), FIELD(Star, layer)};

int32_t MapSlot(const DeckMap* map) { return map ? static_cast<int32_t>(map - DeckMaps) : -1; }

// The single values of every module: game state, selection, stamps, console
// cursors and lights, the current map and its view limits.
const Field<int> GLOBAL_FIELDS[] = {
    {"GameState", [](int) { return Text(GameState); }},
    {"ReturnState", [](int) { return Text(ReturnState); }},
    {"LastActionTime", [](int) { return Time(LastActionTime); }},
    {"PlayerShip", [](int) { return ShipRef(PlayerShip); }},
    {"SpeedKeyTime", [](int) { return Time(SpeedKeyTime); }},
    {"TurnKeyTime", [](int) { return Time(TurnKeyTime); }},
    {"RepairTarget", [](int) { return Text(RepairTarget); }},
    {"MessageCount", [](int) { return Text(MessageCount); }},
    {"LastMessageTime", [](int) { return Time(LastMessageTime); }},
    {"ComputerLog", [](int) { return Text(ComputerLog); }},
    {"CurrentCrewMember", [](int) { return CrewRef(CurrentCrewMember); }},
    {"SelectedCrewIndex", [](int) { return Text(SelectedCrewIndex); }},
    {"CrewSelectTime", [](int) { return Time(CrewSelectTime); }},
    {"CurrentMap", [](int) { return Text(MapSlot(CurrentMap)); }},
    {"MoveTime", [](int) { return Time(MoveTime); }},
    {"TurnTime", [](int) { return Time(TurnTime); }},
    {"view limits",
     [](int) {
         return Text(MapPixelWidth) + "," + Text(MapPixelHeight) + "," + Text(ViewMinX) + "," + Text(ViewMaxX) +
                "," + Text(ViewMinY) + "," + Text(ViewMaxY) + "," + Text(MaxFirstColumn) + "," + Text(MaxFirstRow);
     }},
    {"StatusCursor", [](int) { return Text(StatusCursor); }},
    {"WeaponsCursor", [](int) { return Text(WeaponsCursor); }},
    {"ManualCursor", [](int) { return Text(ManualCursor); }},
    {"NavTyping", [](int) { return Text(NavTyping); }},
    {"NavInput", [](int) { return Text(NavInput); }},
    {"NavLastKey", [](int) { return Text(static_cast<int32_t>(NavLastKey)); }},
    {"NavLastKeyTime", [](int) { return Time(NavLastKeyTime); }},
    {"MessageScroll", [](int) { return Text(MessageScroll); }},
    {"MessageSingleView", [](int) { return Text(MessageSingleView); }},
    {"ConsoleButtonLit", [](int) { return Text(ConsoleButtonLit); }},
    {"ConsoleButtonTime", [](int) { return Time(ConsoleButtonTime); }},
};

using Snapshot = std::vector<std::pair<std::string, std::string>>;

template <class T, size_t N>
void Add(Snapshot& snap, const std::string& record, const T& r, const Field<T> (&fields)[N])
{
    for (const Field<T>& f : fields)
        snap.emplace_back(record + " " + f.name, f.value(r));
}

// Every record in list order, so a record out of its place differs too.
template <class T, size_t N>
void AddList(Snapshot& snap, const std::string& kind, const T* head, const Field<T> (&fields)[N])
{
    int i = 0;
    for (const T* r = head; r; r = r->next, ++i)
        Add(snap, kind + " " + std::to_string(i), *r, fields);
    snap.emplace_back(kind + " count", std::to_string(i));
}

Snapshot TakeSnapshot()
{
    Snapshot snap;
    Add(snap, "game", 0, GLOBAL_FIELDS);
    AddList(snap, "ship", ShipList, SHIP_FIELDS);
    AddList(snap, "bolt", BoltList, BOLT_FIELDS);
    AddList(snap, "beam", BeamList, BEAM_FIELDS);
    AddList(snap, "explosion", ExplosionList, EXPLOSION_FIELDS);
    AddList(snap, "message", MessageList, MESSAGE_FIELDS);
    for (int slot = 0; slot < 2; ++slot) {
        const std::string map = "map " + std::to_string(slot);
        AddList(snap, map + " node", DeckMaps[slot].nodes, NODE_FIELDS);
        std::string onMap;
        for (const CrewMember* m = DeckMaps[slot].crew; m; m = m->nextOnMap)
            onMap += CrewRef(m) + ";";
        snap.emplace_back(map + " crew list", onMap);
    }
    for (int i = 0; i < CREW_COUNT; ++i)
        Add(snap, "crew " + std::to_string(i), Characters[FIRST_CREW_SLOT + i], CREW_FIELDS);
    for (int i = 0; i < PLANET_COUNT; ++i)
        Add(snap, "planet " + std::to_string(i), Planets[i], PLANET_FIELDS);
    for (int i = 0; i < SUN_COUNT; ++i)
        Add(snap, "sun " + std::to_string(i), Suns[i], SUN_FIELDS);
    for (int i = 0; i < STAR_COUNT; ++i)
        Add(snap, "star " + std::to_string(i), Stars[i], STAR_FIELDS);
    return snap;
}

// Field by field; every difference is named.
::testing::AssertionResult SameState(const Snapshot& saved, const Snapshot& loaded)
{
    std::ostringstream diff;
    int differences = 0;
    for (size_t i = 0; i < std::max(saved.size(), loaded.size()); ++i) {
        const std::string name = i < saved.size() ? saved[i].first : loaded[i].first;
        if (i < saved.size() && i < loaded.size() && saved[i] == loaded[i])
            continue;
        if (++differences <= 20)
            diff << "\n  " << name << ": saved " << (i < saved.size() ? saved[i].second : "(nothing)") << ", loaded "
                 << (i < loaded.size() && loaded[i].first == name ? loaded[i].second : "(nothing)");
    }
    if (differences == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differences << " fields differ:" << diff.str();
}

::testing::AssertionResult SameBytes(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    if (a == b)
        return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    return ::testing::AssertionFailure() << "payloads of " << a.size() << " and " << b.size()
                                         << " bytes first differ at byte " << i;
}

int CountModes(int32_t mode)
{
    int n = 0;
    for (const Ship* s = ShipList; s; s = s->next)
        n += s != PlayerShip && s->mode == mode;
    return n;
}

// A hostile bolt that is still in flight a few passes later: young enough
// and far enough from its target.
bool LastingHostileBoltInFlight()
{
    for (const Bolt* b = BoltList; b; b = b->next)
        if (b->state == 1 && b->owner && b->owner != PlayerShip && GameClock.now - b->fireTime < 2500 &&
            b->target && std::hypot(b->x - b->target->x, b->y - b->target->y) > 150)
            return true;
    return false;
}

bool HostileBoltInFlight()
{
    for (const Bolt* b = BoltList; b; b = b->next)
        if (b->state == 1 && b->owner && b->owner != PlayerShip)
            return true;
    return false;
}

bool PlayerBeamInFlight()
{
    for (const Beam* b = BeamList; b; b = b->next)
        if (b->owner == PlayerShip && b->state != BeamDead)
            return true;
    return false;
}

const MapNode* CyclingDoor()
{
    for (const MapNode* n = DeckMaps[MAP_SLOT_SHIP].nodes; n; n = n->next)
        if (n->kind == NodeDoor && n->state != 0)
            return n;
    return nullptr;
}

bool NewestMessageDrawn()
{
    return MessageList && TextAt(MessageList->text, 465, 0, MessageList->colour);
}

// What one pass shows of the things that run on timers.
struct Seen {
    int state;
    int32_t door;         // the state of the door mid-cycle, 0 once none is
    std::vector<int32_t> weapons;  // the player's five weapon states
    int32_t ships;
    bool bolts;
    bool message;  // the newest message drawn at the top of the space view
    bool operator==(const Seen& o) const
    {
        return state == o.state && door == o.door && weapons == o.weapons && ships == o.ships &&
               bolts == o.bolts && message == o.message;
    }
};

std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    return out << "state " << s.state << ", door " << s.door << ", weapons " << Text(s.weapons) << ", ships " << s.ships
               << ", bolts " << s.bolts << ", message " << s.message;
}

class SaveRoundTripTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        if (IsSkipped())
            return;
        fs::create_directories("DAT");
        for (const auto& entry : fs::directory_iterator(GAME_DIR + "/DAT"))
            fs::copy_file(entry.path(), fs::path("DAT") / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
        WriteFile("DAT/ships.dat", ShipsDat());
        ResetGameTables();
        LoadWorld();
        ASSERT_NE(PlayerShip, nullptr);
        std::srand(20261215);
        GameClock.last = ManualClockValue();
    }

    void Tap(int vk)
    {
        driver.Idle(250);  // past the shared key debounce
        driver.Pass({vk});
    }

    // The last far ship is blown 20,000 units off its station, so it flies
    // back there for the rest of the test.
    static Ship* DisplaceFarShip()
    {
        Ship* far = nullptr;
        for (Ship* s = ShipList; s; s = s->next)
            if (s != PlayerShip && s->homeX >= 90000)
                far = s;
        far->x -= 20000;
        return far;
    }

    // The last far ship idle at its station (never the one flying back)
    // breaks up; one is always left idle.
    static void BlowUpAFarShip(const Ship* returning)
    {
        Ship* victim = nullptr;
        int idle = 0;
        for (Ship* s = ShipList; s; s = s->next)
            if (s != returning && s->homeX >= 90000 && s->mode == ModeIdle) {
                victim = s;
                ++idle;
            }
        if (idle > 1)
            DamageShip(victim, 1000000);
    }

    static Ship* ShipHomedAt(double x, double y)
    {
        for (Ship* s = ShipList; s; s = s->next)
            if (s->homeX == x && s->homeY == y)
                return s;
        return nullptr;
    }

    // The battle, set on the ships as they stand rather than flown into, so
    // that what is saved does not hang on how the hostiles happen to fly:
    // the scout and two of the patrol attack the player's ship, the third
    // breaks away from it, the displaced far ship flies home and another far
    // ship breaks up through the game's own damage; the patrol's leader has
    // just fired a plasma bolt and the player's ship a blaster beam, through
    // the game's own firing, and the scout shows a hit.
    static void JoinBattle(Ship* returning)
    {
        Ship* scout = ShipHomedAt(1900.0, 9000.0);
        Ship* leader = ShipHomedAt(3600.0, 9300.0);
        Ship* port = ShipHomedAt(3550.0, 9250.0);
        Ship* starboard = ShipHomedAt(3550.0, 9350.0);
        ASSERT_TRUE(scout && leader && port && starboard);
        for (Ship* s : {scout, leader, port, starboard}) {
            s->target = PlayerShip;
            s->mode = ModeAttacking;
        }
        port->mode = ModeEvading;
        port->modeTime = GameClock.now;
        port->desiredHeading = (port->heading + 180) % 360;
        returning->mode = ModeReturning;
        BlowUpAFarShip(returning);
        ASSERT_EQ(CountModes(ModeBreakingUp), 1);

        ASSERT_EQ(leader->weaponKind[0], KindPlasmaBolt);
        leader->forcewallRaised = 0;
        FireWeapon(leader, 0);
        ASSERT_EQ(PlayerShip->weaponKind[0], KindBlaster);
        FireWeapon(PlayerShip, 0);
        // An earlier beam's hit on the scout still burning.
        AddHitExplosion(scout->x, scout->y);
        ASSERT_TRUE(LastingHostileBoltInFlight());
    }

    // The scout's controls are below half, so it never breaks away: it keeps
    // attacking while the others evade when they come close.
    static void DamageScoutControls()
    {
        Ship* scout = nullptr;
        for (Ship* s = ShipList; s; s = s->next)
            if (s->homeX == 1900.0)
                scout = s;
        ASSERT_NE(scout, nullptr);
        scout->systems[SYSTEM_CONTROL] = scout->systemMax[SYSTEM_CONTROL] / 2 - 1;
    }

    // Walks the current crew member next to the door nearest to it and turns
    // it to face the door.
    void StandFacingADoor()
    {
        CrewMember* m = CurrentCrewMember;
        RouteCell best = {};
        int bestHeading = 0;
        size_t bestLength = 0;
        for (const MapNode* n = CurrentMap->nodes; n; n = n->next) {
            if (n->kind != NodeDoor)
                continue;
            // Door codes of tile rows 8..11 stand in north-south walls.
            const bool northSouthWall = n->tile < 288;
            for (int side : {-1, 1}) {
                RouteCell cell = {n->column + (northSouthWall ? side : 0), n->row + (northSouthWall ? 0 : side)};
                size_t length = driver.Plan(*m, cell).size();
                if (length == 0 || (bestLength != 0 && length >= bestLength))
                    continue;
                best = cell;
                bestLength = length;
                // Heading 0 faces +column, 90 faces -row.
                bestHeading = northSouthWall ? (side < 0 ? 0 : 180) : (side < 0 ? 270 : 90);
            }
        }
        ASSERT_GT(bestLength, 0u) << "no door can be reached";
        ASSERT_TRUE(driver.WalkToCell(best)) << driver.Failure();
        for (int pass = 0; pass < 120; ++pass) {
            int diff = ((bestHeading - m->heading) % 360 + 540) % 360 - 180;
            if (std::abs(diff) <= 10)
                return;
            driver.Pass({diff > 0 ? VKEY_LEFT : VKEY_RIGHT});
        }
        FAIL() << "could not turn to face the door";
    }

    void BuildBusyBattle()
    {
        // Crew to the weapons and navigation seats.
        ASSERT_TRUE(driver.Select(0)) << driver.Failure();
        ASSERT_TRUE(driver.SitAt(WEAPONS_SEAT)) << driver.Failure();
        ASSERT_TRUE(driver.Select(1)) << driver.Failure();
        ASSERT_TRUE(driver.SitAt(NAVIGATION_SEAT)) << driver.Failure();

        // The weapons console's cursor one down; a planet name typed at the
        // navigation console.
        Tap(VKEY_W);
        ASSERT_EQ(GameState, STATE_WEAPONS_CONSOLE);
        Tap(VKEY_DOWN);
        Tap(VKEY_W);
        Tap(VKEY_N);
        ASSERT_EQ(GameState, STATE_NAVIGATION_CONSOLE);
        // Typing busy-waits on the clock, so the clock moves on with each
        // read while typing.
        SetManualClockStep(1);
        Tap(VKEY_ENTER);
        for (int key : {VKEY_E, VKEY_A, VKEY_R})
            Tap(key);
        Tap(VKEY_ENTER);
        SetManualClockStep(0);
        Tap(VKEY_N);
        ASSERT_EQ(NavInput, "EAR");
        ASSERT_EQ(GameState, STATE_DECK_MAP);

        // A third crew member waits in front of a door.
        ASSERT_TRUE(driver.Select(2)) << driver.Failure();
        ASSERT_NO_FATAL_FAILURE(StandFacingADoor());
        CrewMember* doorman = CurrentCrewMember;

        // Back in space, where 0 also drops the selection; C finds nobody at
        // the comms console and says so.
        Tap(VKEY_0);
        Tap(VKEY_0);
        ASSERT_EQ(GameState, STATE_SPACE_VIEW);
        ASSERT_EQ(SelectedCrewIndex, -1);
        Tap(VKEY_C);
        Ship* returning = DisplaceFarShip();
        ASSERT_NO_FATAL_FAILURE(DamageScoutControls());

        // Every weapon armed; they charge meanwhile.
        Tap(VKEY_CONTROL);

        // Keys are open: 3 shows the deck map at once and the door ahead opens.
        Tap(VKEY_3);
        ASSERT_EQ(GameState, STATE_DECK_MAP);
        ASSERT_EQ(CurrentCrewMember, doorman);
        driver.Pass({VKEY_SPACE});
        driver.Pass({});
        ASSERT_NO_FATAL_FAILURE(JoinBattle(returning));
        ExpectBusy();
    }

    // Every ingredient of the battle is there.
    static void ExpectBusy()
    {
        for (int32_t mode : {ModeAttacking, ModeBreakingUp, ModeIdle, ModeEvading, ModeReturning})
            EXPECT_GT(CountModes(mode), 0) << "no hostile in mode " << mode;
        EXPECT_TRUE(HostileBoltInFlight());
        EXPECT_TRUE(PlayerBeamInFlight());
        EXPECT_NE(ExplosionList, nullptr);
        const MapNode* door = CyclingDoor();
        ASSERT_NE(door, nullptr) << "no door mid-cycle";
        EXPECT_LT(door->state, 5) << "the door was opened just now";
        EXPECT_EQ(PlayerShip->operators[CONSOLE_WEAPONS], RosterMember(0));
        EXPECT_EQ(PlayerShip->operators[CONSOLE_NAVIGATION], RosterMember(1));
        EXPECT_NE(RosterMember(0)->seat, nullptr);
        EXPECT_EQ(WeaponsCursor, 1);
        EXPECT_EQ(NavInput, "EAR");
        EXPECT_GT(MessageCount, 1);
        int noOperator = 0;
        for (const MessageNode* m = MessageList; m; m = m->next)
            noOperator += m->text == NO_OPERATOR;
        EXPECT_EQ(noOperator, 1);
        EXPECT_FALSE(ComputerLog[0].empty());
        EXPECT_EQ(GameState, STATE_DECK_MAP);
    }

    // Loads a payload into a fresh start with the clock laterMs after the
    // moment it was saved, as the title menu would after a restart.
    static void LoadLater(const std::vector<uint8_t>& payload, int64_t savedAt, uint32_t laterMs)
    {
        ResetGameTables();
        SetManualClock(static_cast<uint32_t>(savedAt) + laterMs);
        ReadGameClock();
        std::string why;
        ASSERT_TRUE(LoadGamePayload(payload, why)) << why;
    }

    // What the game shows pass by pass from here on, with a fixed seed: on
    // the deck map until every door has closed, then on the space view until
    // well after the newest message has left the screen.
    std::vector<Seen> Continue()
    {
        std::srand(4242);
        // No ambient track starts during the run: the stamp is not saved (a
        // resumed game starts its music afresh) and choosing one draws a
        // random number.
        AmbientTrackTime = GameClock.now;
        std::vector<Seen> trace;
        auto note = [&](bool messageShown) {
            const MapNode* door = CyclingDoor();
            std::vector<int32_t> weapons(std::begin(PlayerShip->weaponState), std::end(PlayerShip->weaponState));
            trace.push_back({GameState, door ? door->state : 0, weapons, ShipCount(), BoltList != nullptr,
                             messageShown});
        };
        for (int pass = 0; pass < 400 && CyclingDoor(); ++pass) {
            driver.Pass({});
            note(false);
        }
        driver.Pass({VKEY_0});
        for (int pass = 0; pass < 800; ++pass) {
            driver.Pass({});
            note(NewestMessageDrawn());
        }
        return trace;
    }

    RouteDriver driver{PASS_MS};
};

TEST_F(SaveRoundTripTest, ABusyBattleLoadsBackFieldByFieldAndSavesToTheSameBytes)
{
    ASSERT_NO_FATAL_FAILURE(BuildBusyBattle());

    const Snapshot saved = TakeSnapshot();
    const std::vector<uint8_t> a = SaveGamePayload();
    ASSERT_NO_FATAL_FAILURE(LoadLater(a, GameClock.now, 3600000));
    EXPECT_TRUE(SameState(saved, TakeSnapshot()));
    EXPECT_TRUE(SameBytes(a, SaveGamePayload()));
}

TEST_F(SaveRoundTripTest, ARestoredBattleCarriesOnPassForPassAsTheSavedOne)
{
    ASSERT_NO_FATAL_FAILURE(BuildBusyBattle());
    const int64_t savedAt = GameClock.now;
    const std::vector<uint8_t> payload = SaveGamePayload();
    const std::vector<Seen> original = Continue();
    const std::vector<uint8_t> originalEnd = SaveGamePayload();

    // An hour later, on a fresh start.
    ASSERT_NO_FATAL_FAILURE(LoadLater(payload, savedAt, 3600000));
    const std::vector<Seen> restored = Continue();

    ASSERT_EQ(original.size(), restored.size()) << "the doors closed on another pass";
    for (size_t i = 0; i < original.size(); ++i)
        ASSERT_EQ(original[i], restored[i]) << "pass " << i << " after loading";
    EXPECT_TRUE(SameBytes(originalEnd, SaveGamePayload()));

    // What carried on: the door closed after a while, not at once; a weapon
    // that was firing or recharging became ready a while later; the ship
    // breaking up went; bolts were still flying; a message was drawn.
    auto first = [&](const std::function<bool(const Seen&)>& pred) {
        for (size_t i = 0; i < restored.size(); ++i)
            if (pred(restored[i]))
                return static_cast<int>(i);
        return -1;
    };
    EXPECT_GT(first([](const Seen& s) { return s.door == 0; }), 10) << "the door closed at once";
    int readyLater = 0;
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w) {
        if (restored.front().weapons[w] != WeaponCharging && restored.front().weapons[w] != WeaponFiring)
            continue;
        readyLater += first([w](const Seen& s) { return s.weapons[w] == WeaponReady; }) > 10;
    }
    EXPECT_GT(readyLater, 0) << "no weapon firing or charging when saved became ready a while later";
    EXPECT_EQ(restored.back().ships, restored.front().ships - 1) << "the ship breaking up was not removed";
    EXPECT_TRUE(restored.front().bolts);
    EXPECT_GE(first([](const Seen& s) { return s.message; }), 0) << "no message on the screen after loading";
}

}  // namespace

// ---------------------------------------------------------- list limits ----

namespace {

// How far past its limit each list is filled.
constexpr int OVER = 10;

// The game's own adding calls, run past the longest lists a saved game holds:
// the running game keeps the newest within each limit, and its save loads.
class SaveListLimitTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        LoadWorld();  // no DAT files: the player's ship alone
        ReadGameClock();
        player = PlayerShip;
    }

    template <class T>
    static int32_t Length(const T* head)
    {
        int32_t n = 0;
        for (; head; head = head->next)
            ++n;
        return n;
    }

    template <class T>
    static const T* Oldest(const T* head)
    {
        while (head && head->next)
            head = head->next;
        return head;
    }

    Ship* player = nullptr;
};

}  // namespace

TEST_F(SaveListLimitTest, EveryListStaysWithinWhatTheSaveReaderTakesAndTheSaveLoads)
{
    const std::string longText(MESSAGE_TEXT_LIMIT + OVER, 'A');
    // Each list filled past its limit on a fresh game, one at a time. A
    // projectile or explosion is made a unit further along x each time, so
    // the oldest one kept tells how many went first.
    struct Case {
        const char* list;
        std::function<void(Ship*)> fill;
        std::function<void()> expectWithin;
    };
    const Case cases[] = {
        {"bolts",
         [](Ship* player) {
             player->weaponKind[3] = KindPlasmaBolt;
             for (int i = 0; i < BOLT_LIST_LIMIT + OVER; ++i) {
                 player->x = i;
                 FireWeapon(player, 3);
             }
         },
         [] {
             ASSERT_EQ(Length(BoltList), BOLT_LIST_LIMIT);
             EXPECT_EQ(Oldest(BoltList)->x, OVER);
             EXPECT_EQ(BoltList->x, BOLT_LIST_LIMIT + OVER - 1);
         }},
        {"beams",
         [](Ship* player) {
             player->mountX[0] = player->mountY[0] = 0;
             for (int i = 0; i < BEAM_LIST_LIMIT + OVER; ++i) {
                 player->x = i;
                 FireWeapon(player, 0);
             }
         },
         [] {
             ASSERT_EQ(Length(BeamList), BEAM_LIST_LIMIT);
             EXPECT_EQ(Oldest(BeamList)->tailX, OVER);
         }},
        {"explosions",
         [](Ship*) {
             for (int i = 0; i < EXPLOSION_LIST_LIMIT + OVER; ++i)
                 AddExplosion(i, 0, EXPLOSION_SMALL);
         },
         [] {
             ASSERT_EQ(Length(ExplosionList), EXPLOSION_LIST_LIMIT);
             EXPECT_EQ(Oldest(ExplosionList)->x, OVER);
         }},
        {"messages",
         [&longText](Ship*) {
             for (int i = 0; i < MESSAGE_LIST_LIMIT + OVER; ++i)
                 PostMessage(std::to_string(i) + longText, 0, 1);
         },
         [] {
             EXPECT_EQ(MessageCount, MESSAGE_LIST_LIMIT);
             ASSERT_EQ(Length(MessageList), MESSAGE_LIST_LIMIT);
             EXPECT_EQ(MessageList->text.size(), MESSAGE_TEXT_LIMIT);
             EXPECT_EQ(MessageList->text.substr(0, 2), std::to_string(MESSAGE_LIST_LIMIT + OVER - 1));
         }},
        {"computer log",
         [&longText](Ship*) {
             for (int i = 0; i < COMPUTER_LOG_LINES + OVER; ++i)
                 PostMessage(longText, SENDER_PLAYER_SHIP, 3);
         },
         [] {
             for (const std::string& line : ComputerLog)
                 EXPECT_EQ(line.size(), MESSAGE_TEXT_LIMIT);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        ResetGameTables();
        LoadWorld();
        ReadGameClock();  // as a pass does: message stamps follow the clock
        c.fill(PlayerShip);
        c.expectWithin();

        const std::vector<uint8_t> payload = SaveGamePayload();
        ResetGameTables();
        std::string why;
        EXPECT_TRUE(LoadGamePayload(payload, why)) << why;
        c.expectWithin();
        EXPECT_TRUE(SameBytes(payload, SaveGamePayload()));
    }
}
