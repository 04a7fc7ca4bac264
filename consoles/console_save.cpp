/*
 * Writes the consoles' state to a saved game and reads it back straight into the live variables.
 * The stream is read by position, so both functions must keep the same fields in the same order.
 * Loading stops at the first value that fails its check.
 */
#include "consoles/console_save.h"

#include "consoles/comms_console.h"
#include "consoles/console_frame.h"
#include "consoles/manual_console.h"
#include "consoles/navigation_console.h"
#include "consoles/status_console.h"
#include "consoles/weapons_console.h"
#include "engine/save_io.h"
#include "space/messages.h"

namespace {

// Typing takes the key codes from space to Z, all within the font.
bool TypedTextUsable(const std::string& s)
{
    // An empty name passes. Lower case fails, since 'a' (97) lies above 'Z' (90).
    for (char c : s)
        if (c < ' ' || c > 'Z')
            return false;
    return true;
}

}  // namespace

void SaveConsoles(SaveWriter& w)
{
    w.I32(StatusCursor);
    w.I32(WeaponsCursor);
    w.I32(ManualCursor);
    w.Bool(NavTyping);
    w.Str(NavInput);
    w.U8(static_cast<uint8_t>(NavLastKey));
    w.Time(NavLastKeyTime);
    w.I32(MessageScroll);
    w.Bool(MessageSingleView);
    for (int i = 0; i < CONSOLE_BUTTON_COUNT; ++i) {
        w.Bool(ConsoleButtonLit[i]);
        w.Time(ConsoleButtonTime[i]);
    }
}

bool LoadSavedConsoles(SaveReader& r)
{
    uint8_t lastKey = 0;
    // The manual cursor's 0 to 4 matters because it indexes the commands and their lights.
    // MessageScroll is checked against the list's limit, not its present length; MessageAt stops
    // at the oldest message if the list is shorter.
    if (!r.Range(StatusCursor, 0, 26, "the status cursor") || !r.Range(WeaponsCursor, 0, 5, "the weapons cursor") ||
        !r.Range(ManualCursor, 0, 4, "the manual-control cursor") || !r.Bool(NavTyping) ||
        !r.Str(NavInput, NAV_INPUT_LIMIT) || !r.U8(lastKey) || !r.Time(NavLastKeyTime) ||
        !r.Range(MessageScroll, 0, MESSAGE_LIST_LIMIT - 1, "the message page") || !r.Bool(MessageSingleView))
        return false;
    if (!TypedTextUsable(NavInput))
        return r.Fail("a typed planet name the font cannot draw");
    NavLastKey = static_cast<char>(lastKey);
    for (int i = 0; i < CONSOLE_BUTTON_COUNT; ++i)
        if (!r.Bool(ConsoleButtonLit[i]) || !r.Time(ConsoleButtonTime[i]))
            return false;
    return true;
}
