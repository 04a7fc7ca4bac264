#include "screens/tutorial.h"

#include <algorithm>
#include <cstdio>

#include "engine/game_clock.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "engine/text.h"
#include "platform/input_names.h"
#include "platform/keys.h"

namespace {

enum TutorialKey { TUTORIAL_NEXT, TUTORIAL_PREVIOUS, TUTORIAL_TURN, TUTORIAL_LEAVE, TUTORIAL_KEY_ROWS };
static_assert(TUTORIAL_KEY_ROWS == TUTORIAL_KEY_COUNT, "one key row per action");

// Like the title menu: a held key turns again after this long, and leaving
// is answered this long after its key.
constexpr int64_t KEY_WAIT_MS = 201;

constexpr int TITLE_Y = 45;
constexpr int TEXT_LEFT = 140;
constexpr int TEXT_WIDTH = 525;
constexpr int TEXT_TOP = 80;
constexpr int TEXT_HEIGHT = 150;
constexpr int LIST_TOP = 236;
constexpr int LINE_HEIGHT = 13;
constexpr int KEY_X = 140;
constexpr int ACTION_X = 270;
constexpr int KEY_GAP = 12;  // at least this much between a key name and its description
// The footer and, under it, the page number stand on the last two lines
// inside the console's display.
constexpr int FOOTER_Y = 545;
constexpr int PAGE_Y = 560;

constexpr int COLOUR_TITLE = 2;
constexpr int COLOUR_TEXT = 4;
constexpr int COLOUR_HEADING = 2;
constexpr int COLOUR_KEY = 3;
constexpr int COLOUR_ACTION = 4;
constexpr int COLOUR_PAGE = 6;

int shownPage = 0;
MenuKeyRepeat pageKeys;
bool enterLetGo = false;
// When the tutorial chose to leave; -1 while it shows.
int64_t leftAt = -1;
TutorialResult leaving = TUTORIAL_STAYS;

void Place(TutorialLayout& layout, const char* text, int x, int y, int width, int height, int align, int colour)
{
    // A page takes 4 texts, plus 1 for each list and 2 for each key: two lists of 10 keys need 4 +
    // 2 * 21 = 46. Texts past MAX_TEXTS are dropped, the footer first because it is placed last.
    if (layout.count < TutorialLayout::MAX_TEXTS)
        layout.texts[layout.count++] = PlacedText{text, x, y, width, height, align, colour};
}

// The descriptions of a list stand in one column, right of its widest key
// name, so that a long name ("A TO Z, 0 TO 9, SPACE") never runs into them.
// The name a list shows for a key row: its pad input on the controller's
// page (null for a row without one, which the page leaves out), else as the
// player last played.
const char* ListedKey(const TutorialKeyList& list, const KeyHelp& key)
{
    if (!list.controller)
        return KeyShown(key);
    for (int code : key.otherVks)
        if (IsPadKey(code))
            return InputScreenName(code);
    return nullptr;
}

int ActionColumn(const TutorialKeyList& list)
{
    int widest = 0;
    for (int k = 0; k < list.count; ++k)
        if (const char* name = ListedKey(list, list.keys[k]))
            widest = std::max(widest, TextWidth(name));
    return std::max(ACTION_X, KEY_X + widest + KEY_GAP);
}

void LayOutKeyLists(const TutorialPage& page, TutorialLayout& layout)
{
    int y = LIST_TOP;
    for (int l = 0; l < page.listCount; ++l) {
        const TutorialKeyList& list = page.lists[l];
        Place(layout, list.heading, KEY_X, y, 0, 0, ALIGN_LEFT, COLOUR_HEADING);
        y += LINE_HEIGHT;
        int actionX = ActionColumn(list);
        for (int k = 0; k < list.count; ++k) {
            const char* name = ListedKey(list, list.keys[k]);
            if (!name)
                continue;
            Place(layout, name, KEY_X, y, 0, 0, ALIGN_LEFT, COLOUR_KEY);
            Place(layout, list.keys[k].action, actionX, y, 0, 0, ALIGN_LEFT, COLOUR_ACTION);
            y += LINE_HEIGHT;
        }
        y += LINE_HEIGHT / 2;
    }
}

}  // namespace

void LayOutTutorialPage(const TutorialPage* pages, int pageCount, int index, TutorialLayout& layout)
{
    const TutorialPage& page = pages[index];
    layout.count = 0;
    Place(layout, page.title, 0, TITLE_Y, 800, 0, ALIGN_CENTRE, COLOUR_TITLE);
    Place(layout, page.text, TEXT_LEFT, TEXT_TOP, TEXT_WIDTH, TEXT_HEIGHT, ALIGN_WRAP, COLOUR_TEXT);
    LayOutKeyLists(page, layout);
    std::snprintf(layout.number, sizeof layout.number, "PAGE %d OF %d", index + 1, pageCount);
    Place(layout, layout.number, 0, PAGE_Y, 800, 0, ALIGN_CENTRE, COLOUR_PAGE);
    const char* previous = KeyShown(TUTORIAL_KEYS[TUTORIAL_PREVIOUS]);
    const char* next = KeyShown(TUTORIAL_KEYS[TUTORIAL_NEXT]);
    const char* leave = KeyShown(TUTORIAL_KEYS[TUTORIAL_LEAVE]);
    std::snprintf(layout.footer, sizeof layout.footer, "%s AND %s TURN THE PAGES, %s FOR THE MENU", previous, next,
                  leave);
    // Long names (a controller's buttons) get the short form, to stay on the
    // console's display.
    if (TextWidth(layout.footer) > TEXT_WIDTH)
        std::snprintf(layout.footer, sizeof layout.footer, "%s, %s: PAGES   %s: MENU", previous, next, leave);
    Place(layout, layout.footer, 0, FOOTER_Y, 800, 0, ALIGN_CENTRE, COLOUR_PAGE);
}

void DrawTutorialPage(const TutorialPage* pages, int pageCount, int index)
{
    const TutorialPage& page = pages[index];
    ClearBackBuffer();
    GetImage(IMAGE_CONSOLE)->Draw(0, 0);
    if (page.pictureImage >= 0)
        DrawSheetRect(GetImage(page.pictureImage), page.picture, page.pictureX, page.pictureY);
    TutorialLayout layout;
    LayOutTutorialPage(pages, pageCount, index, layout);
    for (int i = 0; i < layout.count; ++i) {
        const PlacedText& t = layout.texts[i];
        DrawText(t.text, t.x, t.y, t.width, t.height, t.align, t.colour);
    }
}

void OpenTutorial()
{
    shownPage = 0;
    pageKeys = MenuKeyRepeat();
    enterLetGo = !KeyHeld(TUTORIAL_KEYS[TUTORIAL_TURN]);
    leftAt = -1;
    leaving = TUTORIAL_STAYS;
    DropKeyPresses();
}

namespace {

void Leave(TutorialResult result)
{
    leaving = result;
    leftAt = FrameTimeMs;
}

// One turn of a key: Right and Enter go on (Enter leaves from the last page),
// Left goes back.
void Turn(int key, int pageCount)
{
    if (key == TUTORIAL_LEAVE) {
        Leave(TUTORIAL_DONE);
    } else if ((key == TUTORIAL_NEXT || key == TUTORIAL_TURN) && shownPage + 1 < pageCount) {
        ++shownPage;
    } else if (key == TUTORIAL_TURN) {
        Leave(TUTORIAL_DONE);
    } else if (key == TUTORIAL_PREVIOUS && shownPage > 0) {
        --shownPage;
    }
}

}  // namespace

TutorialResult UpdateTutorial(int pageCount)
{
    if (leftAt >= 0)
        return FrameTimeMs - leftAt < KEY_WAIT_MS ? TUTORIAL_STAYS : leaving;
    if (CloseButtonPressed())
        return TUTORIAL_WINDOW_CLOSED;
    if (!enterLetGo) {
        enterLetGo = !KeyHeld(TUTORIAL_KEYS[TUTORIAL_TURN]);
        if (!enterLetGo)
            return TUTORIAL_STAYS;
    }
    // Escape first, as it leaves from any page.
    if (KeyPressCount(TUTORIAL_KEYS[TUTORIAL_LEAVE]) > 0 || KeyHeld(TUTORIAL_KEYS[TUTORIAL_LEAVE])) {
        Leave(TUTORIAL_DONE);
        return TUTORIAL_STAYS;
    }
    int times = 0;
    int key = MenuKeyToAct(TUTORIAL_KEYS, TUTORIAL_LEAVE, pageKeys, FrameTimeMs, KEY_WAIT_MS, &times);
    for (int i = 0; i < times && leftAt < 0; ++i)
        Turn(key, pageCount);
    return TUTORIAL_STAYS;
}

int TutorialPageShown() { return shownPage; }
