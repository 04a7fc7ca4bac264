/*
 * Turns the arguments into one action for the caller, and into a display choice when the game is
 * to start. HandleCommandLine is the outer step: it runs ParseCommandLine, prints what the result
 * asks for and returns an exit code or -1. Parsing looks each word up in OPTIONS, reads its value,
 * checks it against the display options already taken and gathers them in a local choice, which
 * reaches the shared ChosenDisplay once the whole line has passed. UsageText prints from the same
 * table.
 */
#include "config/command_line.h"

#include <cstdio>
#include <cstring>

// The version the package carries: the build passes the project's version in,
// so the package, --version and the manual page never disagree.
#ifndef VANTRELL_VERSION
#error "VANTRELL_VERSION must be defined by the build"
#endif

// The renderer is left out of the braces, so it takes its member default of -1; 0 would be a
// request for auto.
DisplayChoice ChosenDisplay = {false, false, 0};

namespace {

const char* const PROGRAM_NAME = "vantrell";

// The column the option help starts at in the usage text, the indent of the
// file and environment notes, and the width the text keeps within.
constexpr size_t USAGE_HELP_COLUMN = 20;
constexpr size_t USAGE_NOTE_INDENT = 6;
constexpr size_t USAGE_WIDTH = 79;

// The order carries meaning: the index of the name given reaches SETTING_RENDERER through
// ApplyDisplayChoice, so it must match RENDERER_NAMES in config/settings.cpp.
const char* const RENDERER_VALUES[] = {"auto", "gpu", "software"};

// A row with a value name takes a value, read as a number unless value names follow; those must
// span min to max, here 0 to 2 for three names. A new effect also needs a case in
// ParseCommandLine, and in DisplayConflict if it can clash.
const CommandLineOption OPTIONS[] = {
    {"--help", "-h", nullptr, 0, 0, OPTION_HELP, "print the usage and exit"},
    {"--version", nullptr, nullptr, 0, 0, OPTION_VERSION, "print the version and exit"},
    {"--fullscreen", nullptr, nullptr, 0, 0, OPTION_FULLSCREEN,
     "fullscreen at the desktop's own resolution"},
    {"--window", nullptr, nullptr, 0, 0, OPTION_WINDOW,
     "a window of the largest whole scale that fits"},
    {"--scale", nullptr, "N", DISPLAY_SCALE_MIN, DISPLAY_SCALE_MAX, OPTION_SCALE,
     "a window N times 800 x 600, N from 1 to 4"},
    {"--renderer", nullptr, "auto|gpu|software", 0, 2, OPTION_RENDERER,
     "draw with the GPU or in software; auto picks", RENDERER_VALUES},
};
constexpr int OPTION_COUNT = static_cast<int>(sizeof OPTIONS / sizeof OPTIONS[0]);

const FileHelp FILES[] = {
    {"${XDG_DATA_HOME:-~/.local/share}/vantrell/",
     "the launcher starts the game here; it holds the log, the saved game and links to the installed data"},
    {"${XDG_DATA_HOME:-~/.local/share}/vantrell/vantrell.log",
     "the log, one run after another, naming every file the game could not read and why"},
    {"${XDG_DATA_HOME:-~/.local/share}/vantrell/vantrell.sav",
     "the saved game, written on quit and read by LOAD SAVED GAME"},
    {"${XDG_CONFIG_HOME:-~/.config}/vantrell/settings.ini",
     "the settings (volumes, mute, display, autosave interval, difficulty) and the changed keys, read at start and "
     "written whenever one changes"},
    {"${XDG_CONFIG_HOME:-~/.config}/vantrell/gamecontrollerdb.txt",
     "optional game controller mappings in SDL's format, added to SDL's own at start"},
    {"/usr/share/games/vantrell/", "the installed pictures, sounds and tables, read-only"},
};
constexpr int FILE_COUNT = static_cast<int>(sizeof FILES / sizeof FILES[0]);

const EnvironmentHelp ENVIRONMENT[] = {
    {"XDG_DATA_HOME", "the launcher keeps the game's working directory in $XDG_DATA_HOME/vantrell "
                      "(~/.local/share/vantrell when unset)"},
    {"XDG_CONFIG_HOME", "the settings are kept in $XDG_CONFIG_HOME/vantrell "
                        "(~/.config/vantrell when unset)"},
    {"SDL_GAMECONTROLLERCONFIG", "game controller mappings in SDL's format, read by SDL beside its own"},
};
constexpr int ENVIRONMENT_COUNT = static_cast<int>(sizeof ENVIRONMENT / sizeof ENVIRONMENT[0]);

const CommandLineOption* FindOption(const std::string& name)
{
    for (const CommandLineOption& option : OPTIONS) {
        if (name == option.name || (option.shortName && name == option.shortName))
            return &option;
    }
    return nullptr;
}

// A whole number in [low, high] written with digits only.
bool ReadValue(const std::string& text, int low, int high, int* value)
{
    // Nine digits at most keep the sum within an int: 999999999 fits, while a tenth digit could
    // overflow before the range check is reached.
    if (text.empty() || text.size() > 9)
        return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high)
        return false;
    *value = v;
    return true;
}

// One of the option's value names; its index.
bool ReadName(const std::string& text, const CommandLineOption& option, int* value)
{
    // The index counts from minValue, so gpu in the second place gives 0 + 1 = 1. The comparison
    // minds case, unlike the one for the settings file.
    for (int i = option.minValue; i <= option.maxValue; ++i) {
        if (text == option.valueNames[i - option.minValue]) {
            *value = i;
            return true;
        }
    }
    return false;
}

// Words filled into lines of at most USAGE_WIDTH columns, each indented.
std::string Wrapped(const std::string& words, size_t indent)
{
    std::string text, line(indent, ' ');
    size_t start = 0;
    while (start < words.size()) {
        size_t end = words.find(' ', start);
        if (end == std::string::npos)
            end = words.size();
        std::string word = words.substr(start, end - start);
        start = end + 1;
        // A line longer than its indent already holds a word. With 70 columns filled, a word of 8
        // letters makes 70 + 1 + 8 = 79 and stays; one of 9 makes 80 and opens a new line. A word
        // too long for the width goes out whole on its own line.
        if (line.size() > indent && line.size() + 1 + word.size() > USAGE_WIDTH) {
            text += line + "\n";
            line.assign(indent, ' ');
        }
        if (line.size() > indent)
            line += ' ';
        line += word;
    }
    return text + line + "\n";
}

CommandLineResult Error(const std::string& text) { return {COMMAND_ERROR, text}; }

// The display options name one start each: fullscreen excludes a window and a
// window scale; the same option twice is a slip too.
std::string DisplayConflict(const DisplayChoice& choice, OptionEffect effect)
{
    // The choice holds what came before this option, which is not recorded yet, so a flag already
    // set means a repeat. Zero can stand for no scale because the smallest accepted is 1.
    bool fullscreen = choice.fullscreenAsked, window = choice.windowAsked, scale = choice.scale != 0;
    switch (effect) {
    case OPTION_FULLSCREEN:
        if (fullscreen) return "--fullscreen is given twice";
        if (window) return "--fullscreen and --window cannot be given together";
        if (scale) return "--fullscreen and --scale cannot be given together";
        break;
    // A window and a scale go together, so neither case tests for the other; ApplyDisplayChoice
    // treats a scale as a window too.
    case OPTION_WINDOW:
        if (window) return "--window is given twice";
        if (fullscreen) return "--fullscreen and --window cannot be given together";
        break;
    case OPTION_SCALE:
        if (scale) return "--scale is given twice";
        if (fullscreen) return "--fullscreen and --scale cannot be given together";
        break;
    case OPTION_RENDERER:
        // Index 0 is auto, a real request, so the test is against -1 and not zero.
        if (choice.renderer >= 0) return "--renderer is given twice";
        break;
    default:
        break;
    }
    return "";
}

}  // namespace

void ResetCommandLine() { ChosenDisplay = {false, false, 0}; }

const CommandLineOption* CommandLineOptions() { return OPTIONS; }
int CommandLineOptionCount() { return OPTION_COUNT; }
const FileHelp* FileHelpRows() { return FILES; }
int FileCount() { return FILE_COUNT; }
const EnvironmentHelp* EnvironmentHelpRows() { return ENVIRONMENT; }
int EnvironmentCount() { return ENVIRONMENT_COUNT; }

std::string OptionSynopsis(const CommandLineOption& option)
{
    std::string text;
    if (option.shortName)
        text += std::string(option.shortName) + ", ";
    text += option.name;
    if (option.valueName)
        text += std::string(" ") + option.valueName;
    return text;
}

// Stops at the first problem. The reset comes first and the options gather in a local copy, so in
// --window --bogus the valid first option leaves no trace in ChosenDisplay.
CommandLineResult ParseCommandLine(int argc, const char* const* argv)
{
    ResetCommandLine();
    DisplayChoice choice = {false, false, 0};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string name = arg, value;
        bool valueAttached = false;
        size_t equals = arg.find('=');
        // Splits --scale=2 into --scale and 2, at the first equals sign. A single-dash word is not
        // split, so -h=1 is looked up whole and is unknown.
        if (arg.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
            valueAttached = true;
        }
        if (name.empty() || name[0] != '-' || name == "-")
            return Error("unexpected argument '" + arg + "'");
        const CommandLineOption* option = FindOption(name);
        if (!option)
            return Error("unknown option '" + name + "'");
        // The flag and not the value is tested, so --help= with nothing after the sign is refused
        // too.
        if (!option->valueName && valueAttached)
            return Error("option '" + name + "' takes no value");

        int number = 0;
        if (option->valueName) {
            if (!valueAttached) {
                if (i + 1 >= argc)
                    return Error("option '" + name + "' needs a value " + option->valueName);
                // The next word is taken as the value whatever it looks like, and the increment
                // keeps the loop from reading it again: --scale --window fails because --window is
                // not a number.
                value = argv[++i];
            }
            if (option->valueNames) {
                if (!ReadName(value, *option, &number))
                    return Error("option '" + name + "': '" + value + "' is not one of " + option->valueName);
            } else if (!ReadValue(value, option->minValue, option->maxValue, &number))
                return Error("option '" + name + "': '" + value + "' is not a whole number from " +
                             std::to_string(option->minValue) + " to " + std::to_string(option->maxValue));
        }

        // Must run before the switch records the option, or each display option would clash with
        // itself.
        std::string conflict = DisplayConflict(choice, option->effect);
        if (!conflict.empty())
            return Error(conflict);
        switch (option->effect) {
        // Help and version end the parse at once: --help --bogus prints the usage, while --bogus
        // --help is an error.
        case OPTION_HELP: return {COMMAND_HELP, ""};
        case OPTION_VERSION: return {COMMAND_VERSION, ""};
        case OPTION_FULLSCREEN: choice.fullscreenAsked = true; break;
        case OPTION_WINDOW: choice.windowAsked = true; break;
        case OPTION_SCALE: choice.scale = number; break;
        case OPTION_RENDERER: choice.renderer = number; break;
        }
    }
    ChosenDisplay = choice;
    return {COMMAND_RUN, ""};
}

const char* DirectRunNote()
{
    return "Run directly rather than through the launcher, the game reads its data and writes its log "
           "and saved game in its working directory.";
}

std::string VersionLine() { return std::string("Vantrell ") + VANTRELL_VERSION; }

std::string UsageText()
{
    std::string text = std::string("Usage: ") + PROGRAM_NAME + " [OPTION]...\n";
    text += "Vantrell: command the six crew of the starship Kalveron.\n\nOptions:\n";
    for (const CommandLineOption& option : OPTIONS) {
        std::string line = "  " + OptionSynopsis(option);
        // Pads to the help column: the --help row is 12 wide and gets 8 blanks. The --renderer row
        // is 30 wide, past the column, and gets a single blank; without the test the unsigned
        // subtraction would wrap to a huge count.
        line.append(line.size() < USAGE_HELP_COLUMN ? USAGE_HELP_COLUMN - line.size() : 1, ' ');
        text += line + option.help + "\n";
    }
    text += "\nFiles:\n";
    for (const FileHelp& file : FILES)
        text += std::string("  ") + file.path + "\n" + Wrapped(file.help, USAGE_NOTE_INDENT);
    text += "\n" + Wrapped(DirectRunNote(), 0);
    text += "\nEnvironment:\n";
    for (const EnvironmentHelp& variable : ENVIRONMENT)
        text += std::string("  ") + variable.name + "\n" + Wrapped(variable.help, USAGE_NOTE_INDENT);
    text += "\nThe keys of every screen are in the manual page, vantrell(6).\n";
    return text;
}

// The caller must test for -1 and not for zero, as 0 means that the help or version was printed
// and the game is not to start.
int HandleCommandLine(int argc, const char* const* argv)
{
    CommandLineResult result = ParseCommandLine(argc, argv);
    switch (result.action) {
    case COMMAND_HELP:
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    case COMMAND_VERSION:
        std::printf("%s\n", VersionLine().c_str());
        return 0;
    case COMMAND_ERROR:
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", PROGRAM_NAME,
                     result.error.c_str(), PROGRAM_NAME);
        return COMMAND_LINE_ERROR_EXIT;
    case COMMAND_RUN:
        break;
    }
    return -1;
}
