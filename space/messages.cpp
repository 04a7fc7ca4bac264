/*
 * Routes a posted text by its sender, either to a linked list of heap nodes or to a fixed array of
 * log lines, and maps senders to portrait rectangles. PostMessage cuts the text before choosing
 * the branch. AddToList then links, trims, counts and stamps in one go, so the list's three
 * globals stay in step.
 */
#include "space/messages.h"

#include "engine/game_clock.h"
#include "space/star_system.h"

MessageNode* MessageList = nullptr;
int32_t MessageCount = 0;
int64_t LastMessageTime = 0;
std::string ComputerLog[COMPUTER_LOG_LINES];

namespace {

struct SenderPictureEntry {
    int32_t sender;
    SheetRect rect;
};

// Portraits of the crew (3..8), the two fixed senders 0 and 1, and the ship.
const SenderPictureEntry SENDER_PICTURES[] = {
    {0, {414, 1, 472, 76}},
    {1, {532, 1, 590, 76}},
    {3, {237, 1, 295, 76}},
    {4, {119, 1, 177, 76}},
    {5, {1, 1, 59, 76}},
    {6, {296, 1, 354, 76}},
    {7, {60, 1, 118, 76}},
    {8, {178, 1, 236, 76}},
    {SENDER_PLAYER_SHIP, {355, 1, 413, 76}},
};

void AddToComputerLog(const std::string& text)
{
    for (int line = COMPUTER_LOG_LINES - 1; line > 0; --line)
        ComputerLog[line] = ComputerLog[line - 1];
    ComputerLog[0] = text;
}

void FreeFrom(MessageNode* node)
{
    while (node) {
        MessageNode* next = node->next;
        delete node;
        node = next;
    }
}

void AddToList(const std::string& text, int32_t sender, int32_t colour)
{
    MessageNode* node = new MessageNode{sender, colour, text, MessageList};
    MessageList = node;
    ++MessageCount;

    // Walks 49 links to the 50th node, or to null in a shorter list. A 51st node is freed and the
    // count goes back from 51 to 50.
    MessageNode* last = MessageList;
    for (int i = 1; i < MESSAGE_LIST_LIMIT && last; ++i)
        last = last->next;
    if (last && last->next) {
        FreeFrom(last->next);
        last->next = nullptr;
        MessageCount = MESSAGE_LIST_LIMIT;
    }
    // On the play clock, which the newest message's time on the screen is
    // measured against: a pause or a menu does not age it.
    LastMessageTime = GameClock.now;
}

}  // namespace

void PostMessage(const std::string& text, int32_t sender, int32_t colour)
{
    if (text.size() > MESSAGE_TEXT_LIMIT) {
        // The cut text is exactly at the limit, so this recurses only once: 4097 characters become
        // 4096.
        PostMessage(text.substr(0, MESSAGE_TEXT_LIMIT), sender, colour);
        return;
    }
    if (sender == SENDER_PLAYER_SHIP) {
        if (SystemWorking(PlayerShip, SYSTEM_COMPUTER))
            AddToComputerLog(text);
        return;
    }
    AddToList(text, sender, colour);
}

SheetRect SenderPicture(int32_t sender)
{
    for (const SenderPictureEntry& entry : SENDER_PICTURES)
        if (entry.sender == sender)
            return entry.rect;
    return SheetRect{};
}

void ResetMessages()
{
    FreeFrom(MessageList);
    // FreeFrom does not touch the head, which would otherwise still point at freed nodes.
    MessageList = nullptr;
    MessageCount = 0;
    LastMessageTime = 0;
    for (std::string& line : ComputerLog)
        line.clear();
}
