// Every action the player can take, named once: its id, the name
// settings.ini and the log know it by, the screen (group) that reads it, its
// default key or keys, and the words the tutorial, the README and the
// manual page show for it (they are all written from this table).
//
// The actions of one group are contiguous and in the order the tutorial
// lists them, so a screen's keys are a range of the table: the screens keep
// their own small index enums into their range (checked against the table
// where they are declared) and read the keys in force through
// ActionGroupKeys. ActionKeys starts at the defaults; a change of keys
// changes it and nothing else.
#pragma once

#include "engine/key_help.h"
#include "platform/keys.h"

enum ActionGroup {
    GROUP_TITLE_MENU,
    GROUP_OPTIONS,
    GROUP_TUTORIAL,
    GROUP_END_SCREEN,
    GROUP_WINDOW,
    GROUP_SOUND,
    GROUP_COMMAND,
    GROUP_SCREEN_TOGGLES,
    GROUP_FLIGHT,
    GROUP_DETECTOR,
    GROUP_WEAPONS,
    GROUP_DECK,
    GROUP_STATUS_CONSOLE,
    GROUP_COMMS_CONSOLE,
    GROUP_NAVIGATION_CONSOLE,
    GROUP_NAVIGATION_TYPING,
    GROUP_WEAPONS_CONSOLE,
    GROUP_MANUAL_CONSOLE,
    ACTION_GROUP_COUNT
};

enum ActionId {
    ACTION_TITLE_UP,
    ACTION_TITLE_DOWN,
    ACTION_TITLE_CHOOSE,
    ACTION_TITLE_OPTIONS,

    ACTION_OPTIONS_UP,
    ACTION_OPTIONS_DOWN,
    ACTION_OPTIONS_LESS,
    ACTION_OPTIONS_MORE,
    ACTION_OPTIONS_BACK,

    ACTION_TUTORIAL_NEXT,
    ACTION_TUTORIAL_PREVIOUS,
    ACTION_TUTORIAL_TURN,
    ACTION_TUTORIAL_LEAVE,

    ACTION_END_TITLE_MENU,

    ACTION_WINDOW_FULLSCREEN,

    ACTION_MUSIC_DOWN,
    ACTION_MUSIC_UP,
    ACTION_EFFECTS_DOWN,
    ACTION_EFFECTS_UP,
    ACTION_MUTE,

    ACTION_SELECT_CREW,
    ACTION_SPACE_VIEW,
    ACTION_PAUSE,
    ACTION_STORY,
    ACTION_QUIT,

    // The consoles' toggles in game-state order, then the character sheet's.
    ACTION_TOGGLE_STATUS,
    ACTION_TOGGLE_COMMS,
    ACTION_TOGGLE_NAVIGATION,
    ACTION_TOGGLE_WEAPONS,
    ACTION_TOGGLE_MANUAL,
    ACTION_TOGGLE_SHEET,

    ACTION_FLIGHT_FASTER,
    ACTION_FLIGHT_SLOWER,
    ACTION_FLIGHT_STOP,
    ACTION_FLIGHT_SPEEDS,
    ACTION_FLIGHT_TURN_RIGHT,
    ACTION_FLIGHT_TURN_LEFT,
    ACTION_FLIGHT_POINT_LOW,
    ACTION_FLIGHT_POINT_HIGH,

    ACTION_DETECTOR_WIDEN,
    ACTION_DETECTOR_NARROW,

    ACTION_WEAPON_ARM_ALL,
    ACTION_WEAPON_DISARM_ALL,
    ACTION_WEAPON_FORCEWALL,
    ACTION_WEAPON_FIRE,
    ACTION_WEAPON_SLOT_1,
    ACTION_WEAPON_SLOT_2,
    ACTION_WEAPON_SLOT_3,
    ACTION_WEAPON_SLOT_4,
    ACTION_WEAPON_SLOT_5,

    ACTION_DECK_FORWARD,
    ACTION_DECK_BACKWARD,
    ACTION_DECK_TURN_LEFT,
    ACTION_DECK_TURN_RIGHT,
    ACTION_DECK_SIT_OR_OPEN,
    ACTION_DECK_LEAVE_ZERO,
    ACTION_DECK_LEAVE_ESCAPE,

    ACTION_STATUS_UP,
    ACTION_STATUS_DOWN,
    ACTION_STATUS_REPAIR,

    ACTION_COMMS_NEWER,
    ACTION_COMMS_OLDER,
    ACTION_COMMS_VIEW,

    ACTION_NAV_START_TYPING,

    ACTION_NAV_TYPE_CHARACTER,
    ACTION_NAV_RUB_OUT,
    ACTION_NAV_STOP_TYPING,

    ACTION_WEAPONS_CONSOLE_UP,
    ACTION_WEAPONS_CONSOLE_DOWN,
    ACTION_WEAPONS_CONSOLE_PRESS,

    ACTION_MANUAL_UP,
    ACTION_MANUAL_DOWN,
    ACTION_MANUAL_TURN_RIGHT,
    ACTION_MANUAL_TURN_LEFT,
    ACTION_MANUAL_GIVE,

    ACTION_COUNT
};

struct ActionRow {
    ActionId id;         // its own place in the table
    const char* name;    // "title_up": how settings.ini and the log name it
    ActionGroup group;   // the screen that reads it
    KeyHelp keys;        // the default keys, with the words shown for them
};

inline constexpr ActionRow ACTION_TABLE[ACTION_COUNT] = {
    {ACTION_TITLE_UP, "title_up", GROUP_TITLE_MENU, OneKey(VKEY_UP, "UP", "THE ITEM ABOVE")},
    {ACTION_TITLE_DOWN, "title_down", GROUP_TITLE_MENU, OneKey(VKEY_DOWN, "DOWN", "THE ITEM BELOW")},
    {ACTION_TITLE_CHOOSE, "title_choose", GROUP_TITLE_MENU, OneKey(VKEY_ENTER, "ENTER", "CHOOSE THE ITEM")},
    {ACTION_TITLE_OPTIONS, "title_options", GROUP_TITLE_MENU, OneKey(VKEY_O, "O", "OPTIONS")},

    {ACTION_OPTIONS_UP, "options_up", GROUP_OPTIONS, OneKey(VKEY_UP, "UP", "THE OPTION ABOVE")},
    {ACTION_OPTIONS_DOWN, "options_down", GROUP_OPTIONS, OneKey(VKEY_DOWN, "DOWN", "THE OPTION BELOW")},
    {ACTION_OPTIONS_LESS, "options_less", GROUP_OPTIONS, OneKey(VKEY_LEFT, "LEFT", "LESS, OR THE CHOICE BEFORE")},
    {ACTION_OPTIONS_MORE, "options_more", GROUP_OPTIONS, OneKey(VKEY_RIGHT, "RIGHT", "MORE, OR THE CHOICE AFTER")},
    {ACTION_OPTIONS_BACK, "options_back", GROUP_OPTIONS, OneKey(VKEY_ESCAPE, "ESCAPE", "BACK TO THE MENU")},

    {ACTION_TUTORIAL_NEXT, "tutorial_next", GROUP_TUTORIAL, OneKey(VKEY_RIGHT, "RIGHT", "NEXT PAGE")},
    {ACTION_TUTORIAL_PREVIOUS, "tutorial_previous", GROUP_TUTORIAL, OneKey(VKEY_LEFT, "LEFT", "PREVIOUS PAGE")},
    {ACTION_TUTORIAL_TURN, "tutorial_turn", GROUP_TUTORIAL,
     OneKey(VKEY_ENTER, "ENTER", "NEXT PAGE; ON THE LAST, BACK TO THE MENU")},
    {ACTION_TUTORIAL_LEAVE, "tutorial_leave", GROUP_TUTORIAL, OneKey(VKEY_ESCAPE, "ESCAPE", "BACK TO THE MENU")},

    {ACTION_END_TITLE_MENU, "end_title_menu", GROUP_END_SCREEN, OneKey(VKEY_TAB, "TAB", "BACK TO THE TITLE MENU")},

    // Enter with Alt held: the window reads the Alt itself.
    {ACTION_WINDOW_FULLSCREEN, "window_fullscreen", GROUP_WINDOW,
     OneKey(VKEY_ENTER, "ALT AND ENTER", "FULLSCREEN, OR BACK TO THE WINDOW")},

    {ACTION_MUSIC_DOWN, "music_down", GROUP_SOUND, OneKey(VKEY_OPEN_BRACKET, "OPEN BRACKET", "MUSIC QUIETER")},
    {ACTION_MUSIC_UP, "music_up", GROUP_SOUND, OneKey(VKEY_CLOSE_BRACKET, "CLOSE BRACKET", "MUSIC LOUDER")},
    {ACTION_EFFECTS_DOWN, "effects_down", GROUP_SOUND, OneKey(VKEY_SEMICOLON, "SEMICOLON", "SOUND EFFECTS QUIETER")},
    {ACTION_EFFECTS_UP, "effects_up", GROUP_SOUND, OneKey(VKEY_QUOTE, "QUOTE", "SOUND EFFECTS LOUDER")},
    {ACTION_MUTE, "mute", GROUP_SOUND, OneKey(VKEY_BACKSLASH, "BACKSLASH", "MUTE ALL SOUND, OR SOUND AGAIN")},

    {ACTION_SELECT_CREW, "select_crew", GROUP_COMMAND,
     KeyRun(VKEY_1, VKEY_6, "1 TO 6", "SELECT A CREW MEMBER AND SHOW THEIR DECK")},
    {ACTION_SPACE_VIEW, "space_view", GROUP_COMMAND, OneKey(VKEY_0, "0", "BACK TO THE SPACE VIEW, NOBODY SELECTED")},
    {ACTION_PAUSE, "pause", GROUP_COMMAND, OneKey(VKEY_P, "P", "PAUSE THE GAME; P AGAIN GOES ON")},
    {ACTION_STORY, "story", GROUP_COMMAND, OneKey(VKEY_T, "T", "THE KALVERON'S STORY")},
    {ACTION_QUIT, "quit", GROUP_COMMAND, OneKey(VKEY_ESCAPE, "ESCAPE", "SAVE THE GAME AND QUIT")},

    {ACTION_TOGGLE_STATUS, "status_console", GROUP_SCREEN_TOGGLES,
     OneKey(VKEY_S, "S", "SHIP STATUS CONSOLE, OPEN OR CLOSE")},
    {ACTION_TOGGLE_COMMS, "comms_console", GROUP_SCREEN_TOGGLES,
     OneKey(VKEY_C, "C", "COMMUNICATIONS CONSOLE, OPEN OR CLOSE")},
    {ACTION_TOGGLE_NAVIGATION, "navigation_console", GROUP_SCREEN_TOGGLES,
     OneKey(VKEY_N, "N", "NAVIGATION CONSOLE, OPEN OR CLOSE")},
    {ACTION_TOGGLE_WEAPONS, "weapons_console", GROUP_SCREEN_TOGGLES,
     OneKey(VKEY_W, "W", "WEAPONS CONSOLE, OPEN OR CLOSE")},
    {ACTION_TOGGLE_MANUAL, "manual_console", GROUP_SCREEN_TOGGLES,
     OneKey(VKEY_M, "M", "MANUAL CONTROL CONSOLE, OPEN OR CLOSE")},
    {ACTION_TOGGLE_SHEET, "character_sheet", GROUP_SCREEN_TOGGLES,
     OneKey(VKEY_I, "I", "THE CREW'S CHARACTER SHEET, OPEN OR CLOSE")},

    {ACTION_FLIGHT_FASTER, "flight_faster", GROUP_FLIGHT, OneKey(VKEY_UP, "UP", "FLY HALF A SPEED STEP FASTER")},
    {ACTION_FLIGHT_SLOWER, "flight_slower", GROUP_FLIGHT, OneKey(VKEY_DOWN, "DOWN", "FLY HALF A SPEED STEP SLOWER")},
    {ACTION_FLIGHT_STOP, "flight_stop", GROUP_FLIGHT, OneKey(VKEY_BACKSPACE, "BACKSPACE", "STOP THE SHIP")},
    {ACTION_FLIGHT_SPEEDS, "flight_speeds", GROUP_FLIGHT,
     KeyRun(VKEY_F1, VKEY_F12, "F1 TO F12", "FLY AT SPEED 1 TO 12")},
    {ACTION_FLIGHT_TURN_RIGHT, "flight_turn_right", GROUP_FLIGHT, OneKey(VKEY_RIGHT, "RIGHT", "TURN RIGHT")},
    {ACTION_FLIGHT_TURN_LEFT, "flight_turn_left", GROUP_FLIGHT, OneKey(VKEY_LEFT, "LEFT", "TURN LEFT")},
    {ACTION_FLIGHT_POINT_LOW, "flight_point_low", GROUP_FLIGHT,
     KeyRun(VKEY_PAD_1, VKEY_PAD_4, "KEYPAD 1 TO 4", "POINT THE SHIP AS THE KEY LIES FROM 5")},
    {ACTION_FLIGHT_POINT_HIGH, "flight_point_high", GROUP_FLIGHT,
     KeyRun(VKEY_PAD_6, VKEY_PAD_9, "KEYPAD 6 TO 9", "POINT THE SHIP AS THE KEY LIES FROM 5")},

    {ACTION_DETECTOR_WIDEN, "detector_widen", GROUP_DETECTOR,
     ThreeKeys(VKEY_MINUS, VKEY_PAD_MINUS, VKEY_COMMA, "MINUS, KEYPAD MINUS OR COMMA", "WIDEN THE DETECTOR RANGE")},
    {ACTION_DETECTOR_NARROW, "detector_narrow", GROUP_DETECTOR,
     ThreeKeys(VKEY_PLUS, VKEY_PAD_PLUS, VKEY_STOP, "PLUS, KEYPAD PLUS OR FULL STOP", "NARROW THE DETECTOR RANGE")},

    {ACTION_WEAPON_ARM_ALL, "weapons_arm_all", GROUP_WEAPONS, OneKey(VKEY_CONTROL, "CONTROL", "ARM EVERY WEAPON")},
    {ACTION_WEAPON_DISARM_ALL, "weapons_disarm_all", GROUP_WEAPONS,
     OneKey(VKEY_SHIFT, "SHIFT", "DISARM EVERY WEAPON")},
    {ACTION_WEAPON_FORCEWALL, "force_wall", GROUP_WEAPONS,
     OneKey(VKEY_ENTER, "ENTER", "RAISE OR LOWER THE FORCE WALL")},
    {ACTION_WEAPON_FIRE, "fire", GROUP_WEAPONS, OneKey(VKEY_SPACE, "SPACE", "FIRE EVERY READY WEAPON")},
    {ACTION_WEAPON_SLOT_1, "weapon_1", GROUP_WEAPONS, OneKey(VKEY_HOME, "HOME", "ARM OR DISARM WEAPON 1")},
    {ACTION_WEAPON_SLOT_2, "weapon_2", GROUP_WEAPONS, OneKey(VKEY_INSERT, "INSERT", "ARM OR DISARM WEAPON 2")},
    {ACTION_WEAPON_SLOT_3, "weapon_3", GROUP_WEAPONS, OneKey(VKEY_PAGE_UP, "PAGE UP", "ARM OR DISARM WEAPON 3")},
    {ACTION_WEAPON_SLOT_4, "weapon_4", GROUP_WEAPONS, OneKey(VKEY_DELETE, "DELETE", "ARM OR DISARM WEAPON 4")},
    {ACTION_WEAPON_SLOT_5, "weapon_5", GROUP_WEAPONS,
     OneKey(VKEY_PAGE_DOWN, "PAGE DOWN", "ARM OR DISARM WEAPON 5")},

    {ACTION_DECK_FORWARD, "deck_forward", GROUP_DECK,
     OneKey(VKEY_UP, "UP", "WALK FORWARD, OR STAND UP FROM A SEAT")},
    {ACTION_DECK_BACKWARD, "deck_backward", GROUP_DECK, OneKey(VKEY_DOWN, "DOWN", "WALK BACKWARD")},
    {ACTION_DECK_TURN_LEFT, "deck_turn_left", GROUP_DECK, OneKey(VKEY_LEFT, "LEFT", "TURN LEFT")},
    {ACTION_DECK_TURN_RIGHT, "deck_turn_right", GROUP_DECK, OneKey(VKEY_RIGHT, "RIGHT", "TURN RIGHT")},
    {ACTION_DECK_SIT_OR_OPEN, "deck_sit_or_open", GROUP_DECK,
     OneKey(VKEY_SPACE, "SPACE", "SIT ON THE SEAT, OR OPEN THE DOOR AHEAD")},
    {ACTION_DECK_LEAVE_ZERO, "deck_leave", GROUP_DECK, OneKey(VKEY_0, "0", "BACK TO THE SPACE VIEW")},
    {ACTION_DECK_LEAVE_ESCAPE, "deck_leave_escape", GROUP_DECK,
     OneKey(VKEY_ESCAPE, "ESCAPE", "BACK TO THE SPACE VIEW")},

    {ACTION_STATUS_UP, "status_up", GROUP_STATUS_CONSOLE, OneKey(VKEY_UP, "UP", "MOVE UP THE SYSTEM LIST")},
    {ACTION_STATUS_DOWN, "status_down", GROUP_STATUS_CONSOLE, OneKey(VKEY_DOWN, "DOWN", "MOVE DOWN THE SYSTEM LIST")},
    {ACTION_STATUS_REPAIR, "status_repair", GROUP_STATUS_CONSOLE,
     OneKey(VKEY_ENTER, "ENTER", "REPAIR THE CHOSEN SYSTEM FIRST")},

    {ACTION_COMMS_NEWER, "comms_newer", GROUP_COMMS_CONSOLE, OneKey(VKEY_UP, "UP", "NEWER MESSAGES")},
    {ACTION_COMMS_OLDER, "comms_older", GROUP_COMMS_CONSOLE, OneKey(VKEY_DOWN, "DOWN", "OLDER MESSAGES")},
    {ACTION_COMMS_VIEW, "comms_view", GROUP_COMMS_CONSOLE,
     OneKey(VKEY_ENTER, "ENTER", "ONE MESSAGE IN FULL, OR THE LIST AGAIN")},

    {ACTION_NAV_START_TYPING, "navigation_type", GROUP_NAVIGATION_CONSOLE,
     OneKey(VKEY_ENTER, "ENTER", "TYPE A PLANET'S NAME")},

    // The letters are what they are: this run is typed, not bound.
    {ACTION_NAV_TYPE_CHARACTER, "navigation_letters", GROUP_NAVIGATION_TYPING,
     KeyRun(VKEY_SPACE, VKEY_Z, "A TO Z, 0 TO 9, SPACE", "TYPE THE NAME")},
    {ACTION_NAV_RUB_OUT, "navigation_rub_out", GROUP_NAVIGATION_TYPING,
     OneKey(VKEY_BACKSPACE, "BACKSPACE", "RUB OUT THE LAST LETTER")},
    {ACTION_NAV_STOP_TYPING, "navigation_stop_typing", GROUP_NAVIGATION_TYPING,
     OneKey(VKEY_ENTER, "ENTER", "STOP TYPING")},

    {ACTION_WEAPONS_CONSOLE_UP, "weapons_console_up", GROUP_WEAPONS_CONSOLE,
     OneKey(VKEY_UP, "UP", "CHOOSE THE BUTTON ABOVE")},
    {ACTION_WEAPONS_CONSOLE_DOWN, "weapons_console_down", GROUP_WEAPONS_CONSOLE,
     OneKey(VKEY_DOWN, "DOWN", "CHOOSE THE BUTTON BELOW")},
    {ACTION_WEAPONS_CONSOLE_PRESS, "weapons_console_press", GROUP_WEAPONS_CONSOLE,
     OneKey(VKEY_ENTER, "ENTER", "PRESS IT: FIRE, OR THE FORCE WALL")},

    {ACTION_MANUAL_UP, "manual_up", GROUP_MANUAL_CONSOLE, OneKey(VKEY_UP, "UP", "CHOOSE THE COMMAND ABOVE")},
    {ACTION_MANUAL_DOWN, "manual_down", GROUP_MANUAL_CONSOLE, OneKey(VKEY_DOWN, "DOWN", "CHOOSE THE COMMAND BELOW")},
    {ACTION_MANUAL_TURN_RIGHT, "manual_turn_right", GROUP_MANUAL_CONSOLE,
     OneKey(VKEY_RIGHT, "RIGHT", "TURN RIGHT WHILE HELD, A DEGREE A FRAME")},
    {ACTION_MANUAL_TURN_LEFT, "manual_turn_left", GROUP_MANUAL_CONSOLE,
     OneKey(VKEY_LEFT, "LEFT", "TURN LEFT WHILE HELD, A DEGREE A FRAME")},
    {ACTION_MANUAL_GIVE, "manual_give", GROUP_MANUAL_CONSOLE, OneKey(VKEY_ENTER, "ENTER", "GIVE THE CHOSEN COMMAND")},
};

// The first action of a group and how many it has.
constexpr int ActionGroupFirst(ActionGroup group)
{
    for (int i = 0; i < ACTION_COUNT; ++i)
        if (ACTION_TABLE[i].group == group)
            return i;
    return ACTION_COUNT;
}

constexpr int ActionGroupSize(ActionGroup group)
{
    int n = 0;
    for (const ActionRow& row : ACTION_TABLE)
        n += row.group == group;
    return n;
}

// The keys in force, one row per action: the defaults until the player
// changes them.
struct ActionKeyTable {
    KeyHelp rows[ACTION_COUNT];
};
extern ActionKeyTable ActionKeys;

// The keys in force of a group's actions, in table order. A constant
// expression, so that the screens' tables can point into it.
constexpr const KeyHelp* ActionGroupKeys(ActionGroup group) { return &ActionKeys.rows[ActionGroupFirst(group)]; }
constexpr const KeyHelp* ActionKeysOf(ActionId id) { return &ActionKeys.rows[id]; }
inline const KeyHelp& ActionKey(ActionId id) { return ActionKeys.rows[id]; }

// Every action's keys back to its defaults.
void ResetActionKeys();
