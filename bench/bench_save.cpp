// Saving and loading a busy battle: every hostile ship in view with a target
// and a leader, 20 plasma bolts, 5 blaster beams and 30 explosions, a full
// message list and computer log, three crew seated, doors mid-cycle and a
// planet name typed. Saving is building the payload and writing the file the
// safe way (temporary file, flushed, renamed); loading is reading the file,
// checking its header and setting up a new game with the payload over it, as
// LOAD SAVED GAME does from the title menu. Each should take at most 5 ms.
// The file's size is reported as a counter. The autosave's cost to the frame
// is the payload made on the game thread and handed to the writer thread,
// which frames, writes and flushes it meanwhile.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/reset_game.h"
#include "bench_support.h"
#include "consoles/navigation_console.h"
#include "crew/crew.h"
#include "deckmap/crew_movement.h"
#include "deckmap/deck_map.h"
#include "engine/game_clock.h"
#include "engine/log.h"
#include "engine/save_io.h"
#include "play/autosave.h"
#include "play/new_game.h"
#include "play/save_game.h"
#include "space/damage.h"
#include "space/messages.h"
#include "space/star_system.h"
#include "space/weapons.h"

namespace {

// The crew at the weapons, navigation and manual-control seats, every door of
// the deck mid-cycle.
void SeatCrewAndOpenDoors()
{
    for (int i = 0; i < 3; ++i) {
        CrewMember* m = RosterMember(i);
        const ConsoleSeat& seat = CONSOLE_SEATS[i];
        for (MapNode* n = DeckMaps[MAP_SLOT_SHIP].nodes; n; n = n->next)
            if (n->kind == NodeSeat && n->column == seat.column && n->row == seat.row) {
                n->state = 1;
                m->seat = n;
            }
        m->posture = POSTURE_SEATED;
        m->x = seat.column * MAP_CELL_SIZE + 16;
        m->y = seat.row * MAP_CELL_SIZE + 16;
        PlayerShip->operators[seat.slot] = m;
        m->ship = PlayerShip;
    }
    for (MapNode* n = DeckMaps[MAP_SLOT_SHIP].nodes; n; n = n->next)
        if (n->kind == NodeDoor) {
            n->state = 2;
            n->triggerTime = BUSY_NOW - 150;
        }
}

void BuildBusyBattle()
{
    ResetGame();
    LogEnabled = false;
    GameClock.now = BUSY_NOW;
    SetUpNewGame();
    Ship* hostiles[HOSTILE_SHIP_COUNT] = {};
    int n = PlaceBusyHostiles(hostiles);
    for (int i = 0; i < n; ++i) {
        hostiles[i]->target = PlayerShip;
        if (i > 0)
            hostiles[i]->leader = hostiles[0];
    }
    AddBusyProjectiles(hostiles, n, true);
    SeatCrewAndOpenDoors();
    for (int i = 0; i < MESSAGE_LIST_LIMIT + COMPUTER_LOG_LINES; ++i) {
        PostMessage("HOSTILE SHIP " + std::to_string(i) + " IS CLOSING IN ON THE KALVERON", SENDER_HOSTILE_SHIP, 3);
        PostMessage("HULL DAMAGE " + std::to_string(i), SENDER_PLAYER_SHIP, 3);
    }
    // Posting stamps the newest message with the system's tick count, which
    // the battle's clock, set to BUSY_NOW, does not follow: a save with that
    // stamp would be refused on loading as a time far after its moment.
    LastMessageTime = BUSY_NOW;
    NavInput = "EARTH";
}

// A directory of its own for the file, so the game directory (the working
// directory the loader reads the DAT files from) gets no save in it; removed
// with the file when the benchmark ends.
class SaveDirectory {
public:
    SaveDirectory()
    {
        char pattern[] = "/tmp/vantrell-bench-XXXXXX";
        dir = mkdtemp(pattern) ? pattern : ".";
    }
    ~SaveDirectory()
    {
        std::remove(File().c_str());
        if (dir != ".")
            rmdir(dir.c_str());
    }
    std::string File() const { return dir + "/" + SaveFileName; }

private:
    std::string dir;
};

void BM_SaveBusyBattle(benchmark::State& state)
{
    StartBenchEngine();
    BuildBusyBattle();
    SaveDirectory dir;
    const std::string path = dir.File();
    std::string why;
    size_t size = 0;
    for (auto _ : state) {
        std::vector<uint8_t> file = FrameSavePayload(SaveGamePayload());
        if (!WriteFileAtomically(path, file, why)) {
            state.SkipWithError(why.c_str());
            break;
        }
        size = file.size();
    }
    state.counters["file_bytes"] = static_cast<double>(size);
    ResetGame();
}
BENCHMARK(BM_SaveBusyBattle)->Unit(benchmark::kMillisecond);

// The save without the file: what the game itself spends, apart from the
// disk's flush, which depends on the machine's load.
void BM_SaveBusyBattlePayload(benchmark::State& state)
{
    StartBenchEngine();
    BuildBusyBattle();
    for (auto _ : state)
        benchmark::DoNotOptimize(FrameSavePayload(SaveGamePayload()));
    ResetGame();
}
BENCHMARK(BM_SaveBusyBattlePayload)->Unit(benchmark::kMillisecond);

// What an autosave costs the pass that makes it: the payload and the hand
// over, with the writer busy writing the previous one (a newer payload
// replaces one it has not started on). Compare with BM_BareFrame.
void BM_AutosaveHandOver(benchmark::State& state)
{
    StartBenchEngine();
    BuildBusyBattle();
    SaveDirectory dir;
    const std::string path = dir.File();
    for (auto _ : state)
        HandGameToAutosaveWriter(path);
    FinishSaveWrites();
    FileWriteCounts counts = SaveWriterStatistics();
    state.counters["written"] = counts.written;
    state.counters["replaced"] = counts.replaced;
    if (counts.failed > 0)
        state.SkipWithError("an autosave could not be written");
    ResetGame();  // ends the writer too
}
BENCHMARK(BM_AutosaveHandOver)->Unit(benchmark::kMicrosecond);

void BM_LoadBusyBattle(benchmark::State& state)
{
    StartBenchEngine();
    BuildBusyBattle();
    SaveDirectory dir;
    const std::string path = dir.File();
    std::string why;
    const std::vector<uint8_t> saved = FrameSavePayload(SaveGamePayload());
    if (!WriteFileAtomically(path, saved, why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    for (auto _ : state) {
        // The title menu loads into a game that is not set up yet.
        state.PauseTiming();
        DiscardGame();
        state.ResumeTiming();
        std::vector<uint8_t> file, payload;
        bool missing = false;
        if (!ReadWholeFile(path, SAVE_HEADER_SIZE + SAVE_MAX_PAYLOAD, file, why, missing) ||
            !UnframeSavePayload(file, payload, why) || !LoadGamePayload(payload, why)) {
            state.SkipWithError(why.c_str());
            break;
        }
    }
    state.counters["file_bytes"] = static_cast<double>(saved.size());
    ResetGame();
}
BENCHMARK(BM_LoadBusyBattle)->Unit(benchmark::kMillisecond);

}  // namespace
