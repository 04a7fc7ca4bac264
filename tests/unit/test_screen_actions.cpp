// Every screen and its actions, through the game's own main loop on the
// manual clock: one table of (screen, action) rows, each played four ways
// from a fresh game:
//
//   * a tap: the key goes down and up between two passes;
//   * two taps, in two passes 16 ms apart;
//   * the key held for HELD_PASSES passes;
//   * the key held, then the window loses the focus after FOCUS_PASSES
//     passes and gets it back later; the key's release goes to the other
//     window and never reaches the game.
//
// A row says how to put the game on its screen, what the action changes
// there, and how often it must act in each of the four according to its
// screen's rule. The passes are 16 ms apart and every scenario ends with
// passes with no key held, so that waits end (a chosen menu item, the end
// of the pause) and typed letters waiting in the navigation console's queue
// are typed.
//
// The keys arrive as the window's key events do: the scripted keys stay
// down whatever the focus does, so they cannot show what the focus going
// does to a held key.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

#include "app/command_keys.h"
#include "app/main_loop.h"
#include "config/settings.h"
#include "consoles/comms_console.h"
#include "consoles/console_frame.h"
#include "consoles/manual_console.h"
#include "consoles/navigation_console.h"
#include "consoles/status_console.h"
#include "consoles/weapons_console.h"
#include "crew/crew.h"
#include "engine/actions.h"
#include "engine/game_clock.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "play/game_state.h"
#include "screens/end_screen.h"
#include "screens/options_screen.h"
#include "screens/title_menu.h"
#include "screens/tutorial.h"
#include "space/messages.h"
#include "space/star_system.h"
#include "space/weapons.h"
#include "support/game_world.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t PASS_MS = 16;
constexpr int HELD_PASSES = 24;   // the passes at 0 .. 368 ms
constexpr int FOCUS_PASSES = 10;  // the passes at 0 .. 144 ms, then the focus goes
constexpr int SETTLE_PASSES = 30;
// Passes with nothing held between setting a screen up and a scenario: more
// than every repeat and debounce, so the first press of the scenario counts.
constexpr int IDLE_PASSES = 20;

// How often an action acts in the four scenarios.
struct Counts {
    int tap, twoTaps, held, focusLost;
};

// Held, passes come at 0, 16, 32 ... ms; a rule "again once more than R ms
// have passed" acts at the first pass past each R.
//
// Menus (title menu, options, tutorial): every press acts, so two taps act
// twice; a held key again once more than 201 ms have passed: at 0 and 208 ms.
constexpr Counts MENU_RULE{1, 2, 2, 1};
// The debounces: a second tap 16 ms after the first falls within them.
// The consoles' Up and Down, more than 100 ms after the last action: at 0,
// 112, 224 and 336 ms held; 0 and 112 before the focus goes.
constexpr Counts DEBOUNCE_100{1, 1, 4, 2};
// Return on the consoles, the command keys, the space view's weapon and
// detector keys, its speed keys and the sound keys: 200 ms (at 0 and 208).
constexpr Counts DEBOUNCE_200{1, 1, 2, 1};
// Turning on the deck map (more than 10 ms), the space view's turn keys
// (more than 10 ms) and the manual console's degree a pass: every pass.
constexpr Counts EVERY_PASS{1, 2, HELD_PASSES, FOCUS_PASSES};
// Actions that leave their screen, or that set a value a repeat would set
// again: only the first act shows.
constexpr Counts ONCE{1, 1, 1, 1};
// Typing: a key read at most every 50 ms (passes at 0, 64, 128 ...), every
// press queued so none is lost, a held letter again once more than 150 ms
// have passed since it was typed: at 0 and 192 ms.
constexpr Counts TYPED{1, 2, 2, 1};
// Backspace while typing: every typing read while it is held, at 0, 64, 128,
// 192, 256 and 320 ms (0, 64 and 128 before the focus goes).
constexpr Counts RUBBED_OUT{1, 2, 6, 3};

struct Row {
    const char* name;
    void (*setUp)();  // puts the game on the screen, with room for the action to act
    ActionId action;
    int code;         // the key code pressed; 0 for the action's first
    int (*value)();   // what the action changes
    int step;         // how much one act changes it; 0: count the passes in which it changed
    Counts counts;
};

// --- keys as the window's events give them ---------------------------------

// Each key its own scancode: the key layer only needs them to differ.
void KeyGoesDown(int vk) { NoteKeyPressed(vk, vk); }
void KeyGoesUp(int vk) { NoteKeyReleased(vk); }

void Pass()
{
    AdvanceManualClock(PASS_MS);
    RunMainLoopPass();
}

void Passes(int n)
{
    for (int i = 0; i < n; ++i)
        Pass();
}

// Taps used to set a screen up, one a pass.
void Taps(int vk, int n)
{
    for (int i = 0; i < n; ++i) {
        KeyGoesDown(vk);
        KeyGoesUp(vk);
        Pass();
    }
}

// --- the screens -------------------------------------------------------------

void SeatEveryOperator()
{
    int crew = FIRST_CREW_SLOT;
    for (ConsoleSlot slot : {CONSOLE_STATUS, CONSOLE_COMMS, CONSOLE_NAVIGATION, CONSOLE_WEAPONS, CONSOLE_MANUAL})
        PlayerShip->operators[slot] = &Characters[crew++];
}

void InPlay(int state)
{
    SeatEveryOperator();
    GameState = state;
    ReturnState = STATE_SPACE_VIEW;
}

// Music at 5 of 10, so that it can go either way.
void TitleMenuOn(int item)
{
    SetSetting(SETTING_MUSIC_VOLUME, 5);
    OpenAppScreen(APP_TITLE_MENU);
    OpenTitleMenu(item);
}
void TitleMenuTop() { TitleMenuOn(TITLE_ITEM_START_NEW_GAME); }
void TitleMenuBottom() { TitleMenuOn(TITLE_ITEM_EXIT_GAME); }
void TitleMenuOnTutorial() { TitleMenuOn(TITLE_ITEM_VIEW_TUTORIAL); }

void OptionsOnMusic()
{
    SetSetting(SETTING_MUSIC_VOLUME, 5);
    OpenAppScreen(APP_OPTIONS);
}
void OptionsOnFourthRow()
{
    OpenAppScreen(APP_OPTIONS);
    Taps(ActionKey(ACTION_OPTIONS_DOWN).vk, 3);
}

void TutorialFirstPage() { OpenAppScreen(APP_TUTORIAL); }
void TutorialFifthPage()
{
    OpenAppScreen(APP_TUTORIAL);
    Taps(ActionKey(ACTION_TUTORIAL_NEXT).vk, 4);
}

// The ship at rest on heading 100 at half its detector range, every weapon
// disarmed; music at 5 of 10.
void SpaceView()
{
    InPlay(STATE_SPACE_VIEW);
    Ship* ship = PlayerShip;
    ship->speed = ship->targetSpeed = 0.0f;
    ship->heading = ship->desiredHeading = 100;
    ship->maxDetectorRange = 10;
    ship->detectorRange = 5;
    SetSetting(SETTING_MUSIC_VOLUME, 5);
}
void SpaceViewAtSpeedFive()
{
    SpaceView();
    PlayerShip->speed = PlayerShip->targetSpeed = 5.0f;
}
// Every weapon armed, and the first ready to fire.
void SpaceViewArmed()
{
    SpaceView();
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w)
        PlayerShip->weaponArmed[w] = 1;
    PlayerShip->weaponState[0] = WeaponReady;
}
void SpaceViewWithCrewSelected()
{
    SpaceView();
    SelectedCrewIndex = 0;
}

// The first crew member of the roster who stands, selected, on its deck map.
void DeckMap()
{
    SpaceView();
    int index = 0;
    while (index < CREW_COUNT && RosterMember(index)->posture == POSTURE_SEATED)
        ++index;
    ASSERT_LT(index, CREW_COUNT) << "everybody sits";
    SelectCrewMember(index);
    ASSERT_EQ(GameState, STATE_DECK_MAP);
}

void StatusConsoleAt(int cursor)
{
    InPlay(STATE_STATUS_CONSOLE);
    StatusCursor = cursor;
}
// Systems 10 to 20 are all present on the Kalveron: Up and Down step by one.
void StatusConsoleLow() { StatusConsoleAt(10); }
void StatusConsoleHigh() { StatusConsoleAt(20); }

void CommsConsoleAt(int scroll)
{
    InPlay(STATE_COMMS_CONSOLE);
    for (int i = 0; i < 12; ++i)
        PostMessage("A MESSAGE", 0, 0);
    MessageScroll = scroll;
}
void CommsConsoleNewest() { CommsConsoleAt(0); }
void CommsConsoleOlder() { CommsConsoleAt(8); }

void NavigationConsole() { InPlay(STATE_NAVIGATION_CONSOLE); }
void NavigationTyping()
{
    InPlay(STATE_NAVIGATION_CONSOLE);
    NavTyping = true;
    NavInput = "ABCDEFGHIJ";
}

void WeaponsConsoleAt(int cursor)
{
    InPlay(STATE_WEAPONS_CONSOLE);
    WeaponsCursor = cursor;
}
void WeaponsConsoleTop() { WeaponsConsoleAt(0); }
void WeaponsConsoleBottom() { WeaponsConsoleAt(5); }
void WeaponsConsoleOnForceWall() { WeaponsConsoleAt(2); }

void ManualConsoleAt(int cursor)
{
    SpaceView();
    GameState = STATE_MANUAL_CONSOLE;
    ManualCursor = cursor;
}
void ManualConsoleTop() { ManualConsoleAt(0); }
void ManualConsoleBottom() { ManualConsoleAt(MANUAL_COMMAND_COUNT - 1); }

void CharacterSheet() { InPlay(STATE_CHARACTER_SHEET); }

// Paused from the space view, and past the time to let P go.
void Paused()
{
    SpaceView();
    Taps(ActionKey(ACTION_PAUSE).vk, 1);
    Passes(IDLE_PASSES);
    ASSERT_TRUE(GamePaused());
}

void EndScreen()
{
    InPlay(STATE_END_SCREEN);
    ShowEndScreen(EndScreenFigures{});
}

// --- what the actions change ---------------------------------------------------

int Selection() { return TitleMenuSelection(); }
// The tutorial once the menu opened it, with its page: a second Enter that
// reached it would turn the page.
int TutorialShown() { return CurrentAppScreen == APP_TUTORIAL ? 1 + TutorialPageShown() : 0; }
int OptionsShown() { return CurrentAppScreen == APP_OPTIONS ? 1 + OptionsSelection() : 0; }
int TitleMenuShown() { return CurrentAppScreen == APP_TITLE_MENU ? 1 : 0; }
int OptionsRow() { return OptionsSelection(); }
int MusicVolume() { return GetSetting(SETTING_MUSIC_VOLUME); }
int Page() { return TutorialPageShown(); }
int TargetSpeed() { return static_cast<int>(std::lround(PlayerShip->targetSpeed * 1000.0f)); }
int HalfSpeedSteps() { return static_cast<int>(std::lround(PlayerShip->targetSpeed * 2.0f)); }
int DesiredHeading() { return PlayerShip->desiredHeading; }
int DetectorRange() { return PlayerShip->detectorRange; }
int FirstWeaponArmed() { return PlayerShip->weaponArmed[0]; }
int ArmedWeapons()
{
    int armed = 0;
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w)
        armed += PlayerShip->weaponArmed[w] != 0;
    return armed;
}
int FirstWeaponFired() { return PlayerShip->weaponState[0] == WeaponFiring ? 1 : 0; }
int ForceWall() { return PlayerShip->forcewallRaised; }
int State() { return GameState; }
int Selected() { return SelectedCrewIndex; }
int Quit() { return QuitRequested ? 1 : 0; }
int Messages() { return MessageCount; }
int PauseShown() { return GamePaused() ? 1 : 0; }
int CrewHeading() { return CurrentCrewMember ? CurrentCrewMember->heading : -1; }
// Where the crew member stands, to a tenth of a map pixel.
int CrewPlace()
{
    if (!CurrentCrewMember)
        return -1;
    return static_cast<int>(std::lround(CurrentCrewMember->x * 10.0) * 7919 + std::lround(CurrentCrewMember->y * 10.0));
}
// Leaving the deck map, then quitting: Escape does both, 200 ms apart.
int LeftDeckThenQuit() { return (GameState == STATE_SPACE_VIEW ? 1 : 0) + Quit(); }
int StatusCursorAt() { return StatusCursor; }
// Button 0 of a console is its Return button: lit anew each time Return acts.
int ReturnButtonLit() { return static_cast<int>(ConsoleButtonTime[0]); }
int Scroll() { return MessageScroll; }
int SingleView() { return MessageSingleView ? 1 : 0; }
int Muted() { return GetSetting(SETTING_MUTE) == SETTING_ON ? 1 : 0; }
int Typing() { return NavTyping ? 1 : 0; }
int TypedLength() { return static_cast<int>(NavInput.size()); }
int WeaponsButton() { return WeaponsCursor; }
int ManualCommand() { return ManualCursor; }

const Row ROWS[] = {
    // The title menu.
    {"TitleMenuDown", TitleMenuTop, ACTION_TITLE_DOWN, 0, Selection, 1, MENU_RULE},
    {"TitleMenuUp", TitleMenuBottom, ACTION_TITLE_UP, 0, Selection, -1, MENU_RULE},
    {"TitleMenuEnterOpensTheTutorial", TitleMenuOnTutorial, ACTION_TITLE_CHOOSE, 0, TutorialShown, 1, ONCE},
    {"TitleMenuOOpensTheOptions", TitleMenuTop, ACTION_TITLE_OPTIONS, 0, OptionsShown, 1, ONCE},
    {"TitleMenuMusicUp", TitleMenuTop, ACTION_MUSIC_UP, 0, MusicVolume, 1, DEBOUNCE_200},

    // The options screen.
    {"OptionsDown", OptionsOnMusic, ACTION_OPTIONS_DOWN, 0, OptionsRow, 1, MENU_RULE},
    {"OptionsUp", OptionsOnFourthRow, ACTION_OPTIONS_UP, 0, OptionsRow, -1, MENU_RULE},
    {"OptionsLeft", OptionsOnMusic, ACTION_OPTIONS_LESS, 0, MusicVolume, -1, MENU_RULE},
    {"OptionsRight", OptionsOnMusic, ACTION_OPTIONS_MORE, 0, MusicVolume, 1, MENU_RULE},
    {"OptionsEscape", OptionsOnMusic, ACTION_OPTIONS_BACK, 0, TitleMenuShown, 1, ONCE},

    // The tutorial.
    {"TutorialRight", TutorialFirstPage, ACTION_TUTORIAL_NEXT, 0, Page, 1, MENU_RULE},
    {"TutorialEnter", TutorialFirstPage, ACTION_TUTORIAL_TURN, 0, Page, 1, MENU_RULE},
    {"TutorialLeft", TutorialFifthPage, ACTION_TUTORIAL_PREVIOUS, 0, Page, -1, MENU_RULE},
    {"TutorialEscape", TutorialFifthPage, ACTION_TUTORIAL_LEAVE, 0, TitleMenuShown, 1, ONCE},

    // The space view, with a crew member at every console.
    {"SpaceViewFaster", SpaceView, ACTION_FLIGHT_FASTER, 0, TargetSpeed, 0, DEBOUNCE_200},
    {"SpaceViewSlower", SpaceViewAtSpeedFive, ACTION_FLIGHT_SLOWER, 0, TargetSpeed, 0, DEBOUNCE_200},
    {"SpaceViewStop", SpaceViewAtSpeedFive, ACTION_FLIGHT_STOP, 0, TargetSpeed, 0, ONCE},
    {"SpaceViewF3", SpaceView, ACTION_FLIGHT_SPEEDS, VKEY_F3, HalfSpeedSteps, 6, ONCE},
    {"SpaceViewTurnRight", SpaceView, ACTION_FLIGHT_TURN_RIGHT, 0, DesiredHeading, -1, EVERY_PASS},
    {"SpaceViewTurnLeft", SpaceView, ACTION_FLIGHT_TURN_LEFT, 0, DesiredHeading, 1, EVERY_PASS},
    {"SpaceViewKeypad8", SpaceView, ACTION_FLIGHT_POINT_HIGH, VKEY_PAD_8, DesiredHeading, 0, ONCE},
    {"SpaceViewWiden", SpaceView, ACTION_DETECTOR_WIDEN, 0, DetectorRange, 1, DEBOUNCE_200},
    {"SpaceViewNarrow", SpaceView, ACTION_DETECTOR_NARROW, 0, DetectorRange, -1, DEBOUNCE_200},
    {"SpaceViewArmAll", SpaceView, ACTION_WEAPON_ARM_ALL, 0, ArmedWeapons, 0, ONCE},
    {"SpaceViewDisarmAll", SpaceViewArmed, ACTION_WEAPON_DISARM_ALL, 0, ArmedWeapons, 0, ONCE},
    {"SpaceViewFire", SpaceViewArmed, ACTION_WEAPON_FIRE, 0, FirstWeaponFired, 1, ONCE},
    {"SpaceViewWeapon1", SpaceView, ACTION_WEAPON_SLOT_1, 0, FirstWeaponArmed, 0, DEBOUNCE_200},
    {"SpaceViewForceWall", SpaceView, ACTION_WEAPON_FORCEWALL, 0, ForceWall, 0, DEBOUNCE_200},
    {"SpaceViewStory", SpaceView, ACTION_STORY, 0, Messages, 1, DEBOUNCE_200},
    {"SpaceViewSelectCrew", SpaceView, ACTION_SELECT_CREW, 0, Selected, 0, ONCE},
    {"SpaceViewZero", SpaceViewWithCrewSelected, ACTION_SPACE_VIEW, 0, Selected, 0, ONCE},
    {"SpaceViewQuit", SpaceView, ACTION_QUIT, 0, Quit, 1, ONCE},
    {"SpaceViewPause", SpaceView, ACTION_PAUSE, 0, PauseShown, 1, ONCE},
    {"SpaceViewMusicUp", SpaceView, ACTION_MUSIC_UP, 0, MusicVolume, 1, DEBOUNCE_200},
    {"SpaceViewMute", SpaceView, ACTION_MUTE, 0, Muted, 0, DEBOUNCE_200},
    // A toggle held opens its screen and, 200 ms on, closes it again.
    {"SpaceViewStatusToggle", SpaceView, ACTION_TOGGLE_STATUS, 0, State, 0, DEBOUNCE_200},
    {"SpaceViewCommsToggle", SpaceView, ACTION_TOGGLE_COMMS, 0, State, 0, DEBOUNCE_200},
    {"SpaceViewNavigationToggle", SpaceView, ACTION_TOGGLE_NAVIGATION, 0, State, 0, DEBOUNCE_200},
    {"SpaceViewWeaponsToggle", SpaceView, ACTION_TOGGLE_WEAPONS, 0, State, 0, DEBOUNCE_200},
    {"SpaceViewManualToggle", SpaceView, ACTION_TOGGLE_MANUAL, 0, State, 0, DEBOUNCE_200},
    {"SpaceViewSheetToggle", SpaceView, ACTION_TOGGLE_SHEET, 0, State, 0, DEBOUNCE_200},

    // The deck map: turns every pass; 0 leaves; Escape leaves, and, still
    // held, quits once the command keys' 200 ms have passed.
    {"DeckMapForward", DeckMap, ACTION_DECK_FORWARD, 0, CrewPlace, 0, EVERY_PASS},
    {"DeckMapBackward", DeckMap, ACTION_DECK_BACKWARD, 0, CrewPlace, 0, EVERY_PASS},
    {"DeckMapTurnLeft", DeckMap, ACTION_DECK_TURN_LEFT, 0, CrewHeading, 4, EVERY_PASS},
    {"DeckMapTurnRight", DeckMap, ACTION_DECK_TURN_RIGHT, 0, CrewHeading, -4, EVERY_PASS},
    {"DeckMapZero", DeckMap, ACTION_DECK_LEAVE_ZERO, 0, State, 0, ONCE},
    {"DeckMapEscape", DeckMap, ACTION_DECK_LEAVE_ESCAPE, 0, LeftDeckThenQuit, 1, {1, 1, 2, 1}},

    // The five consoles.
    {"StatusConsoleDown", StatusConsoleLow, ACTION_STATUS_DOWN, 0, StatusCursorAt, 1, DEBOUNCE_100},
    {"StatusConsoleUp", StatusConsoleHigh, ACTION_STATUS_UP, 0, StatusCursorAt, -1, DEBOUNCE_100},
    {"StatusConsoleRepair", StatusConsoleLow, ACTION_STATUS_REPAIR, 0, ReturnButtonLit, 0, DEBOUNCE_200},
    {"CommsConsoleOlder", CommsConsoleNewest, ACTION_COMMS_OLDER, 0, Scroll, 1, DEBOUNCE_100},
    {"CommsConsoleNewer", CommsConsoleOlder, ACTION_COMMS_NEWER, 0, Scroll, -1, DEBOUNCE_100},
    {"CommsConsoleView", CommsConsoleNewest, ACTION_COMMS_VIEW, 0, SingleView, 0, DEBOUNCE_200},
    // Return starts typing and the console waits 101 ms for it to be let go.
    // Held on, it is read as the end of the typing at the first pass after
    // the wait (112 ms), and once more than 200 ms have passed since then it
    // starts typing again (at 320 ms). A second Return tapped 16 ms after the
    // first falls in the wait; the press is kept for the first pass after
    // it, which ends the typing.
    {"NavigationConsoleStartTyping", NavigationConsole, ACTION_NAV_START_TYPING, 0, Typing, 0, {1, 2, 3, 2}},
    {"NavigationConsoleTypeA", NavigationTyping, ACTION_NAV_TYPE_CHARACTER, VKEY_A, TypedLength, 1, TYPED},
    {"NavigationConsoleRubOut", NavigationTyping, ACTION_NAV_RUB_OUT, 0, TypedLength, -1, RUBBED_OUT},
    // Return ends the typing; held on, it starts it again once more than
    // 200 ms have passed (at 208 ms), and ends it again after the 101 ms
    // wait (at 320 ms).
    {"NavigationConsoleStopTyping", NavigationTyping, ACTION_NAV_STOP_TYPING, 0, Typing, 0, {1, 1, 3, 1}},
    {"WeaponsConsoleDown", WeaponsConsoleTop, ACTION_WEAPONS_CONSOLE_DOWN, 0, WeaponsButton, 1, DEBOUNCE_100},
    {"WeaponsConsoleUp", WeaponsConsoleBottom, ACTION_WEAPONS_CONSOLE_UP, 0, WeaponsButton, -1, DEBOUNCE_100},
    {"WeaponsConsoleForceWall", WeaponsConsoleOnForceWall, ACTION_WEAPONS_CONSOLE_PRESS, 0, ForceWall, 0,
     DEBOUNCE_200},
    {"ManualConsoleDown", ManualConsoleTop, ACTION_MANUAL_DOWN, 0, ManualCommand, 1, DEBOUNCE_100},
    {"ManualConsoleUp", ManualConsoleBottom, ACTION_MANUAL_UP, 0, ManualCommand, -1, DEBOUNCE_100},
    {"ManualConsoleTurnRight", ManualConsoleTop, ACTION_MANUAL_TURN_RIGHT, 0, DesiredHeading, -1, EVERY_PASS},
    {"ManualConsoleTurnLeft", ManualConsoleTop, ACTION_MANUAL_TURN_LEFT, 0, DesiredHeading, 1, EVERY_PASS},
    // INCREASE SPEED, half a step each time.
    {"ManualConsoleGive", ManualConsoleTop, ACTION_MANUAL_GIVE, 0, HalfSpeedSteps, 1, DEBOUNCE_200},

    // The character sheet: its key closes it; held, it opens it again.
    {"CharacterSheetToggle", CharacterSheet, ACTION_TOGGLE_SHEET, 0, State, 0, DEBOUNCE_200},

    // The pause: a new press of P ends it, and the game then stands 201 ms
    // more; a P still held after that pauses again, the command keys' 200 ms
    // being over.
    {"PauseEnds", Paused, ACTION_PAUSE, 0, PauseShown, 0, {1, 1, 2, 1}},

    // The end screen.
    {"EndScreenTab", EndScreen, ACTION_END_TITLE_MENU, 0, TitleMenuShown, 1, ONCE},
};

// Test names and failures name the row.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

enum Scenario { TAP, TWO_TAPS, HELD, FOCUS_LOST };
const char* const SCENARIO_NAMES[] = {"a tap", "two taps", "held", "held as the focus goes"};

class ScreenActionsTest : public GameWorldTest, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        std::error_code ec;
        fs::copy(fs::path(VANTRELL_GAME_DIR) / "DAT", "DAT", fs::copy_options::recursive, ec);
        if (ec)
            GTEST_SKIP() << "the game's data was not found in the built game directory";
        UseWindowKeys();
    }
    void TearDown() override
    {
        ReleaseWindowKeys();
        SetWindowFocused(true);
        UseScriptedKeys();
        GameWorldTest::TearDown();
    }

    // A fresh game on the row's screen, a while after anything acted.
    void Prepare(const Row& row)
    {
        ResetGameTables();
        LoadWorld();
        PlayerShip->repairTime = START_MS + 3600000;  // no repair tick meanwhile
        SetWindowFocused(true);
        ReleaseWindowKeys();
        DropKeyPresses();
        AdvanceManualClock(1000);
        BeginPlay();
        row.setUp();
        Passes(IDLE_PASSES);
    }

    // How often the action acted: per pass, the change of its value in acts
    // (or 1 for a pass that changed it, for a value without a fixed step).
    int Play(const Row& row, Scenario scenario)
    {
        int vk = row.code ? row.code : ActionKey(row.action).vk;
        int acts = 0;
        int before = row.value();
        auto pass = [&] {
            Pass();
            int after = row.value();
            if (row.step == 0) {
                acts += after != before;
            } else {
                // Headings wrap at 360: no action moves one by half a turn.
                int change = after - before;
                if (change > 180)
                    change -= 360;
                else if (change < -180)
                    change += 360;
                EXPECT_EQ(change % row.step, 0) << "a change of " << change << " is no whole act";
                acts += change / row.step;
            }
            before = after;
        };
        auto passes = [&](int n) {
            for (int i = 0; i < n; ++i)
                pass();
        };
        switch (scenario) {
        case TAP:
            KeyGoesDown(vk);
            KeyGoesUp(vk);
            pass();
            break;
        case TWO_TAPS:
            for (int tap = 0; tap < 2; ++tap) {
                KeyGoesDown(vk);
                KeyGoesUp(vk);
                pass();
            }
            break;
        case HELD:
            KeyGoesDown(vk);
            passes(HELD_PASSES);
            KeyGoesUp(vk);
            break;
        case FOCUS_LOST:
            KeyGoesDown(vk);
            passes(FOCUS_PASSES);
            SetWindowFocused(false);
            passes(HELD_PASSES - FOCUS_PASSES);
            SetWindowFocused(true);
            break;
        }
        passes(SETTLE_PASSES);
        return acts;
    }
};

}  // namespace

TEST_P(ScreenActionsTest, EachActionActsAsItsScreensRuleSays)
{
    const Row& row = GetParam();
    int vk = row.code ? row.code : ActionKey(row.action).vk;
    ASSERT_TRUE(KeyHelpHas(ActionKey(row.action), vk)) << "the row presses a key of another action";
    const int expected[] = {row.counts.tap, row.counts.twoTaps, row.counts.held, row.counts.focusLost};
    for (Scenario scenario : {TAP, TWO_TAPS, HELD, FOCUS_LOST}) {
        SCOPED_TRACE(SCENARIO_NAMES[scenario]);
        ASSERT_NO_FATAL_FAILURE(Prepare(row));
        EXPECT_EQ(Play(row, scenario), expected[scenario]);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenActionsTest, ::testing::ValuesIn(ROWS),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

