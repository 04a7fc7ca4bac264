// Start-up, title picture, title menu and shutdown of the real game in a real
// X server: the lines on standard output, the log file, the pictures on the
// screen, real key presses and the exit code.
#include <X11/keysym.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>

#include "game_flow.h"
#include "harness.h"
#include "screen_text.h"
#include "title_menu.h"

namespace fs = std::filesystem;

namespace e2e {
namespace {

const Ms START_TIMEOUT = Seconds(30);
const Ms STEP_TIMEOUT = Seconds(10);
const Ms EXIT_TIMEOUT = Seconds(30);

const std::string BANNER = "Vantrell: Kestrune version 1.2";
const std::string SEPARATOR(71, '-');
const std::string RELEASE_WARNING =
    "WARNING: ClientGraphic::Release() called after Allegro shutdown. It is possible that global script object are "
    "still referencing native graphics objects. Be sure to free all global objects in the onShutdown() function!";
constexpr int STATIC_SURFACES = 36;  // 16 images, 7 + 2 ship frames, 11 crew frames

// The images in the order the loader asks for them, then the sounds.
const char* const IMAGE_FILES[] = {
    "images/Ships1.pcx",    "images/Planet1.bmp", "images/Star1.bmp",   "images/Controls.pcx", "images/Explode.pcx",
    "images/Console.jpg",   "images/Status.jpg",  "images/CharFrames.bmp", "images/tiles1.bmp", "images/tiles2.bmp",
    "images/Title.jpg",     "images/Fonts.bmp",   "images/Pics1.bmp",
};
const char* const SOUND_FILES[] = {
    "sounds/VantrellTitle.wav", "sounds/PlasBolt.wav", "sounds/Blaster.wav",  "sounds/Hit.wav",
    "sounds/Explode.wav",       "sounds/TeleUp.wav",   "sounds/MScreen.wav",  "sounds/Bracelet.wav",
    "sounds/ambient1.ogg",      "sounds/ambient2.ogg", "sounds/ambient3.ogg", "sounds/ambient4.ogg",
    "sounds/ambient5.ogg",      "sounds/ambient6.ogg",
};

// The line the game writes right after it presents the title picture.
const char* const INPUT_HANDLER_LINE = "Starting .+ 5/19/2011 input handler";

// One expected line of standard output: its text (or pattern) and whether it
// also goes into the log file.
struct Expected {
    std::string text;
    bool pattern = false;
    bool logged = false;
};

Expected Plain(const std::string& text) { return {text, false, false}; }
Expected Logged(const std::string& text) { return {text, false, true}; }
Expected Pattern(const std::string& text) { return {text, true, false}; }

bool Matches(const Expected& e, const std::string& line)
{
    return e.pattern ? std::regex_match(line, std::regex(e.text)) : line == e.text;
}

bool FileIn(const std::string& dir, const std::string& rel)
{
    std::error_code ec;
    return fs::is_regular_file(fs::path(dir) / rel, ec);
}

// A data file that is not where the loader looks is searched for through the
// working directory first (announced as a performance warning), then reported.
void AddMissingFile(std::vector<Expected>& lines, const std::string& dir, const std::string& rel, bool logOn)
{
    if (FileIn(dir, rel) || !logOn)
        return;
    lines.push_back(Logged("Performance warning: Recursive file search"));
    lines.push_back(Logged("Error: Could not find file: " + rel));
}

// Every start-up line: those until the title picture, which shows as soon as
// it is read, then the input, font and sound lines written while it already
// shows, and the lines of what is read after them. The game
// is started with an empty log name, so it always reports that name invalid
// and falls back to vantrell.log; when that cannot be written either, logging
// is off and log lines are not echoed any more.
std::vector<Expected> StartupLines(const std::string& dir, bool logOn)
{
    std::vector<Expected> lines = {
        Plain("Using log: "),
        Plain("Failed to log: " + BANNER),
        Plain(BANNER),
        Plain("Warning: Log file  is invalid."),
        Plain("Using log: vantrell.log"),
    };
    if (logOn) {
        lines.push_back(Logged(BANNER));
        lines.push_back(Logged(SEPARATOR));  // of the fallback call
        lines.push_back(Logged(SEPARATOR));  // of the first call, now written to vantrell.log
    } else {
        lines.push_back(Plain("Failed to log: " + BANNER));
        lines.push_back(Plain(BANNER));
        lines.push_back(Plain("Warning: Log file vantrell.log is invalid."));
        lines.push_back(Plain("Warning: Logging will not be available for this run"));
    }
    lines.push_back(Pattern("Starting .+ 5/19/2011 graphics handler"));
    // A window without its icon file goes on without an icon, and says so.
    if (!FileIn(dir, "icons/vantrell.bmp") && logOn)
        lines.push_back({"Warning: The window has no icon: icons/vantrell\\.bmp: .+", true, true});
    // Only the title picture is read before the picture shows; the input
    // handler's line is the first one after it.
    const std::string title = "images/Title.jpg";
    AddMissingFile(lines, dir, title, logOn);
    lines.push_back(Pattern(INPUT_HANDLER_LINE));
    lines.push_back(Plain("Starting FreeType 2.3.9 font handler"));
    if (logOn) {
        lines.push_back(Logged("Initializing sound system..."));
        lines.push_back(Logged("Initializing FMOD"));
    }
    lines.push_back(Pattern("Initializing FMOD version[0-9]+\\.[0-9]+\\.[0-9]+"));
    // The test machines have no sound device: the game says it plays silently.
    if (logOn)
        lines.push_back(Logged("Warning: No audio device could be opened; the game runs without sound"));
    // The title music; then, once the picture shows, the other pictures, the
    // effects and the ambient tracks.
    AddMissingFile(lines, dir, SOUND_FILES[0], logOn);
    for (const char* image : IMAGE_FILES)
        if (title != image)
            AddMissingFile(lines, dir, image, logOn);
    for (size_t sound = 1; sound < std::size(SOUND_FILES); ++sound)
        AddMissingFile(lines, dir, SOUND_FILES[sound], logOn);
    return lines;
}

std::string Listing(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += "  " + std::to_string(i) + ": " + lines[i] + "\n";
    return text;
}

// Compares lines [from, from + expected.size()) of actual with expected.
void ExpectLines(const std::vector<std::string>& actual, size_t from, const std::vector<Expected>& expected,
                 const std::string& what)
{
    for (size_t i = 0; i < expected.size(); ++i) {
        if (from + i >= actual.size()) {
            ADD_FAILURE() << what << ": line " << from + i << " missing, expected \"" << expected[i].text << "\"\n"
                          << Listing(actual);
            return;
        }
        if (!Matches(expected[i], actual[from + i])) {
            ADD_FAILURE() << what << ": line " << from + i << " is \"" << actual[from + i] << "\", expected "
                          << (expected[i].pattern ? "pattern " : "") << "\"" << expected[i].text << "\"\n"
                          << Listing(actual);
            return;
        }
    }
}

// A log line is "Client: [YYYY-MM-DD HH:MM:SS] message" in local time.
struct LogLine {
    std::time_t when = 0;
    std::string message;
};

bool ParseLogLine(const std::string& line, LogLine* out)
{
    static const std::regex format(R"(Client: \[(\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d):(\d\d)\] (.*))");
    std::smatch m;
    if (!std::regex_match(line, m, format))
        return false;
    std::tm t{};
    t.tm_year = std::stoi(m[1]) - 1900;
    t.tm_mon = std::stoi(m[2]) - 1;
    t.tm_mday = std::stoi(m[3]);
    t.tm_hour = std::stoi(m[4]);
    t.tm_min = std::stoi(m[5]);
    t.tm_sec = std::stoi(m[6]);
    t.tm_isdst = -1;
    out->when = std::mktime(&t);
    out->message = m[7];
    return true;
}

std::vector<LogLine> ParsedLog(Game& game)
{
    std::vector<LogLine> parsed;
    for (const std::string& line : game.LogLines()) {
        LogLine l;
        EXPECT_TRUE(ParseLogLine(line, &l)) << "log line not in the log format: \"" << line << "\"";
        parsed.push_back(l);
    }
    return parsed;
}

void ExpectCleanExit(Game& game)
{
    int code = -1;
    ASSERT_TRUE(game.WaitForExit(EXIT_TIMEOUT, &code)) << game.Describe();
    EXPECT_EQ(code, 0) << game.Describe();
}

// The title picture of the timing test: a pattern without black or the mask
// colour, so every pixel of it is told apart from the cleared screen.
Rgb TitlePattern(int x, int y)
{
    return {static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 2), static_cast<uint8_t>(100 + (x + y) % 100)};
}

constexpr Rect TITLE_AREA = {80, 60, 640, 480};

bool TitlePatternShown(const Image& s, int rows)
{
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < TITLE_AREA.w; ++x) {
            if (s.At(TITLE_AREA.x + x, TITLE_AREA.y + y) != TitlePattern(x, y))
                return false;
        }
    }
    return true;
}

bool BlackOutsideTitleArea(const Image& s)
{
    const Rect bands[] = {{0, 0, 800, 60}, {0, 540, 800, 60}, {0, 60, 80, 480}, {720, 60, 80, 480}};
    for (const Rect& r : bands) {
        if (!s.AllBlack(r))
            return false;
    }
    return true;
}

class StartupTest : public GameTest {};

TEST_F(StartupTest, PrintsStartupLinesWritesLogAndShowsTitleFromBuiltData)
{
    GameOptions options;
    Image sheet = FontSheetFor(options);
    std::time_t wallStart = std::time(nullptr);
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();

    // The title phase: the title picture of the game data, or nothing at all
    // when the game was built without it.
    bool hasTitle = FileIn(game->WorkDir(), "images/Title.jpg");
    Image titleShot;
    bool titleSeen = game->WaitForScreen(
        [&](const Image& s) {
            return !AnyMenuItemShown(s, sheet) && (hasTitle ? !s.AllBlack(TITLE_AREA) : s.AllBlack());
        },
        STEP_TIMEOUT, &titleShot);
    EXPECT_TRUE(titleSeen) << (hasTitle ? "title area stayed black" : "screen not black") << game->Describe();
    EXPECT_EQ(titleShot.Width(), 800);
    EXPECT_EQ(titleShot.Height(), 600);

    // Everything was printed before the title picture; nothing follows while
    // the menu waits for a key.
    ASSERT_TRUE(WaitForMenuSelection(*game, sheet, MENU_START_NEW_GAME, STEP_TIMEOUT)) << game->Describe();
    std::vector<Expected> expected = StartupLines(game->WorkDir(), true);
    std::vector<std::string> out = game->StdoutLines();
    ExpectLines(out, 0, expected, "standard output");
    EXPECT_EQ(out.size(), expected.size()) << Listing(out);

    std::vector<std::string> expectedLog;
    for (const Expected& e : expected) {
        if (e.logged)
            expectedLog.push_back(e.text);
    }
    std::vector<LogLine> log = ParsedLog(*game);
    std::vector<std::string> messages;
    for (const LogLine& l : log) {
        messages.push_back(l.message);
        EXPECT_GE(l.when, wallStart - 1);
        EXPECT_LE(l.when, std::time(nullptr) + 1);
    }
    EXPECT_EQ(messages, expectedLog);
}

TEST_F(StartupTest, TitlePictureStaysTwoSecondsBeforeMenu)
{
    // The loader decodes by the file's first bytes, so a BMP serves as the
    // title picture and gives exactly known pixels.
    GameOptions options;
    Image sheet = FontSheetFor(options);
    Image picture(TITLE_AREA.w, TITLE_AREA.h);
    for (int y = 0; y < picture.Height(); ++y) {
        for (int x = 0; x < picture.Width(); ++x)
            picture.Set(x, y, TitlePattern(x, y));
    }
    options.files["images/Title.jpg"] = EncodeBmp(picture);
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();

    // Small regions are read fast, so the moments of the two changes are
    // known closely: the title's top rows, then the first menu item.
    auto titleRows = [](const Image& s) { return TitlePatternShown(s, 2); };
    Game::ScreenChange title =
        game->WatchScreen({TITLE_AREA.x, TITLE_AREA.y, TITLE_AREA.w, 2}, titleRows, STEP_TIMEOUT);
    ASSERT_TRUE(title.seen) << game->Describe();
    const MenuItem& first = TITLE_MENU[0];
    Rect firstItem = {CentredTextX(first.text), first.y, TextWidth(first.text), 11};
    Game::ScreenChange menu = game->WatchScreen(
        firstItem,
        [&](const Image& s) {
            return TextShown(s, sheet, first.text, firstItem.x, first.y, MENU_SELECTED_COLOUR);
        },
        STEP_TIMEOUT);
    ASSERT_TRUE(menu.seen) << game->Describe();
    ASSERT_TRUE(menu.missed) << "the menu came with the title picture";

    // The picture is held for 2001 ms after it is presented, just before the
    // input handler's line is printed; the font and sound start that follow
    // are part of those 2001 ms. Both the line (read by the harness's reader
    // thread) and the picture (copied to the X server by the library's own
    // thread) are seen a little late, up to a few hundred ms on a loaded
    // machine; the earlier of the two is the reference, so the check fails
    // only when both are late.
    std::vector<OutputLine> lines = game->StdoutTimed();
    auto input = std::find_if(lines.begin(), lines.end(),
                              [](const OutputLine& l) { return std::regex_match(l.text, std::regex(INPUT_HANDLER_LINE)); });
    ASSERT_NE(input, lines.end()) << game->Describe();
    EXPECT_LT(title.firstHitEnd, menu.lastMissStart) << "title and menu came together";
    Clock::time_point presented = std::min(input->at, title.firstHitEnd);
    EXPECT_GE(MsBetween(presented, menu.lastMissStart), 1900) << "title shown for less than 2001 ms";
    EXPECT_LE(MsBetween(presented, menu.firstHitEnd), 4000) << "title shown for much longer than 2001 ms";

    // The whole picture is in place under the menu, the rest of the screen black.
    Image shot = game->Grab();
    EXPECT_EQ(ShownMenuSelection(shot, sheet), MENU_START_NEW_GAME);
    EXPECT_TRUE(TitlePatternShown(shot, TITLE_MENU[0].y - TITLE_AREA.y));
    EXPECT_TRUE(BlackOutsideTitleArea(shot));
}

// Resident memory of a process in kB (VmRSS of /proc/PID/status), or -1.
long ResidentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    }
    return -1;
}

// The largest resident size seen while polling until the moment `until`.
long PeakResidentKbUntil(Game& game, Clock::time_point until)
{
    long peak = -1;
    while (Clock::now() < until && game.Running()) {
        peak = std::max(peak, ResidentKb(game.Pid()));
        std::this_thread::sleep_for(Ms(100));
    }
    return peak;
}

// The built game's start as a player meets it, with the figures printed: the
// time from launch to the title picture and from the picture to the menu,
// and the resident memory at the menu and in play, where the first ambient
// track is playing. The memory must stay within 64 MB. Another build's
// executable can be measured the same way by naming it in
// VANTRELL_STARTUP_EXECUTABLE.
TEST_F(StartupTest, TitleTimesAndMemoryAtTheMenuAndInPlay)
{
    constexpr long MAX_RESIDENT_KB = 64 * 1024;
    GameOptions options;
    if (const char* other = std::getenv("VANTRELL_STARTUP_EXECUTABLE"))
        options.executable = other;
    Image sheet = FontSheetFor(options);
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();

    Rect titleTop = {TITLE_AREA.x, TITLE_AREA.y + TITLE_AREA.h / 2, TITLE_AREA.w, 2};
    Game::ScreenChange title =
        game->WatchScreen(titleTop, [&](const Image& s) { return !s.AllBlack(titleTop); }, STEP_TIMEOUT);
    ASSERT_TRUE(title.seen) << game->Describe();
    const MenuItem& first = TITLE_MENU[0];
    Rect firstItem = {CentredTextX(first.text), first.y, TextWidth(first.text), 11};
    Game::ScreenChange menu = game->WatchScreen(
        firstItem, [&](const Image& s) { return TextShown(s, sheet, first.text, firstItem.x, first.y, MENU_SELECTED_COLOUR); },
        STEP_TIMEOUT);
    ASSERT_TRUE(menu.seen) << game->Describe();
    long atMenu = PeakResidentKbUntil(*game, Clock::now() + Ms(1000));

    ASSERT_TRUE(ChooseTitleMenuItem(*game, sheet, MENU_START_NEW_GAME, STEP_TIMEOUT)) << game->Describe();
    long inPlay = PeakResidentKbUntil(*game, Clock::now() + Ms(6000));
    game->Signal(SIGTERM);
    ASSERT_NO_FATAL_FAILURE(ExpectCleanExit(*game));

    long toTitle = MsBetween(game->StartTime(), title.firstHitEnd);
    long toMenu = MsBetween(title.firstHitEnd, menu.firstHitEnd);
    std::printf("launch to title picture: %ld ms; title picture to menu: %ld ms (the title at %.2f of it)\n"
                "resident at the menu: %ld kB; in play: %ld kB\n",
                toTitle, toMenu, toMenu > 0 ? double(toTitle) / double(toMenu) : 0.0, atMenu, inPlay);
    RecordProperty("launch_to_title_ms", static_cast<int>(toTitle));
    RecordProperty("title_to_menu_ms", static_cast<int>(toMenu));
    RecordProperty("resident_kb_in_play", static_cast<int>(inPlay));
    EXPECT_GE(MsBetween(title.lastMissStart, menu.firstHitEnd), 1900) << "the title picture is held 2 s";
    EXPECT_GT(inPlay, 0);
    EXPECT_LE(inPlay, MAX_RESIDENT_KB) << "resident memory in play";
}

TEST_F(StartupTest, MenuHighlightFollowsUpAndDownAndExitGameQuits)
{
    GameOptions options;
    Image sheet = FontSheetFor(options);
    for (const MenuItem& item : TITLE_MENU)
        ASSERT_TRUE(VariantsDiffer(sheet, item.text, MENU_SELECTED_COLOUR, MENU_OTHER_COLOUR)) << item.text;
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(WaitForMenuSelection(*game, sheet, 0, START_TIMEOUT)) << game->Describe();
    // The menu as a player first sees it, for the README.
    std::string shots = SourceDir() + "/docs/screenshots";
    std::filesystem::create_directories(shots);
    EXPECT_TRUE(game->LastGrab().SavePng(shots + "/title-menu.png"));

    // Each tap is followed by the item it must highlight. Up on the first item
    // and Down on the last change nothing, which the next move shows: after a
    // wrap-around it would start from the other end.
    struct Step {
        unsigned long key;
        int shows;
    };
    const Step steps[] = {
        {XK_Up, 0}, {XK_Down, 1}, {XK_Down, 2}, {XK_Up, 1},   {XK_Down, 2},
        {XK_Down, 3}, {XK_Down, 3}, {XK_Up, 2},  {XK_Down, 3},
    };
    int shown = 0;
    for (const Step& step : steps) {
        if (step.shows == shown) {
            game->Tap(step.key);  // nothing to wait for
            continue;
        }
        ASSERT_TRUE(MoveMenuSelection(*game, sheet, step.key, shown, step.shows, STEP_TIMEOUT))
            << "expected item " << step.shows << " after item " << shown << game->Describe();
        shown = step.shows;
    }

    game->Tap(XK_Return);
    ASSERT_NO_FATAL_FAILURE(ExpectCleanExit(*game));
    ExpectNormalShutdown(*game);
}

TEST_F(StartupTest, ReadOnlyWorkingDirectoryRunsWithoutLog)
{
    GameOptions options;
    options.unprivileged = true;
    options.workDirWritable = false;
    Image sheet = FontSheetFor(options);
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(WaitForMenuSelection(*game, sheet, 0, START_TIMEOUT)) << game->Describe();

    std::vector<Expected> expected = StartupLines(game->WorkDir(), false);
    std::vector<std::string> out = game->StdoutLines();
    ExpectLines(out, 0, expected, "standard output");
    EXPECT_EQ(out.size(), expected.size()) << Listing(out);

    ASSERT_TRUE(ChooseTitleMenuItem(*game, sheet, MENU_EXIT_GAME, STEP_TIMEOUT)) << game->Describe();
    ASSERT_NO_FATAL_FAILURE(ExpectCleanExit(*game));
    out = game->StdoutLines();
    ASSERT_GE(out.size(), 2u);
    // With logging off nothing is echoed: the stop notices end the output.
    EXPECT_EQ(out[out.size() - 2], "Shutting down Allegro");
    EXPECT_EQ(out[out.size() - 1], "Shutting down Allegro Input");
    EXPECT_FALSE(game->LogExists());
}

TEST_F(StartupTest, RunsWithoutDataFolders)
{
    GameOptions options;
    options.dataFolders = false;
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    OutputLine last;
    ASSERT_TRUE(game->WaitForStdoutLine("Error: Could not find file: sounds/ambient6.ogg", START_TIMEOUT, &last))
        << game->Describe();

    // Without the font sheet the menu draws nothing, so the keys are timed
    // from the last start-up line: the title wait of 2001 ms began a little
    // before it (the picture shows before the fonts and the sound start), so
    // the menu comes at most 2001 ms after it, and three Down moves take
    // 3 x 201 ms. Down is held from within the
    // title wait until well after the highlight has reached EXIT GAME (extra
    // Down presses stay there), then Enter is held until the game ends.
    Clock::time_point menuAt = last.at + Ms(2001);
    int blackGrabs = 0, grabs = 0;
    auto watchScreenUntil = [&](Clock::time_point until) {
        while (Clock::now() < until && game->Running()) {
            Image s = game->Grab();
            if (!s.Empty()) {
                ++grabs;
                blackGrabs += s.AllBlack() ? 1 : 0;
            }
            std::this_thread::sleep_for(Ms(50));
        }
    };
    watchScreenUntil(menuAt - Ms(1000));
    game->Press(XK_Down);
    watchScreenUntil(menuAt + Ms(1500));
    game->Release(XK_Down);
    game->Press(XK_Return);
    ASSERT_NO_FATAL_FAILURE(ExpectCleanExit(*game));
    game->Release(XK_Return);

    EXPECT_GT(grabs, 10);
    EXPECT_EQ(blackGrabs, grabs) << "with no pictures the screen stays black";
    std::vector<std::string> out = game->StdoutLines();
    ExpectLines(out, 0, StartupLines(game->WorkDir(), true), "standard output");
    ExpectNormalShutdown(*game);
    std::vector<std::string> messages;
    for (const LogLine& l : ParsedLog(*game))
        messages.push_back(l.message);
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Error: Could not find file: images/Title.jpg"),
              messages.end());
}

TEST_F(StartupTest, WithoutDisplayGraphicsFailAndExitCodeIsOne)
{
    GameOptions options;
    options.display = false;
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    int code = -1;
    ASSERT_TRUE(game->WaitForExit(EXIT_TIMEOUT, &code)) << game->Describe();
    EXPECT_EQ(code, 1) << game->Describe();
    std::vector<std::string> out = game->StdoutLines();
    ASSERT_FALSE(out.empty()) << game->Describe();
    EXPECT_EQ(out.back(), "Failed to initialize graphics. Terminating program.") << game->Describe();
    std::vector<std::string> log = game->LogLines();
    ASSERT_FALSE(log.empty());
    LogLine last;
    ASSERT_TRUE(ParseLogLine(log.back(), &last));
    EXPECT_EQ(last.message, "Failed to initialize graphics. Terminating program.");
}

}  // namespace
}  // namespace e2e
