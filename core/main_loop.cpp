#include "core/main_loop.h"

#include <cstdlib>

#include "core/command_keys.h"
#include "core/game_state.h"
#include "engine/graphic.h"
#include "engine/sound.h"
#include "screens/crew.h"

int64_t AmbientTrackTime = 0;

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

// Screens whose own drawing and keys arrive with later work show an empty
// frame and take the command keys, so every state can be left again.
void RunBareScreen()
{
    ClearBackBuffer();
    PresentFrame();
    HandleCommandKeys();
}

void RunScreen(int state)
{
    switch (state) {
    case STATE_SPACE_VIEW:
    case STATE_DECK_MAP:
    case STATE_STATUS_CONSOLE:
    case STATE_COMMS_CONSOLE:
    case STATE_NAVIGATION_CONSOLE:
    case STATE_WEAPONS_CONSOLE:
    case STATE_MANUAL_CONSOLE:
        RunBareScreen();
        break;
    case STATE_CHARACTER_SHEET:
        DrawCharacterSheet();
        HandleCommandKeys();
        break;
    default:
        break;  // an unknown state draws nothing and reads no keys
    }
}

}  // namespace

void RunMainLoopPass()
{
    SoundSystem::Update();
    ReadGameClock();
    MaybeStartAmbientTrack();
    // The space simulation (ships, bolts, beams) and the explosions advance
    // here, in every game state, before the screen runs.
    RunScreen(GameState);
    // The window's close button quits like Escape.
    if (CloseButtonPressed())
        QuitRequested = true;
}

void RunMainLoop()
{
    do {
        RunMainLoopPass();
    } while (!QuitRequested);
}

void ResetMainLoop() { AmbientTrackTime = 0; }
