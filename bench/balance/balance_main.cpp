// The balance run: the automated pilot (tests/support/pilot.h) plays seeded
// battles of the real star system at every difficulty, each to its end or to
// 60 minutes of game time, headless on the manual clock, and the run prints
// per level the wins, losses, battles that reached the time limit, kills,
// hits taken and the median length. "gone" counts the battles that reached
// the limit with every hostile left gone for good (space/adrift.h).
//
//   vantrell_balance [--battles N] [--level NAME] [--first-seed S] [--minutes M]
//
// The test command runs two battles per level; a full run is 40 or more.
// Exits 1 when a battle of a level other than CLASSIC reached the time limit
// without an end.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "app/main_loop.h"
#include "engine/log.h"
#include "platform/clock.h"
#include "play/game_state.h"
#include "play/new_game.h"
#include "space/adrift.h"
#include "space/detection.h"
#include "space/difficulty.h"
#include "space/star_system.h"
#include "space/weapons.h"
#include "support/console_screen.h"
#include "support/game_world.h"
#include "support/headless.h"
#include "support/pilot.h"

namespace fs = std::filesystem;

namespace {

struct Tally {
    int battles = 0, wins = 0, losses = 0, adrift = 0, unfinished = 0, gone = 0;
    long kills = 0, hits = 0;
    std::vector<int64_t> lengths;
};

// One battle in a fresh directory holding the game's star system and maps.
PilotResult PlayOne(DifficultyLevel level, unsigned seed, int64_t maxMs)
{
    ScopedTempDir dir;
    fs::create_directories("DAT");
    for (const auto& entry : fs::directory_iterator(fs::path(VANTRELL_GAME_DIR) / "DAT"))
        fs::copy_file(entry.path(), fs::path("DAT") / entry.path().filename());
    StartHeadlessEngine(1000000, 0);
    ResetGameTables();
    LogEnabled = false;
    StartNewGame();
    std::srand(seed);
    SetBattleDifficulty(level);
    AdvanceManualClock(5000);
    BeginPlay();
    RunMainLoopPass();
    Pilot pilot;
    PilotResult r;
    int64_t firstStandstillMs = -1;
    if (!pilot.SeatCrew())
        std::fprintf(stderr, "seed %u: the crew could not be seated: %s\n", seed, pilot.Failure().c_str());
    else {
        // A minute at a time, to tell when a battle that does not end came
        // to a standstill.
        for (int64_t until = 60000;; until += 60000) {
            r = pilot.Play(std::min(until, maxMs));
            if (r.ended || until >= maxMs)
                break;
            if (firstStandstillMs < 0 && BattleBeyondChange() != BATTLE_CAN_CHANGE)
                firstStandstillMs = r.gameMs;
        }
    }
    r.standstillFromMs = firstStandstillMs;
    // What is left of a battle that did not end, for the tuning.
    if (!r.ended && PlayerShip)
        r.standstill = BattleBeyondChange();
    if (!r.ended && PlayerShip) {
        const Ship* k = PlayerShip;
        std::fprintf(stderr,
                     "seed %u unfinished: Kalveron at %.0f, %.0f, hull %d, energy %d, speed %.1f, heading %d/%d, drift %d, "
                     "control %d/%d, warp %d/%d, auto repair %d/%d\n",
                     seed, k->x, k->y, k->systems[SYSTEM_HULL], TotalEnergy(k), k->speed, k->heading, k->desiredHeading,
                     k->driftHeading, k->systems[SYSTEM_CONTROL], k->systemMax[SYSTEM_CONTROL],
                     k->systems[SYSTEM_WARP_DRIVE], k->systemMax[SYSTEM_WARP_DRIVE], k->systems[SYSTEM_AUTO_REPAIR],
                     k->systemMax[SYSTEM_AUTO_REPAIR]);
        std::fprintf(stderr, "  mode %d, bolts %s, beams %s, state %d\n", k->mode, BoltList ? "flying" : "none",
                     BeamList ? "flying" : "none", GameState);
        std::fprintf(stderr, "  weapons %d %d %d armed %d %d %d systems %d %d %d, force wall %s, detector range %d\n",
                     k->weaponState[0], k->weaponState[1], k->weaponState[2], k->weaponArmed[0], k->weaponArmed[1],
                     k->weaponArmed[2], k->systems[SYSTEM_WEAPON_1], k->systems[SYSTEM_WEAPON_1 + 1],
                     k->systems[SYSTEM_WEAPON_1 + 2], k->forcewallRaised ? "raised" : "down", k->detectorRange);
        for (const Ship* h = ShipList; h; h = h->next)
            if (h != PlayerShip)
                std::fprintf(stderr,
                             "  hostile from %.0f, %.0f at %.0f, %.0f mode %d speed %.1f/%.1f heading %d/%d drift %d hull %d "
                             "detector %s control %s%s%s%s\n",
                             h->homeX, h->homeY, h->x, h->y, h->mode, h->speed, h->targetSpeed, h->heading,
                             h->desiredHeading, h->driftHeading, h->systems[SYSTEM_HULL],
                             DetectorWorking(h) ? "working" : "failed",
                             SystemWorking(h, SYSTEM_CONTROL) ? "working" : "failed", h->leader ? " led" : "",
                             h->target ? " targeting" : "", HostileGoneForGood(h) ? " gone for good" : "");
    }
    ResetGameTables();
    return r;
}

// Each battle in a process of its own, forked with the pictures loaded: what
// one battle leaves in the process-wide tables cannot reach the next, so a
// seed plays the same battle whatever ran before it.
PilotResult PlayIsolated(DifficultyLevel level, unsigned seed, int64_t maxMs)
{
    int fds[2];
    if (pipe(fds) != 0)
        return PlayOne(level, seed, maxMs);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const PilotResult r = PlayOne(level, seed, maxMs);
        const ssize_t written = write(fds[1], &r, sizeof r);
        _exit(written == static_cast<ssize_t>(sizeof r) ? 0 : 1);
    }
    close(fds[1]);
    PilotResult r;
    if (child < 0 || read(fds[0], &r, sizeof r) != static_cast<ssize_t>(sizeof r))
        std::fprintf(stderr, "seed %u: the battle's process gave no result\n", seed);
    close(fds[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return r;
}

}  // namespace

int main(int argc, char** argv)
{
    int battles = 2;
    unsigned firstSeed = 1;
    int64_t minutes = 60;
    std::vector<DifficultyLevel> levels = {DIFFICULTY_EASY, DIFFICULTY_NORMAL, DIFFICULTY_HARD, DIFFICULTY_CLASSIC};
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--battles"))
            battles = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--first-seed"))
            firstSeed = static_cast<unsigned>(std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--minutes"))
            minutes = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--level")) {
            DifficultyLevel l;
            if (!DifficultyFromName(argv[i + 1], l)) {
                std::fprintf(stderr, "unknown level %s\n", argv[i + 1]);
                return 2;
            }
            levels = {l};
        }
    }
    // The run's own log and files stay out of the directory it was started in.
    LogEnabled = false;
    ScopedTempDir runDir;
    if (!LoadConsolePictures(VANTRELL_GAME_DIR)) {
        std::fprintf(stderr, "the game's pictures were not found in %s\n", VANTRELL_GAME_DIR);
        return 2;
    }
    bool allEnded = true;
    std::printf("%-8s %7s %5s %6s %6s %10s %6s %6s %6s %12s\n", "level", "battles", "wins", "losses", "adrift",
                "unfinished", "gone", "kills", "hits", "median min");
    for (DifficultyLevel level : levels) {
        Tally t;
        for (int b = 0; b < battles; ++b) {
            const unsigned seed = firstSeed + static_cast<unsigned>(b);
            const PilotResult r = PlayIsolated(level, seed, minutes * 60000);
            ++t.battles;
            t.kills += r.kills;
            t.hits += r.hitsTaken;
            t.lengths.push_back(r.gameMs);
            if (!r.ended && r.standstill == BATTLE_HOSTILES_GONE)
                ++t.gone;
            if (!r.ended)
                ++t.unfinished;
            else if (r.won)
                ++t.wins;
            else
                ++t.losses;
            if (r.adrift)
                ++t.adrift;
            std::fprintf(stderr, "%s seed %u: %s after %.1f min, %d kills, %d hits\n", DifficultyOf(level).name, seed,
                         !r.ended ? (r.standstill == BATTLE_HOSTILES_GONE ? "unfinished, every hostile gone for good"
                                                                          : "unfinished")
                         : r.won ? "won" : r.adrift ? "lost adrift" : "lost",
                         r.gameMs / 60000.0, r.kills, r.hitsTaken);
            if (!r.ended && r.standstillFromMs >= 0)
                std::fprintf(stderr, "%s seed %u: beyond change from %.0f min\n", DifficultyOf(level).name, seed,
                             r.standstillFromMs / 60000.0);
        }
        std::sort(t.lengths.begin(), t.lengths.end());
        const double median = t.lengths.empty() ? 0.0
                              : t.lengths.size() % 2 ? t.lengths[t.lengths.size() / 2] / 60000.0
                                                     : (t.lengths[t.lengths.size() / 2 - 1] +
                                                        t.lengths[t.lengths.size() / 2]) / 120000.0;
        std::printf("%-8s %7d %5d %6d %6d %10d %6d %6ld %6ld %12.1f\n", DifficultyOf(level).name, t.battles, t.wins,
                    t.losses, t.adrift, t.unfinished, t.gone, t.kills, t.hits, median);
        std::fflush(stdout);
        // CLASSIC keeps the original rules, battles that never end among them.
        if (level != DIFFICULTY_CLASSIC)
            allEnded = allEnded && t.unfinished == 0;
    }
    ReleaseConsolePictures();
    return allEnded ? 0 : 1;
}
