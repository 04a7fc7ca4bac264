// Autosave: besides the save on quit, the running game is saved every few
// minutes of play (the autosave setting; 0 turns it off), into the same
// atomic, versioned file.
//
// The frame never waits for the disk. The payload is made on the game thread
// at the end of a pass (a few microseconds, in the buffer of an earlier
// payload that the writer hands back) and handed to one writer thread, which
// frames it, writes it through a temporary file, flushes and renames it. The
// writer holds at most one payload waiting: a newer one
// replaces a payload it has not started on. A write that fails leaves the
// older save as it was and is logged (by the game thread, which owns the
// log) with the reason; the next try comes at the next interval.
//
// Play time is the play clock's time summed over main-loop passes: a pause,
// the menus and a hidden window never reach that clock.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Once per main-loop pass, after its screen: logs what the writer finished,
// counts the pass's play time and, once the interval is reached, hands the
// game's payload to the writer. Nothing when the pass asked to quit (the
// quit save follows) or the battle is over (a finished game is not saved).
void AutosaveAfterPass();

// What an autosave does on the game thread: makes the running game's payload
// in a buffer the writer has handed back (so that nothing is allocated once
// the first save is made) and hands it to the writer for the file at path.
void HandGameToAutosaveWriter(const std::string& path);

// Hands a payload to the writer for the file at path, starting the writer if
// it is not running. Returns at once.
void HandAutosaveToWriter(std::vector<uint8_t>&& payload, const std::string& path);

// A buffer the writer is done with (a payload written or replaced), to make
// the next payload in; empty when it has none.
std::vector<uint8_t> TakeAutosaveBuffer();

// Waits until the writer has written everything it holds, then logs its
// results on the calling thread.
void FinishAutosaveWrites();

// Drops a payload the writer has not started on, waits for the write in hand
// and ends the writer; logs its results. The quit save calls it first, so the
// last save written is always the newest; shutdown calls it too.
void StopAutosaveWriter();

// What the writer has done since the last reset.
struct AutosaveCounts {
    int handedOver = 0;  // payloads given to the writer
    int replaced = 0;    // payloads replaced before they were written
    int written = 0;     // files written
    int failed = 0;      // writes that failed
};
AutosaveCounts AutosaveStatistics();

// Play time counted towards the next autosave.
int64_t AutosavePlayTimeMs();

// Stops the writer; no play time counted, no counts.
void ResetAutosave();
