// Two quit signals in a row against the real game under Xvfb, as a logout
// sends them (SIGTERM and right after it SIGHUP) and as impatient hands do
// (TERM then TERM, TERM then INT, INT then HUP), 0, 1, 10 and 50 ms apart:
// in play, and while an autosave is being written. Every run saves, exits
// with code 0, leaves no temporary file, and LOAD SAVED GAME resumes the
// save it left. The sixteen autosave cases play at once, each game in its own
// working directory, so that their minutes of play before the first autosave
// overlap.
#include <signal.h>
#include <sys/inotify.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/save_io.h"
#include "game_flow.h"
#include "harness.h"
#include "support/basics.h"
#include "title_menu.h"

namespace e2e {
namespace {

const Ms STEP_TIMEOUT = Seconds(10);
const Ms EXIT_TIMEOUT = Seconds(30);
// One minute of play makes the first autosave; the wait allows for a slow
// start and for fifteen other games sharing the machine.
const Ms AUTOSAVE_TIMEOUT = Seconds(150);
const char* const AUTOSAVE_EVERY_MINUTE = "autosave = 1\n";

struct SignalPair {
    int first;
    int second;
    int apartMs;
};

std::string Name(const SignalPair& p)
{
    return std::string(strsignal(p.first)) + " then " + strsignal(p.second) + ", " + std::to_string(p.apartMs) +
           " ms apart";
}

// Waits until a file named name is created in dir (the autosave's temporary
// file, made at the start of its write). False on timeout or once stop is set.
bool WaitForCreation(const std::string& dir, const std::string& name, Ms timeout, const std::atomic<bool>& stop)
{
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return false;
    bool seen = false;
    if (inotify_add_watch(fd, dir.c_str(), IN_CREATE) >= 0) {
        const Clock::time_point until = Clock::now() + timeout;
        alignas(inotify_event) char buffer[4096];
        while (!seen && !stop && Clock::now() < until) {
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0)
                continue;
            ssize_t n = read(fd, buffer, sizeof buffer);
            for (ssize_t at = 0; n > 0 && at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if (e->len > 0 && name == e->name)
                    seen = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }
    close(fd);
    return seen;
}

struct PairOutcome {
    bool exited = false;
    int code = -1;
};

// Sends the pair and waits for the exit. Touches nothing but the game, so a
// watcher thread may run it for its own game.
PairOutcome SendPair(Game& game, const SignalPair& pair)
{
    game.Signal(pair.first);
    if (pair.apartMs > 0)
        std::this_thread::sleep_for(Ms(pair.apartMs));
    game.Signal(pair.second);
    PairOutcome outcome;
    outcome.exited = game.WaitForExit(EXIT_TIMEOUT, &outcome.code);
    return outcome;
}

class QuitSignalsTest : public TitleMenuTest {
protected:
    // Checks the exit and the save the pair left; the save's bytes.
    std::string ExpectASave(Game& ended, const SignalPair& pair, const PairOutcome& outcome)
    {
        EXPECT_TRUE(outcome.exited) << ended.Describe();
        EXPECT_EQ(outcome.code, 0) << ended.Describe();
        const std::string path = ended.WorkDir() + "/vantrell.sav";
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << "a temporary file is left";
        const std::string save = ReadFile(path);
        std::vector<uint8_t> file(save.begin(), save.end()), payload;
        std::string why;
        EXPECT_TRUE(UnframeSavePayload(file, payload, why)) << why << ended.Describe();
        // The log names the signal the game took first, once: the first sent,
        // or the second when both were pending at once. On a busy machine the
        // game may not run between the two sends, and the kernel hands two
        // pending signals over lowest number first (SIGINT before SIGTERM).
        int named = 0;
        bool other = false, failed = false;
        const std::string first = std::string("Received ") + QuitSignalName(pair.first);
        const std::string second = std::string("Received ") + QuitSignalName(pair.second);
        for (const std::string& line : ended.LogLines()) {
            if (line.find("Received SIG") != std::string::npos) {
                ++named;
                other = other || (line.find(first) == std::string::npos && line.find(second) == std::string::npos);
            }
            failed = failed || line.find("could not be saved") != std::string::npos;
        }
        EXPECT_EQ(named, 1) << "the log does not name the signal it took first, once" << ended.Describe();
        EXPECT_FALSE(other) << "the log names a signal that was not sent" << ended.Describe();
        EXPECT_FALSE(failed) << ended.Describe();
        return save;
    }

    static const char* QuitSignalName(int signal)
    {
        return signal == SIGTERM ? "SIGTERM" : signal == SIGINT ? "SIGINT" : "SIGHUP";
    }

    // LOAD SAVED GAME on the save brings the space view back.
    void ExpectResumed(const std::string& save)
    {
        ASSERT_FALSE(save.empty());
        ASSERT_NO_FATAL_FAILURE(LaunchToMenu(save));
        ASSERT_TRUE(ChooseTitleMenuItem(*game, font, MENU_LOAD_SAVED_GAME, STEP_TIMEOUT)) << game->Describe();
        EXPECT_TRUE(game->WaitForScreen(SpaceViewShown, STEP_TIMEOUT)) << "the save did not resume" << game->Describe();
        for (const std::string& line : game->LogLines())
            EXPECT_EQ(line.find("cannot be read"), std::string::npos) << line;
        game->Kill();
    }
};

const int PAIRS[][2] = {{SIGTERM, SIGHUP}, {SIGTERM, SIGTERM}, {SIGTERM, SIGINT}, {SIGINT, SIGHUP}};
const int APART_MS[] = {0, 1, 10, 50};

TEST_F(QuitSignalsTest, TwoSignalsInPlaySaveTheGameAndExitWithCodeZero)
{
    for (const auto& p : PAIRS) {
        for (int apart : APART_MS) {
            const SignalPair pair{p[0], p[1], apart};
            SCOPED_TRACE(Name(pair));
            ASSERT_NO_FATAL_FAILURE(LaunchToMenu());
            ASSERT_TRUE(StartNewGame(*game, font, STEP_TIMEOUT)) << game->Describe();
            const std::string save = ExpectASave(*game, pair, SendPair(*game, pair));
            ASSERT_NO_FATAL_FAILURE(ExpectResumed(save));
        }
    }
}

// One case of the autosave table: its game plays on beside the others while
// its watcher waits for the autosave to begin, sends the pair and waits for
// the exit. The main thread reads the results once it has joined the watcher.
struct AutosaveCase {
    SignalPair pair;
    Game* game = nullptr;
    std::thread watcher;
    bool autosaveBegan = false;
    PairOutcome outcome;
};

// Stops and joins every watcher, however the test ends.
struct WatcherJoin {
    std::vector<AutosaveCase>& cases;
    std::atomic<bool>& stop;
    ~WatcherJoin()
    {
        stop = true;
        for (AutosaveCase& c : cases)
            if (c.watcher.joinable())
                c.watcher.join();
    }
};

// The pair lands as the autosave's temporary file appears: the writer thread
// is writing, and the quit save waits for it and then writes its own. Every
// pair at every gap. Each case needs a minute of play first, so all sixteen
// games play at once: they are taken into play one after another (keys go to
// the one window being driven, the newest, on top), then each watcher acts on
// its own game's autosave, and the saves are resumed one at a time.
TEST_F(QuitSignalsTest, TwoSignalsDuringAnAutosaveSaveTheGameAndExitWithCodeZero)
{
    std::vector<AutosaveCase> cases;
    for (const auto& p : PAIRS)
        for (int apart : APART_MS) {
            cases.emplace_back();
            cases.back().pair = {p[0], p[1], apart};
        }
    std::atomic<bool> stop{false};
    WatcherJoin join{cases, stop};

    for (AutosaveCase& c : cases) {
        SCOPED_TRACE(Name(c.pair));
        ASSERT_NO_FATAL_FAILURE(LaunchToMenu("", AUTOSAVE_EVERY_MINUTE));
        ASSERT_TRUE(StartNewGame(*game, font, STEP_TIMEOUT)) << game->Describe();
        c.game = game.get();
        otherGames.push_back(std::move(game));
        c.watcher = std::thread([&c, &stop] {
            c.autosaveBegan = WaitForCreation(c.game->WorkDir(), "vantrell.sav.tmp", AUTOSAVE_TIMEOUT, stop);
            if (c.autosaveBegan)
                c.outcome = SendPair(*c.game, c.pair);
        });
    }
    for (AutosaveCase& c : cases) {
        SCOPED_TRACE(Name(c.pair));
        c.watcher.join();
        ASSERT_TRUE(c.autosaveBegan) << "no autosave began" << c.game->Describe();
        const std::string save = ExpectASave(*c.game, c.pair, c.outcome);
        ASSERT_NO_FATAL_FAILURE(ExpectResumed(save));
    }
}

}  // namespace
}  // namespace e2e
