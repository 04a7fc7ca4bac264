// The bridge consoles as the ship knows them: one slot per console, naming
// where the ship keeps the crew member seated at it (Ship::operators). The
// consoles themselves (their screens, keys and seats) are rows of the console table's
// console table and of the deck map's seat table, each naming its slot.
//
// The order is the order in which a saved game writes a ship's operators;
// a new console takes the next slot at the end.
#pragma once

enum ConsoleSlot {
    CONSOLE_COMMS,
    CONSOLE_MANUAL,
    CONSOLE_NAVIGATION,
    CONSOLE_STATUS,
    CONSOLE_WEAPONS,
    CONSOLE_SLOT_COUNT
};
