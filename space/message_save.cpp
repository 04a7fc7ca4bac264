#include "space/message_save.h"

#include "engine/save_io.h"
#include "space/messages.h"

void SaveMessages(SaveWriter& w)
{
    w.I32(MessageCount);
    for (MessageNode* m = MessageList; m; m = m->next) {
        w.I32(m->sender);
        w.I32(m->colour);
        w.Str(m->text);
    }
    w.Time(LastMessageTime);
    for (std::string& line : ComputerLog)
        w.Str(line);
}

bool LoadSavedMessages(SaveReader& r)
{
    int32_t count = 0;
    // Checked before the reset, so a bad count leaves the current messages untouched.
    if (!r.Count(count, MESSAGE_LIST_LIMIT, "a message list"))
        return false;
    // Start from an empty list; ResetMessages also empties the log, which is
    // read back below.
    ResetMessages();
    // Appending at the tail keeps the saved newest-first order, which PostMessage would reverse.
    MessageNode** tail = &MessageList;
    for (int32_t i = 0; i < count; ++i) {
        // Linked before its fields are read, so ResetMessages can still free it after a failed
        // read.
        MessageNode* m = new MessageNode();
        *tail = m;
        tail = &m->next;
        ++MessageCount;
        if (!r.I32(m->sender) || !r.Range(m->colour, 0, 6, "a message colour") || !r.Str(m->text, MESSAGE_TEXT_LIMIT))
            return false;
        if (m->sender == 22)
            return r.Fail("a message of the ship's own computer in the list");
    }
    if (!r.Time(LastMessageTime))
        return false;
    for (std::string& line : ComputerLog)
        if (!r.Str(line, MESSAGE_TEXT_LIMIT))
            return false;
    return true;
}
