// The communications console (game state 4): the message list newest first,
// five to a page with the sender's picture beside each, or one message full
// size. Up and Down page the list; Return switches between the two views.
#pragma once

#include <cstdint>

#include "engine/actions.h"
#include "engine/key_help.h"
#include "engine/screen_keys.h"

struct MessageNode;

// Position of the first message shown (list) or of the message shown (single
// view); 0 is the newest. Never below 0.
extern int32_t MessageScroll;
// The single-message view is shown instead of the list while set; closing
// the console with its key clears it.
extern bool MessageSingleView;

// The message position steps from the newest, or the oldest when the list is
// shorter; null for an empty list.
MessageNode* MessageAt(int32_t position);

void DrawCommsConsole();
enum CommsKey { COMMS_KEY_NEWER, COMMS_KEY_OLDER, COMMS_KEY_VIEW, COMMS_KEY_COUNT };
// Its keys: a range of the action table (engine/actions.h).
inline constexpr const KeyHelp* COMMS_KEYS = ActionGroupKeys(GROUP_COMMS_CONSOLE);
static_assert(COMMS_KEY_COUNT == ActionGroupSize(GROUP_COMMS_CONSOLE), "one key row per action");

ScreenKeysResult HandleCommsConsoleKeys();
ScreenKeysResult RunCommsConsole();
// Closing the console with its key: it reopens in the list view.
void CloseCommsConsole();

void ResetCommsConsole();
