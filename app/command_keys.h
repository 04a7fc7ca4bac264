// The global command keys of every in-game screen: crew selection (1..6),
// back to the space view (0), the console and character-sheet toggles
// (C, I, M, N, S, W), pause (P), the ship's background text (T) and quit
// (Escape).
#pragma once

#include "engine/actions.h"
#include "engine/key_help.h"

// The command keys other than the screens' toggles (SCREEN_TOGGLE_KEYS in
// app/screens.h).
enum CommandKey {
    COMMAND_SELECT_CREW,
    COMMAND_NEXT_CREW,
    COMMAND_PREVIOUS_CREW,
    COMMAND_NEXT_CONSOLE,
    COMMAND_SPACE_VIEW,
    COMMAND_PAUSE,
    COMMAND_STORY,
    COMMAND_QUIT,
    COMMAND_KEY_COUNT
};
// Its keys: a range of the action table (engine/actions.h).
inline constexpr const KeyHelp* COMMAND_KEYS = ActionGroupKeys(GROUP_COMMAND);
static_assert(COMMAND_KEY_COUNT == ActionGroupSize(GROUP_COMMAND), "one key row per action");

void HandleCommandKeys();

// The ship's background paragraph that T posts.
const char* BackgroundText();

// Keys 1..6: makes roster entry index the current crew member, shows the deck
// map and loads the crew member's map when it is not the current one. Ignored
// less than 200 ms after the previous selection.
void SelectCrewMember(int index);

// The pause P starts: while it lasts the game stands still under it (the
// main loop runs neither the simulation nor the screen's keys), and
// UpdatePause, once per pass, reads its keys.
bool GamePaused();
void UpdatePause();
void ResetPause();
