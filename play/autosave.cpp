#include "play/autosave.h"

#include <filesystem>

#include "config/settings.h"
#include "engine/game_clock.h"
#include "engine/log.h"
#include "play/end_of_battle.h"
#include "play/game_state.h"
#include "play/save_game.h"

namespace {

constexpr int64_t MS_PER_MINUTE = 60000;

// Play time since the last autosave; the game thread's alone.
int64_t PlayMs = 0;

// Where the quit save goes: the working directory of this moment, so that
// the writer does not depend on the directory the game is in when it writes.
std::string SavePath()
{
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::current_path(ec);
    if (ec)
        return SaveFileName;
    return (dir / SaveFileName).string();
}

}  // namespace

void AutosaveAfterPass()
{
    LogSaveWrites();
    int minutes = GetSetting(SETTING_AUTOSAVE);
    if (minutes == 0) {
        // Switched on later, the first autosave comes a whole interval on.
        PlayMs = 0;
        return;
    }
    // A finished game is never written back: its save is gone for good.
    if (QuitRequested || BattleOver())
        return;
    // The play clock moves only while the game is played.
    if (GameClock.delta > 0)
        PlayMs += GameClock.delta;
    if (PlayMs < minutes * MS_PER_MINUTE)
        return;
    // Counted from this attempt, whatever its outcome: a failed save is tried
    // again at the next interval, not on every pass.
    PlayMs = 0;
    HandGameToAutosaveWriter(SavePath());
}

void HandGameToAutosaveWriter(const std::string& path)
{
    HandSaveToWriter(SaveGamePayload(TakeSaveBuffer()), path);
}

int64_t AutosavePlayTimeMs() { return PlayMs; }

void ResetAutosave()
{
    ResetSaveWriter();
    PlayMs = 0;
}
