// Broken data never stops the game, and quitting always works: the real game
// over every file it reads (from the game's own file tables), each damaged in
// each way a player's copy can be damaged, started in a fresh working
// directory, taken past the title menu with START NEW GAME, through the
// command keys a player presses (a digit, I, I, T, P, P) and ended with
// Escape; a few runs end with the close button while paused or with SIGTERM.
// Every run must exit with 0 after the normal shutdown lines, with the log
// naming each damaged file the game read, and without a line from the C++
// runtime or a signal handler.
//
// Speed: one run damages many files at once (one damage applied to every
// file), so the matrix takes a handful of runs; only a run that fails is
// split into one run per file, which gives the table of outcomes per file
// and damage. Runs do not overlap: every game window has the same title, by
// which the harness finds a game's window, so two games at once in one X
// server cannot be told apart.
//
// VANTRELL_MATRIX_EXECUTABLE runs the matrix against another build of the
// game (same data). The table of outcomes is printed and written to
// <build>/e2e-artifacts/BrokenContent.outcomes.txt.
#include <X11/keysym.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <iostream>
#include <map>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

#include "game_data_files.h"
#include "game_flow.h"
#include "harness.h"
#include "support/basics.h"
#include "title_menu.h"
#include "window_manager.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const Ms START_TIMEOUT = Seconds(40);
// How long a step may take before the run counts as hanging: the title menu
// to show, or the game to exit after its last input. A game under test
// takes a few seconds; VANTRELL_MATRIX_PATIENCE_S shortens it when a build
// known to hang is measured.
Ms Patience()
{
    const char* text = std::getenv("VANTRELL_MATRIX_PATIENCE_S");
    int seconds = text ? std::atoi(text) : 0;
    return Seconds(seconds > 0 ? seconds : 20);
}
// Command keys are taken more than 200 ms apart; a tap is held long enough to
// be seen by a pass even on a busy machine.
const Ms KEY_GAP(400);
const Ms KEY_HOLD(100);
// One game at a time (see above); the runner takes more when windows can be
// told apart.
constexpr int PARALLEL_RUNS = 1;

enum class Damage { Missing, Empty, Half, Random, Directory, Pipe, HugeSize };
const Damage DAMAGES[] = {Damage::Missing, Damage::Empty, Damage::Half, Damage::Random,
                          Damage::Directory, Damage::Pipe, Damage::HugeSize};

const char* DamageName(Damage d)
{
    switch (d) {
    case Damage::Missing: return "missing";
    case Damage::Empty: return "empty";
    case Damage::Half: return "half";
    case Damage::Random: return "random";
    case Damage::Directory: return "directory";
    case Damage::Pipe: return "pipe";
    case Damage::HugeSize: return "huge size";
    }
    return "?";
}

enum class Ending { Escape, CloseWhilePaused, SigtermInGame, SigtermWhilePaused };

const char* const LOG_FILE = "vantrell.log";

// --- damages -------------------------------------------------------------------

void Put32(std::string& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4 && at + i < b.size(); ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

void Put16(std::string& b, size_t at, uint16_t v, bool bigEndian = false)
{
    if (at + 1 >= b.size())
        return;
    b[at] = static_cast<char>(bigEndian ? v >> 8 : v & 0xff);
    b[at + 1] = static_cast<char>(bigEndian ? v & 0xff : v >> 8);
}

bool IsTextData(const std::string& path)
{
    return path.size() > 4 && (path.compare(path.size() - 4, 4, ".dat") == 0 ||
                               path.compare(path.size() - 4, 4, ".map") == 0);
}

// The file with every size its header gives set to the largest value the
// field holds; text data gets a number far beyond 32 bits for every number.
std::string WithHugeSizes(const std::string& path, std::string b)
{
    if (IsTextData(path) || b.empty()) {
        std::istringstream in(b);
        std::string token, out;
        bool any = false;
        while (in >> token) {
            bool number = std::isdigit(static_cast<unsigned char>(token[0])) ||
                          (token.size() > 1 && (token[0] == '-' || token[0] == '+'));
            out += (number ? "99999999999999999999" : token) + " ";
            any = any || number;
        }
        return any ? out : "99999999999999999999 " + out;
    }
    if (b.compare(0, 2, "BM") == 0) {
        Put32(b, 2, 0xffffffffu);   // file size
        Put32(b, 18, 0x7fffffffu);  // width
        Put32(b, 22, 0x7fffffffu);  // height
    } else if (static_cast<uint8_t>(b[0]) == 10) {  // PCX
        Put16(b, 8, 0xffff);   // xmax
        Put16(b, 10, 0xffff);  // ymax
        Put16(b, 66, 0xffff);  // bytes per line
    } else if (static_cast<uint8_t>(b[0]) == 0xff && static_cast<uint8_t>(b[1]) == 0xd8) {  // JPEG
        for (size_t i = 2; i + 8 < b.size(); ++i) {
            uint8_t m = static_cast<uint8_t>(b[i + 1]);
            if (static_cast<uint8_t>(b[i]) == 0xff && m >= 0xc0 && m <= 0xc2) {
                Put16(b, i + 5, 0xffff, true);  // height
                Put16(b, i + 7, 0xffff, true);  // width
                break;
            }
        }
    } else if (b.compare(0, 4, "RIFF") == 0) {
        Put32(b, 4, 0xffffffffu);
        size_t data = b.find("data", 12);
        if (data != std::string::npos)
            Put32(b, data + 4, 0xffffffffu);
    } else if (b.compare(0, 4, "OggS") == 0) {
        size_t id = b.find("\x01vorbis");
        if (id != std::string::npos) {
            Put32(b, id + 12, 0xffffffffu);  // sample rate
            Put32(b, id + 16, 0xffffffffu);  // bitrate maximum
        }
    }
    return b;
}

std::string RandomBytes(const std::string& path, size_t n)
{
    std::mt19937 random(static_cast<uint32_t>(std::hash<std::string>()(path)));
    std::string b(n == 0 ? 1024 : n, '\0');
    for (char& c : b)
        c = static_cast<char>(random() & 0xff);
    return b;
}

bool WriteBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

// Puts the damaged file in place of the linked one; the original comes from
// the game directory (empty when the game has no such file yet).
bool ApplyDamage(const std::string& workDir, const std::string& rel, Damage damage)
{
    fs::path path = fs::path(workDir) / rel;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    fs::remove(path, ec);
    std::string original = ReadFile((fs::path(GameDir()) / rel).string());
    switch (damage) {
    case Damage::Missing: return true;
    case Damage::Empty: return WriteBytes(path, "");
    case Damage::Half: return WriteBytes(path, original.substr(0, original.size() / 2));
    case Damage::Random: return WriteBytes(path, RandomBytes(rel, original.size()));
    case Damage::Directory: return fs::create_directory(path, ec);
    case Damage::Pipe: return mkfifo(path.c_str(), 0644) == 0;
    case Damage::HugeSize: return WriteBytes(path, WithHugeSizes(rel, original));
    }
    return false;
}

// --- one run -------------------------------------------------------------------

struct DamagedFile {
    const GameDataFile* file;  // null: the log file
    Damage damage;
};

struct PlannedRun {
    std::string name;
    std::vector<DamagedFile> damaged;
    Ending ending = Ending::Escape;
};

std::string FilePath(const DamagedFile& d) { return d.file ? d.file->path : LOG_FILE; }

// The keyboard and the screen of the one X connection belong to one run at a
// time.
std::mutex XPhase;

void Pause(Ms ms) { std::this_thread::sleep_for(ms); }

// Screen points of the title picture that are not black when the run reaches
// its title picture; the title or the menu is showing while they are unchanged.
struct TitleSample {
    std::vector<std::pair<int, int>> points;
    std::vector<Rgb> colours;
};

TitleSample SampleTitle(const Image& screen)
{
    TitleSample s;
    for (int y = 70; y < 530; y += 23)
        for (int x = 90; x < 710; x += 29)
            if (!IsBlack(screen.At(x, y))) {
                s.points.push_back({x, y});
                s.colours.push_back(screen.At(x, y));
            }
    return s;
}

bool TitleStillShown(const Image& screen, const TitleSample& s)
{
    if (s.points.empty())
        return false;
    size_t same = 0;
    for (size_t i = 0; i < s.points.size(); ++i)
        same += screen.At(s.points[i].first, s.points[i].second) == s.colours[i];
    return same * 10 >= s.points.size() * 9;
}

// Holds Enter from the title picture until neither the title picture nor a
// menu item is on the screen: the menu's first pass takes the held key as
// START NEW GAME, with or without a readable font sheet or title picture.
// Grabs until pred holds, raising the window before each grab: games that
// start meanwhile open their windows on top of it.
bool WaitForOwnScreen(Game& game, const std::function<bool(const Image&)>& pred, Ms timeout, Image* last)
{
    Clock::time_point deadline = Clock::now() + timeout;
    while (Clock::now() < deadline && game.Running()) {
        game.Raise();
        Image shot = game.Grab();
        if (last)
            *last = shot;
        if (!shot.Empty() && pred(shot))
            return true;
        Pause(Ms(20));
    }
    return false;
}

// Holds Enter from the title picture until neither the title picture nor a
// menu item is on the screen: the menu's first pass takes the held key as
// START NEW GAME, with or without a readable font sheet or title picture.
bool LeaveTitleMenu(Game& game, const Image& sheet)
{
    Image first;
    bool shown = WaitForOwnScreen(game, [](const Image& s) { return !s.AllBlack(); }, Patience(), &first);
    if (!shown && !game.Running())
        return false;
    TitleSample title = SampleTitle(first);
    game.Focus();
    game.Press(XK_Return);
    bool left = WaitForOwnScreen(
        game, [&](const Image& s) { return !TitleStillShown(s, title) && !AnyMenuItemShown(s, sheet); },
        Patience(), nullptr);
    game.Release(XK_Return);
    return left;
}

// Windows of games that start meanwhile may take the focus: each key goes to
// this game's window explicitly.
void Tap(Game& game, unsigned long key)
{
    game.Focus();
    game.Tap(key, KEY_HOLD);
    Pause(KEY_GAP);
}

bool ShuttingDown(Game& game)
{
    std::vector<std::string> out = game.StdoutLines();
    return std::find(out.begin(), out.end(), "Shutting down Allegro") != out.end();
}

// Escape, and if the game does not start to shut down (a P that went unseen
// left it paused), P and Escape again.
void QuitWithEscapeKeys(Game& game)
{
    for (int round = 0; round < 3 && game.Running() && !ShuttingDown(game); ++round) {
        for (int i = 0; i < 3 && game.Running() && !ShuttingDown(game); ++i) {
            game.Focus();
            game.Tap(XK_Escape, KEY_HOLD);
            for (int wait = 0; wait < 100 && game.Running() && !ShuttingDown(game); ++wait)
                Pause(Ms(15));
        }
        if (game.Running() && !ShuttingDown(game))
            Tap(game, XK_p);
    }
}

// Drives the window: past the menu, the command keys, then the ending.
// Returns a problem, or "" when every step went as planned.
std::string Drive(Game& game, const Image& sheet, Ending ending)
{
    std::lock_guard<std::mutex> lock(XPhase);
    if (!game.WaitForWindow(START_TIMEOUT))
        return "no window";
    if (!LeaveTitleMenu(game, sheet))
        return game.Running() ? "stuck at the title" : "";
    Pause(KEY_GAP);
    for (unsigned long key : {XK_1, XK_i, XK_i, XK_t})
        Tap(game, key);
    Tap(game, XK_p);
    switch (ending) {
    case Ending::CloseWhilePaused:
        Pause(Ms(300));
        if (!RequestWindowClose(game))
            return "close request not sent";
        return "";
    case Ending::SigtermWhilePaused:
        Pause(Ms(300));
        game.Signal(SIGTERM);
        return "";
    case Ending::SigtermInGame:
        Tap(game, XK_p);
        game.Signal(SIGTERM);
        return "";
    case Ending::Escape:
        Tap(game, XK_p);
        QuitWithEscapeKeys(game);
        return "";
    }
    return "";
}

bool Contains(const std::vector<std::string>& lines, const std::string& part)
{
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

// What one run gave: a verdict on the process as a whole ("ok" or what went
// wrong), and for each damaged file whether the log names it. A run whose
// process went wrong says nothing about single files.
struct RunResult {
    std::string process;
    std::map<std::string, std::string> files;  // path -> "ok" or "not named in the log"

    bool Ok() const
    {
        return process == "ok" &&
               std::all_of(files.begin(), files.end(), [](const auto& f) { return f.second == "ok"; });
    }
    std::string Cell(const std::string& path) const
    {
        auto f = files.find(path);
        return process != "ok" || f == files.end() ? process : f->second;
    }
    std::string Summary() const
    {
        std::string text = process;
        for (const auto& [path, verdict] : files)
            if (verdict != "ok")
                text += "; " + path + " " + verdict;
        return text;
    }
};

// Whether the log names each damaged file that the game read, except where
// the game's rules keep quiet.
void JudgeLogLines(const std::vector<std::string>& log, const PlannedRun& plan, RunResult& result)
{
    for (const DamagedFile& d : plan.damaged) {
        if (!d.file)
            continue;
        // An empty picture or sound is given up quietly by design.
        bool quiet = d.damage == Damage::Empty &&
                     (d.file->kind == DataFileKind::Image || d.file->kind == DataFileKind::Sound);
        bool named = !d.file->readInNewGame || quiet || Contains(log, d.file->path);
        result.files[d.file->path] = named ? "ok" : "not named in the log";
    }
}

// What the run left behind, against what every run must leave.
std::string Judge(Game& game, const PlannedRun& plan, int code, RunResult& result)
{
    std::vector<std::string> out = game.StdoutLines();
    std::string err = game.StderrText();
    for (const char* runtime : {"terminate called", "what():", "due to signal", "Aborted", "Segmentation"}) {
        if (err.find(runtime) != std::string::npos || Contains(out, runtime))
            return std::string("runtime line \"") + runtime + "\"";
    }
    if (code != 0)
        return "exit " + std::to_string(code);
    auto stop = std::find(out.begin(), out.end(), "Shutting down Allegro");
    if (stop == out.end() || std::find(stop, out.end(), "Shutting down Allegro Input") == out.end())
        return "no shutdown lines";

    // Without a log the log's lines are not echoed either: the stop notices
    // of the services remain.
    bool logDamaged = std::any_of(plan.damaged.begin(), plan.damaged.end(),
                                  [](const DamagedFile& d) { return d.file == nullptr; });
    if (logDamaged)
        return "";
    std::vector<std::string> log = game.LogLines();
    if (log.empty() || !Contains(log, "Shutting down sound system: FMOD"))
        return "no shutdown lines in the log";
    if (Contains(log, "ClientGraphic::Release() called after Allegro shutdown"))
        return "a picture was released after the graphics library went down";
    if ((plan.ending == Ending::SigtermInGame || plan.ending == Ending::SigtermWhilePaused) &&
        !Contains(log, "Received SIGTERM"))
        return "signal not logged";
    JudgeLogLines(log, plan, result);
    return "";
}

std::string MatrixExecutable()
{
    const char* other = std::getenv("VANTRELL_MATRIX_EXECUTABLE");
    return other && *other ? other : "";
}

// One run from start to judgement.
RunResult Run(const PlannedRun& plan, const Image& sheet)
{
    RunResult result;
    GameOptions options;
    options.executable = MatrixExecutable();
    options.prepare = [&plan](const std::string& workDir) {
        for (const DamagedFile& d : plan.damaged)
            if (!ApplyDamage(workDir, FilePath(d), d.damage))
                return false;
        return true;
    };
    Game game(options);
    if (!game.Start()) {
        result.process = "did not start: " + game.Describe();
        return result;
    }
    std::string problem = Drive(game, sheet, plan.ending);
    int code = -1;
    bool exited = game.WaitForExit(Patience(), &code);
    std::string verdict;
    if (!exited)
        verdict = problem.empty() ? "hang" : "hang (" + problem + ")";
    else
        verdict = Judge(game, plan, code, result);
    if (verdict.empty() && !problem.empty() && problem != "no window")
        verdict = problem;
    result.process = verdict.empty() ? "ok" : verdict;
    if (!result.Ok()) {
        std::string dir = ArtifactDir() + "/BrokenContent." + plan.name;
        std::error_code ec;
        fs::create_directories(dir, ec);
        game.SaveArtifacts(dir);
    }
    return result;
}

// Runs every planned run, PARALLEL_RUNS at a time; results in plan order.
std::vector<RunResult> RunAll(const std::vector<PlannedRun>& plans, const Image& sheet)
{
    std::vector<RunResult> results(plans.size());
    std::mutex next;
    size_t nextPlan = 0;
    std::vector<std::thread> workers;
    for (int w = 0; w < PARALLEL_RUNS; ++w) {
        workers.emplace_back([&] {
            for (;;) {
                size_t i;
                {
                    std::lock_guard<std::mutex> lock(next);
                    if (nextPlan == plans.size())
                        return;
                    i = nextPlan++;
                }
                results[i] = Run(plans[i], sheet);
            }
        });
    }
    for (std::thread& t : workers)
        t.join();
    return results;
}

std::string SafeName(std::string s)
{
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return s;
}

TEST(BrokenContent, EveryDamagedFileLeavesAGameThatPlaysAndQuitsCleanly)
{
    ASSERT_TRUE(XServer::Shared().Running()) << XServer::Shared().Error();
    Image sheet;
    ASSERT_TRUE(LoadBmp(GameDir() + "/images/Fonts.bmp", &sheet)) << "the font sheet of the game directory";
    const std::vector<GameDataFile> files = GameDataFiles();
    ASSERT_GE(files.size(), 30u) << "the game's file tables";
    Clock::time_point started = Clock::now();

    // The font sheet goes alone: with it readable the menu shows where the
    // run stands, and without it the title picture does.
    auto isFontSheet = [](const GameDataFile& f) { return f.path == "images/Fonts.bmp"; };
    std::vector<PlannedRun> plans;
    for (Damage damage : DAMAGES) {
        PlannedRun most{std::string("all_") + SafeName(DamageName(damage)), {}, Ending::Escape};
        PlannedRun font{std::string("fonts_") + SafeName(DamageName(damage)), {}, Ending::Escape};
        for (const GameDataFile& f : files)
            (isFontSheet(f) ? font : most).damaged.push_back({&f, damage});
        plans.push_back(most);
        plans.push_back(font);
    }
    plans.push_back({"log_directory", {{nullptr, Damage::Directory}}, Ending::Escape});
    plans.push_back({"log_pipe", {{nullptr, Damage::Pipe}}, Ending::Escape});
    const size_t matrixRuns = plans.size();
    plans.push_back({"close_while_paused", {}, Ending::CloseWhilePaused});
    plans.push_back({"sigterm_in_game", {}, Ending::SigtermInGame});
    PlannedRun pausedHalf{"sigterm_while_paused_all_half", {}, Ending::SigtermWhilePaused};
    for (const GameDataFile& f : files)
        if (!isFontSheet(f))
            pausedHalf.damaged.push_back({&f, Damage::Half});
    plans.push_back(pausedHalf);

    std::vector<RunResult> results = RunAll(plans, sheet);

    // A batch whose process went wrong is split into one run per file, for
    // the table; the log lines of a clean batch are judged file by file.
    std::vector<PlannedRun> single;
    for (size_t i = 0; i < matrixRuns; ++i) {
        if (results[i].process == "ok" || plans[i].damaged.size() < 2)
            continue;
        for (const DamagedFile& d : plans[i].damaged)
            single.push_back({SafeName(FilePath(d)) + "_" + SafeName(DamageName(d.damage)), {d}, Ending::Escape});
    }
    std::vector<RunResult> singleResults = RunAll(single, sheet);

    // The table: one row per file, one column per damage.
    std::map<std::string, std::map<std::string, std::string>> table;
    for (size_t i = 0; i < matrixRuns; ++i)
        for (const DamagedFile& d : plans[i].damaged)
            table[FilePath(d)][DamageName(d.damage)] = results[i].Cell(FilePath(d));
    for (size_t i = 0; i < single.size(); ++i) {
        const DamagedFile& d = single[i].damaged[0];
        table[FilePath(d)][DamageName(d.damage)] = singleResults[i].Cell(FilePath(d));
    }

    std::ostringstream report;
    report << "file | ";
    for (Damage d : DAMAGES)
        report << DamageName(d) << " | ";
    report << "\n";
    for (const auto& [path, row] : table) {
        report << path << " | ";
        for (Damage d : DAMAGES) {
            auto cell = row.find(DamageName(d));
            report << (cell == row.end() ? "-" : cell->second) << " | ";
        }
        report << "\n";
    }
    for (size_t i = matrixRuns; i < plans.size(); ++i)
        report << plans[i].name << ": " << results[i].Summary() << "\n";
    report << "runs: " << plans.size() + single.size() << ", "
           << MsBetween(started, Clock::now()) / 1000 << " s\n";
    std::cout << report.str();
    std::error_code ec;
    fs::create_directories(ArtifactDir(), ec);
    std::ofstream(ArtifactDir() + "/BrokenContent.outcomes.txt") << report.str();

    for (size_t i = 0; i < plans.size(); ++i)
        EXPECT_TRUE(results[i].Ok()) << plans[i].name << ": " << results[i].Summary();
}

}  // namespace
}  // namespace e2e
