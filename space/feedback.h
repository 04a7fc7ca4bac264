// The reports that tell the player how the battle goes: a hostile destroyed
// with the number left, a system of the Kalveron failing with what that takes
// away and coming back when mended, the weapon being armed, a crew member
// seated or why not, a teleport. Each is one message; this unit makes the
// texts, in one place, so the text-fit test can measure every one of them.
#pragma once

#include <string>

#include "space/console_slot.h"

// Message colours of the reports: bad news red, good news green, the crew's
// own doings in the weapon messages' colour.
constexpr int32_t REPORT_COLOUR_BAD = 0;
constexpr int32_t REPORT_COLOUR_GOOD = 2;
constexpr int32_t REPORT_COLOUR_CREW = 3;
// The sender of the ship computer's reports, and the colour of its failure
// reports.
constexpr int32_t SENDER_SHIP_COMPUTER = 0;
constexpr int32_t FAILURE_MESSAGE_COLOUR = REPORT_COLOUR_BAD;

// "WARP DRIVE FAILED: NO FLIGHT"; a system whose failure takes nothing the
// player can use away is reported bare ("LIFE SUPPORT FAILED").
std::string FailureReport(int system);
// "WARP DRIVE MENDED: FLIGHT BACK", or "... MENDED" bare likewise.
std::string RestoredReport(int system);
// "HOSTILE DESTROYED, 11 LEFT"; "LAST HOSTILE DESTROYED" at 0.
std::string DestroyedReport(int left);
// "ACTIVATING WEAPON 2" for slot 1.
std::string ArmingReport(int slot);

// The deck map's reports; name is the crew member's.
std::string SeatedReport(const std::string& name, int consoleSlot);  // consoleSlot -1: a seat of no console
std::string SeatRefusedReport(const std::string& name, const std::string& sitter);
std::string SeatNotReachedReport();
std::string TeleportReport(const std::string& name, bool toPlanet);

// Posts a report of the player's ship through the message list (shown even
// when the COMPUTER has failed), from the ship's computer.
void PostShipReport(const std::string& text, int32_t colour);
// After a hostile ship has been taken out of ShipList.
void ReportHostileDestroyed();
