// The star system in a saved game: every ship with all its fields, in its
// place in the ship list, and the planets, suns and stars. Ships refer to each
// other (target, leader) by their index in the list, and to the crew seated at
// the player's consoles by the crew member's character slot.
#pragma once

#include <cstdint>

class SaveReader;
class SaveWriter;
struct Ship;

// Index of a ship in ShipList (0 the head), -1 for null.
int32_t ShipIndex(const Ship* ship);
// The ship at an index of ShipList, or null (for -1 or past the end).
Ship* ShipAt(int32_t index);
int32_t ShipCount();

// The ships of ShipList in order, taken once, for a save that looks up the
// index of many ships: a look-up scans this short table, not the list.
class ShipIndexTable {
public:
    ShipIndexTable();
    // As ShipIndex.
    int32_t IndexOf(const Ship* ship) const;
    int32_t Count() const { return count; }

private:
    static constexpr int32_t KEPT = 256;  // SHIP_LIST_LIMIT; a longer list is looked up in ShipList
    const Ship* ships[KEPT];
    int32_t count = 0;
};

void SaveStarSystem(SaveWriter& w);
// Replaces the ship list and the tables with the saved ones. False (with the
// reader's error set) for anything out of range; the tables may then be half
// replaced and the caller resets the game.
bool LoadSavedStarSystem(SaveReader& r);
