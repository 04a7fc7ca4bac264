// Saving the running game when the player quits, and resuming it from the
// title menu. The file is "vantrell.sav" in the working directory, beside the
// log, in the format of engine/save_io.h: the sections of the game's modules
// one after another, each opened by a tag so that a file that is read out of
// step fails at once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/latest_file_writer.h"
#include "engine/save_io.h"

extern const char* const SaveFileName;  // "vantrell.sav"

// The payload of the running game, times relative to GameClock.now.
std::vector<uint8_t> SaveGamePayload();
// The same, written into buffer (its bytes overwritten): a buffer kept from
// an earlier save has the room already, and nothing is allocated.
std::vector<uint8_t> SaveGamePayload(std::vector<uint8_t>&& buffer);
// The same sections into a writer of the caller's.
void WriteGame(SaveWriter& w);
// Puts the running game into the state of a payload of the given format
// version, on top of a fresh new game; times are rebased onto GameClock.now.
// A payload of an older version lacks the sections added since; what they
// hold starts at its start values. False with the reason; the game is then
// reset to its start values.
bool LoadGamePayload(const std::vector<uint8_t>& payload, std::string& why,
                     uint32_t version = SAVE_FORMAT_VERSION);

// The thread that writes autosaves (engine/latest_file_writer.h): the frame
// never waits for the disk, and a newer save replaces one not yet started on.
// Hands a payload to it for the file at path and returns at once.
void HandSaveToWriter(std::vector<uint8_t>&& payload, const std::string& path);
// A buffer the writer is done with, to make the next payload in.
std::vector<uint8_t> TakeSaveBuffer();
// Logs, on the calling (game) thread, what the writer has finished.
void LogSaveWrites();
// Waits until the writer has written everything it holds, then logs.
void FinishSaveWrites();
// Drops a payload the writer has not started on, waits for the write in hand
// and ends the writer; logs. The quit save calls it first, so the last save
// written is always the newest; shutdown calls it too.
void StopSaveWriter();
FileWriteCounts SaveWriterStatistics();
// Stops the writer and forgets its counts.
void ResetSaveWriter();

// Saves to SaveFileName on the calling thread, after the autosave writer has
// finished the write it has in hand (a payload it has not started on is
// dropped), so this save is the last one written. One log line when it
// cannot be written. Autosaves between passes go through play/autosave.h.
// A battle that is over is not saved: false, and nothing written.
bool SaveGame();

// A finished game is not resumed: the autosave writer is stopped (a payload
// it holds is dropped, the write in hand finished) and the saved game is
// deleted. One log line when it was there and cannot be deleted.
void RemoveSavedGame();

enum LoadResult {
    LOAD_RESUMED = 0,
    LOAD_NO_FILE = 1,
    LOAD_UNREADABLE = 2,  // logged with the reason; the file is left as it is
};
LoadResult LoadSavedGame();
