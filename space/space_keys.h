// The keys of the space view: flight (with a manual-control operator and a
// working warp drive), detector range (with a navigation operator), weapons
// (with a weapons operator), then the command keys.
#pragma once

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
extern const KeyHelp FLIGHT_KEYS[FLIGHT_KEY_COUNT];

// Detector keys, read with a navigation operator: three keys widen the
// sweep, three narrow it.
enum DetectorKey {
    DETECTOR_WIDEN_MINUS,
    DETECTOR_WIDEN_PAD_MINUS,
    DETECTOR_WIDEN_COMMA,
    DETECTOR_NARROW_PLUS,
    DETECTOR_NARROW_PAD_PLUS,
    DETECTOR_NARROW_STOP,
    DETECTOR_KEY_COUNT
};
extern const KeyHelp DETECTOR_KEYS[DETECTOR_KEY_COUNT];

// SCREEN_KEYS_COMMAND_KEYS when the command keys should run this pass;
// SCREEN_KEYS_DONE while the shared key stamp holds them back.
ScreenKeysResult HandleSpaceKeys();
