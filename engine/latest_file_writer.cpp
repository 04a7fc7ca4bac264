/*
 * Passes files from the caller to a writer thread through a single waiting slot. Hand fills the
 * slot and wakes Loop, which empties it, runs write_ with mutex_ released and queues the outcome
 * for TakeResults. Used buffers return through spare_. Stop joins while holding lifeMutex_, which
 * Loop itself never takes, so the thread can still end.
 */
#include "engine/latest_file_writer.h"

#include "engine/log.h"

void LogWriteNotes(const FileWriteResult& result)
{
    // rfind from position 0 matches only at the start, so "Warning" further into a note leaves it
    // at level 0.
    for (const std::string& note : result.notes)
        WriteLog(note, note.rfind("Warning", 0) == 0 ? 1 : 0);
}

LatestFileWriter::LatestFileWriter(WriteFunction write) : write_(std::move(write)) {}

LatestFileWriter::~LatestFileWriter() { Stop(WRITE_WAITING); }

namespace {

// Keeps the bigger of the two buffers as the spare; the other is freed by
// the caller.
void KeepBigger(std::vector<uint8_t>& spare, std::vector<uint8_t>& buffer)
{
    if (buffer.capacity() > spare.capacity())
        spare.swap(buffer);
}

}  // namespace

void LatestFileWriter::Loop()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || hasPending_; });
        // Waiting bytes outrank stop_: they are written first, and the thread ends on a later
        // pass.
        if (!hasPending_)
            return;  // stop, with nothing left to write
        std::vector<uint8_t> bytes;
        bytes.swap(pending_);
        FileWriteResult result;
        result.path = pendingPath_;
        // Both flags change under one hold of the lock, so Finish never sees a file as neither
        // waiting nor being written.
        hasPending_ = false;
        writing_ = true;
        lock.unlock();

        result.written = write_(bytes, result.path, result.why, result.notes);

        lock.lock();
        KeepBigger(spare_, bytes);
        writing_ = false;
        ++(result.written ? counts_.written : counts_.failed);
        results_.push_back(std::move(result));
        resultsWaiting_.store(true, std::memory_order_release);
        idle_.notify_all();
    }
}

void LatestFileWriter::Hand(std::vector<uint8_t>&& bytes, const std::string& path)
{
    {
        std::lock_guard<std::mutex> life(lifeMutex_);
        if (!thread_.joinable())
            thread_ = std::thread(&LatestFileWriter::Loop, this);
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (hasPending_)
            ++counts_.replaced;
        // Three files handed over before the thread wakes give handedOver 3, replaced 2 and one
        // write.
        pending_.swap(bytes);
        pendingPath_ = path;
        hasPending_ = true;
        ++counts_.handedOver;
        // The bytes replaced, if any, are the next file's buffer.
        KeepBigger(spare_, bytes);
    }
    wake_.notify_one();
}

std::vector<uint8_t> LatestFileWriter::TakeSpare()
{
    std::vector<uint8_t> buffer;
    std::lock_guard<std::mutex> lock(mutex_);
    buffer.swap(spare_);
    return buffer;
}

void LatestFileWriter::Finish()
{
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [&] { return !hasPending_ && !writing_; });
}

void LatestFileWriter::Stop(StopMode mode)
{
    std::lock_guard<std::mutex> life(lifeMutex_);
    if (!thread_.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (mode == DROP_WAITING && hasPending_) {
            hasPending_ = false;
            pending_.clear();
            ++counts_.replaced;
        }
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    std::lock_guard<std::mutex> lock(mutex_);
    // Left set, this would end the next thread Hand starts as soon as its slot was empty.
    stop_ = false;
}

std::vector<FileWriteResult> LatestFileWriter::TakeResults()
{
    std::vector<FileWriteResult> results;
    // A result queued just after this read is picked up by the next call.
    if (!resultsWaiting_.load(std::memory_order_acquire))
        return results;
    std::lock_guard<std::mutex> lock(mutex_);
    results.swap(results_);
    resultsWaiting_.store(false, std::memory_order_relaxed);
    return results;
}

FileWriteCounts LatestFileWriter::Counts()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return counts_;
}

void LatestFileWriter::Reset()
{
    // Joining first keeps a write in hand from adding its result or count after the clearing
    // below.
    Stop(DROP_WAITING);
    std::lock_guard<std::mutex> lock(mutex_);
    counts_ = FileWriteCounts();
    spare_ = std::vector<uint8_t>();
    results_.clear();
    resultsWaiting_.store(false, std::memory_order_relaxed);
}
