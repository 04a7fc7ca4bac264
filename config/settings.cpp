#include "config/settings.h"

#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

#include "config/command_line.h"
#include "config/key_bindings.h"
#include "engine/actions.h"
#include "engine/latest_file_writer.h"
#include "engine/log.h"
#include "engine/save_io.h"
#include "engine/sound.h"
#include "space/difficulty.h"

namespace {

const char* const OFF_ON[] = {"off", "on"};
const char* const DISPLAY_NAMES[] = {"window", "fullscreen"};
const char* const RENDERER_NAMES[] = {"auto", "gpu", "software"};
// In DifficultyLevel order.
const char* const DIFFICULTY_NAMES[] = {"classic", "easy", "normal", "hard"};
static_assert(sizeof DIFFICULTY_NAMES / sizeof DIFFICULTY_NAMES[0] == DIFFICULTY_LEVEL_COUNT, "a name per level");

// In the order of SettingId, and the order the file is written in.
const SettingRow SETTINGS[SETTING_COUNT] = {
    {"music_volume", 0, VOLUME_MAX, VOLUME_MAX, nullptr, "Music volume, 0 (silent) to 10 (full)."},
    {"effects_volume", 0, VOLUME_MAX, VOLUME_MAX, nullptr, "Sound effects volume, 0 (silent) to 10 (full)."},
    {"mute", SETTING_OFF, SETTING_ON, SETTING_OFF, OFF_ON, "Mute all sound: on or off."},
    {"display", DISPLAY_SETTING_WINDOW, DISPLAY_SETTING_FULLSCREEN, DISPLAY_SETTING_WINDOW, DISPLAY_NAMES,
     "Display: window or fullscreen."},
    {"scale", 0, DISPLAY_SCALE_MAX, 0, nullptr,
     "Window scale, 1 to 4 times 800 x 600; 0 picks the largest whole scale that fits the screen."},
    {"autosave", 0, AUTOSAVE_MINUTES_MAX, 2, nullptr,
     "Minutes of play between autosaves, 1 to 30; 0 turns autosave off."},
    {"renderer", RENDERER_SETTING_AUTO, RENDERER_SETTING_SOFTWARE, RENDERER_SETTING_AUTO, RENDERER_NAMES,
     "Drawing to the screen: gpu, software (no graphics card needed), or auto to pick."},
    {"difficulty", DIFFICULTY_CLASSIC, DIFFICULTY_HARD, DEFAULT_DIFFICULTY, DIFFICULTY_NAMES,
     "Difficulty of a new battle: easy, normal, hard, or classic for the original rules."},
};

const char* const FILE_HEADER = "# Vantrell settings. The game rewrites this file whenever a setting changes.";
const char* const KEPT_HEADER = "# Keys this version of the game does not know, kept as they were.";
const char* const CONFIG_FOLDER = "vantrell";
const char* const SETTINGS_FILE = "settings.ini";
constexpr int MAX_LINK_HOPS = 40;  // as the kernel's own limit on a chain of links

// What the process holds of the settings: the values, the file they came
// from and go to, and the lines of keys the game does not know.
struct SettingsState {
    int values[SETTING_COUNT];
    std::string path;                      // empty until LoadSettings: nothing is written
    std::string writePath;                 // path, or the file a link at path leads to
    std::vector<std::string> unknownLines;  // "key = value", as read
    size_t unknownBytes = 0;               // what the unknown lines add to the file
};

// Guards the test hook, which the writer thread calls.
std::mutex HookMutex;
SettingsWriteHook Hook;

// The last write failed and was logged: the game thread's alone.
bool WriteFailing = false;

bool WriteSettingsText(const std::vector<uint8_t>& text, const std::string& path, std::string& why,
                       std::vector<std::string>& notes);

// The newest text of the file always lands last (engine/latest_file_writer.h).
// Never destroyed, as the game may exit with the writer idle but alive.
LatestFileWriter& Writer()
{
    static LatestFileWriter* writer = new LatestFileWriter(WriteSettingsText);
    return *writer;
}

void SetDefaults(SettingsState& state)
{
    for (int i = 0; i < SETTING_COUNT; ++i)
        state.values[i] = SETTINGS[i].defaultValue;
}

// At the defaults from the start: the game reads settings before (and
// without) a file.
SettingsState State = [] {
    SettingsState s;
    SetDefaults(s);
    return s;
}();

std::string Trimmed(const std::string& text)
{
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return "";
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

int FindSetting(const std::string& key)
{
    for (int i = 0; i < SETTING_COUNT; ++i)
        if (key == SETTINGS[i].key)
            return i;
    return -1;
}

std::string ValueText(const SettingRow& row, int value)
{
    if (row.names)
        return row.names[value - row.min];
    return std::to_string(value);
}

// What the file may hold for a setting, for the log line of a bad value.
std::string AllowedText(const SettingRow& row)
{
    if (row.names) {
        std::string text;
        for (int v = row.min; v <= row.max; ++v)
            text += (v == row.min ? "" : (v == row.max ? " or " : ", ")) + std::string(row.names[v - row.min]);
        return text;
    }
    return "a whole number from " + std::to_string(row.min) + " to " + std::to_string(row.max);
}

bool ParseValue(const SettingRow& row, const std::string& text, int& value)
{
    if (row.names) {
        for (int v = row.min; v <= row.max; ++v)
            if (strcasecmp(text.c_str(), row.names[v - row.min]) == 0) {
                value = v;
                return true;
            }
        return false;
    }
    if (text.empty() || text.size() > 9)
        return false;
    size_t start = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (start == text.size())
        return false;
    int v = 0;
    for (size_t i = start; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        v = v * 10 + (text[i] - '0');
    }
    v = text[0] == '-' ? -v : v;
    if (v < row.min || v > row.max)
        return false;
    value = v;
    return true;
}

void LogBadLine(int lineNumber, const std::string& key, const std::string& problem)
{
    WriteLog("Warning: Settings file " + State.path + " line " + std::to_string(lineNumber) + ", " + key + ": " +
                 problem,
             1);
}

std::string KnownText()
{
    std::string text = std::string(FILE_HEADER) + "\n";
    for (int i = 0; i < SETTING_COUNT; ++i) {
        const SettingRow& row = SETTINGS[i];
        text += "\n# " + std::string(row.comment) + "\n" + row.key + " = " + ValueText(row, State.values[i]) + "\n";
    }
    return text + BindingLines();
}

// The longest the known part can be, whatever the values: the size the
// unknown lines must leave it.
size_t LongestKnownText()
{
    size_t size = std::strlen(FILE_HEADER) + 1;
    for (const SettingRow& row : SETTINGS) {
        size_t longest = std::to_string(row.min).size();
        for (int v = row.min; v <= row.max; ++v)
            longest = std::max(longest, ValueText(row, v).size());
        // "\n# " comment "\n" key " = " value "\n"
        size += 3 + std::strlen(row.comment) + 1 + std::strlen(row.key) + 3 + longest + 1;
    }
    return size + LongestBindingLines();
}

std::string FileText()
{
    std::string text = KnownText();
    if (!State.unknownLines.empty()) {
        text += "\n" + std::string(KEPT_HEADER) + "\n";
        for (const std::string& line : State.unknownLines)
            text += line + "\n";
    }
    return text;
}

// An unknown line is kept only while the file the game writes stays within
// the size the reader takes, whatever the known values become.
bool KeepUnknownLine(const std::string& line, int lineNumber)
{
    size_t header = State.unknownLines.empty() ? 1 + std::strlen(KEPT_HEADER) + 1 : 0;
    size_t added = header + line.size() + 1;
    if (LongestKnownText() + State.unknownBytes + added > SETTINGS_MAX_BYTES) {
        LogBadLine(lineNumber, line.substr(0, line.find(" = ")),
                   "an unknown key that would take the file beyond " + std::to_string(SETTINGS_MAX_BYTES) +
                       " bytes; the line is dropped");
        return false;
    }
    State.unknownBytes += added;
    State.unknownLines.push_back(line);
    return true;
}

void ReadLine(const std::string& raw, int lineNumber)
{
    std::string line = Trimmed(raw);
    if (line.empty() || line[0] == '#' || line[0] == ';')
        return;
    size_t equals = line.find('=');
    if (equals == std::string::npos) {
        std::string key = line.substr(0, line.find_first_of(" \t"));
        int id = FindSetting(key);
        if (id >= 0) {
            State.values[id] = SETTINGS[id].defaultValue;
            LogBadLine(lineNumber, key,
                       "no '=' on the line; the default " + ValueText(SETTINGS[id], SETTINGS[id].defaultValue) +
                           " is used");
        } else {
            LogBadLine(lineNumber, key, "no '=' on the line; the line is dropped");
        }
        return;
    }
    std::string key = Trimmed(line.substr(0, equals));
    std::string value = Trimmed(line.substr(equals + 1));
    if (key.empty()) {
        LogBadLine(lineNumber, "(no key)", "nothing before the '='; the line is dropped");
        return;
    }
    if (IsBindingKey(key)) {
        std::string problem;
        if (!ReadBindingLine(key, value, problem))
            LogBadLine(lineNumber, key, problem);
        return;
    }
    int id = FindSetting(key);
    if (id < 0) {
        // A key of a newer (or older) game: written back as it was.
        KeepUnknownLine(key + " = " + value, lineNumber);
        return;
    }
    const SettingRow& row = SETTINGS[id];
    int parsed = 0;
    if (ParseValue(row, value, parsed)) {
        State.values[id] = parsed;
        return;
    }
    State.values[id] = row.defaultValue;
    LogBadLine(lineNumber, key,
               "'" + value + "' is not " + AllowedText(row) + "; the default " + ValueText(row, row.defaultValue) +
                   " is used");
}

// Makes every missing folder of dir, private to the player as the base
// directory conventions ask.
bool MakeFolders(const std::string& dir, std::string& why)
{
    for (size_t slash = dir.find('/', 1);; slash = dir.find('/', slash + 1)) {
        std::string part = dir.substr(0, slash);
        struct stat st;
        if (::stat(part.c_str(), &st) != 0) {
            if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
                why = "cannot make the folder " + part + ": " + std::strerror(errno);
                return false;
            }
        } else if (!S_ISDIR(st.st_mode)) {
            why = part + " is not a folder";
            return false;
        }
        if (slash == std::string::npos)
            return true;
    }
}

// On the writer thread: one text to its file, in a folder made if missing.
bool WriteSettingsText(const std::vector<uint8_t>& text, const std::string& path, std::string& why,
                       std::vector<std::string>& notes)
{
    SettingsWriteHook hook;
    {
        std::lock_guard<std::mutex> lock(HookMutex);
        hook = Hook;
    }
    if (hook)
        hook(std::string(text.begin(), text.end()));
    std::string dir = path.substr(0, path.rfind('/'));
    return MakeFolders(dir, why) && WriteFileAtomically(path, text, why, &notes);
}

// What the writer finished, into the log on the game thread. One line for a
// run of failures: the player changing a volume step by step against a
// read-only folder does not fill the log.
void LogWriterLines()
{
    for (const FileWriteResult& r : Writer().TakeResults()) {
        LogWriteNotes(r);
        if (r.written) {
            WriteFailing = false;
        } else {
            if (!WriteFailing)
                WriteLog("Warning: The settings could not be written (" + r.why + "); they hold for this run only",
                         1);
            WriteFailing = true;
        }
    }
}

void WriteSettingsFile()
{
    if (State.writePath.empty())
        return;
    const std::string text = FileText();
    std::vector<uint8_t> bytes = Writer().TakeSpare();
    bytes.assign(text.begin(), text.end());
    Writer().Hand(std::move(bytes), State.writePath);
    LogWriterLines();
}

// The file a settings path leads to: path itself, or the end of the chain of
// links at path, so that a linked settings.ini is written through to its
// target and the link stays. Empty, with the reason, for a loop of links.
std::string LinkTarget(const std::string& path, std::string& why)
{
    namespace fs = std::filesystem;
    fs::path p(path);
    for (int hop = 0; hop < MAX_LINK_HOPS; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec)))
            return p.string();
        fs::path target = fs::read_symlink(p, ec);
        if (ec) {
            why = "its link cannot be read: " + ec.message();
            return "";
        }
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    why = "it is a chain of more than " + std::to_string(MAX_LINK_HOPS) + " links";
    return "";
}

// Logs a settings.ini that is a link, and where the settings then go.
void FollowLink()
{
    std::string why;
    State.writePath = LinkTarget(State.path, why);
    if (State.writePath.empty()) {
        WriteLog("Warning: Settings file " + State.path + " cannot be followed (" + why +
                     "); the defaults are used and the settings are not kept",
                 1);
        return;
    }
    if (State.writePath == State.path)
        return;
    std::error_code ec;
    if (!std::filesystem::exists(State.writePath, ec))
        WriteLog("Warning: Settings file " + State.path + " is a link to " + State.writePath +
                     ", which does not exist; the defaults are used and the settings will be written there",
                 1);
    else
        WriteLog("Settings file " + State.path + " is a link; the settings are written to " + State.writePath, 0);
}

bool IsSoundSetting(SettingId id)
{
    return id == SETTING_MUSIC_VOLUME || id == SETTING_EFFECTS_VOLUME || id == SETTING_MUTE;
}

}  // namespace

const SettingRow& SettingInfo(SettingId id) { return SETTINGS[id]; }

int GetSetting(SettingId id) { return State.values[id]; }

bool SetSetting(SettingId id, int value)
{
    const SettingRow& row = SETTINGS[id];
    if (value < row.min || value > row.max)
        return false;
    if (State.values[id] == value)
        return true;
    State.values[id] = value;
    WriteSettingsFile();
    if (IsSoundSetting(id))
        ApplySoundSettings();
    return true;
}

std::string SettingsFilePath()
{
    // Relative values are ignored, as the base directory conventions say.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || home[0] != '/')
            return "";
        base = std::string(home) + "/.config";
    }
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    return base + "/" + CONFIG_FOLDER + "/" + SETTINGS_FILE;
}

void LoadSettings()
{
    ResetSettings();
    State.path = SettingsFilePath();
    if (State.path.empty()) {
        WriteLog("Warning: Neither XDG_CONFIG_HOME nor HOME names a folder: the settings are the defaults and "
                 "are not kept",
                 1);
        return;
    }
    FollowLink();
    if (State.writePath.empty())
        return;
    std::vector<uint8_t> bytes;
    std::string why;
    bool missing = false;
    if (!ReadWholeFile(State.writePath, SETTINGS_MAX_BYTES, bytes, why, missing)) {
        if (!missing)
            WriteLog("Warning: Settings file " + State.path + " cannot be read (" + why + "); the defaults are used",
                     1);
        return;
    }
    WriteLog("Settings read from " + State.path, 0);
    std::string text(bytes.begin(), bytes.end());
    int lineNumber = 0;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        ReadLine(text.substr(start, end - start), ++lineNumber);
        start = end + 1;
    }
}

void ApplyDisplayChoice(const DisplayChoice& choice)
{
    if (choice.fullscreenAsked)
        SetSetting(SETTING_DISPLAY, DISPLAY_SETTING_FULLSCREEN);
    // A scale is a window at that scale.
    if (choice.windowAsked || choice.scale != 0)
        SetSetting(SETTING_DISPLAY, DISPLAY_SETTING_WINDOW);
    if (choice.scale != 0)
        SetSetting(SETTING_SCALE, choice.scale);
    if (choice.renderer >= 0)
        SetSetting(SETTING_RENDERER, choice.renderer);
}

// The sound system takes the levels as they are: a change is heard at once,
// on what is playing too.
void ApplySoundSettings()
{
    SoundSystem::SetMusicVolume(GetSetting(SETTING_MUSIC_VOLUME));
    SoundSystem::SetEffectsVolume(GetSetting(SETTING_EFFECTS_VOLUME));
    SoundSystem::SetMuted(GetSetting(SETTING_MUTE) != 0);
}

void FlushSettings()
{
    Writer().Stop(LatestFileWriter::WRITE_WAITING);  // it writes what it holds before it ends
    LogWriterLines();
}

void SetSettingsWriteHook(SettingsWriteHook hook)
{
    std::lock_guard<std::mutex> lock(HookMutex);
    Hook = std::move(hook);
}

FileWriteCounts SettingsWriteStatistics() { return Writer().Counts(); }

void SaveKeyBindings() { WriteSettingsFile(); }

void ResetSettings()
{
    FlushSettings();
    SetDefaults(State);
    ResetActionKeys();
    State.path.clear();
    State.writePath.clear();
    State.unknownLines.clear();
    State.unknownBytes = 0;
    Writer().Reset();
    WriteFailing = false;
}
