// The message list: short texts from the crew, other ships and the consoles,
// newest first, at most 50; and the six-line computer log that holds the
// player's own ship's messages while its computer works.
//
// PostMessage is the only writer. The list and the log live for the whole run;
// ResetMessages frees the list and empties the log (start-up and tests).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/sheet_rect.h"

constexpr int MESSAGE_LIST_LIMIT = 50;
// The longest message text, in the list and in the computer log, that a saved
// game holds; PostMessage keeps no more of a text than this.
constexpr size_t MESSAGE_TEXT_LIMIT = 4096;
constexpr int COMPUTER_LOG_LINES = 6;

struct MessageNode {
    int32_t sender = 0;  // selects the sender's picture; never 22 in the list
    int32_t colour = 0;  // font colour 0..6
    std::string text;
    MessageNode* next = nullptr;  // the next older message
};

extern MessageNode* MessageList;   // newest message, null when none
extern int32_t MessageCount;       // nodes in MessageList, 0..50
extern int64_t LastMessageTime;    // play clock when the list last grew
extern std::string ComputerLog[COMPUTER_LOG_LINES];  // line 0 the newest

// Sender 22 (the player's ship) goes to the computer log while its COMPUTER
// works and is dropped otherwise; every other sender goes to the list, which
// drops its oldest entry beyond 50. A text is cut at MESSAGE_TEXT_LIMIT.
void PostMessage(const std::string& text, int32_t sender, int32_t colour);

// The sender's picture in the pictures image (image 10); empty when the sender
// has no picture.
SheetRect SenderPicture(int32_t sender);

void ResetMessages();
