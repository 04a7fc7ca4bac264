// Autosave: besides the save on quit, the running game is saved every few
// minutes of play (the autosave setting; 0 turns it off), into the same
// atomic, versioned file.
//
// The frame never waits for the disk. The payload is made on the game thread
// at the end of a pass (a few microseconds, in the buffer of an earlier
// payload that the writer hands back) and handed to the saved game's writer
// thread (play/save_game.h), which frames it, writes it through a temporary
// file, flushes and renames it; a newer payload replaces one it has not
// started on. A write that fails leaves the older save as it was and is
// logged (by the game thread, which owns the log) with the reason; the next
// try comes at the next interval.
//
// Play time is the play clock's time summed over main-loop passes: a pause,
// the menus and a hidden window never reach that clock.
#pragma once

#include <cstdint>
#include <string>

// Once per main-loop pass, after its screen: logs what the writer finished,
// counts the pass's play time and, once the interval is reached, hands the
// game's payload to the writer. Nothing when the pass asked to quit (the
// quit save follows) or the battle is over (a finished game is not saved).
void AutosaveAfterPass();

// What an autosave does on the game thread: makes the running game's payload
// in a buffer the writer has handed back (so that nothing is allocated once
// the first save is made) and hands it to the writer for the file at path.
void HandGameToAutosaveWriter(const std::string& path);

// Play time counted towards the next autosave.
int64_t AutosavePlayTimeMs();

// Stops the writer and forgets its counts; no play time counted.
void ResetAutosave();
