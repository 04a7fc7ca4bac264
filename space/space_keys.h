// The keys of the space view: flight (with a manual-control operator and a
// working warp drive), detector range (with a navigation operator), weapons
// (with a weapons operator), then the command keys.
#pragma once

#include "engine/actions.h"
#include "engine/key_help.h"
#include "engine/screen_keys.h"

// Flight keys, read with a manual-control operator and a working warp drive.
enum FlightKey {
    FLIGHT_FASTER,
    FLIGHT_SLOWER,
    FLIGHT_STOP,
    FLIGHT_SPEEDS,
    FLIGHT_TURN_RIGHT,
    FLIGHT_TURN_LEFT,
    FLIGHT_POINT_LOW,   // keypad 1 to 4
    FLIGHT_POINT_HIGH,  // keypad 6 to 9
    FLIGHT_KEY_COUNT
};
// Its keys: a range of the action table (engine/actions.h).
inline constexpr const KeyHelp* FLIGHT_KEYS = ActionGroupKeys(GROUP_FLIGHT);
static_assert(FLIGHT_KEY_COUNT == ActionGroupSize(GROUP_FLIGHT), "one key row per action");

// Detector keys, read with a navigation operator: three keys widen the
// sweep, three narrow it.
enum DetectorKey {
    DETECTOR_WIDEN,
    DETECTOR_NARROW,
    DETECTOR_KEY_COUNT
};
// Its keys: a range of the action table (engine/actions.h).
inline constexpr const KeyHelp* DETECTOR_KEYS = ActionGroupKeys(GROUP_DETECTOR);
static_assert(DETECTOR_KEY_COUNT == ActionGroupSize(GROUP_DETECTOR), "one key row per action");

// SCREEN_KEYS_COMMAND_KEYS when the command keys should run this pass;
// SCREEN_KEYS_DONE while the shared key stamp holds them back.
ScreenKeysResult HandleSpaceKeys();
