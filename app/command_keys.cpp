#include "app/command_keys.h"

#include <cstdint>
#include <cstdlib>

#include "app/pause_sign.h"
#include "app/screens.h"
#include "crew/crew.h"
#include "deckmap/deck_map.h"
#include "engine/graphic.h"
#include "engine/input.h"
#include "engine/sound.h"
#include "platform/clock.h"
#include "play/game_state.h"
#include "space/messages.h"
#include "space/star_system.h"

namespace {

constexpr int64_t COMMAND_KEY_DELAY_MS = 200;
constexpr int64_t PAUSE_RELEASE_WAIT_MS = 201;  // time to let go of P

const char* const NO_OPERATOR_TEXT = "NO OPERATOR EXISTS AT THAT CONSOLE.";

// The ship's background, shown by T: short enough to stand whole in the
// six-line box of the newest message, all within the font.
const char* const BACKGROUND_TEXT =
    "BUILT AS A SURVEY SHIP IN THE YARDS ABOVE TESSARY, THE KALVERON GOT BLASTERS AND A "
    "FORCEWALL AFTER THE BORDER WARS AND WAS SENT FAR PAST THE FEDERATION LINES TO GUARD "
    "THE SYSTEMS NO ONE ELSE WOULD.";

bool CommandDelayPassed()
{
    return GameClock.now - LastActionTime > COMMAND_KEY_DELAY_MS;
}

// Opening from the space view or the deck map remembers where to return;
// opening from another console or the sheet keeps that place.
void OpenScreen(int state)
{
    if (GameState == STATE_SPACE_VIEW || GameState == STATE_DECK_MAP)
        ReturnState = GameState;
    GameState = state;
}

bool OperatorSeated(const ConsoleRow& console)
{
    return PlayerShip && PlayerShip->operators[console.slot];
}

// A console opens only with a crew member seated at it; the character sheet
// needs nobody.
void ToggleScreen(const ScreenRow& screen)
{
    if (!CommandDelayPassed())
        return;
    if (GameState == screen.state) {
        GameState = ReturnState;
        if (screen.console && screen.console->close)
            screen.console->close();
    } else if (!screen.console || OperatorSeated(*screen.console)) {
        OpenScreen(screen.state);
    } else {
        PostMessage(NO_OPERATOR_TEXT, 0, 0);
    }
    LastActionTime = GameClock.now;
}

bool HandleDigitKeys()
{
    for (int index = 0; index < CREW_COUNT; ++index) {
        if (KeyDown(COMMAND_KEYS[COMMAND_SELECT_CREW].vk + index) && SelectedCrewIndex != index) {
            SelectCrewMember(index);
            return true;
        }
    }
    return false;
}

// The next crew member after the selected one (or the one before), in roster
// order and round; from nobody, the first (or the last). One a key may not
// take is passed over.
bool HandleCrewStepKeys()
{
    int step = KeyHeld(COMMAND_KEYS[COMMAND_NEXT_CREW]) ? 1 : KeyHeld(COMMAND_KEYS[COMMAND_PREVIOUS_CREW]) ? -1 : 0;
    if (step == 0)
        return false;
    const int from = SelectedCrewIndex >= 0 ? SelectedCrewIndex : (step > 0 ? CREW_COUNT - 1 : 0);
    for (int n = 1; n <= CREW_COUNT; ++n) {
        const int index = (from + step * n + CREW_COUNT) % CREW_COUNT;
        if (index == SelectedCrewIndex)
            break;
        SelectCrewMember(index);
        if (SelectedCrewIndex == index)
            return true;
    }
    LastActionTime = GameClock.now;
    return true;
}

// The consoles in game-state order, each with somebody seated at it: from the
// space view, the deck map or the sheet the first, from a console the next;
// past the last, back where the consoles were opened from.
void StepConsole()
{
    const bool onConsole = GameState >= STATE_STATUS_CONSOLE && GameState <= STATE_MANUAL_CONSOLE;
    LastActionTime = GameClock.now;
    for (int state = onConsole ? GameState + 1 : STATE_STATUS_CONSOLE; state <= STATE_MANUAL_CONSOLE; ++state) {
        const ScreenRow* row = ScreenForState(state);
        if (row && row->console && OperatorSeated(*row->console)) {
            OpenScreen(state);
            return;
        }
    }
    if (!onConsole) {
        PostMessage(NO_OPERATOR_TEXT, 0, 0);
        return;
    }
    const ScreenRow* current = ScreenForState(GameState);
    GameState = ReturnState;
    if (current && current->console && current->console->close)
        current->console->close();
}

// 0: drop the selection and show the space view.
void HandleZeroKey()
{
    if (GameClock.now - CrewSelectTime >= CREW_SELECT_DELAY_MS) {
        CrewSelectTime = GameClock.now;
        SelectedCrewIndex = -1;
    }
    SoundSystem::Play(SOUND_MAIN_SCREEN);
    LastActionTime = GameClock.now;
    GameState = STATE_SPACE_VIEW;
    ReturnState = STATE_DECK_MAP;
}

// The pause, a screen of its own over the frozen game: the PAUSED sign over
// the last frame; then, once the key that started it has had time to be let
// go, a new press of P ends it; after that the game stands a moment longer,
// so that P is let go before play reads it. The close button ends the pause
// too, and the game then quits. Either way the sign comes down and the frame
// is as it was.
enum PausePhase { PAUSE_OFF, PAUSE_LETTING_GO, PAUSE_WAITING_FOR_P, PAUSE_ENDING };
struct PauseState {
    PausePhase phase = PAUSE_OFF;
    int64_t phaseStart = 0;  // FrameTimeMs when the phase began
};
PauseState Pausing;

void EnterPausePhase(PausePhase phase)
{
    Pausing.phase = phase;
    Pausing.phaseStart = FrameTimeMs;
}

void Pause()
{
    ShowPauseSign();
    EnterPausePhase(PAUSE_LETTING_GO);
    // No other command key (Escape included) acts in the pass that paused.
    LastActionTime = GameClock.now;
}

void ShowBackground()
{
    if (!CommandDelayPassed())
        return;
    int colour = std::rand() % 7;
    int sender = std::rand() % 9;
    PostMessage(BACKGROUND_TEXT, sender, colour);
    LastActionTime = GameClock.now;
}

// The screens' toggle keys from the screen table, the pause and the story
// (the background), by their codes in ascending order (the letters
// alphabetically, the pad's buttons after them). The first one down is
// handled.
int LowestHeldCode(const KeyHelp& key)
{
    int lowest = 0;
    auto consider = [&](int vk) {
        if (vk != 0 && KeyDown(vk) && (lowest == 0 || vk < lowest))
            lowest = vk;
    };
    for (int vk = key.vk; vk != 0 && vk <= key.lastVk; ++vk)
        consider(vk);
    for (int vk : key.otherVks)
        consider(vk);
    return lowest;
}

void HandleLetterKeys()
{
    int lowest = 0;
    auto consider = [&](const KeyHelp& key) {
        int vk = LowestHeldCode(key);
        if (vk != 0 && (lowest == 0 || vk < lowest))
            lowest = vk;
    };
    for (int k = 0; k < SCREEN_TOGGLE_KEY_COUNT; ++k)
        consider(SCREEN_TOGGLE_KEYS[k]);
    consider(COMMAND_KEYS[COMMAND_PAUSE]);
    consider(COMMAND_KEYS[COMMAND_STORY]);
    if (lowest == 0)
        return;
    if (const ScreenRow* screen = ScreenOpenedBy(lowest))
        return ToggleScreen(*screen);
    if (KeyHelpHas(COMMAND_KEYS[COMMAND_PAUSE], lowest))
        return Pause();
    ShowBackground();
}

// The first key found down, in this order, is the one handled.
void HandleScreenKeys()
{
    if (HandleDigitKeys() || HandleCrewStepKeys())
        return;
    if (KeyHeld(COMMAND_KEYS[COMMAND_NEXT_CONSOLE]))
        return StepConsole();
    if (KeyHeld(COMMAND_KEYS[COMMAND_SPACE_VIEW]) && SelectedCrewIndex != -1)
        return HandleZeroKey();
    HandleLetterKeys();
}

}  // namespace

static_assert(VKEY_6 - VKEY_1 + 1 == CREW_COUNT, "one digit per crew member");

void SelectCrewMember(int index)
{
    if (!TakeCrewSelection(index))
        return;
    ReturnState = STATE_SPACE_VIEW;
    GameState = STATE_DECK_MAP;
    MakeCrewMapCurrent();
    SoundSystem::Play(SOUND_BRACELET);
    LastActionTime = GameClock.now;
}

const char* BackgroundText()
{
    return BACKGROUND_TEXT;
}

void HandleCommandKeys()
{
    if (GameClock.now - LastActionTime < COMMAND_KEY_DELAY_MS)
        return;
    HandleScreenKeys();
    // A key handled above has just moved LastActionTime, so Escape acts only
    // in a pass in which no other command key did.
    if (KeyHeld(COMMAND_KEYS[COMMAND_QUIT]) && CommandDelayPassed()) {
        LastActionTime = GameClock.now;
        QuitRequested = true;
    }
}

bool GamePaused() { return Pausing.phase != PAUSE_OFF; }

void UpdatePause()
{
    bool waited = FrameTimeMs - Pausing.phaseStart >= PAUSE_RELEASE_WAIT_MS;
    switch (Pausing.phase) {
    case PAUSE_OFF:
        return;
    case PAUSE_LETTING_GO:
        if (CloseButtonPressed()) {
            HidePauseSign();
            Pausing.phase = PAUSE_OFF;
        } else if (waited) {
            // A P pressed while the first was let go is part of that press.
            DropKeyPresses();
            EnterPausePhase(PAUSE_WAITING_FOR_P);
        }
        return;
    case PAUSE_WAITING_FOR_P:
        if (CloseButtonPressed()) {
            HidePauseSign();
            Pausing.phase = PAUSE_OFF;
        } else if (KeyPressCount(COMMAND_KEYS[COMMAND_PAUSE]) > 0) {
            HidePauseSign();
            // The play clock stood still: this is the time of the pass that
            // paused.
            LastActionTime = GameClock.now;
            EnterPausePhase(PAUSE_ENDING);
        }
        return;
    case PAUSE_ENDING:
        if (waited || CloseButtonPressed())
            Pausing.phase = PAUSE_OFF;
        return;
    }
}

void ResetPause() { Pausing = PauseState(); }
