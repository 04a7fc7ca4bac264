// The screen that ends a battle: won when no hostile ship is left, lost when
// the Kalveron has broken up. Over a darkened picture of the space view's
// last frame it says which, with the game time played, the hostiles
// destroyed, the hits the Kalveron took and how many of its systems still
// work, and names the key that goes back to the title menu.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/actions.h"
#include "engine/key_help.h"

struct EndScreenFigures {
    bool won = false;
    bool adrift = false;        // lost with the Kalveron whole but unable to steer, beyond any change
    bool hostilesGone = false;  // lost as every hostile left flies off beyond her reach for good
    int64_t playTimeMs = 0;
    int32_t hostilesDestroyed = 0;
    int32_t hitsTaken = 0;
    int systemsWorking = 0;  // of SHIP_SYSTEM_COUNT
};

// Where the texts go: the title and the line under it centred across the
// 800 pixels, then one row per figure, label and value left-aligned, then
// the keys' hint centred.
constexpr int END_TITLE_Y = 190;
constexpr int END_SUBTITLE_Y = 222;
constexpr int END_FIGURES_TOP = 270;
constexpr int END_FIGURE_STEP = 24;
constexpr int END_LABEL_X = 250;
constexpr int END_VALUE_X = 500;
constexpr int END_HINT_Y = 410;

// The line under the title of a battle lost adrift, and of one whose
// hostiles are gone for good.
constexpr const char* END_ADRIFT_LINE = "SHE CANNOT STEER AND NO SHIP WILL EVER REACH HER";
constexpr const char* END_HOSTILES_GONE_TITLE = "THE HOSTILES ARE BEYOND REACH";
constexpr const char* END_HOSTILES_GONE_LINE = "THOSE LEFT FLY OFF FASTER THAN SHE CAN FOLLOW";

// The tutorial's colours: titles, text, keys and hints.
constexpr int END_COLOUR_TITLE = 2;
constexpr int END_COLOUR_TEXT = 4;
constexpr int END_COLOUR_VALUE = 3;
constexpr int END_COLOUR_HINT = 6;

// The one key of the screen. The screen can come up over any screen of the
// game, so its key is one that no screen of the game takes (letters and
// digits are typed at the navigation console, Escape and Enter mean other
// things on other screens); the window's close button still quits.
enum EndScreenKey { END_KEY_TITLE_MENU, END_KEY_COUNT };
// Its keys: a range of the action table (engine/actions.h).
inline constexpr const KeyHelp* END_SCREEN_KEYS = ActionGroupKeys(GROUP_END_SCREEN);
static_assert(END_KEY_COUNT == ActionGroupSize(GROUP_END_SCREEN), "one key row per action");

// The hint line under the figures, naming the key as the player is told it
// now (engine/key_help.h KeyShown).
void FormatEndScreenHint(char* out, size_t size);

// What the player chose on the end screen this pass.
enum EndScreenChoice {
    END_SCREEN_STAY = 0,
    END_SCREEN_TITLE_MENU = 1,
};

// Draws the space view once more and keeps a darkened copy of it as the
// screen's background; from now on the screen shows these figures. The key
// counts only once it has been let go, so a key held in the battle does not
// leave the screen at once.
void ShowEndScreen(const EndScreenFigures& figures);

// One frame: the background, the texts, presented; then the keys.
EndScreenChoice RunEndScreen();
// The screen's frame, and its key alone.
void DrawEndScreen();
EndScreenChoice UpdateEndScreen();

// The figures the screen shows (for tests).
const EndScreenFigures& EndScreenShown();

// Whole hours, then minutes and seconds of two digits: "1:02:03", "0:00:59".
// Negative times read as 0.
void FormatPlayTime(int64_t ms, char* out, size_t size);

// Frees the background picture and forgets the figures.
void ResetEndScreen();
