// The command line: one table of options that both parses the arguments and
// prints the usage text (and the manual page's OPTIONS section), plus the
// tables of files and environment variables the usage and the manual page
// list. Parsing touches no window and no file, so a wrong argument ends the
// process before anything has started.
#pragma once

#include <string>

// What the arguments ask for.
enum CommandLineAction {
    COMMAND_RUN,        // start the game
    COMMAND_HELP,       // print the usage text, exit 0
    COMMAND_VERSION,    // print the version line, exit 0
    COMMAND_ERROR       // print the error and the pointer to --help, exit 2
};

// Exit code of a command line that could not be understood.
constexpr int COMMAND_LINE_ERROR_EXIT = 2;

// The window the player asked for; the settings remember it and the window
// opens by it.
struct DisplayChoice {
    bool fullscreenAsked;   // --fullscreen
    bool windowAsked;       // --window
    int scale;              // --scale N, 1..4; 0 when not given
    int renderer = -1;      // --renderer: the index of its value's name; -1 when not given
};

constexpr int DISPLAY_SCALE_MIN = 1;
constexpr int DISPLAY_SCALE_MAX = 4;

// The process-wide display choice: filled by ParseCommandLine, read by the
// display code; ResetCommandLine puts it back to "nothing asked".
extern DisplayChoice ChosenDisplay;
void ResetCommandLine();

struct CommandLineResult {
    CommandLineAction action;
    std::string error;   // one line naming the argument, for COMMAND_ERROR
};

// Reads argv[1..argc-1]. On COMMAND_RUN the display choice is stored in
// ChosenDisplay; on any other result ChosenDisplay is left reset.
CommandLineResult ParseCommandLine(int argc, const char* const* argv);

// Handles the arguments the way the program does before the game starts:
// prints the usage or the version to standard output, or the error and the
// pointer to --help to standard error. Returns -1 when the game should start,
// else the exit code.
int HandleCommandLine(int argc, const char* const* argv);

// "Vantrell 1.2.0": the product name and the version the build carries.
std::string VersionLine();

// Where a game started without the launcher reads and writes.
const char* DirectRunNote();

// The whole --help text: a synopsis, one line per option, and where the log,
// the saved game and the settings are.
std::string UsageText();

// What an option does once read.
enum OptionEffect {
    OPTION_HELP,
    OPTION_VERSION,
    OPTION_FULLSCREEN,
    OPTION_WINDOW,
    OPTION_SCALE,
    OPTION_RENDERER
};

// One row of the option table: how it is read, and how the usage text and the
// manual page show it.
struct CommandLineOption {
    const char* name;        // "--scale"
    const char* shortName;   // "-h", or nullptr
    const char* valueName;   // "N", or nullptr for an option without a value
    int minValue;            // the range of a value, both ends included
    int maxValue;
    OptionEffect effect;
    const char* help;        // one line
    // For a value that is a word: maxValue - minValue + 1 names, the value
    // being the index of the name given; nullptr for a number.
    const char* const* valueNames = nullptr;
};
const CommandLineOption* CommandLineOptions();
int CommandLineOptionCount();

// "--scale N" or "-h, --help": the option as the usage and the manual list it.
std::string OptionSynopsis(const CommandLineOption& option);

// A file the game or its launcher reads or writes, and an environment variable
// that decides where.
struct FileHelp {
    const char* path;
    const char* help;
};
const FileHelp* FileHelpRows();
int FileCount();

struct EnvironmentHelp {
    const char* name;
    const char* help;
};
const EnvironmentHelp* EnvironmentHelpRows();
int EnvironmentCount();
