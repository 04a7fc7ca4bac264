// The tutorial, reached from the title menu: a few pages over the game's own
// pictures telling what the game is about and which keys do what on each
// screen. Left and Right (or Enter) turn the pages; Escape, or Enter on the
// last page, goes back to the menu.
//
// The pages are put together by the caller from the screens' own key tables.
#pragma once

#include "engine/actions.h"
#include "engine/key_help.h"
#include "engine/sheet_rect.h"

// The keys of one screen, as a page lists them.
// The gameState of a list of keys the window itself takes, on every screen.
constexpr int TUTORIAL_WINDOW_KEYS = -1;

struct TutorialKeyList {
    const char* heading;  // "SPACE VIEW"
    int gameState;        // the screen these keys work on (0: the title menu or the tutorial)
    const KeyHelp* keys;
    int count;
    // The game controller's page: each action by its pad input, whatever
    // the player last played with; an action without one is left out.
    bool controller = false;
};

struct TutorialPage {
    const char* title;
    const char* text;       // word-wrapped under the title
    int pictureImage;       // image id of the picture shown on the page, -1 for none
    SheetRect picture;      // its region
    int pictureX, pictureY;
    const TutorialKeyList* lists;
    int listCount;
};

enum TutorialResult {
    TUTORIAL_DONE = 0,           // back to the title menu
    TUTORIAL_WINDOW_CLOSED = 1,  // the window's close button was pressed
    TUTORIAL_STAYS = 2,          // still showing
};

// The tutorial's own keys.
inline constexpr const KeyHelp* TUTORIAL_KEYS = ActionGroupKeys(GROUP_TUTORIAL);
inline constexpr int TUTORIAL_KEY_COUNT = ActionGroupSize(GROUP_TUTORIAL);

// The tutorial comes up on its first page. Enter, which chose it on the
// menu, must be let go before it turns a page; other presses made before it
// came up are not its own.
void OpenTutorial();
// One pass of the tutorial's keys, on FrameTimeMs: a page turns for every
// press and every 201 ms while its key is held; leaving is answered 201 ms
// after the key that left, so that it is let go before the menu reads it.
TutorialResult UpdateTutorial(int pageCount);

// One text of a page, with the box DrawText gets for it.
struct PlacedText {
    const char* text;
    int x, y, width, height, align, colour;
};

// Every text of page index (0-based) as DrawTutorialPage draws it: the title,
// the paragraph, the key lists, the page number and the footer. The page
// number and footer are written into the layout's own buffers.
struct TutorialLayout {
    static constexpr int MAX_TEXTS = 64;
    PlacedText texts[MAX_TEXTS];
    int count = 0;
    char number[32];
    char footer[96];
};
void LayOutTutorialPage(const TutorialPage* pages, int pageCount, int index, TutorialLayout& layout);

// One frame of page index (0-based).
void DrawTutorialPage(const TutorialPage* pages, int pageCount, int index);
// The page the tutorial was left on (for tests).
int TutorialPageShown();
