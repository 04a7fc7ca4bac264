// The keys of the space view: flight (with a manual-control operator and a
// working warp drive), detector range (with a navigation operator), weapons
// (with a weapons operator), then the command keys.
#pragma once

#include "engine/screen_keys.h"

// SCREEN_KEYS_COMMAND_KEYS when the command keys should run this pass;
// SCREEN_KEYS_DONE while the shared key stamp holds them back.
ScreenKeysResult HandleSpaceKeys();
