#include "app/main_loop.h"

#include <cstdlib>

#include "app/command_keys.h"
#include "app/screens.h"
#include "app/sound_keys.h"
#include "app/tutorial_pages.h"
#include "config/options_rows.h"
#include "config/settings.h"
#include "crew/crew.h"
#include "engine/frame_pacing.h"
#include "engine/game_clock.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/sheet_geometry.h"
#include "engine/sound.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "platform/window.h"
#include "play/autosave.h"
#include "play/end_of_battle.h"
#include "play/game_state.h"
#include "play/new_game.h"
#include "play/save_game.h"
#include "screens/controls_screen.h"
#include "screens/options_screen.h"
#include "screens/title_menu.h"
#include "screens/tutorial.h"
#include "space/damage.h"
#include "space/motion.h"
#include "space/weapons.h"

AppScreen CurrentAppScreen = APP_PLAY;
TitleOutcome LastTitleOutcome = TITLE_NEW_GAME;
int TitleMenuAnswer = -1;
int64_t MainLoopPasses = 0;
int64_t SimulationSteps = 0;
bool (*LoopWindowHidden)() = GameWindowHidden;
void (*LoopPresent)() = PresentFrame;

namespace {

constexpr int64_t AMBIENT_INTERVAL_MS = 60000;
constexpr double STEP_MS = 1000.0 / FRAMES_PER_SECOND;
constexpr int64_t TITLE_PICTURE_MS = 2000;  // shown until more than this has passed

const char* const NO_SAVED_GAME_TEXT = "NO SAVED GAME";
const char* const SAVE_UNREADABLE_TEXT = "SAVED GAME CANNOT BE READ";

// The real time of the pass before, and whether there was one: the time
// between two passes is play only when the second steps the game.
struct LoopClock {
    bool started = false;
    int64_t lastFrameMs = 0;
};
LoopClock Loop;
// The play clock's fraction of a millisecond past GameClock.now, kept so that
// steps of 1/60 s add up exactly.
double PlayFraction = 0.0;
int64_t TitlePictureShownAt = 0;
// FrameTimeMs when the title menu last came up (from any other screen).
int64_t MenuUpSince = 0;

// The stamps of the key rules count ms of real time as gone by, as the
// player's hands went on meanwhile (a command key acts at once after a long
// pause; a console's debounce after its own wait is over).
void AgeKeyStamps(int64_t ms)
{
    LastActionTime -= ms;
    CrewSelectTime -= ms;
}

// ms of real time in which the game stood still: they never reach the play
// clock, but the key stamps age by them.
void StandStillFor(int64_t ms)
{
    if (ms <= 0)
        return;
    StandStill(ms);
    AgeKeyStamps(ms);
}

// Tracks are never stopped: a new one may start while the last still plays.
// The stamp starts at 0, so the first step always starts a track.
void MaybeStartAmbientTrack()
{
    if (GameClock.now - AmbientTrackTime > AMBIENT_INTERVAL_MS) {
        SoundSystem::Play(SOUND_AMBIENT_1 + std::rand() % 6);
        AmbientTrackTime = GameClock.now;
    }
}

// The screen of a game state takes its keys and hands over to the command
// keys when it asks for them. A state without a screen reads no keys.
void RunScreenKeys(int state)
{
    const ScreenRow* screen = ScreenForState(state);
    if (!screen)
        return;
    switch (screen->keys()) {
    case SCREEN_KEYS_COMMAND_KEYS:
        HandleCommandKeys();
        break;
    case SCREEN_KEYS_SPACE_VIEW:
        ReturnState = GameState;
        GameState = STATE_SPACE_VIEW;
        break;
    case SCREEN_KEYS_DONE:
        break;
    }
}

// One step of play, on the play clock the caller has set.
void RunPlayStep()
{
    ++SimulationSteps;
    MaybeStartAmbientTrack();
    // Once the battle is over the star system stands still behind the end
    // screen, and its figures with it.
    if (!BattleOver())
        StepSpaceSimulation();
    if (CheckEndOfBattle())
        RemoveSavedGame();
    RunScreenKeys(GameState);
    // The window's close button quits like Escape.
    if (CloseButtonPressed())
        QuitRequested = true;
    // Last, so that an autosave holds the state the step leaves.
    AutosaveAfterPass();
}

bool PlayHeldStill()
{
    if (GamePaused())
        return true;
    const ScreenRow* screen = ScreenForState(GameState);
    return screen && screen->holdsGame && screen->holdsGame();
}

bool PlayGoesOn() { return CurrentAppScreen == APP_PLAY && !QuitRequested && !TitleRequested && !GamePaused(); }

// How many steps the play clock owes: one for every slot of its time since
// the last step (rounded, and at least one, so that every pass takes its
// keys), at most the catch-up bound; time beyond the bound is dropped, so the
// game slows down rather than jumps.
int StepsOwed()
{
    double owed = static_cast<double>(PlayTimeNow() - GameClock.now) - PlayFraction;
    int steps = static_cast<int>(owed / STEP_MS + 0.5);
    if (steps > MAIN_LOOP_CATCH_UP_STEPS) {
        StandStillFor(static_cast<int64_t>(owed - MAIN_LOOP_CATCH_UP_STEPS * STEP_MS));
        steps = MAIN_LOOP_CATCH_UP_STEPS;
    }
    return steps < 1 ? 1 : steps;
}

// The play clock one step on: a slot of 1/60 s, its fraction of a
// millisecond kept for the next.
void AdvancePlayClockOneSlot()
{
    double exact = static_cast<double>(GameClock.now) + PlayFraction + STEP_MS;
    int64_t whole = static_cast<int64_t>(exact);
    PlayFraction = exact - static_cast<double>(whole);
    StepGameClock(whole);
}

// A pass's steps, each a slot of play long; a single pass (steps given)
// steps the clock to the time now, however long. Only the first step sees
// the presses of the pass; the others see the keys held.
void RunPlaySteps(int steps, bool slots)
{
    for (int i = 0; i < steps && PlayGoesOn(); ++i) {
        if (i > 0)
            BeginInputPass();
        if (slots) {
            AdvancePlayClockOneSlot();
        } else {
            PlayFraction = 0.0;
            StepGameClock(PlayTimeNow());
        }
        RunPlayStep();
    }
}

void OpenOptions() { OpenAppScreen(APP_OPTIONS); }
void OpenTutorialScreen() { OpenAppScreen(APP_TUTORIAL); }

// From the menu into play: the time the menu stood still (and the loading)
// never reaches the play clock.
void EnterPlay()
{
    StopTitleMusic();
    GameInPlay = true;
    CurrentAppScreen = APP_PLAY;
    StandStillFor(PlayTimeNow() - GameClock.now);
}

// EXIT GAME, or the window closed outside play. The game proper is set up
// first, as on every way out of the menu, and there is nothing to save.
void LeaveFromMenu()
{
    LastTitleOutcome = TITLE_EXIT;
    StopTitleMusic();
    StartNewGame();
    QuitRequested = true;
}

void UpdateTitleMenuScreen()
{
    int item = UpdateTitleMenu();
    if (item != TITLE_MENU_STAYS)
        TitleMenuAnswer = item;
    switch (item) {
    case TITLE_MENU_STAYS:
        return;
    case TITLE_ITEM_EXIT_GAME:
        return LeaveFromMenu();
    case TITLE_SHOW_OPTIONS:
        return OpenOptions();
    case TITLE_ITEM_VIEW_TUTORIAL:
        return OpenTutorialScreen();
    case TITLE_ITEM_LOAD_SAVED_GAME:
        switch (LoadSavedGame()) {
        case LOAD_RESUMED:
            // The saved game's key stamps are from the session it was saved
            // in: the time the menu stood since it came up has gone by for
            // them too, so the first key of the resumed game is taken.
            AgeKeyStamps(FrameTimeMs - MenuUpSince);
            SoundSystem::Play(SOUND_MAIN_SCREEN);
            LastTitleOutcome = TITLE_RESUMED;
            return EnterPlay();
        case LOAD_NO_FILE:
            return OpenTitleMenu(item, NO_SAVED_GAME_TEXT);
        case LOAD_UNREADABLE:
            return OpenTitleMenu(item, SAVE_UNREADABLE_TEXT);
        }
        return;
    default:
        StartNewGame();
        LastTitleOutcome = TITLE_NEW_GAME;
        return EnterPlay();
    }
}

void UpdateOptions()
{
    switch (UpdateOptionsScreen(SettingsOptionsPage())) {
    case OPTIONS_STAYS:
        return;
    case OPTIONS_BACK_TO_MENU:
        OpenTitleMenu(TitleMenuSelection());
        MenuUpSince = FrameTimeMs;
        CurrentAppScreen = APP_TITLE_MENU;
        return;
    case OPTIONS_WINDOW_CLOSED:
        return LeaveFromMenu();
    case OPTIONS_SHOW_CONTROLS:
        OpenAppScreen(APP_CONTROLS);
        return;
    }
}

// The controls page's changes are kept at once, off the game thread.
void UpdateControls()
{
    switch (UpdateControlsScreen(SaveKeyBindings)) {
    case CONTROLS_STAYS:
        return;
    case CONTROLS_BACK:
        OpenAppScreen(APP_OPTIONS);
        return;
    case CONTROLS_WINDOW_CLOSED:
        return LeaveFromMenu();
    }
}

void UpdateTutorialScreen()
{
    switch (UpdateTutorial(TutorialPageCount())) {
    case TUTORIAL_STAYS:
        return;
    case TUTORIAL_DONE:
        OpenTitleMenu(TitleMenuSelection());
        MenuUpSince = FrameTimeMs;
        CurrentAppScreen = APP_TITLE_MENU;
        return;
    case TUTORIAL_WINDOW_CLOSED:
        return LeaveFromMenu();
    }
}

// The close button (or a quit signal) cuts the picture short; the menu then
// takes it as EXIT GAME.
void UpdateTitlePicture()
{
    if (FrameTimeMs - TitlePictureShownAt > TITLE_PICTURE_MS || CloseRequested())
        ShowTitleMenuScreen();
}

void DrawTitlePicture()
{
    ClearBackBuffer();
    GetImage(IMAGE_TITLE)->Draw(TITLE_PICTURE_X, TITLE_PICTURE_Y);
}

// Every table of the game and the loop's own state back to their start
// values, so NEW GAME starts clean, and the title music again.
void ReturnToTitleMenu()
{
    ResetMainLoop();
    DiscardGame();
    TitleRequested = false;
    SoundSystem::StopAll(0.0f);
    SoundSystem::Play(SOUND_TITLE);
}

// A game that was played is saved when the player leaves it for the title
// menu (a finished one is not: its save is gone), and the menu comes back.
void LeavePlayForTitleMenu()
{
    SaveGame();
    GameInPlay = false;
    ReturnToTitleMenu();
    ShowTitleMenuScreen();
}

// Play: steps when nothing holds the game still, else the pause's keys or
// only the close button.
void UpdatePlay(int steps)
{
    if (LoopWindowHidden() || PlayHeldStill()) {
        if (GamePaused())
            UpdatePause();
        else if (CloseButtonPressed())
            QuitRequested = true;
        return;
    }
    if (steps > 0)
        RunPlaySteps(steps, false);
    else
        RunPlaySteps(StepsOwed(), true);
    if (TitleRequested && !QuitRequested)
        LeavePlayForTitleMenu();
}

// The pause keeps the frame it came over, with its sign; a state without a
// screen draws nothing.
void DrawPlay()
{
    if (GamePaused())
        return;
    if (const ScreenRow* screen = ScreenForState(GameState))
        screen->draw();
}

// A screen's short wait holds the game and reads no key: the presses made
// meanwhile are kept for the first pass after it, so that a quick typist's
// letters are not lost.
bool KeysWaitThisPass() { return CurrentAppScreen == APP_PLAY && !GamePaused() && PlayHeldStill(); }

bool GameStepsThisPass()
{
    return CurrentAppScreen == APP_PLAY && !LoopWindowHidden() && !PlayHeldStill();
}

// One pass; steps 0 for as many as the time owes.
void RunPass(int steps)
{
    SoundSystem::Update();
    ReadFrameClock();
    // The first pass of a loop steps the play clock to now in one step, as
    // a single pass does: there is no pass before it to catch up after.
    if (!Loop.started && steps == 0)
        steps = 1;
    // The time since the last pass is play only when this pass steps it.
    if (Loop.started && !GameStepsThisPass())
        StandStillFor(FrameTimeMs - Loop.lastFrameMs);
    Loop.started = true;
    Loop.lastFrameMs = FrameTimeMs;
    if (KeysWaitThisPass())
        PumpWindowEvents();
    else
        BeginInputPass();
    switch (CurrentAppScreen) {
    case APP_TITLE_PICTURE: UpdateTitlePicture(); break;
    case APP_TITLE_MENU:
        UpdateTitleMenuScreen();
        // The first frame of play follows a step of it, as every frame does.
        if (CurrentAppScreen == APP_PLAY)
            UpdatePlay(1);
        break;
    case APP_OPTIONS: UpdateOptions(); break;
    case APP_CONTROLS: UpdateControls(); break;
    case APP_TUTORIAL: UpdateTutorialScreen(); break;
    case APP_PLAY: UpdatePlay(steps); break;
    }
    // The volumes and the mute answer on every screen, whatever it took.
    HandleSoundKeys();
    if (LoopWindowHidden())
        return;
    switch (CurrentAppScreen) {
    case APP_TITLE_PICTURE: DrawTitlePicture(); break;
    case APP_TITLE_MENU: DrawTitleMenu(); break;
    case APP_OPTIONS: DrawOptionsScreen(SettingsOptionsPage()); break;
    case APP_CONTROLS: DrawControlsScreen(); break;
    case APP_TUTORIAL: DrawTutorialPage(TutorialPages(), TutorialPageCount(), TutorialPageShown()); break;
    case APP_PLAY: DrawPlay(); break;
    }
    LoopPresent();
}

}  // namespace

void ShowTitlePictureScreen(uint32_t presentedMs)
{
    // The platform timer's reading in the 64-bit count of the frame clock.
    ReadFrameClock();
    TitlePictureShownAt = FrameTimeMs - static_cast<int32_t>(PlatformTimeMs() - presentedMs);
    CurrentAppScreen = APP_TITLE_PICTURE;
}

void ShowTitleMenuScreen() { OpenAppScreen(APP_TITLE_MENU); }

void OpenAppScreen(AppScreen screen)
{
    switch (screen) {
    case APP_TITLE_MENU:
        OpenTitleMenu();
        MenuUpSince = FrameTimeMs;
        break;
    case APP_OPTIONS: OpenOptionsScreen(); break;
    case APP_CONTROLS: OpenControlsScreen(); break;
    case APP_TUTORIAL: OpenTutorial(); break;
    case APP_TITLE_PICTURE:
    case APP_PLAY: break;
    }
    CurrentAppScreen = screen;
}

void RunMainLoopPass() { RunPass(1); }

void StepSpaceSimulation()
{
    UpdateShips();
    UpdateBolts();
    UpdateBeams();
    UpdateExplosions();
}

int RunMainLoopUntil(bool (*done)(), int passLimit)
{
    // Each pass gets a slot of 1/60 s; a late one is caught up by steps.
    FramePacer pacer;
    int passes = 0;
    auto over = [&] { return QuitRequested || passes == passLimit || (done && done()); };
    do {
        RunPass(0);
        ++passes;
        ++MainLoopPasses;
        if (!over())
            HoldFrame(pacer);
    } while (!over());
    return passes;
}

int RunMainLoop(int passLimit) { return RunMainLoopUntil(nullptr, passLimit); }

void ResetMainLoop()
{
    CurrentAppScreen = APP_PLAY;
    AmbientTrackTime = 0;
    MainLoopPasses = 0;
    SimulationSteps = 0;
    Loop = LoopClock();
    PlayFraction = 0.0;
    TitlePictureShownAt = 0;
    MenuUpSince = 0;
    TitleMenuAnswer = -1;
    ResetAutosave();
    ResetEndOfBattle();
    ResetSoundKeys();
    ResetPause();
}
