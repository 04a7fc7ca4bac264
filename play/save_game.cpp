#include "play/save_game.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "consoles/console_save.h"
#include "deckmap/deck_map_save.h"
#include "engine/latest_file_writer.h"
#include "engine/log.h"
#include "engine/save_io.h"
#include "play/end_of_battle.h"
#include "play/game_state.h"
#include "play/new_game.h"
#include "space/battle_record.h"
#include "space/crew_save.h"
#include "space/difficulty.h"
#include "space/message_save.h"
#include "space/ship_records.h"
#include "space/space_save.h"
#include "space/star_system_save.h"

const char* const SaveFileName = "vantrell.sav";

namespace {

bool WriteFramedSave(const std::vector<uint8_t>& payload, const std::string& path, std::string& why,
                     std::vector<std::string>& notes)
{
    return WriteFileAtomically(path, FrameSavePayload(payload), why, &notes);
}

// Never destroyed: the game may exit with the writer idle but alive, and
// nothing is left to wait for then.
LatestFileWriter& Writer()
{
    static LatestFileWriter* writer = new LatestFileWriter(WriteFramedSave);
    return *writer;
}

// Only autosaves go through the writer; the quit save is written on the
// game thread.
void LogWriterResults()
{
    for (const FileWriteResult& r : Writer().TakeResults()) {
        LogWriteNotes(r);
        if (r.written)
            WriteLog("Autosaved the game to " + r.path, 0);
        else
            WriteLog("Warning: The game could not be autosaved: " + r.why +
                         "; the older save is kept and the next autosave tries again",
                     1);
    }
}

// Section tags: four letters each, read as a little-endian number.
constexpr uint32_t Tag(const char (&s)[5])
{
    return static_cast<uint32_t>(s[0]) | static_cast<uint32_t>(s[1]) << 8 | static_cast<uint32_t>(s[2]) << 16 |
           static_cast<uint32_t>(s[3]) << 24;
}

struct Section {
    uint32_t tag;
    const char* name;
    void (*save)(SaveWriter&);
    bool (*load)(SaveReader&);
    uint32_t since;  // the first format version that holds the section
};

void SaveCore(SaveWriter& w)
{
    w.I32(GameState);
    w.I32(ReturnState);
    w.Time(LastActionTime);
}

bool LoadCore(SaveReader& r)
{
    return r.Range(GameState, STATE_SPACE_VIEW, STATE_CHARACTER_SHEET, "the game state") &&
           r.Range(ReturnState, STATE_SPACE_VIEW, STATE_DECK_MAP, "the return state") && r.Time(LastActionTime);
}

// The battle's counters (format version 2).
void SaveBattleRecord(SaveWriter& w)
{
    w.I64(Battle.playTimeMs);
    w.I32(Battle.hostilesDestroyed);
    w.I32(Battle.hitsTaken);
}

bool LoadBattleRecord(SaveReader& r)
{
    int64_t played = 0;
    if (!r.I64(played))
        return false;
    if (played < 0)
        return r.Fail("the time played is negative");
    if (played > PLAY_TIME_LIMIT_MS)
        return r.Fail("the time played is beyond a hundred years");
    Battle.playTimeMs = played;
    // The ships are loaded by now: destroyed and still there, the hostiles
    // are never more than the game starts with.
    return r.Range(Battle.hostilesDestroyed, 0, HostilesDestroyedLimit(), "the hostiles destroyed") &&
           r.Range(Battle.hitsTaken, 0, INT32_MAX, "the hits taken");
}

// In the order they are loaded: ships before everything that points at them,
// crew records before the maps that list and seat them.
const Section SECTIONS[] = {
    {Tag("CORE"), "game state", SaveCore, LoadCore, 1},
    {Tag("SHIP"), "star system", SaveStarSystem, LoadSavedStarSystem, 1},
    {Tag("SPAC"), "space", SaveSpace, LoadSavedSpace, 1},
    {Tag("MESG"), "messages", SaveMessages, LoadSavedMessages, 1},
    {Tag("CREW"), "crew", SaveCrew, LoadSavedCrew, 1},
    {Tag("DECK"), "deck maps", SaveDeckMaps, LoadSavedDeckMaps, 1},
    {Tag("CONS"), "consoles", SaveConsoles, LoadSavedConsoles, 1},
    {Tag("TALY"), "battle record", SaveBattleRecord, LoadBattleRecord, 2},
    {Tag("DIFF"), "difficulty", SaveDifficulty, LoadSavedDifficulty, 3},
};

}  // namespace

void WriteGame(SaveWriter& w)
{
    for (const Section& s : SECTIONS) {
        w.U32(s.tag);
        s.save(w);
    }
}

std::vector<uint8_t> SaveGamePayload() { return SaveGamePayload(std::vector<uint8_t>()); }

std::vector<uint8_t> SaveGamePayload(std::vector<uint8_t>&& buffer)
{
    SaveWriter w(GameClock.now, std::move(buffer));
    WriteGame(w);
    return w.TakeBytes();
}

bool LoadGamePayload(const std::vector<uint8_t>& payload, std::string& why, uint32_t version)
{
    SetUpNewGame();
    ResetBattleRecord();
    ResetBattleDifficulty();
    SaveReader r(payload.data(), payload.size(), GameClock.now);
    for (const Section& s : SECTIONS) {
        if (s.since > version)
            continue;
        uint32_t tag = 0;
        if (!r.U32(tag) || tag != s.tag) {
            r.Fail(std::string("the ") + s.name + " section is missing");
            break;
        }
        if (!s.load(r)) {
            r.Fail(std::string("the ") + s.name + " section is damaged");
            break;
        }
    }
    if (!r.Failed() && !r.AtEnd())
        r.Fail("bytes follow the last section");
    if (r.Failed()) {
        why = r.Error();
        DiscardGame();
        return false;
    }
    return true;
}

void HandSaveToWriter(std::vector<uint8_t>&& payload, const std::string& path)
{
    Writer().Hand(std::move(payload), path);
}

std::vector<uint8_t> TakeSaveBuffer() { return Writer().TakeSpare(); }

void LogSaveWrites() { LogWriterResults(); }

void FinishSaveWrites()
{
    Writer().Finish();
    LogWriterResults();
}

void StopSaveWriter()
{
    Writer().Stop(LatestFileWriter::DROP_WAITING);
    LogWriterResults();
}

FileWriteCounts SaveWriterStatistics() { return Writer().Counts(); }

void ResetSaveWriter()
{
    StopSaveWriter();
    Writer().Reset();
}

bool SaveGame()
{
    // An autosave still being written would otherwise land after this one.
    StopSaveWriter();
    if (BattleOver())
        return false;
    std::string why;
    if (!WriteFileAtomically(SaveFileName, FrameSavePayload(SaveGamePayload()), why)) {
        WriteLog(std::string("Warning: The game could not be saved: ") + why, 1);
        return false;
    }
    return true;
}

LoadResult LoadSavedGame()
{
    std::vector<uint8_t> file, payload;
    std::string why;
    bool missing = false;
    if (!ReadWholeFile(SaveFileName, SAVE_HEADER_SIZE + SAVE_MAX_PAYLOAD, file, why, missing)) {
        if (missing)
            return LOAD_NO_FILE;
        WriteLog(std::string("Warning: Saved game ") + SaveFileName + " cannot be read: " + why, 1);
        return LOAD_UNREADABLE;
    }
    uint32_t version = 0;
    if (!UnframeSavePayload(file, payload, why, &version) || !LoadGamePayload(payload, why, version)) {
        WriteLog(std::string("Warning: Saved game ") + SaveFileName + " cannot be read: " + why, 1);
        return LOAD_UNREADABLE;
    }
    return LOAD_RESUMED;
}

void RemoveSavedGame()
{
    // Stopped first, so that no autosave of the finished game lands after
    // the file is gone.
    StopSaveWriter();
    if (std::remove(SaveFileName) != 0 && errno != ENOENT)
        WriteLog(std::string("Warning: The saved game of the finished battle could not be removed: ") +
                     std::strerror(errno),
                 1);
}
