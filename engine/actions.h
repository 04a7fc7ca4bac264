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
    GROUP_CONTROLS,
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
    ACTION_OPTIONS_CONTROLS,

    ACTION_CONTROLS_UP,
    ACTION_CONTROLS_DOWN,
    ACTION_CONTROLS_CHOOSE,
    ACTION_CONTROLS_CLEAR,
    ACTION_CONTROLS_BACK,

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
    ACTION_NEXT_CREW,
    ACTION_PREVIOUS_CREW,
    ACTION_NEXT_CONSOLE,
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
    ACTION_NAV_LETTER_UP,
    ACTION_NAV_LETTER_DOWN,
    ACTION_NAV_NEXT_LETTER,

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
    {ACTION_TITLE_UP, "title_up", GROUP_TITLE_MENU,
     AlsoBy(OneKey(VKEY_UP, "UP", "THE ITEM ABOVE"), VKEY_BUTTON_DPAD_UP, VKEY_STICK_UP)},
    {ACTION_TITLE_DOWN, "title_down", GROUP_TITLE_MENU,
     AlsoBy(OneKey(VKEY_DOWN, "DOWN", "THE ITEM BELOW"), VKEY_BUTTON_DPAD_DOWN, VKEY_STICK_DOWN)},
    {ACTION_TITLE_CHOOSE, "title_choose", GROUP_TITLE_MENU,
     AlsoBy(OneKey(VKEY_ENTER, "ENTER", "CHOOSE THE ITEM"), VKEY_BUTTON_SOUTH, VKEY_BUTTON_START)},
    {ACTION_TITLE_OPTIONS, "title_options", GROUP_TITLE_MENU,
     AlsoBy(OneKey(VKEY_O, "O", "OPTIONS"), VKEY_BUTTON_NORTH)},

    {ACTION_OPTIONS_UP, "options_up", GROUP_OPTIONS,
     AlsoBy(OneKey(VKEY_UP, "UP", "THE OPTION ABOVE"), VKEY_BUTTON_DPAD_UP, VKEY_STICK_UP)},
    {ACTION_OPTIONS_DOWN, "options_down", GROUP_OPTIONS,
     AlsoBy(OneKey(VKEY_DOWN, "DOWN", "THE OPTION BELOW"), VKEY_BUTTON_DPAD_DOWN, VKEY_STICK_DOWN)},
    {ACTION_OPTIONS_LESS, "options_less", GROUP_OPTIONS,
     AlsoBy(OneKey(VKEY_LEFT, "LEFT", "LESS, OR THE CHOICE BEFORE"), VKEY_BUTTON_DPAD_LEFT, VKEY_STICK_LEFT)},
    {ACTION_OPTIONS_MORE, "options_more", GROUP_OPTIONS,
     AlsoBy(OneKey(VKEY_RIGHT, "RIGHT", "MORE, OR THE CHOICE AFTER"), VKEY_BUTTON_DPAD_RIGHT, VKEY_STICK_RIGHT)},
    {ACTION_OPTIONS_BACK, "options_back", GROUP_OPTIONS,
     AlsoBy(OneKey(VKEY_ESCAPE, "ESCAPE", "BACK TO THE MENU"), VKEY_BUTTON_EAST)},
    {ACTION_OPTIONS_CONTROLS, "options_controls", GROUP_OPTIONS,
     AlsoBy(OneKey(VKEY_C, "C", "THE CONTROLS: CHANGE THE KEYS"), VKEY_BUTTON_NORTH)},

    // The controls page's own keys stay as they are, so that no change of
    // keys can lock the player out of it.
    {ACTION_CONTROLS_UP, "controls_up", GROUP_CONTROLS,
     AlsoBy(OneKey(VKEY_UP, "UP", "THE ACTION ABOVE"), VKEY_BUTTON_DPAD_UP, VKEY_STICK_UP)},
    {ACTION_CONTROLS_DOWN, "controls_down", GROUP_CONTROLS,
     AlsoBy(OneKey(VKEY_DOWN, "DOWN", "THE ACTION BELOW"), VKEY_BUTTON_DPAD_DOWN, VKEY_STICK_DOWN)},
    {ACTION_CONTROLS_CHOOSE, "controls_choose", GROUP_CONTROLS,
     AlsoBy(OneKey(VKEY_ENTER, "ENTER", "GIVE IT THE NEXT KEY OR BUTTON PRESSED; ESCAPE CANCELS"), VKEY_BUTTON_SOUTH)},
    {ACTION_CONTROLS_CLEAR, "controls_clear", GROUP_CONTROLS,
     AlsoBy(ThreeKeys(VKEY_BACKSPACE, VKEY_DELETE, 0, "BACKSPACE OR DELETE", "CLEAR ITS SECOND KEYS"),
            VKEY_BUTTON_WEST)},
    {ACTION_CONTROLS_BACK, "controls_back", GROUP_CONTROLS,
     AlsoBy(OneKey(VKEY_ESCAPE, "ESCAPE", "BACK TO THE OPTIONS"), VKEY_BUTTON_EAST)},

    {ACTION_TUTORIAL_NEXT, "tutorial_next", GROUP_TUTORIAL,
     AlsoBy(OneKey(VKEY_RIGHT, "RIGHT", "NEXT PAGE"), VKEY_BUTTON_DPAD_RIGHT, VKEY_STICK_RIGHT)},
    {ACTION_TUTORIAL_PREVIOUS, "tutorial_previous", GROUP_TUTORIAL,
     AlsoBy(OneKey(VKEY_LEFT, "LEFT", "PREVIOUS PAGE"), VKEY_BUTTON_DPAD_LEFT, VKEY_STICK_LEFT)},
    {ACTION_TUTORIAL_TURN, "tutorial_turn", GROUP_TUTORIAL,
     AlsoBy(OneKey(VKEY_ENTER, "ENTER", "NEXT PAGE; ON THE LAST, BACK TO THE MENU"), VKEY_BUTTON_SOUTH)},
    {ACTION_TUTORIAL_LEAVE, "tutorial_leave", GROUP_TUTORIAL,
     AlsoBy(OneKey(VKEY_ESCAPE, "ESCAPE", "BACK TO THE MENU"), VKEY_BUTTON_EAST)},

    {ACTION_END_TITLE_MENU, "end_title_menu", GROUP_END_SCREEN,
     AlsoBy(OneKey(VKEY_TAB, "TAB", "BACK TO THE TITLE MENU"), VKEY_BUTTON_SOUTH, VKEY_BUTTON_START)},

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
    {ACTION_NEXT_CREW, "next_crew", GROUP_COMMAND,
     AlsoBy(OneKey(VKEY_E, "E", "SELECT THE NEXT CREW MEMBER"), VKEY_BUTTON_RIGHT_SHOULDER)},
    {ACTION_PREVIOUS_CREW, "previous_crew", GROUP_COMMAND,
     AlsoBy(OneKey(VKEY_Q, "Q", "SELECT THE CREW MEMBER BEFORE"), VKEY_BUTTON_LEFT_SHOULDER)},
    {ACTION_NEXT_CONSOLE, "next_console", GROUP_COMMAND,
     AlsoBy(OneKey(VKEY_V, "V", "THE NEXT CONSOLE WITH AN OPERATOR, IN TURN"), VKEY_BUTTON_NORTH)},
    {ACTION_SPACE_VIEW, "space_view", GROUP_COMMAND,
     AlsoBy(OneKey(VKEY_0, "0", "BACK TO THE SPACE VIEW, NOBODY SELECTED"), VKEY_BUTTON_EAST)},
    {ACTION_PAUSE, "pause", GROUP_COMMAND,
     AlsoBy(OneKey(VKEY_P, "P", "PAUSE THE GAME, OR GO ON"), VKEY_BUTTON_START)},
    {ACTION_STORY, "story", GROUP_COMMAND,
     AlsoBy(OneKey(VKEY_T, "T", "THE KALVERON'S STORY"), VKEY_BUTTON_GUIDE)},
    {ACTION_QUIT, "quit", GROUP_COMMAND,
     AlsoBy(OneKey(VKEY_ESCAPE, "ESCAPE", "SAVE THE GAME AND QUIT"), VKEY_BUTTON_BACK)},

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

    {ACTION_FLIGHT_FASTER, "flight_faster", GROUP_FLIGHT,
     AlsoBy(OneKey(VKEY_UP, "UP", "FLY HALF A SPEED STEP FASTER"), VKEY_BUTTON_DPAD_UP, VKEY_STICK_UP)},
    {ACTION_FLIGHT_SLOWER, "flight_slower", GROUP_FLIGHT,
     AlsoBy(OneKey(VKEY_DOWN, "DOWN", "FLY HALF A SPEED STEP SLOWER"), VKEY_BUTTON_DPAD_DOWN, VKEY_STICK_DOWN)},
    {ACTION_FLIGHT_STOP, "flight_stop", GROUP_FLIGHT,
     AlsoBy(OneKey(VKEY_BACKSPACE, "BACKSPACE", "STOP THE SHIP"), VKEY_BUTTON_WEST)},
    {ACTION_FLIGHT_SPEEDS, "flight_speeds", GROUP_FLIGHT,
     KeyRun(VKEY_F1, VKEY_F12, "F1 TO F12", "FLY AT SPEED 1 TO 12")},
    {ACTION_FLIGHT_TURN_RIGHT, "flight_turn_right", GROUP_FLIGHT,
     AlsoBy(OneKey(VKEY_RIGHT, "RIGHT", "TURN RIGHT"), VKEY_BUTTON_DPAD_RIGHT, VKEY_STICK_RIGHT)},
    {ACTION_FLIGHT_TURN_LEFT, "flight_turn_left", GROUP_FLIGHT,
     AlsoBy(OneKey(VKEY_LEFT, "LEFT", "TURN LEFT"), VKEY_BUTTON_DPAD_LEFT, VKEY_STICK_LEFT)},
    {ACTION_FLIGHT_POINT_LOW, "flight_point_low", GROUP_FLIGHT,
     KeyRun(VKEY_PAD_1, VKEY_PAD_4, "KEYPAD 1 TO 4", "POINT THE SHIP AS THE KEY LIES FROM 5")},
    {ACTION_FLIGHT_POINT_HIGH, "flight_point_high", GROUP_FLIGHT,
     KeyRun(VKEY_PAD_6, VKEY_PAD_9, "KEYPAD 6 TO 9", "POINT THE SHIP AS THE KEY LIES FROM 5")},

    {ACTION_DETECTOR_WIDEN, "detector_widen", GROUP_DETECTOR,
     AlsoBy(ThreeKeys(VKEY_MINUS, VKEY_PAD_MINUS, VKEY_COMMA, "MINUS, KEYPAD MINUS OR COMMA", "WIDEN THE DETECTOR RANGE"), VKEY_BUTTON_RIGHT_STICK)},
    {ACTION_DETECTOR_NARROW, "detector_narrow", GROUP_DETECTOR,
     AlsoBy(ThreeKeys(VKEY_PLUS, VKEY_PAD_PLUS, VKEY_STOP, "PLUS, KEYPAD PLUS OR FULL STOP", "NARROW THE DETECTOR RANGE"), VKEY_BUTTON_LEFT_STICK)},

    {ACTION_WEAPON_ARM_ALL, "weapons_arm_all", GROUP_WEAPONS,
     AlsoBy(OneKey(VKEY_CONTROL, "CONTROL", "ARM EVERY WEAPON"), VKEY_BUTTON_RIGHT_TRIGGER)},
    {ACTION_WEAPON_DISARM_ALL, "weapons_disarm_all", GROUP_WEAPONS,
     AlsoBy(OneKey(VKEY_SHIFT, "SHIFT", "DISARM EVERY WEAPON"), VKEY_BUTTON_LEFT_TRIGGER)},
    {ACTION_WEAPON_FORCEWALL, "force_wall", GROUP_WEAPONS,
     OneKey(VKEY_ENTER, "ENTER", "RAISE OR LOWER THE FORCE WALL")},
    {ACTION_WEAPON_FIRE, "fire", GROUP_WEAPONS,
     AlsoBy(OneKey(VKEY_SPACE, "SPACE", "FIRE EVERY READY WEAPON"), VKEY_BUTTON_SOUTH)},
    {ACTION_WEAPON_SLOT_1, "weapon_1", GROUP_WEAPONS, OneKey(VKEY_HOME, "HOME", "ARM OR DISARM WEAPON 1")},
    {ACTION_WEAPON_SLOT_2, "weapon_2", GROUP_WEAPONS, OneKey(VKEY_INSERT, "INSERT", "ARM OR DISARM WEAPON 2")},
    {ACTION_WEAPON_SLOT_3, "weapon_3", GROUP_WEAPONS, OneKey(VKEY_PAGE_UP, "PAGE UP", "ARM OR DISARM WEAPON 3")},
    {ACTION_WEAPON_SLOT_4, "weapon_4", GROUP_WEAPONS, OneKey(VKEY_DELETE, "DELETE", "ARM OR DISARM WEAPON 4")},
    {ACTION_WEAPON_SLOT_5, "weapon_5", GROUP_WEAPONS,
     OneKey(VKEY_PAGE_DOWN, "PAGE DOWN", "ARM OR DISARM WEAPON 5")},

    {ACTION_DECK_FORWARD, "deck_forward", GROUP_DECK,
     AlsoBy(OneKey(VKEY_UP, "UP", "WALK FORWARD, OR STAND UP FROM A SEAT"), VKEY_BUTTON_DPAD_UP, VKEY_STICK_UP)},
    {ACTION_DECK_BACKWARD, "deck_backward", GROUP_DECK,
     AlsoBy(OneKey(VKEY_DOWN, "DOWN", "WALK BACKWARD"), VKEY_BUTTON_DPAD_DOWN, VKEY_STICK_DOWN)},
    {ACTION_DECK_TURN_LEFT, "deck_turn_left", GROUP_DECK,
     AlsoBy(OneKey(VKEY_LEFT, "LEFT", "TURN LEFT"), VKEY_BUTTON_DPAD_LEFT, VKEY_STICK_LEFT)},
    {ACTION_DECK_TURN_RIGHT, "deck_turn_right", GROUP_DECK,
     AlsoBy(OneKey(VKEY_RIGHT, "RIGHT", "TURN RIGHT"), VKEY_BUTTON_DPAD_RIGHT, VKEY_STICK_RIGHT)},
    {ACTION_DECK_SIT_OR_OPEN, "deck_sit_or_open", GROUP_DECK,
     AlsoBy(OneKey(VKEY_SPACE, "SPACE", "SIT ON THE SEAT, OR OPEN THE DOOR AHEAD"), VKEY_BUTTON_SOUTH)},
    {ACTION_DECK_LEAVE_ZERO, "deck_leave", GROUP_DECK, OneKey(VKEY_0, "0", "BACK TO THE SPACE VIEW")},
    {ACTION_DECK_LEAVE_ESCAPE, "deck_leave_escape", GROUP_DECK,
     AlsoBy(OneKey(VKEY_ESCAPE, "ESCAPE", "BACK TO THE SPACE VIEW"), VKEY_BUTTON_EAST)},

    {ACTION_STATUS_UP, "status_up", GROUP_STATUS_CONSOLE,
     AlsoBy(OneKey(VKEY_UP, "UP", "MOVE UP THE SYSTEM LIST"), VKEY_BUTTON_DPAD_UP, VKEY_STICK_UP)},
    {ACTION_STATUS_DOWN, "status_down", GROUP_STATUS_CONSOLE,
     AlsoBy(OneKey(VKEY_DOWN, "DOWN", "MOVE DOWN THE SYSTEM LIST"), VKEY_BUTTON_DPAD_DOWN, VKEY_STICK_DOWN)},
    {ACTION_STATUS_REPAIR, "status_repair", GROUP_STATUS_CONSOLE,
     AlsoBy(OneKey(VKEY_ENTER, "ENTER", "REPAIR THE CHOSEN SYSTEM FIRST"), VKEY_BUTTON_SOUTH)},

    {ACTION_COMMS_NEWER, "comms_newer", GROUP_COMMS_CONSOLE,
     AlsoBy(OneKey(VKEY_UP, "UP", "NEWER MESSAGES"), VKEY_BUTTON_DPAD_UP, VKEY_STICK_UP)},
    {ACTION_COMMS_OLDER, "comms_older", GROUP_COMMS_CONSOLE,
     AlsoBy(OneKey(VKEY_DOWN, "DOWN", "OLDER MESSAGES"), VKEY_BUTTON_DPAD_DOWN, VKEY_STICK_DOWN)},
    {ACTION_COMMS_VIEW, "comms_view", GROUP_COMMS_CONSOLE,
     AlsoBy(OneKey(VKEY_ENTER, "ENTER", "ONE MESSAGE IN FULL, OR THE LIST AGAIN"), VKEY_BUTTON_SOUTH)},

    {ACTION_NAV_START_TYPING, "navigation_type", GROUP_NAVIGATION_CONSOLE,
     AlsoBy(OneKey(VKEY_ENTER, "ENTER", "TYPE A PLANET'S NAME"), VKEY_BUTTON_SOUTH)},

    // The letters are what they are: this run is typed, not bound.
    {ACTION_NAV_TYPE_CHARACTER, "navigation_letters", GROUP_NAVIGATION_TYPING,
     KeyRun(VKEY_SPACE, VKEY_Z, "A TO Z, 0 TO 9, SPACE", "TYPE THE NAME")},
    {ACTION_NAV_RUB_OUT, "navigation_rub_out", GROUP_NAVIGATION_TYPING,
     AlsoBy(OneKey(VKEY_BACKSPACE, "BACKSPACE", "RUB OUT THE LAST LETTER"), VKEY_BUTTON_WEST)},
    {ACTION_NAV_STOP_TYPING, "navigation_stop_typing", GROUP_NAVIGATION_TYPING,
     AlsoBy(OneKey(VKEY_ENTER, "ENTER", "STOP TYPING"), VKEY_BUTTON_SOUTH)},
    // A controller types by turning the last letter through the alphabet.
    {ACTION_NAV_LETTER_UP, "navigation_letter_up", GROUP_NAVIGATION_TYPING,
     PadOnly(VKEY_BUTTON_DPAD_UP, VKEY_STICK_UP, "THE LAST LETTER ONE ON, A TO Z, 0 TO 9")},
    {ACTION_NAV_LETTER_DOWN, "navigation_letter_down", GROUP_NAVIGATION_TYPING,
     PadOnly(VKEY_BUTTON_DPAD_DOWN, VKEY_STICK_DOWN, "THE LAST LETTER ONE BACK")},
    {ACTION_NAV_NEXT_LETTER, "navigation_next_letter", GROUP_NAVIGATION_TYPING,
     PadOnly(VKEY_BUTTON_DPAD_RIGHT, VKEY_STICK_RIGHT, "ONE MORE LETTER, AN A")},

    {ACTION_WEAPONS_CONSOLE_UP, "weapons_console_up", GROUP_WEAPONS_CONSOLE,
     AlsoBy(OneKey(VKEY_UP, "UP", "CHOOSE THE BUTTON ABOVE"), VKEY_BUTTON_DPAD_UP, VKEY_STICK_UP)},
    {ACTION_WEAPONS_CONSOLE_DOWN, "weapons_console_down", GROUP_WEAPONS_CONSOLE,
     AlsoBy(OneKey(VKEY_DOWN, "DOWN", "CHOOSE THE BUTTON BELOW"), VKEY_BUTTON_DPAD_DOWN, VKEY_STICK_DOWN)},
    {ACTION_WEAPONS_CONSOLE_PRESS, "weapons_console_press", GROUP_WEAPONS_CONSOLE,
     AlsoBy(OneKey(VKEY_ENTER, "ENTER", "PRESS IT: FIRE, OR THE FORCE WALL"), VKEY_BUTTON_SOUTH)},

    {ACTION_MANUAL_UP, "manual_up", GROUP_MANUAL_CONSOLE,
     AlsoBy(OneKey(VKEY_UP, "UP", "CHOOSE THE COMMAND ABOVE"), VKEY_BUTTON_DPAD_UP, VKEY_STICK_UP)},
    {ACTION_MANUAL_DOWN, "manual_down", GROUP_MANUAL_CONSOLE,
     AlsoBy(OneKey(VKEY_DOWN, "DOWN", "CHOOSE THE COMMAND BELOW"), VKEY_BUTTON_DPAD_DOWN, VKEY_STICK_DOWN)},
    {ACTION_MANUAL_TURN_RIGHT, "manual_turn_right", GROUP_MANUAL_CONSOLE,
     AlsoBy(OneKey(VKEY_RIGHT, "RIGHT", "TURN RIGHT WHILE HELD, A DEGREE A FRAME"), VKEY_BUTTON_DPAD_RIGHT, VKEY_STICK_RIGHT)},
    {ACTION_MANUAL_TURN_LEFT, "manual_turn_left", GROUP_MANUAL_CONSOLE,
     AlsoBy(OneKey(VKEY_LEFT, "LEFT", "TURN LEFT WHILE HELD, A DEGREE A FRAME"), VKEY_BUTTON_DPAD_LEFT, VKEY_STICK_LEFT)},
    {ACTION_MANUAL_GIVE, "manual_give", GROUP_MANUAL_CONSOLE,
     AlsoBy(OneKey(VKEY_ENTER, "ENTER", "GIVE THE CHOSEN COMMAND"), VKEY_BUTTON_SOUTH)},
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

// --- changing an action's keys -------------------------------------------
// Whether the player may give the action other keys: one key of its own (not
// a run such as F1 TO F12 or the letters that are typed, nor the window's
// Alt and Enter).
bool ActionRebindable(ActionId id);
// Whether the game reads the two actions on one screen, so that one code
// cannot serve both: the screens' own keys with the command keys, the
// toggles and the sound keys, as the screens read them.
bool ActionsReadTogether(ActionId a, ActionId b);

enum BindResult {
    BIND_DONE = 0,
    BIND_IN_USE = 1,           // another action read with it has the code
    BIND_NOT_REBINDABLE = 2,   // ActionRebindable says no
    BIND_NOT_AN_INPUT = 3,     // a code the game does not read
};
// Gives the action the code: a key as its first key, a pad's button or stick
// direction as its first pad input; its other codes stay. Refused when
// another action read on one screen with it has the code (*inUseBy names
// it), unless both have it by default (the deck map's 0 and Escape lead back
// to the space view as the command keys do).
BindResult BindAction(ActionId id, int code, ActionId* inUseBy = nullptr);
// Drops the action's keys beyond its first (its pad inputs stay).
void ClearOtherKeys(ActionId id);
// Whether the action's codes differ from its defaults.
bool ActionChanged(ActionId id);
// The action's codes, first key first, then its other keys and its pad
// inputs: at most 1 + KeyHelp::OTHER_LIMIT, 0 for a run (ActionRebindable).
int ActionCodes(ActionId id, int* codes);
// Puts the action's codes: its first key (0 for none) and the others, as
// read back from the settings. False, with nothing changed, for codes the
// action cannot take (more than it holds, a code twice, or in use as
// BindAction says).
bool SetActionCodes(ActionId id, const int* codes, int count, ActionId* inUseBy = nullptr);
// The action of a settings name ("title_up"), or ACTION_COUNT for none.
ActionId ActionNamed(const char* name);
