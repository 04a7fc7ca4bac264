#include "core/autosave.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "core/end_of_battle.h"
#include "core/game_state.h"
#include "core/save_game.h"
#include "core/settings.h"
#include "engine/game_clock.h"
#include "engine/log.h"
#include "engine/save_io.h"

namespace {

constexpr int64_t MS_PER_MINUTE = 60000;

// The writer thread and what passes between it and the game thread. Every
// field but linesWaiting is guarded by mutex; thread is started and joined
// under lifeMutex.
struct Writer {
    std::mutex mutex;
    std::condition_variable wake;  // a payload, or stop
    std::condition_variable idle;  // nothing waiting and nothing in hand
    bool stop = false;
    bool hasPending = false;
    std::vector<uint8_t> pending;
    // A payload written or replaced, kept for the next one to be made in.
    std::vector<uint8_t> spare;
    std::string pendingPath;
    bool writing = false;
    std::vector<std::string> lines;  // for the log, written by the game thread
    std::atomic<bool> linesWaiting{false};
    AutosaveCounts counts;

    std::mutex lifeMutex;
    std::thread thread;
};

// Never destroyed: a joinable std::thread destroyed at process exit would
// end the process, and the game may exit with the writer idle but alive.
Writer& TheWriter()
{
    static Writer* writer = new Writer;
    return *writer;
}

// Play time since the last autosave; the game thread's alone.
int64_t PlayMs = 0;

// Called under the mutex. Keeps the bigger of the two buffers; the other is
// freed by the caller.
void KeepAsSpare(Writer& w, std::vector<uint8_t>& buffer)
{
    if (buffer.capacity() > w.spare.capacity())
        w.spare.swap(buffer);
}

void WriterLoop()
{
    Writer& w = TheWriter();
    std::unique_lock<std::mutex> lock(w.mutex);
    for (;;) {
        w.wake.wait(lock, [&] { return w.stop || w.hasPending; });
        if (!w.hasPending)
            return;  // stop
        std::vector<uint8_t> payload;
        payload.swap(w.pending);
        std::string path = w.pendingPath;
        w.hasPending = false;
        w.writing = true;
        lock.unlock();

        std::vector<std::string> notes;
        std::string why;
        bool written = WriteFileAtomically(path, FrameSavePayload(payload), why, &notes);

        lock.lock();
        KeepAsSpare(w, payload);
        w.writing = false;
        w.lines.insert(w.lines.end(), notes.begin(), notes.end());
        if (written) {
            ++w.counts.written;
            w.lines.push_back("Autosaved the game to " + path);
        } else {
            ++w.counts.failed;
            w.lines.push_back("Warning: The game could not be autosaved: " + why +
                              "; the older save is kept and the next autosave tries again");
        }
        w.linesWaiting = !w.lines.empty();
        w.idle.notify_all();
    }
}

// The writer's lines into the log, on the calling (game) thread. One atomic
// read when there are none, which is nearly every pass.
void LogWriterLines()
{
    Writer& w = TheWriter();
    if (!w.linesWaiting.load(std::memory_order_acquire))
        return;
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        lines.swap(w.lines);
        w.linesWaiting = false;
    }
    for (const std::string& line : lines)
        WriteLog(line, line.rfind("Warning", 0) == 0 ? 1 : 0);
}

// Where the quit save goes: the working directory of this moment, so that
// the writer does not depend on the directory the game is in when it writes.
std::string SavePath()
{
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::current_path(ec);
    if (ec)
        return SaveFileName;
    return (dir / SaveFileName).string();
}

}  // namespace

void AutosaveAfterPass()
{
    LogWriterLines();
    int minutes = GetSetting(SETTING_AUTOSAVE);
    if (minutes == 0) {
        // Switched on later, the first autosave comes a whole interval on.
        PlayMs = 0;
        return;
    }
    // A finished game is never written back: its save is gone for good.
    if (QuitRequested || BattleOver())
        return;
    // The play clock moves only while the game is played.
    if (GameClock.delta > 0)
        PlayMs += GameClock.delta;
    if (PlayMs < minutes * MS_PER_MINUTE)
        return;
    // Counted from this attempt, whatever its outcome: a failed save is tried
    // again at the next interval, not on every pass.
    PlayMs = 0;
    HandGameToAutosaveWriter(SavePath());
}

void HandGameToAutosaveWriter(const std::string& path)
{
    HandAutosaveToWriter(SaveGamePayload(TakeAutosaveBuffer()), path);
}

std::vector<uint8_t> TakeAutosaveBuffer()
{
    Writer& w = TheWriter();
    std::vector<uint8_t> buffer;
    std::lock_guard<std::mutex> lock(w.mutex);
    buffer.swap(w.spare);
    return buffer;
}

void HandAutosaveToWriter(std::vector<uint8_t>&& payload, const std::string& path)
{
    Writer& w = TheWriter();
    {
        std::lock_guard<std::mutex> life(w.lifeMutex);
        if (!w.thread.joinable())
            w.thread = std::thread(WriterLoop);
    }
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        if (w.hasPending)
            ++w.counts.replaced;
        w.pending.swap(payload);
        w.pendingPath = path;
        w.hasPending = true;
        ++w.counts.handedOver;
        // The payload replaced, if any, is the next one's buffer.
        KeepAsSpare(w, payload);
    }
    w.wake.notify_one();
}

void FinishAutosaveWrites()
{
    Writer& w = TheWriter();
    {
        std::unique_lock<std::mutex> lock(w.mutex);
        w.idle.wait(lock, [&] { return !w.hasPending && !w.writing; });
    }
    LogWriterLines();
}

void StopAutosaveWriter()
{
    Writer& w = TheWriter();
    {
        std::lock_guard<std::mutex> life(w.lifeMutex);
        if (w.thread.joinable()) {
            {
                std::lock_guard<std::mutex> lock(w.mutex);
                if (w.hasPending) {
                    w.hasPending = false;
                    w.pending.clear();
                    ++w.counts.replaced;
                }
                w.stop = true;
            }
            w.wake.notify_one();
            w.thread.join();
            std::lock_guard<std::mutex> lock(w.mutex);
            w.stop = false;
        }
    }
    LogWriterLines();
}

AutosaveCounts AutosaveStatistics()
{
    Writer& w = TheWriter();
    std::lock_guard<std::mutex> lock(w.mutex);
    return w.counts;
}

int64_t AutosavePlayTimeMs() { return PlayMs; }

void ResetAutosave()
{
    StopAutosaveWriter();
    Writer& w = TheWriter();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.counts = AutosaveCounts();
        w.spare = std::vector<uint8_t>();
        w.lines.clear();
        w.linesWaiting = false;
    }
    PlayMs = 0;
}
