/*
 * Builds the wording of the battle reports and posts them to the message list. The text functions
 * only return strings; a caller picks a colour and hands the result to PostShipReport, while
 * ReportHostileDestroyed does both steps itself. Failure and repair texts share WithSuffix, which
 * looks up an ending by system index in one of two tables.
 */
#include "space/feedback.h"

#include "space/battle_record.h"
#include "space/messages.h"
#include "space/ship_queries.h"
#include "space/ship_records.h"

namespace {

// What each system's failure takes from the player, by system index; null
// where the rules give the system nothing the player could miss.
const char* const LOSSES[SHIP_SYSTEM_COUNT] = {
    "BANK EMPTIED", "BANK EMPTIED", "BANK EMPTIED", "BANK EMPTIED", "BANK EMPTIED",
    "BANK EMPTIED", "BANK EMPTIED", "BANK EMPTIED", "BANK EMPTIED", "BANK EMPTIED",
    "NEAR BREAK-UP", "NO FORCE WALL", "NO STEERING", "NO FLIGHT", "NO COMPUTER LOG",
    nullptr, "NO REPAIRS", nullptr, "NO SHORT SCAN", "NO INTERMEDIATE SCAN",
    "NO LONG SCAN", "NO EXTRA SCAN", nullptr, nullptr, "CANNOT FIRE",
    "CANNOT FIRE", "CANNOT FIRE", "CANNOT FIRE", "CANNOT FIRE",
};

// Same index order as LOSSES but with different gaps: index 10 has a loss text and null here, so
// its repair is reported bare. An entry left off the end would silently become null.
const char* const GAINS[SHIP_SYSTEM_COUNT] = {
    "BANK CHARGES", "BANK CHARGES", "BANK CHARGES", "BANK CHARGES", "BANK CHARGES",
    "BANK CHARGES", "BANK CHARGES", "BANK CHARGES", "BANK CHARGES", "BANK CHARGES",
    nullptr, "FORCE WALL BACK", "STEERING BACK", "FLIGHT BACK", "LOG BACK",
    nullptr, "REPAIRS BACK", nullptr, "SHORT SCAN BACK", "INTERMEDIATE SCAN BACK",
    "LONG SCAN BACK", "EXTRA SCAN", nullptr, nullptr, "CAN FIRE",
    "CAN FIRE", "CAN FIRE", "CAN FIRE", "CAN FIRE",
};

const char* ConsoleName(int slot)
{
    switch (slot) {
    case CONSOLE_COMMS: return "COMMUNICATIONS";
    case CONSOLE_MANUAL: return "MANUAL CONTROL";
    case CONSOLE_NAVIGATION: return "NAVIGATION";
    case CONSOLE_STATUS: return "SHIP STATUS";
    case CONSOLE_WEAPONS: return "WEAPONS";
    default: return nullptr;
    }
}

std::string WithSuffix(std::string text, const char* const (&table)[SHIP_SYSTEM_COUNT], int system)
{
    // The range test has to come before table[system]; an index of -1 leaves the text bare, as a
    // null entry does.
    if (system >= 0 && system < SHIP_SYSTEM_COUNT && table[system])
        text += std::string(": ") + table[system];
    return text;
}

}  // namespace

std::string FailureReport(int system) { return WithSuffix(std::string(SystemName(system)) + " FAILED", LOSSES, system); }

std::string RestoredReport(int system)
{
    return WithSuffix(std::string(SystemName(system)) + " MENDED", GAINS, system);
}

std::string DestroyedReport(int left)
{
    if (left <= 0)
        return "LAST HOSTILE DESTROYED";
    return "HOSTILE DESTROYED, " + std::to_string(left) + " LEFT";
}

std::string ArmingReport(int slot) { return "ACTIVATING WEAPON " + std::to_string(slot + 1); }

std::string SeatedReport(const std::string& name, int consoleSlot)
{
    const char* console = ConsoleName(consoleSlot);
    // ConsoleName gives null for a slot outside its five cases, and a null pointer must not reach
    // the string concatenation below.
    if (!console)
        return name + " SITS DOWN";
    return name + " AT THE " + console + " CONSOLE";
}

std::string SeatRefusedReport(const std::string& name, const std::string& sitter)
{
    return name + " CANNOT SIT: " + sitter + " HAS THAT SEAT";
}

std::string SeatNotReachedReport() { return "STEP ONTO THE SEAT TO SIT DOWN"; }

std::string TeleportReport(const std::string& name, bool toPlanet)
{
    return name + (toPlanet ? " TELEPORTED DOWN TO THE PLANET" : " TELEPORTED UP TO THE KALVERON");
}

// Sender 0 differs from SENDER_PLAYER_SHIP, so PostMessage takes its list branch and never tests
// SYSTEM_COMPUTER.
void PostShipReport(const std::string& text, int32_t colour) { PostMessage(text, SENDER_SHIP_COMPUTER, colour); }

// The count is read at the moment of the call; RemoveOneShip unlinks the ship and calls
// CountHostileDestroyed first.
void ReportHostileDestroyed() { PostShipReport(DestroyedReport(HostileShipsLeft()), REPORT_COLOUR_GOOD); }
