#include "consoles/comms_console.h"

#include "consoles/console_frame.h"
#include "consoles/console_key.h"
#include "engine/game_clock.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/input.h"
#include "engine/text.h"
#include "space/messages.h"

int32_t MessageScroll = 0;
bool MessageSingleView = false;

namespace {

constexpr int BUTTON_UP = 0;
constexpr int BUTTON_DOWN = 1;
constexpr int BUTTON_RETURN = 2;  // lit by Return but never drawn

const ConsoleButton COMMS_BUTTONS[] = {
    {BUTTON_UP, BUTTON_SMALL, 175, 523},
    {BUTTON_DOWN, BUTTON_SMALL, 225, 523},
};

// The message area: rows of 82 pixels between x 156 and 636 from y 86.
constexpr int AREA_LEFT = 156;
constexpr int AREA_RIGHT = 636;
constexpr int AREA_TOP = 86;
constexpr int AREA_BOTTOM = 496;
constexpr int ROW_HEIGHT = 82;
// A row whose bottom passes this is the last one shown (the fifth).
constexpr int LIST_BOTTOM = 450;

constexpr int PICTURE_X = 160;
constexpr int TEXT_X = 221;
constexpr int TEXT_WIDTH = 415;
constexpr int ROW_TEXT_HEIGHT = 75;
constexpr int SINGLE_TEXT_HEIGHT = 450;
constexpr int ROW_INSET = 4;  // picture and text top below the row's top

constexpr int LINE_R = 0, LINE_G = 200, LINE_B = 0;

// "NO MESSAGES" stands in the middle of the message area. Centred text is
// centred on half its box's right edge, so a box from 0 to twice the area's
// middle puts it there.
constexpr int AREA_MIDDLE_X = (AREA_LEFT + AREA_RIGHT) / 2;
constexpr int NOTICE_Y = (AREA_TOP + AREA_BOTTOM) / 2 - 6;

void Line(int x1, int y1, int x2, int y2)
{
    DrawConsoleLine(x1, y1, x2, y2, LINE_R, LINE_G, LINE_B);
}

void DrawSenderPicture(const MessageNode& m, int x, int y)
{
    SheetRect p = SenderPicture(m.sender);
    if (p.Empty())
        return;  // a sender without a picture
    GetImage(IMAGE_PICTURES)->DrawRegion(x, y, p.left, p.top, p.Width(), p.Height());
}

void DrawSingleView()
{
    MessageNode* m = MessageAt(MessageScroll);
    DrawSenderPicture(*m, PICTURE_X, 90);
    DrawText(m->text.c_str(), TEXT_X, 90, TEXT_WIDTH, SINGLE_TEXT_HEIGHT, ALIGN_WRAP, m->colour);
    Line(156, 86, 636, 86);
    Line(156, 86, 156, 168);
    Line(156, 168, 200, 168);
    Line(200, 168, 200, 496);
    Line(636, 86, 636, 496);
    Line(200, 496, 636, 496);
}

// The frame around the top row's picture, whichever row is being drawn.
void DrawTopPictureFrame()
{
    Line(159, 89, 217, 89);
    Line(159, 89, 159, 165);
    Line(217, 89, 217, 165);
    Line(159, 165, 217, 165);
}

// Rows from MessageScroll toward older messages, at most five. Only the list
// seen from its newest message gets lines along the tops of its rows; the
// fifth row stays open at the bottom when older messages follow.
void DrawListView()
{
    int y = AREA_TOP;
    for (MessageNode* m = MessageAt(MessageScroll); m; m = m->next, y += ROW_HEIGHT) {
        DrawSenderPicture(*m, PICTURE_X, y + ROW_INSET);
        DrawText(m->text.c_str(), TEXT_X, y + ROW_INSET, TEXT_WIDTH, ROW_TEXT_HEIGHT, ALIGN_WRAP, m->colour);
        if (MessageScroll == 0)
            Line(AREA_LEFT, y, AREA_RIGHT, y);
        DrawTopPictureFrame();
        Line(AREA_LEFT, y, AREA_LEFT, y + ROW_HEIGHT);
        Line(AREA_RIGHT, y, AREA_RIGHT, y + ROW_HEIGHT);
        int bottom = y + ROW_HEIGHT;
        if (!(bottom >= LIST_BOTTOM && m->next))
            Line(AREA_LEFT, bottom, AREA_RIGHT, bottom);
        if (bottom > LIST_BOTTOM)
            break;
    }
}

}  // namespace

MessageNode* MessageAt(int32_t position)
{
    MessageNode* m = MessageList;
    for (int32_t p = 0; m && p < position && m->next; ++p)
        m = m->next;
    return m;
}

void DrawCommsConsole()
{
    DrawConsoleBackground();
    DrawConsoleTitle("COMMUNICATIONS CONSOLE");
    TurnOffOldLights(BUTTON_UP, BUTTON_DOWN);
    DrawConsoleButtons(COMMS_BUTTONS, 2, GetImage(IMAGE_STATUS));
    if (!MessageList)
        DrawText("NO MESSAGES", 0, NOTICE_Y, 2 * AREA_MIDDLE_X, 0, ALIGN_CENTRE, CONSOLE_TEXT);
    else if (MessageSingleView)
        DrawSingleView();
    else
        DrawListView();
}

// The single view cannot be paged: Up and Down are held there but do
// nothing (and keep the command keys from running).
ScreenKeysResult HandleCommsConsoleKeys()
{
    bool held = ConsoleKey(COMMS_KEYS[COMMS_KEY_NEWER], CONSOLE_MOVE_DEBOUNCE_MS, BUTTON_UP,
                           [] {
                               if (MessageScroll > 0)
                                   --MessageScroll;
                           },
                           !MessageSingleView) ||
                ConsoleKey(COMMS_KEYS[COMMS_KEY_OLDER], CONSOLE_MOVE_DEBOUNCE_MS, BUTTON_DOWN,
                           [] {
                               // Stops at the oldest message; with no messages it stays at 0.
                               if (MessageScroll + 1 < MessageCount)
                                   ++MessageScroll;
                           },
                           !MessageSingleView) ||
                ConsoleKey(COMMS_KEYS[COMMS_KEY_VIEW], CONSOLE_RETURN_DEBOUNCE_MS, BUTTON_RETURN,
                           [] { MessageSingleView = !MessageSingleView; });
    return held ? SCREEN_KEYS_DONE : SCREEN_KEYS_COMMAND_KEYS;
}

ScreenKeysResult RunCommsConsole()
{
    DrawCommsConsole();
    return HandleCommsConsoleKeys();
}

void CloseCommsConsole()
{
    MessageSingleView = false;
}

void ResetCommsConsole()
{
    MessageScroll = 0;
    MessageSingleView = false;
}
