/*
 * Holds the running game's screen state and requests, and puts them back for a fresh start.
 */
#include "play/game_state.h"

int GameState = STATE_SPACE_VIEW;
int ReturnState = STATE_SPACE_VIEW;
bool QuitRequested = false;
bool TitleRequested = false;
bool GraphicsStarted = false;
std::atomic<bool> GameInPlay{false};
int64_t AmbientTrackTime = 0;

// GraphicsStarted and GameInPlay keep their values through this reset.
void ResetGameState()
{
    ResetGameClock();
    GameState = STATE_SPACE_VIEW;
    ReturnState = STATE_SPACE_VIEW;
    QuitRequested = false;
    TitleRequested = false;
    AmbientTrackTime = 0;
}
