// How the process meets the system around it: the standard descriptors, the
// signals that ask it to end, and a broken pipe on standard output.
//
// The game ends in one way only: the main loop (or a wait) sees a request to
// quit and the shutdown runs. The window's close button and the signals
// SIGTERM, SIGINT and SIGHUP all make that same request here; the handler does
// nothing else, so the log, the shutdown lines and the exit code are the same
// as after the close button.
#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that
// no file opened later (the log, the X connection) takes a standard
// descriptor and receives what is meant for standard output. Call it before
// anything opens a file.
void ReopenClosedStandardDescriptors();

// A reader of standard output that goes away (`vantrell | head`) must not end
// the game: writes then fail quietly instead of raising SIGPIPE.
void IgnoreBrokenPipe();

// SIGTERM, SIGINT and SIGHUP set the close request. Further ones before the
// quit save has ended change nothing: a logout sends SIGTERM and SIGHUP
// within a millisecond, and the save must not be cut short. Once the save is
// done (MarkQuitSaveDone), a further one ends the process at once with exit
// code 0, skipping only the shutdown of the services.
// Safe to call again after a library has installed its own handlers.
void InstallQuitSignals();

// The quit save is written (or there is none to write): from now on a further
// quit signal may hurry the end of the process.
void MarkQuitSaveDone();
bool QuitSaveDone();

// The request to end the game from outside: the close button or a signal.
// Setting it is safe from a signal handler and from any thread.
void RequestClose();
bool CloseRequested();
// Also clears the quit signal and the mark of a finished quit save.
void ClearCloseRequest();

// The signal that asked to quit, or 0 when none has.
int QuitSignal();
// "SIGTERM", "SIGINT", "SIGHUP", or "signal N" for any other number.
const char* QuitSignalName(int signal);

// For tests: what a quit signal does, without raising one.
void HandleQuitSignal(int signal);
