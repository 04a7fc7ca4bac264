// Seating a crew member at a console as a player does, in the real game under
// Xvfb with real keys: 6 shows BRUN HOL's deck map, the arrow keys walk him to
// the navigation seat, Space seats him, N opens the navigation console with
// its title and N closes it again onto his map. A second walk goes on past
// that seat into the manual seat, and the ship, flown from there, is saved on
// quitting and resumed where it stopped.
//
// The walk is steered by what the map shows: the MAP X and MAP Y readouts,
// read glyph by glyph off the screen. The game runs on a real clock, so how
// far a key hold carries him or turns him varies with the load; every hold
// ends on what the readouts show, and every wait has a deadline.
//
// The route. BRUN HOL starts at (2037, 2177) facing east, two cells south of
// the navigation seat (64, 66). The cell north of the seat holds the manual
// control desk, so walking north up column 64 he stops on the seat cell by
// himself, provided his centre x lies in 2048..2063: there his corners pass
// clear of the weapons desk (62, 66) and the navigation desk (65, 66) on
// either side of the seat. Against the desk, held Up turns him left 2
// degrees a frame until his front clears the desk's west edge and he walks
// on into the manual seat's cell; the further east he stands, the longer
// that takes (from x 2058 some 19 frames), so he aims there and Up is let go
// as soon as the readouts show him stopped. Rows 67 to 71 south of the desks
// are open floor.
//   1. Facing east, Up and Down move him along x: to x = 2058. At the start he
//      faces exactly east.
//   2. Left turns him to about north. The heading is not shown and a hold
//      turns him by a varying number of 4-degree steps, so it is measured:
//      Down walks him straight back some 50 pixels along his heading, Up
//      brings him to where he stood, and the direction of the walk, to the
//      nearest multiple of 4 degrees, is his heading. Short holds of Left or
//      Right correct it until his line meets the desk in the seat's columns.
//      Should he have strayed too far sideways for that, he turns back east
//      (measured the same way) and step 1 is done again.
//   3. Up until he stops against the desk, then Space.
#include <X11/keysym.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "game_flow.h"
#include "harness.h"
#include "screen_text.h"
#include "support/basics.h"
#include "title_menu.h"

namespace e2e {
namespace {

const Ms START_TIMEOUT = Seconds(30);
const Ms STEP_TIMEOUT = Seconds(10);
const Ms MOVE_TIMEOUT = Seconds(20);
const Ms EXIT_TIMEOUT = Seconds(30);
// The game turns a crew member at most once a frame (60 per second).
constexpr int MS_PER_TURN = 17;

constexpr int COORDINATE_COLOUR = 3;
constexpr int CONSOLE_TEXT_COLOUR = 2;
constexpr int SHIP_READOUT_COLOUR = 3;
const Rect READOUTS = {0, 87, 240, 26};
const char* const TITLE = "NAVIGATION CONSOLE";

constexpr double PI = 3.14159265358979;
constexpr int START_X = 2037, START_Y = 2177;
// The seat's column of centres is 2048..2063; see the route above for the aim.
constexpr int SEAT_LEFT = 2048, SEAT_RIGHT = 2063, AIM_X = 2058;
// A step is taken while his front probe, 16 pixels ahead, is still south of
// the desk's row 65 (y 2080..2111), so he stops with his centre at y
// 2124..2127: Up is let go once the readouts show 2127 or less, and his line
// is judged where it crosses 2126.
constexpr double DESK_STOP_Y = 2126;
constexpr int LAST_STEP_Y = 2127;
// Where he stands once seated: the middle of cell (64, 66).
constexpr int SEATED_X = 64 * 32 + 16, SEATED_Y = 66 * 32 + 16;
constexpr int MANUAL_SEAT_COLUMN = 63, MANUAL_SEAT_ROW = 65;
constexpr int MANUAL_SEATED_X = MANUAL_SEAT_COLUMN * 32 + 16, MANUAL_SEATED_Y = MANUAL_SEAT_ROW * 32 + 16;
// Over 50 pixels, readouts truncated to whole pixels give the direction of a
// walk to within atan(sqrt 2 / 50), 1.6 degrees: the nearest multiple of 4
// is the heading.
constexpr int MEASURE_DISTANCE = 50;

struct Position {
    int x = 0, y = 0;
};

std::string Describe(Position p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

double Distance(Position a, Position b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }

bool Readouts(const Image& s, const Image& font, Position* p)
{
    return ReadNumberAfter(s, font, "MAP X: ", 0, 87, COORDINATE_COLOUR, &p->x) &&
           ReadNumberAfter(s, font, "MAP Y: ", 0, 100, COORDINATE_COLOUR, &p->y);
}

// The heading (degrees 0..359, counter-clockwise from east, map y pointing
// down) of a move from a to b.
double Direction(Position a, Position b)
{
    double degrees = std::atan2(double(a.y - b.y), double(b.x - a.x)) * 180 / PI;
    return degrees < 0 ? degrees + 360 : degrees;
}

// The signed turn from one heading to another, -180..180.
double Turn(double from, double to) { return std::remainder(to - from, 360.0); }

// Walks the current crew member by real key holds, steering by the readouts.
// Each step returns false with Why() telling what did not happen; Log()
// tells what the walk measured and did on the way.
class Walker {
public:
    Walker(Game& game, const Image& font) : game(game), font(font) {}

    const std::string& Why() const { return why; }
    std::string Log() const { return log.str(); }
    Position At() const { return at; }

    // Reads until the readouts have not changed for 150 ms: he no longer
    // moves, the key that moved him being up.
    bool Settle()
    {
        Position p;
        if (!Read(&p))
            return false;
        Clock::time_point since = Clock::now(), deadline = since + STEP_TIMEOUT;
        while (Clock::now() - since < Ms(150)) {
            if (Clock::now() > deadline)
                return Fail("he does not come to rest");
            Position q;
            if (!Read(&q))
                return false;
            if (q.x != p.x || q.y != p.y) {
                p = q;
                since = Clock::now();
            }
        }
        at = p;
        return true;
    }

    // Steps 1 and 2; true once his heading leads him onto the seat.
    bool LineUpBelowTheSeat()
    {
        int heading = 0;  // as he starts
        auto aim = [&] { return Direction(at, Position{AIM_X, int(DESK_STOP_Y)}); };
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (attempt > 0 && !TurnTo([] { return 0.0; }, 1, &heading))
                return false;
            if (!AlignX(heading) || !TurnTo(aim, 0, &heading))
                return false;
            double hitX = HitX(heading);
            log << "heading " << heading << " from " << Describe(at) << " meets the desk at x " << hitX << "; ";
            if (hitX >= AIM_X - 5 && hitX <= AIM_X + 3)
                return true;
        }
        return Fail("he does not line up below the seat");
    }

    // Step 3.
    bool WalkOntoSeat()
    {
        if (!HoldUntil(XK_Up, [](Position q) { return q.y <= LAST_STEP_Y; }, "Up to the desk", true))
            return false;
        if (at.x < SEAT_LEFT || at.x > SEAT_RIGHT || at.y / 32 != 66)
            return Fail("he stopped at " + Describe(at) + ", not on the seat's cell (64, 66)");
        return true;
    }

    // Up on past the navigation seat: against the desk north of it he turns
    // left until he clears its west edge and walks on into the manual seat's
    // cell. Up is let go as soon as the readouts show him there.
    bool WalkRoundTheDeskOntoTheManualSeat()
    {
        auto onSeat = [](Position q) { return q.x / 32 == MANUAL_SEAT_COLUMN && q.y / 32 == MANUAL_SEAT_ROW; };
        if (!HoldUntil(XK_Up, onSeat, "Up round the desk onto the manual seat"))
            return false;
        if (!onSeat(at))
            return Fail("he stopped at " + Describe(at) + ", not on the manual seat's cell (63, 65)");
        return true;
    }

private:
    bool Fail(const std::string& text)
    {
        why = text + "\nthe walk: " + log.str();
        return false;
    }

    // The readouts, as soon as a grab shows both (a grab may catch a frame
    // half drawn).
    bool Read(Position* p)
    {
        Position seen;
        if (!game.WaitForScreen(READOUTS, [&](const Image& s) { return Readouts(s, font, &seen); }, STEP_TIMEOUT))
            return Fail("the MAP X and MAP Y readouts are not on the screen");
        *p = seen;
        return true;
    }

    // Holds key until the readouts satisfy done (or, with stopWhenStill, he
    // has moved and then not moved for 200 ms), then lets go and waits until
    // he rests.
    template <typename Done>
    bool HoldUntil(unsigned long key, Done done, const std::string& what, bool stopWhenStill = false)
    {
        Position p = at;
        Clock::time_point deadline = Clock::now() + MOVE_TIMEOUT, moved = Clock::now();
        game.Press(key);
        bool reached = false, started = false;
        while (!reached) {
            Position q;
            if (!Read(&q)) {
                game.Release(key);
                return false;
            }
            if (q.x != p.x || q.y != p.y) {
                p = q;
                moved = Clock::now();
                started = true;
            }
            reached = done(q) || (stopWhenStill && started && Clock::now() - moved > Ms(200));
            if (!reached && Clock::now() > deadline) {
                game.Release(key);
                return Fail(what + " did not happen within " + std::to_string(MOVE_TIMEOUT.count()) + " ms; at " +
                            Describe(q));
            }
        }
        game.Release(key);
        return Settle();
    }

    // Holds key until he has moved at all: one step, or a few when the
    // release comes late.
    bool Nudge(unsigned long key)
    {
        Position from = at;
        return HoldUntil(key, [&](Position q) { return q.x != from.x || q.y != from.y; }, "a nudge");
    }

    // Step 1: x to AIM_X within 4 pixels, facing east (within 4 degrees).
    bool AlignX(int heading)
    {
        const int forward = std::cos(heading * PI / 180) > 0 ? 1 : -1;
        for (int round = 0; round < 16; ++round) {
            int off = at.x - AIM_X;
            if (std::abs(off) <= 4)
                return true;
            unsigned long key = off * forward < 0 ? XK_Up : XK_Down;
            // Far off, hold until near; near, one nudge at a time, so a late
            // release on a busy machine does not carry him far past.
            bool ok = std::abs(off) > 12
                          ? HoldUntil(key, [&](Position q) { return std::abs(q.x - AIM_X) <= 8; }, "walking along x")
                          : Nudge(key);
            if (!ok)
                return false;
        }
        return Fail("x does not settle near " + std::to_string(AIM_X) + "; at " + Describe(at));
    }

    // Down straight back MEASURE_DISTANCE pixels and Up to where he stood
    // (within 6 pixels along the line); his heading from the Down walk.
    bool MeasureHeading(int* heading)
    {
        Position pivot = at;
        if (!HoldUntil(XK_Down, [&](Position q) { return Distance(q, pivot) >= MEASURE_DISTANCE; }, "Down walking back"))
            return false;
        double walked = Direction(at, pivot);  // backwards: from where he got to is along his heading
        *heading = static_cast<int>(std::lround(walked / 4)) * 4 % 360;
        if (std::fabs(Turn(walked, *heading)) > 1.7)
            return Fail("the walk back from " + Describe(pivot) + " to " + Describe(at) +
                        " is off every heading of whole 4-degree turns");

        // How far Up still has to carry him to the pivot, along his line.
        const double ux = std::cos(*heading * PI / 180), uy = -std::sin(*heading * PI / 180);
        auto ahead = [&](Position q) { return (pivot.x - q.x) * ux + (pivot.y - q.y) * uy; };
        if (!HoldUntil(XK_Up, [&](Position q) { return ahead(q) <= 2; }, "Up walking back to " + Describe(pivot)))
            return false;
        for (int nudges = 0; std::fabs(ahead(at)) > 6; ++nudges)
            if (nudges == 10 || !Nudge(ahead(at) > 0 ? XK_Up : XK_Down))
                return Fail("he does not get back to " + Describe(pivot));
        return true;
    }

    // Turns towards the heading wanted() gives by holds of Left or Right,
    // each measured, until he faces it within 2 degrees and `slack` turns of
    // 4 degrees.
    template <typename Wanted>
    bool TurnTo(Wanted wanted, int slack, int* heading)
    {
        for (int round = 0; round < 8; ++round) {
            double off = Turn(*heading, wanted());
            if (round > 0 && std::fabs(off) <= 2 + 4 * slack)
                return true;
            int turns = static_cast<int>(std::lround(off / 4));
            if (turns != 0) {
                game.Hold(turns > 0 ? XK_Left : XK_Right, Ms(std::abs(turns) * MS_PER_TURN));
                log << std::abs(turns) << (turns > 0 ? " left" : " right") << ", ";
            }
            if (!MeasureHeading(heading))
                return false;
            log << "measured " << *heading << " at " << Describe(at) << "; ";
        }
        return Fail("his turns do not settle on the wanted heading");
    }

    // Where his line crosses the row in which the desk stops him.
    double HitX(int heading) const
    {
        double radians = heading * PI / 180;
        return at.x + (at.y - DESK_STOP_Y) * std::cos(radians) / std::sin(radians);
    }

    Game& game;
    const Image& font;
    Position at;
    std::string why;
    std::ostringstream log;
};

class ConsoleWalkTest : public GameTest {
protected:
    // A new game; 6 shows BRUN HOL's deck map, and he is lined up below the
    // navigation seat (steps 1 and 2).
    void StartLinedUpBelowTheNavigationSeat()
    {
        font = FontSheetFor(options);
        ASSERT_NO_FATAL_FAILURE(Launch(options));
        ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
        ASSERT_TRUE(StartNewGame(*game, font, START_TIMEOUT)) << game->Describe();
        ASSERT_TRUE(TapUntilScreen(*game, XK_6, SpaceViewShown, shows(START_X, START_Y), Clock::now(), STEP_TIMEOUT,
                                   &shot, &seen))
            << "6 did not show BRUN HOL's deck map" << game->Describe();
        walker = std::make_unique<Walker>(*game, font);
        ASSERT_TRUE(walker->Settle()) << walker->Why();
        ASSERT_TRUE(walker->LineUpBelowTheSeat()) << walker->Why();
    }

    // The deck map shows him at (x, y).
    std::function<bool(const Image&)> shows(int x, int y) const
    {
        const Image* sheet = &font;
        return [sheet, x, y](const Image& s) {
            Position p;
            return Readouts(s, *sheet, &p) && p.x == x && p.y == y;
        };
    }

    GameOptions options;
    Image font;
    Image shot;
    Clock::time_point seen;
    std::unique_ptr<Walker> walker;
};

TEST_F(ConsoleWalkTest, BrunHolWalksToTheNavigationSeatSitsAndOpensTheConsole)
{
    ASSERT_NO_FATAL_FAILURE(StartLinedUpBelowTheNavigationSeat());
    ASSERT_TRUE(walker->WalkOntoSeat()) << walker->Why();
    RecordProperty("walk", walker->Log() + "stopped at " + Describe(walker->At()));

    // Seated, he is put on the middle of the seat's cell.
    Position stopped = walker->At();
    ASSERT_TRUE(TapUntilScreen(*game, XK_space, shows(stopped.x, stopped.y), shows(SEATED_X, SEATED_Y), Clock::now(),
                               STEP_TIMEOUT, &shot, &seen))
        << "Space did not seat him" << game->Describe();

    auto titleShown = [&](const Image& s) {
        return TextShown(s, font, TITLE, CentredTextX(TITLE), 45, CONSOLE_TEXT_COLOUR);
    };
    ASSERT_TRUE(TapUntilScreen(*game, XK_n, shows(SEATED_X, SEATED_Y), titleShown, seen + COMMAND_KEY_SETTLE,
                               STEP_TIMEOUT, &shot, &seen))
        << "N did not open the navigation console" << game->Describe();
    // Opened from the deck map, the console closes back onto it.
    ASSERT_TRUE(TapUntilScreen(*game, XK_n, titleShown, shows(SEATED_X, SEATED_Y), seen + COMMAND_KEY_SETTLE,
                               STEP_TIMEOUT, &shot, &seen))
        << "N did not close the console onto BRUN HOL's map" << game->Describe();

    ASSERT_TRUE(TapUntilScreen(*game, XK_0, shows(SEATED_X, SEATED_Y), SpaceViewShown, seen + COMMAND_KEY_SETTLE,
                               STEP_TIMEOUT, &shot, &seen))
        << game->Describe();
    int code = -1;
    ASSERT_TRUE(QuitWithEscape(*game, seen + COMMAND_KEY_SETTLE, EXIT_TIMEOUT, &code)) << game->Describe();
    EXPECT_EQ(code, 0);
}

// The ship's readouts in the space view (heading, x, y), read off the screen.
struct ShipReadouts {
    int degree = -1, x = -1, y = -1;
    bool operator==(const ShipReadouts& o) const { return degree == o.degree && x == o.x && y == o.y; }
};

bool ReadShip(const Image& s, const Image& font, ShipReadouts* r)
{
    return ReadNumberAfter(s, font, "KALVERON DEGREE ", 0, 100, SHIP_READOUT_COLOUR, &r->degree) &&
           ReadNumberAfter(s, font, "KALVERON X ", 0, 113, SHIP_READOUT_COLOUR, &r->x) &&
           ReadNumberAfter(s, font, "KALVERON Y ", 0, 126, SHIP_READOUT_COLOUR, &r->y);
}

std::string Describe(const ShipReadouts& r)
{
    return "degree " + std::to_string(r.degree) + ", x " + std::to_string(r.x) + ", y " + std::to_string(r.y);
}

// The readouts once they have stayed the same for a second: the ship has
// come to rest.
bool ShipAtRest(Game& game, const Image& font, ShipReadouts* r)
{
    ShipReadouts last;
    Clock::time_point since = Clock::now(), deadline = since + MOVE_TIMEOUT;
    while (Clock::now() < deadline) {
        ShipReadouts now;
        if (!game.WaitForScreen([&](const Image& s) { return ReadShip(s, font, &now); }, STEP_TIMEOUT))
            return false;
        if (!(now == last)) {
            last = now;
            since = Clock::now();
        } else if (Clock::now() - since > Seconds(1)) {
            *r = now;
            return true;
        }
    }
    return false;
}

// The whole point of saving, as a player meets it: BRUN HOL walks on past the
// navigation seat into the manual seat, sits, and the ship flies with F2;
// Backspace stops it. Escape saves and quits. Started again, LOAD SAVED GAME
// shows the ship where it stopped, and 6 shows BRUN HOL still seated there.
TEST_F(ConsoleWalkTest, BrunHolFliesTheShipAndLoadSavedGameResumesWhereItStopped)
{
    ASSERT_NO_FATAL_FAILURE(StartLinedUpBelowTheNavigationSeat());
    ASSERT_TRUE(walker->WalkRoundTheDeskOntoTheManualSeat()) << walker->Why();
    RecordProperty("walk", walker->Log() + "stopped at " + Describe(walker->At()));
    Position onSeat = walker->At();
    ASSERT_TRUE(TapUntilScreen(*game, XK_space, shows(onSeat.x, onSeat.y), shows(MANUAL_SEATED_X, MANUAL_SEATED_Y),
                               Clock::now(), STEP_TIMEOUT, &shot, &seen))
        << "Space did not seat him at manual control" << game->Describe();
    ASSERT_TRUE(TapUntilScreen(*game, XK_0, shows(MANUAL_SEATED_X, MANUAL_SEATED_Y), SpaceViewShown,
                               seen + COMMAND_KEY_SETTLE, STEP_TIMEOUT, &shot, &seen))
        << game->Describe();

    // F2 sets speed 2: the ship flies off along its heading until Backspace.
    ShipReadouts start;
    ASSERT_TRUE(ShipAtRest(*game, font, &start)) << "no steady ship readouts" << game->Describe();
    game->Press(XK_F2);
    bool flew = game->WaitForScreen(
        [&](const Image& s) {
            ShipReadouts r;
            return ReadShip(s, font, &r) && (r.x != start.x || r.y != start.y);
        },
        MOVE_TIMEOUT);
    game->Release(XK_F2);
    ASSERT_TRUE(flew) << "F2 did not move the ship from " << Describe(start) << game->Describe();
    // Backspace is held until the ship has come to rest: a tap may fall
    // between two of the game's looks at the keys.
    game->Press(XK_BackSpace);
    ShipReadouts before;
    bool stopped = ShipAtRest(*game, font, &before);
    game->Release(XK_BackSpace);
    ASSERT_TRUE(stopped) << "Backspace does not stop the ship" << game->Describe();
    ASSERT_FALSE(before == start) << Describe(before);

    int code = -1;
    ASSERT_TRUE(QuitWithEscape(*game, Clock::now() + COMMAND_KEY_SETTLE, EXIT_TIMEOUT, &code)) << game->Describe();
    EXPECT_EQ(code, 0);
    std::string save = ReadFile(game->WorkDir() + "/vantrell.sav");
    ASSERT_FALSE(save.empty()) << "no vantrell.sav after quitting";

    GameOptions again;
    again.files["vantrell.sav"] = save;
    ASSERT_NO_FATAL_FAILURE(Launch(again));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(ChooseTitleMenuItem(*game, font, MENU_LOAD_SAVED_GAME, START_TIMEOUT)) << game->Describe();
    ShipReadouts after;
    ASSERT_TRUE(ShipAtRest(*game, font, &after)) << game->Describe();
    EXPECT_EQ(Describe(after), Describe(before));
    ASSERT_TRUE(TapUntilScreen(*game, XK_6, SpaceViewShown, shows(MANUAL_SEATED_X, MANUAL_SEATED_Y),
                               Clock::now() + COMMAND_KEY_SETTLE, STEP_TIMEOUT, &shot, &seen))
        << "6 did not show BRUN HOL at the manual seat" << game->Describe();
    ASSERT_TRUE(TapUntilScreen(*game, XK_0, shows(MANUAL_SEATED_X, MANUAL_SEATED_Y), SpaceViewShown,
                               seen + COMMAND_KEY_SETTLE, STEP_TIMEOUT, &shot, &seen))
        << game->Describe();
    ASSERT_TRUE(QuitWithEscape(*game, seen + COMMAND_KEY_SETTLE, EXIT_TIMEOUT, &code)) << game->Describe();
    EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace e2e
