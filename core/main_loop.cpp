#include "core/main_loop.h"

#include <cstdlib>

#include "core/autosave.h"
#include "core/command_keys.h"
#include "core/end_of_battle.h"
#include "core/game_state.h"
#include "core/screens.h"
#include "core/sound_keys.h"
#include "engine/frame_pacing.h"
#include "engine/game_clock.h"
#include "engine/graphic.h"
#include "engine/sound.h"
#include "space/damage.h"
#include "space/motion.h"
#include "space/weapons.h"

int64_t AmbientTrackTime = 0;
int64_t MainLoopPasses = 0;

namespace {

constexpr int64_t AMBIENT_INTERVAL_MS = 60000;

// Tracks are never stopped: a new one may start while the last still plays.
// The stamp starts at 0, so the first pass always starts a track.
void MaybeStartAmbientTrack()
{
    if (GameClock.now - AmbientTrackTime > AMBIENT_INTERVAL_MS) {
        SoundSystem::Play(SOUND_AMBIENT_1 + std::rand() % 6);
        AmbientTrackTime = GameClock.now;
    }
}

// Runs the screen of a game state and hands over to the command keys when
// it asks for them. A state without a screen draws nothing and reads no keys.
void RunScreen(int state)
{
    const ScreenRow* screen = ScreenForState(state);
    if (!screen)
        return;
    switch (screen->run()) {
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

}  // namespace

void RunMainLoopPass()
{
    SoundSystem::Update();
    ReadGameClock();
    MaybeStartAmbientTrack();
    // Once the battle is over the star system stands still behind the end
    // screen, and its figures with it.
    if (!BattleOver())
        StepSpaceSimulation();
    CheckEndOfBattle();
    RunScreen(GameState);
    // The volumes and the mute answer on every screen, whatever it took.
    HandleSoundKeys();
    // The window's close button quits like Escape.
    if (CloseButtonPressed())
        QuitRequested = true;
    // Last, so that an autosave holds the state the pass leaves.
    AutosaveAfterPass();
}

void StepSpaceSimulation()
{
    UpdateShips();
    UpdateBolts();
    UpdateBeams();
    UpdateExplosions();
}

int RunMainLoop(int passLimit)
{
    // Each pass gets a slot of 1/60 s; the per-frame rules count on it.
    FramePacer pacer;
    int passes = 0;
    do {
        RunMainLoopPass();
        ++passes;
        ++MainLoopPasses;
        if (!QuitRequested && !TitleRequested && passes != passLimit)
            HoldFrame(pacer);
    } while (!QuitRequested && !TitleRequested && passes != passLimit);
    return passes;
}

void ResetMainLoop()
{
    AmbientTrackTime = 0;
    MainLoopPasses = 0;
    ResetAutosave();
    ResetEndOfBattle();
    ResetSoundKeys();
}
