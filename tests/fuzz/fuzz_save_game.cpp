// Any bytes as a saved game: the reader never crashes, never reads or writes
// outside a list, and a save it accepts leaves a game whose references all
// point into their lists and whose times all lie in the range a game can
// reach (SAVE_TIME_MAX_AGE_MS before the clock at most, SAVE_TIME_MAX_AHEAD_MS after it). An input whose first byte is odd is read as a whole
// file (header checks included); otherwise the rest is read as the payload
// behind a header, so the fuzzer reaches the sections without forging
// checksums.
//
// A save it accepts is then played on for a few passes of the space
// simulation (ships, bolts, beams, break-ups, explosions, the play time) and
// saved again: the reader must accept that save too, as the game never writes
// a file its own reader refuses.
//
// Seeds: with FUZZ_SAVE_SEEDS=dir set, the target first writes the payload of
// a new game into dir.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "crew/crew.h"
#include "deckmap/deck_map.h"
#include "engine/game_clock.h"
#include "engine/log.h"
#include "engine/save_io.h"
#include "play/new_game.h"
#include "play/save_game.h"
#include "space/battle_record.h"
#include "space/damage.h"
#include "space/motion.h"
#include "space/star_system.h"
#include "space/weapons.h"

namespace {

void WriteSeed(const std::string& dir)
{
    SetUpNewGame();
    std::vector<uint8_t> seed = SaveGamePayload();
    seed.insert(seed.begin(), 0);  // even first byte: a payload
    if (FILE* f = std::fopen((dir + "/new-game").c_str(), "wb")) {
        std::fwrite(seed.data(), 1, seed.size(), f);
        std::fclose(f);
    }
    DiscardGame();
}

bool OnList(const Ship* ship)
{
    for (const Ship* s = ShipList; s; s = s->next)
        if (s == ship)
            return true;
    return false;
}

bool SeatOnAMap(const MapNode* seat)
{
    for (const DeckMap& map : DeckMaps)
        for (const MapNode* n = map.nodes; n; n = n->next)
            if (n == seat)
                return true;
    return false;
}

// Every reference of a loaded game points at a record that exists.
void CheckReferences()
{
    if (!PlayerShip || !OnList(PlayerShip))
        std::abort();
    for (const Ship* s = ShipList; s; s = s->next)
        if ((s->target && !OnList(s->target)) || (s->leader && !OnList(s->leader)))
            std::abort();
    for (int i = 0; i < CREW_COUNT; ++i) {
        const CrewMember& m = Characters[FIRST_CREW_SLOT + i];
        if ((m.seat && !SeatOnAMap(m.seat)) || (m.ship && !OnList(m.ship)))
            std::abort();
    }
    if (!CurrentCrewMember || !CurrentMap)
        std::abort();
}

// Passes of the space simulation on the loaded game, as the main loop runs
// them, on a clock stepped by hand.
void PlaySpacePasses(int passes)
{
    constexpr int64_t PASS_MS = 16;
    for (int i = 0; i < passes; ++i) {
        GameClock.last = GameClock.now;
        GameClock.now += PASS_MS;
        GameClock.delta = PASS_MS;
        UpdateShips();
        UpdateBolts();
        UpdateBeams();
        UpdateExplosions();
        AddPlayTime(PASS_MS);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    LogEnabled = false;  // nothing to learn from a log line per input
    FillDirectionTables();
    if (const char* dir = std::getenv("FUZZ_SAVE_SEEDS"))
        WriteSeed(dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    std::vector<uint8_t> payload;
    std::string why;
    if (data[0] & 1) {
        std::vector<uint8_t> file(data + 1, data + size);
        if (!UnframeSavePayload(file, payload, why))
            return 0;
    } else {
        payload.assign(data + 1, data + size);
    }
    if (LoadGamePayload(payload, why)) {
        CheckReferences();
        SaveWriter again(GameClock.now);
        WriteGame(again);
        if (again.EarliestTime() < GameClock.now - SAVE_TIME_MAX_AGE_MS ||
            again.LatestTime() > GameClock.now + SAVE_TIME_MAX_AHEAD_MS)
            std::abort();
        // What was loaded saves again to the same bytes.
        if (again.Bytes() != payload)
            std::abort();
        // Played on, it saves to a file the reader accepts again.
        PlaySpacePasses(1 + data[size - 1] % 32);
        std::vector<uint8_t> later = SaveGamePayload();
        if (!LoadGamePayload(later, why)) {
            std::fprintf(stderr, "a played-on save is refused: %s\n", why.c_str());
            std::abort();
        }
    }
    DiscardGame();
    return 0;
}
