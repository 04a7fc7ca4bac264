// The settings file: damaged files give the defaults with one log line per
// bad line, naming the file, the line and the key; a change is written at once
// (each key under a comment) and read back; keys the game does not know are
// kept; a file that cannot be written is logged once and the game goes on;
// the display options of the command line win over the file and are kept.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <vector>

#include "config/command_line.h"
#include "config/settings.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/sound.h"
#include "space/difficulty.h"
#include "support/basics.h"
#include "support/game_world.h"
#include "support/headless.h"

namespace fs = std::filesystem;

namespace {

// Tests the settings store from outside: each test shapes the environment and the bytes on disk,
// loads, changes values, then compares memory, the file text and the log. The settings live
// outside the fixture, in state shared by the whole process, so the fixture resets them around
// every test, and a test that wants proof of what is on disk resets and loads again. The log is a
// second output: tests count matching lines in vantrell.log, so they delete it where earlier lines
// would spoil a count.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetLog();  // vantrell.log in the test's directory
        ResetSettings();
        // This folder is only named here, not made, so a test begins with no settings file and the
        // game has to create the folders itself.
        config = dir.Path() + "/config";
        xdg.Set(config.c_str());
        file = config + "/vantrell/settings.ini";
    }
    void TearDown() override
    {
        // The base class members, with the changed environment, are still alive here; they are
        // destroyed only after this returns.
        ResetSettings();
        ResetLog();
    }

    // Reads the settings in the order of their ids, so one comparison with a plain list covers
    // them all and shows which position differs.
    std::vector<int> Values() const
    {
        std::vector<int> v;
        // The cast relies on the ids running from 0 to SETTING_COUNT - 1 without gaps.
        for (int i = 0; i < SETTING_COUNT; ++i)
            v.push_back(GetSetting(static_cast<SettingId>(i)));
        return v;
    }

    ScopedTempDir dir;
    // Declared after dir, so it is destroyed first, while the temporary folder still exists.
    ScopedEnv xdg{"XDG_CONFIG_HOME", nullptr};
    std::string config, file;
};

const std::vector<int> DEFAULTS = {10, 10, SETTING_OFF, DISPLAY_SETTING_WINDOW, 0, 2, RENDERER_SETTING_AUTO,
                                   DEFAULT_DIFFICULTY};

}  // namespace

TEST_F(SettingsTest, DamagedFilesGiveDefaultsAndOneLogLinePerBadLine)
{
    struct Case {
        const char* name;
        std::function<void(const std::string& file)> prepare;
        std::vector<int> values;  // music, effects, mute, display, scale, autosave, renderer, difficulty
        std::vector<std::string> logged;  // each once, after "Settings file <path> "
    };
    auto text = [](const char* t) { return [t](const std::string& f) { WriteFile(f, t); }; };
    const Case cases[] = {
        {"missing", [](const std::string&) {}, DEFAULTS, {}},
        {"empty", text(""), DEFAULTS, {}},
        {"every value set",
         text("music_volume = 3\neffects_volume=7\nmute = on\ndisplay = FULLSCREEN\nscale = 2\nautosave = 0\n"
              "renderer = software\ndifficulty = Classic\n"),
         {3, 7, SETTING_ON, DISPLAY_SETTING_FULLSCREEN, 2, 0, RENDERER_SETTING_SOFTWARE, DIFFICULTY_CLASSIC},
         {}},
        {"blanks, tabs, CR LF and comments",
         text("# mine\r\n\r\n  autosave\t=\t 7  \r\n; old style\r\nmusic_volume = 0\r\n"),
         {0, 10, SETTING_OFF, DISPLAY_SETTING_WINDOW, 0, 7, RENDERER_SETTING_AUTO, DEFAULT_DIFFICULTY},
         {}},
        {"bad values",
         text("music_volume = 11\neffects_volume = loud\nmute = maybe\nscale = -1\nautosave = 5\n"
              "display\nmusic_volume = 99999999999\nautosave =\n= 4\ndifficulty = brutal\n"),
         DEFAULTS,
         {"line 1, music_volume: '11' is not a whole number from 0 to 10; the default 10 is used",
          "line 2, effects_volume: 'loud' is not a whole number from 0 to 10",
          "line 3, mute: 'maybe' is not off or on; the default off is used",
          "line 4, scale: '-1' is not a whole number from 0 to 4",
          "line 6, display: no '=' on the line; the default window is used",
          "line 7, music_volume: '99999999999' is not",
          "line 8, autosave: '' is not a whole number from 0 to 30; the default 2 is used",
          "line 9, (no key): nothing before the '='",
          "line 10, difficulty: 'brutal' is not classic, easy, normal or hard; the default normal is used"}},
        {"unknown keys among good ones", text("colour = blue\nmusic_volume = 6\nwidescreen yes\n"),
         {6, 10, SETTING_OFF, DISPLAY_SETTING_WINDOW, 0, 2, RENDERER_SETTING_AUTO, DEFAULT_DIFFICULTY},
         {"line 3, widescreen: no '=' on the line; the line is dropped"}},
        {"a directory in place of the file", [](const std::string& f) { fs::create_directories(f); }, DEFAULTS,
         {"cannot be read (not a regular file); the defaults are used"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(config);
        fs::remove("vantrell.log");
        c.prepare(file);
        LoadSettings();
        EXPECT_EQ(Values(), c.values);
        EXPECT_EQ(CountLogLines("Warning: Settings file " + file), static_cast<int>(c.logged.size()))
            << ReadFile("vantrell.log");
        for (const std::string& line : c.logged)
            EXPECT_EQ(CountLogLines("Warning: Settings file " + file + " " + line), 1)
                << line << "\n" << ReadFile("vantrell.log");
    }
}

TEST_F(SettingsTest, AChangeIsWrittenAtOnceEachKeyUnderACommentAndReadBack)
{
    LoadSettings();
    EXPECT_FALSE(fs::exists(file)) << "reading writes nothing";
    ASSERT_TRUE(SetSetting(SETTING_MUSIC_VOLUME, 4));
    ASSERT_TRUE(SetSetting(SETTING_MUTE, SETTING_ON));
    FlushSettings();
    ASSERT_TRUE(fs::is_regular_file(file)) << "the folders are made and the file written";
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    EXPECT_EQ(fs::status(config).permissions() & fs::perms::all, fs::perms::owner_all)
        << "a configuration folder the game makes is private";

    // Every setting once, as "key = value" under a comment line.
    const std::vector<std::string> lines = Lines(ReadFile(file));
    std::vector<std::string> keyLines;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty() || lines[i][0] == '#')
            continue;
        keyLines.push_back(lines[i]);
        ASSERT_GT(i, 0u);
        EXPECT_EQ(lines[i - 1].rfind("# ", 0), 0u) << "no comment above " << lines[i];
    }
    EXPECT_EQ(keyLines, (std::vector<std::string>{"music_volume = 4", "effects_volume = 10", "mute = on",
                                                  "display = window", "scale = 0", "autosave = 2",
                                                  "renderer = auto", "difficulty = normal"}));

    // Out of range: refused, nothing changes.
    const std::string before = ReadFile(file);
    EXPECT_FALSE(SetSetting(SETTING_AUTOSAVE, 31));
    EXPECT_FALSE(SetSetting(SETTING_EFFECTS_VOLUME, -1));
    FlushSettings();
    EXPECT_EQ(GetSetting(SETTING_AUTOSAVE), 2);
    EXPECT_EQ(ReadFile(file), before);

    ResetSettings();
    LoadSettings();
    EXPECT_EQ(Values(), (std::vector<int>{4, 10, SETTING_ON, DISPLAY_SETTING_WINDOW, 0, 2, RENDERER_SETTING_AUTO,
                                          DEFAULT_DIFFICULTY}));
    EXPECT_EQ(CountLogLines("Settings file"), 0) << "the game reads its own file without a complaint";
}

TEST_F(SettingsTest, KeysTheGameDoesNotKnowAreKeptWhenTheFileIsWrittenAgain)
{
    WriteFile(file, "# a newer game's file\ncolour = deep blue\nmusic_volume = 6\nsubtitles=on\n");
    LoadSettings();
    ASSERT_TRUE(SetSetting(SETTING_EFFECTS_VOLUME, 2));
    ASSERT_TRUE(SetSetting(SETTING_EFFECTS_VOLUME, 3));
    FlushSettings();
    const std::string written = ReadFile(file);
    for (const char* kept : {"\ncolour = deep blue\n", "\nsubtitles = on\n"}) {
        size_t at = written.find(kept);
        ASSERT_NE(at, std::string::npos) << kept << " lost:\n" << written;
        EXPECT_EQ(written.find(kept, at + 1), std::string::npos) << kept << " written twice:\n" << written;
    }
    ResetSettings();
    LoadSettings();
    EXPECT_EQ(GetSetting(SETTING_MUSIC_VOLUME), 6);
    EXPECT_EQ(GetSetting(SETTING_EFFECTS_VOLUME), 3);
}

// The player's changes still hold for the run; the log gets one line, not
// one per change.
TEST_F(SettingsTest, AFileThatCannotBeWrittenIsLoggedOnceAndTheGameGoesOn)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* why;
    };
    const Case cases[] = {
        {"a directory in place of the file", [&] { fs::create_directories(file + "/inside"); }, "cannot rename"},
        {"a file in place of the folder", [&] { WriteFile(config + "/vantrell", "x"); }, "is not a folder"},
        // Even root cannot make a folder in /proc.
        {"a configuration folder nobody can write", [&] { xdg.Set("/proc"); }, "cannot make the folder /proc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(config);
        fs::remove("vantrell.log");
        xdg.Set(config.c_str());
        c.prepare();
        LoadSettings();
        EXPECT_TRUE(SetSetting(SETTING_MUSIC_VOLUME, 3));
        EXPECT_TRUE(SetSetting(SETTING_MUSIC_VOLUME, 2));
        EXPECT_EQ(GetSetting(SETTING_MUSIC_VOLUME), 2) << "the change holds for the run";
        FlushSettings();
        EXPECT_EQ(CountLogLines("Warning: The settings could not be written ("), 1) << ReadFile("vantrell.log");
        EXPECT_EQ(CountLogLines(c.why), 1) << ReadFile("vantrell.log");
    }
    // Once a write works again, a later failure is worth a line again.
    fs::remove_all(config);
    xdg.Set(config.c_str());
    fs::remove("vantrell.log");
    LoadSettings();
    ASSERT_TRUE(SetSetting(SETTING_SCALE, 1));
    FlushSettings();
    ASSERT_TRUE(fs::exists(file));
    fs::remove(file);
    fs::create_directories(file + "/inside");
    SetSetting(SETTING_SCALE, 2);
    SetSetting(SETTING_SCALE, 3);
    FlushSettings();
    EXPECT_EQ(CountLogLines("Warning: The settings could not be written ("), 1);
}

TEST_F(SettingsTest, CommandLineDisplayOptionsWinOverTheFileAndAreRemembered)
{
    const std::string original = "display = fullscreen\nscale = 3\n";
    struct Case {
        const char* name;
        DisplayChoice choice;
        int display, scale;
        bool written;
    };
    const Case cases[] = {
        {"nothing asked", {false, false, 0}, DISPLAY_SETTING_FULLSCREEN, 3, false},
        {"--window", {false, true, 0}, DISPLAY_SETTING_WINDOW, 3, true},
        {"--scale 2", {false, false, 2}, DISPLAY_SETTING_WINDOW, 2, true},
        {"--window --scale 1", {false, true, 1}, DISPLAY_SETTING_WINDOW, 1, true},
        {"--fullscreen", {true, false, 0}, DISPLAY_SETTING_FULLSCREEN, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(file, original);
        LoadSettings();
        ApplyDisplayChoice(c.choice);
        EXPECT_EQ(GetSetting(SETTING_DISPLAY), c.display);
        EXPECT_EQ(GetSetting(SETTING_SCALE), c.scale);
        FlushSettings();
        EXPECT_EQ(ReadFile(file) != original, c.written) << "a file is written only when a choice changes";
        ResetSettings();
        LoadSettings();
        EXPECT_EQ(GetSetting(SETTING_DISPLAY), c.display) << "remembered as the last choice";
        EXPECT_EQ(GetSetting(SETTING_SCALE), c.scale);
    }
}

TEST_F(SettingsTest, TheFileIsFoundThroughXdgConfigHomeOrHome)
{
    ScopedEnv home("HOME", "/home/pilot");
    struct Case {
        const char* xdgConfigHome;  // nullptr: unset
        const char* home;
        const char* path;
    };
    // Trailing slashes are dropped from the folder. An empty or relative XDG_CONFIG_HOME counts as
    // unset and HOME is used; with neither, the path is empty.
    const Case cases[] = {
        {"/cfg", "/home/pilot", "/cfg/vantrell/settings.ini"},
        {"/cfg//", "/home/pilot", "/cfg/vantrell/settings.ini"},
        {nullptr, "/home/pilot", "/home/pilot/.config/vantrell/settings.ini"},
        {"", "/home/pilot", "/home/pilot/.config/vantrell/settings.ini"},
        {"relative/cfg", "/home/pilot", "/home/pilot/.config/vantrell/settings.ini"},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        xdg.Set(c.xdgConfigHome);
        home.Set(c.home);
        EXPECT_EQ(SettingsFilePath(), c.path) << (c.xdgConfigHome ? c.xdgConfigHome : "(unset)");
    }
    // Without a place for the file: the defaults, one line, and changes kept
    // in memory only.
    LoadSettings();
    // Depends on the last row of the table having left both variables unset; a row added after it
    // would change what is tested here.
    EXPECT_EQ(Values(), DEFAULTS);
    EXPECT_EQ(CountLogLines("Neither XDG_CONFIG_HOME nor HOME names a folder"), 1);
    EXPECT_TRUE(SetSetting(SETTING_MUTE, SETTING_ON));
    EXPECT_EQ(GetSetting(SETTING_MUTE), SETTING_ON);
}

// The sound settings reach the sound system when read and on every change, so
// a change is heard at once.
TEST_F(SettingsTest, SoundSettingsReachTheSoundSystemWhenReadAndOnEveryChange)
{
    fs::create_directories(config + "/vantrell");
    WriteFile(file, "music_volume = 3\neffects_volume = 6\nmute = off\n");
    LoadSettings();
    ApplySoundSettings();  // as the start-up does once the sound system is up
    EXPECT_EQ(SoundSystem::MusicVolume(), 3);
    EXPECT_EQ(SoundSystem::EffectsVolume(), 6);
    EXPECT_FALSE(SoundSystem::IsMuted());

    // ApplySoundSettings is not called again from here on, so each new value can reach the sound
    // system only through SetSetting itself.
    ASSERT_TRUE(SetSetting(SETTING_EFFECTS_VOLUME, 2));
    EXPECT_EQ(SoundSystem::EffectsVolume(), 2);
    ASSERT_TRUE(SetSetting(SETTING_MUTE, SETTING_ON));
    EXPECT_TRUE(SoundSystem::IsMuted());
    ASSERT_TRUE(SetSetting(SETTING_MUSIC_VOLUME, 0));
    EXPECT_EQ(SoundSystem::MusicVolume(), 0);

    // The sound system keeps its state outside the fixture and TearDown does not touch it, so the
    // volumes and the mute are cleared here for later tests.
    SoundSystem::Reset();
}

namespace {

// Each setting once, in the file's own words.
// One line per setting; values holds one value per setting, in SettingId order.
std::string KnownLines(const std::vector<int>& values)
{
    EXPECT_EQ(values.size(), static_cast<size_t>(SETTING_COUNT));
    std::string text;
    if (values.size() != static_cast<size_t>(SETTING_COUNT))
        return text;
    for (int i = 0; i < SETTING_COUNT; ++i) {
        const SettingRow& row = SettingInfo(static_cast<SettingId>(i));
        text += std::string(row.key) + " = " +
                (row.names ? row.names[values[i] - row.min] : std::to_string(values[i])) + "\n";
    }
    return text;
}

}  // namespace

// The reader and the writer share one limit: a file the reader takes never
// becomes, once written again, one it refuses. Unknown lines that would take
// the file beyond the limit are dropped with a log line; every file the
// writer makes reads back to the same settings and is written again the same.
TEST_F(SettingsTest, FilesAtAndBeyondTheSizeLimitNeverBecomeFilesTheReaderRefuses)
{
    const std::string known = KnownLines({4, 3, SETTING_ON, DISPLAY_SETTING_WINDOW, 2, 7, RENDERER_SETTING_GPU,
                                           DIFFICULTY_HARD});
    struct Case {
        const char* name;
        size_t unknownValueBytes;  // one unknown line "zz = " + this many 'x'
        bool read;                 // the reader takes the file
        bool kept;                 // the unknown line survives the next write
    };
    const size_t room = SETTINGS_MAX_BYTES - known.size() - std::string("zz = \n").size();
    const Case cases[] = {
        {"a small unknown line", 20, true, true},
        {"a file of exactly the limit, its unknown line too long to keep", room, true, false},
        {"a file one byte beyond the limit", room + 1, false, false},
        {"a file of 65,000 bytes", 65000 - known.size() - 6, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("vantrell.log");
        fs::create_directories(config + "/vantrell");
        WriteFile(file, known + "zz = " + std::string(c.unknownValueBytes, 'x') + "\n");
        LoadSettings();
        EXPECT_EQ(GetSetting(SETTING_AUTOSAVE), c.read ? 7 : 2);
        EXPECT_EQ(CountLogLines("the line is dropped"), c.read && !c.kept ? 1 : 0) << ReadFile("vantrell.log");
        ASSERT_TRUE(SetSetting(SETTING_SCALE, 3));
        FlushSettings();
        const std::string written = ReadFile(file);
        EXPECT_LE(written.size(), SETTINGS_MAX_BYTES);
        EXPECT_EQ(written.find("\nzz = ") != std::string::npos, c.kept);

        ResetSettings();
        LoadSettings();
        EXPECT_EQ(GetSetting(SETTING_SCALE), 3) << "the written file is read";
        EXPECT_EQ(CountLogLines("cannot be read"), c.read ? 0 : 1);
    }

    // Random values and unknown lines up to the limit, written and read back.
    std::srand(30);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all(config);
        fs::create_directories(config + "/vantrell");
        std::vector<int> values;
        for (int i = 0; i < SETTING_COUNT; ++i) {
            const SettingRow& row = SettingInfo(static_cast<SettingId>(i));
            values.push_back(row.min + std::rand() % (row.max - row.min + 1));
        }
        std::string text = known;
        int lines = std::rand() % 6;
        for (int l = 0; l < lines; ++l) {
            std::string value;
            size_t length = std::rand() % 3 == 0 ? std::rand() % 30000 : std::rand() % 40;
            for (size_t k = 0; k < length; ++k)
                value += static_cast<char>(' ' + 1 + std::rand() % 94);
            text += "key" + std::to_string(l) + " = " + value + "\n";
        }
        WriteFile(file, text.substr(0, std::min(text.size(), SETTINGS_MAX_BYTES)));
        LoadSettings();
        for (int i = 0; i < SETTING_COUNT; ++i)
            SetSetting(static_cast<SettingId>(i), values[i]);
        SetSetting(SETTING_MUSIC_VOLUME, (values[0] + 1) % (VOLUME_MAX + 1));
        SetSetting(SETTING_MUSIC_VOLUME, values[0]);
        FlushSettings();
        const std::string first = ReadFile(file);
        ASSERT_LE(first.size(), SETTINGS_MAX_BYTES);

        ResetSettings();
        LoadSettings();
        EXPECT_EQ(Values(), values);
        SetSetting(SETTING_MUSIC_VOLUME, (values[0] + 1) % (VOLUME_MAX + 1));
        SetSetting(SETTING_MUSIC_VOLUME, values[0]);
        FlushSettings();
        EXPECT_EQ(ReadFile(file), first) << "read back and written again, the file is the same";
    }
}

// A change on the game thread hands the file to the writer and goes on: with
// the writer held inside its write, changes still return, and once it is let
// go the newest settings land last.
TEST_F(SettingsTest, AChangeNeverWaitsForTheDiskAndTheNewestSettingsLandLast)
{
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false, released = false;
    SetSettingsWriteHook([&](const std::string&) {
        std::unique_lock<std::mutex> lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
    });
    LoadSettings();
    ASSERT_TRUE(SetSetting(SETTING_MUSIC_VOLUME, 1));
    {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return entered; });
    }
    // The writer is held in its first write; these return all the same.
    for (int v = 2; v <= 9; ++v)
        ASSERT_TRUE(SetSetting(SETTING_MUSIC_VOLUME, v));
    ASSERT_TRUE(SetSetting(SETTING_MUTE, SETTING_ON));
    EXPECT_EQ(GetSetting(SETTING_MUSIC_VOLUME), 9);
    EXPECT_FALSE(fs::exists(file)) << "nothing is written while the writer is held";
    {
        std::lock_guard<std::mutex> lock(mutex);
        released = true;
    }
    changed.notify_all();
    FlushSettings();
    SetSettingsWriteHook(nullptr);
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("\nmusic_volume = 9\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nmute = on\n"), std::string::npos) << text;
    FileWriteCounts counts = SettingsWriteStatistics();
    EXPECT_EQ(counts.handedOver, 10);
    EXPECT_EQ(counts.written, 2) << "the held write and the newest one";
    EXPECT_EQ(counts.replaced, 8);
}

// A linked settings.ini is read through the link and written through to its
// target, the link kept; a link that leads nowhere is logged, and the
// settings are written where it points.
TEST_F(SettingsTest, ALinkedSettingsFileIsWrittenThroughToItsTarget)
{
    const std::string dotfiles = dir.Path() + "/dotfiles";
    fs::create_directories(dotfiles);
    fs::create_directories(config + "/vantrell");
    struct Case {
        const char* name;
        bool targetExists;
        const char* logged;
    };
    const Case cases[] = {
        {"a link to a file", true, "is a link; the settings are written to " },
        {"a dangling link", false, "which does not exist; the defaults are used"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("vantrell.log");
        fs::remove(file);
        const std::string target = dotfiles + "/vantrell.ini";
        fs::remove(target);
        if (c.targetExists)
            WriteFile(target, "music_volume = 3\n");
        fs::create_symlink("../../dotfiles/vantrell.ini", file);
        LoadSettings();
        EXPECT_EQ(GetSetting(SETTING_MUSIC_VOLUME), c.targetExists ? 3 : 10);
        EXPECT_EQ(CountLogLines(c.logged), 1) << ReadFile("vantrell.log");
        ASSERT_TRUE(SetSetting(SETTING_EFFECTS_VOLUME, 5));
        FlushSettings();
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file))) << "the link stays a link";
        EXPECT_NE(ReadFile(target).find("\neffects_volume = 5\n"), std::string::npos) << ReadFile(target);
        ResetSettings();
        LoadSettings();
        EXPECT_EQ(GetSetting(SETTING_EFFECTS_VOLUME), 5);
    }
}

// Changed keys are kept as one line per action, read at the start: a good
// line gives the action its inputs; a bad one (no such action, no such key,
// a run, a key another action has on the same screen) leaves the defaults
// with a log line. The file written again holds the good lines only, and
// reads back to the same keys.
TEST_F(SettingsTest, ChangedKeysAreReadWithTheirDamagedLinesLoggedAndWrittenBack)
{
    WriteFile(file,
              "key_title_down = S\n"
              "key_detector_widen = X, Keypad -, Pad rightstick\n"
              "key_fire = Pad righttrigger\n"
              "key_no_such_action = A\n"
              "key_pause = Bogus Key\n"
              "key_flight_speeds = F5\n"
              "key_flight_faster = P\n"
              "key_options_back = Pad x\n");
    LoadSettings();
    EXPECT_EQ(ActionKey(ACTION_TITLE_DOWN).vk, VKEY_S);
    EXPECT_STREQ(ActionKey(ACTION_TITLE_DOWN).key, "S");
    EXPECT_STREQ(ActionKey(ACTION_DETECTOR_WIDEN).key, "X OR KEYPAD MINUS");
    EXPECT_TRUE(KeyHelpHas(ActionKey(ACTION_DETECTOR_WIDEN), VKEY_BUTTON_RIGHT_STICK));
    EXPECT_FALSE(ActionChanged(ACTION_WEAPON_FIRE)) << "the right trigger arms every weapon on that screen";
    EXPECT_FALSE(ActionChanged(ACTION_PAUSE));
    EXPECT_FALSE(ActionChanged(ACTION_FLIGHT_FASTER)) << "P pauses in the space view";
    EXPECT_TRUE(KeyHelpHas(ActionKey(ACTION_OPTIONS_BACK), VKEY_BUTTON_WEST));
    EXPECT_EQ(ActionKey(ACTION_OPTIONS_BACK).vk, 0) << "the line holds every input of the action";
    for (const char* line :
         {"line 3, key_fire: an input is weapons_arm_all's on the same screen; the default keys are used",
          "line 4, key_no_such_action: no action of the game is named so; the line is dropped",
          "line 5, key_pause: 'Bogus Key' is no key the game knows; the default keys are used",
          "line 6, key_flight_speeds: its keys cannot be changed; the line is dropped",
          "line 7, key_flight_faster: an input is pause's on the same screen; the default keys are used"})
        EXPECT_EQ(CountLogLines("Warning: Settings file " + file + " " + line), 1) << line << "\n"
                                                                                 << ReadFile("vantrell.log");

    ASSERT_TRUE(SetSetting(SETTING_MUSIC_VOLUME, 4));
    FlushSettings();
    const std::string written = ReadFile(file);
    for (const char* kept :
         {"\nkey_title_down = S\n", "\nkey_detector_widen = X, Keypad -, Pad rightstick\n", "\nkey_options_back = Pad x\n"})
        EXPECT_NE(written.find(kept), std::string::npos) << kept << " not written:\n" << written;
    for (const char* dropped : {"key_fire", "key_no_such_action", "key_pause", "key_flight_speeds", "key_flight_faster"})
        EXPECT_EQ(written.find(dropped), std::string::npos) << dropped << " written:\n" << written;

    ResetSettings();
    EXPECT_FALSE(ActionChanged(ACTION_TITLE_DOWN)) << "the reset puts the keys back";
    LoadSettings();
    EXPECT_EQ(ActionKey(ACTION_TITLE_DOWN).vk, VKEY_S);
    EXPECT_STREQ(ActionKey(ACTION_DETECTOR_WIDEN).key, "X OR KEYPAD MINUS");
    EXPECT_TRUE(KeyHelpHas(ActionKey(ACTION_OPTIONS_BACK), VKEY_BUTTON_WEST));
}
