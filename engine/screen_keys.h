// What a screen's key handler asks of the main loop once its own keys are
// read. Screens never switch the game state themselves; the main loop does it from
// this answer, in the same pass.
#pragma once

enum ScreenKeysResult {
    SCREEN_KEYS_DONE = 0,          // the screen took or held back a key: no command keys this pass
    SCREEN_KEYS_COMMAND_KEYS = 1,  // run the command keys now
    SCREEN_KEYS_SPACE_VIEW = 2,    // leave for the space view, remembering this screen to return to
};
