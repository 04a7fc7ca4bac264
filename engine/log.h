// The game's log: one time-stamped line per event in a plain-text file in the
// working directory, each line echoed to standard output.
//
// The file is opened and closed for every line, so it is complete even if the
// process dies. OpenLog moves a log of more than 10 MiB aside first. When no
// file can be written the log switches itself off and the game runs on.
//
// The log's state outlives every static object of the game, so surfaces
// destroyed at process exit can still write their lines.
#pragma once

#include <string>

extern const char* const DefaultLogFileName;  // "vantrell.log"
extern bool LogEnabled;

// Returns 0 when the log works, 1 when logging is off for this run.
int OpenLog(const std::string& fileName);

// level: 0 information, 1 warning, 2 error (passed, not written).
// Control characters in the message (line ends included) are written as
// escapes: \n, \r, \t, or \xHH.
// Returns 0 when the line reached the file, 1 otherwise.
int WriteLog(const std::string& message, int level);

const std::string& LogFilePath();

// What WriteLog does to a message before writing it.
bool HasControlCharacters(const std::string& text);
std::string EscapeControlCharacters(const std::string& text);

// Start values: LogFilePath "vantrell.log", logging enabled.
void ResetLog();
