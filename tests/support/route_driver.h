// Route-following driver for scenario tests on the deck maps.
//
// It walks the current crew member to a cell of its map the way a player
// would: through real main-loop passes on the manual clock, holding only the
// player's keys (Up, Down, Left, Right, Space, and the digit that selects a
// crew member). The walking is the game's own movement code; the driver only
// decides which keys to hold.
//
// Planning: the crew member's centre moves on a lattice of points 16 pixels
// apart, placed 8 pixels from every cell edge so that the probes of a crew
// member standing on a lattice point sit as far from cell edges as they can.
// A straight move of 16 pixels between two lattice points is allowed when,
// at each 4-pixel step along it, the game's probe rule would carry the crew
// member along that axis (the full step, or the slide that keeps to the
// axis), door cells counting as open, teleport cells avoided unless they are
// the goal, and other crew members kept more than 32 pixels away. A
// breadth-first search over these moves finds the route.
//
// A crew member off the lattice starts from the nearest lattice point it can
// walk onto (across, then along).
//
// Following: the driver turns in place to the axis of the next move, holds Up,
// and adds the turn key that cancels the 2-degree turn a slide is about to
// make. A closed door ahead is opened with Space and passed once it no longer
// blocks. When the crew member does not get on, the driver plans again from
// where it stands; when that does not help either, it gives up and says who
// it was walking, where to, and where it got stuck.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CrewMember;

struct RouteCell {
    int32_t column;
    int32_t row;
};

class RouteDriver {
public:
    // msPerPass: how far the manual clock moves before every pass (more than
    // the 10 ms between steps, so every pass may step and turn).
    explicit RouteDriver(uint32_t msPerPass = 16);

    // How the driver holds and lets go of a key; the scripted keys by
    // default. A game controller's test gives its pad's buttons instead.
    using KeyHand = void (*)(int vk, bool down);
    void UseKeyHand(KeyHand hand) { keyHand = hand; }

    // Presses the digit of roster index 0..5 for one pass and waits out the
    // selection delay; true when that crew member is current on the deck map.
    bool Select(int rosterIndex);

    // Walks the current crew member until its centre lies in the cell.
    bool WalkToCell(RouteCell target);
    // Walks onto the seat cell and presses Space; true once seated there.
    bool SitAt(RouteCell seat);
    // Up for one pass; true once the crew member stands.
    bool StandUp();
    // Stands up and steps back from the seat with Down (8 pixels, onto the
    // lattice), from where the crew member can walk on; the seated heading
    // faces the console's desk.
    bool LeaveSeat();
    // Walks onto a teleport cell; true once the crew member is on the other map.
    bool TeleportVia(RouteCell pad);

    // One pass with the given keys held (released again after it).
    void Pass(const std::vector<int>& keys);
    // Passes without keys for at least ms of game clock.
    void Idle(uint32_t ms);

    // Why the last call failed ("" after success).
    const std::string& Failure() const { return failure; }
    int PassesRun() const { return passes; }

    // The planner on its own: lattice points from the crew member's position
    // to the cell, or empty when there is no route.
    struct Point {
        double x, y;
    };
    std::vector<Point> Plan(const CrewMember& m, RouteCell target) const;

private:
    KeyHand keyHand = nullptr;
    bool Fail(const CrewMember* m, RouteCell target, const std::string& why);
    bool Follow(RouteCell target, bool teleport);

    uint32_t msPerPass;
    std::string failure;
    int passes = 0;
};
