// Two quit signals in a row against the real game under Xvfb, as a logout
// sends them (SIGTERM and right after it SIGHUP) and as impatient hands do
// (TERM then TERM, TERM then INT, INT then HUP), 0, 1, 10 and 50 ms apart:
// in play, and while an autosave is being written. Every run saves, exits
// with code 0, leaves no temporary file, and LOAD SAVED GAME resumes the
// save it left.
#include <signal.h>
#include <sys/inotify.h>
#include <poll.h>
#include <unistd.h>

#include <cstring>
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
// One minute of play makes the first autosave; the wait allows for a slow start.
const Ms AUTOSAVE_TIMEOUT = Seconds(80);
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
// file, made at the start of its write). False on timeout.
bool WaitForCreation(const std::string& dir, const std::string& name, Ms timeout)
{
    int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0)
        return false;
    bool seen = false;
    if (inotify_add_watch(fd, dir.c_str(), IN_CREATE) >= 0) {
        const Clock::time_point until = Clock::now() + timeout;
        alignas(inotify_event) char buffer[4096];
        while (!seen && Clock::now() < until) {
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

class QuitSignalsTest : public TitleMenuTest {
protected:
    // Sends the pair, then checks the exit and the save; the save's bytes.
    std::string SendPairAndExpectASave(const SignalPair& pair)
    {
        game->Signal(pair.first);
        if (pair.apartMs > 0)
            std::this_thread::sleep_for(Ms(pair.apartMs));
        game->Signal(pair.second);
        int code = -1;
        EXPECT_TRUE(game->WaitForExit(EXIT_TIMEOUT, &code)) << game->Describe();
        EXPECT_EQ(code, 0) << game->Describe();
        const std::string path = game->WorkDir() + "/vantrell.sav";
        EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << "a temporary file is left";
        const std::string save = ReadFile(path);
        std::vector<uint8_t> file(save.begin(), save.end()), payload;
        std::string why;
        EXPECT_TRUE(UnframeSavePayload(file, payload, why)) << why << game->Describe();
        bool named = false, failed = false;
        const std::string received = std::string("Received ") + QuitSignalName(pair.first);
        for (const std::string& line : game->LogLines()) {
            named = named || line.find(received) != std::string::npos;
            failed = failed || line.find("could not be saved") != std::string::npos;
        }
        EXPECT_TRUE(named) << "the log does not name the first signal" << game->Describe();
        EXPECT_FALSE(failed) << game->Describe();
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
            const std::string save = SendPairAndExpectASave(pair);
            ASSERT_NO_FATAL_FAILURE(ExpectResumed(save));
        }
    }
}

// The pair lands as the autosave's temporary file appears: the writer thread
// is writing, and the quit save waits for it and then writes its own. Each
// pair once, each gap once, as every case costs a minute of play.
TEST_F(QuitSignalsTest, TwoSignalsDuringAnAutosaveSaveTheGameAndExitWithCodeZero)
{
    for (int i = 0; i < 4; ++i) {
        const SignalPair pair{PAIRS[i][0], PAIRS[i][1], APART_MS[i]};
        SCOPED_TRACE(Name(pair));
        ASSERT_NO_FATAL_FAILURE(LaunchToMenu("", AUTOSAVE_EVERY_MINUTE));
        ASSERT_TRUE(StartNewGame(*game, font, STEP_TIMEOUT)) << game->Describe();
        ASSERT_TRUE(WaitForCreation(game->WorkDir(), "vantrell.sav.tmp", AUTOSAVE_TIMEOUT))
            << "no autosave began" << game->Describe();
        const std::string save = SendPairAndExpectASave(pair);
        ASSERT_NO_FATAL_FAILURE(ExpectResumed(save));
    }
}

}  // namespace
}  // namespace e2e
