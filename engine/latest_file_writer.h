// A thread that writes files so that the game thread never waits for the
// disk, and the newest always wins: the game thread hands it the bytes of a
// file and goes on; bytes it has not started on are replaced by newer ones,
// so the last handed over is the last written. The saved game and the
// settings each have one.
//
// The writer logs nothing itself (the log belongs to the game thread): what
// each write came to waits in TakeResults for its owner to log.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct FileWriteCounts {
    int handedOver = 0;  // files given to the writer
    int replaced = 0;    // files replaced (or dropped) before they were written
    int written = 0;     // files written
    int failed = 0;      // writes that failed
};

// One write that has ended: where, whether it was written and why not, and
// any notes the write made (engine/save_io.h WriteFileAtomically).
struct FileWriteResult {
    std::string path;
    bool written = false;
    std::string why;
    std::vector<std::string> notes;
};

// The notes of a write into the log, a "Warning" as a warning; for the
// writer's owner, on the game thread.
void LogWriteNotes(const FileWriteResult& result);

class LatestFileWriter {
public:
    // Writes bytes to path on the writer thread: true, or false with why.
    using WriteFunction = std::function<bool(const std::vector<uint8_t>& bytes, const std::string& path,
                                             std::string& why, std::vector<std::string>& notes)>;

    explicit LatestFileWriter(WriteFunction write);
    // Stopped (with what it holds written) before it goes.
    ~LatestFileWriter();
    LatestFileWriter(const LatestFileWriter&) = delete;
    LatestFileWriter& operator=(const LatestFileWriter&) = delete;

    // Hands bytes over for path, starting the thread if it is not running,
    // and returns at once. Bytes waiting unwritten are replaced and become
    // the spare buffer.
    void Hand(std::vector<uint8_t>&& bytes, const std::string& path);
    // A buffer the writer is done with, to make the next file in so that
    // nothing is allocated once the first is made; empty when it has none.
    std::vector<uint8_t> TakeSpare();
    // Waits until nothing is waiting and nothing is being written.
    void Finish();
    // Ends the thread: with DROP_WAITING bytes not yet started on are dropped
    // (the write in hand ends first), with WRITE_WAITING they are written.
    enum StopMode { DROP_WAITING, WRITE_WAITING };
    void Stop(StopMode mode);
    // The writes that ended since the last call, oldest first. One atomic
    // read when there are none, as on nearly every pass.
    std::vector<FileWriteResult> TakeResults();
    FileWriteCounts Counts();
    // Stops (dropping what waits) and forgets the counts, the spare buffer
    // and the results.
    void Reset();

private:
    void Loop();

    WriteFunction write_;
    std::mutex mutex_;              // guards every field below but resultsWaiting_ and thread_
    std::condition_variable wake_;  // bytes, or stop
    std::condition_variable idle_;  // nothing waiting and nothing in hand
    bool stop_ = false;
    bool hasPending_ = false;
    bool writing_ = false;
    std::vector<uint8_t> pending_;
    std::string pendingPath_;
    std::vector<uint8_t> spare_;
    std::vector<FileWriteResult> results_;
    std::atomic<bool> resultsWaiting_{false};
    FileWriteCounts counts_;
    std::mutex lifeMutex_;  // the thread is started and joined under it
    std::thread thread_;
};
