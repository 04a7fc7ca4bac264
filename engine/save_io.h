// The saved-game file: a little-endian byte stream with a header, and the
// safe way of writing it.
//
// File layout: the magic "VNTRSAVE", the format version (u32), the length of
// the payload (u32), the CRC-32 of the payload (u32), then the payload. The
// payload holds no pointers: records refer to each other by index, and times
// are stored relative to the moment of saving so that they can be rebased on
// the clock of the run that loads them.
//
// Writing goes to a temporary file in the same directory, which is flushed to
// the disk and then renamed over the old file, and the directory is flushed
// after the rename, so a crash, a power cut or a full disk never leaves a
// half-written save in place of a good one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Version 2 added the battle's counters; a version 1 save still loads, with
// them at 0.
constexpr uint32_t SAVE_FORMAT_VERSION = 2;
constexpr uint32_t SAVE_OLDEST_FORMAT_VERSION = 1;
constexpr size_t SAVE_HEADER_SIZE = 20;
// No real save comes near this; a bigger file is not read into memory.
constexpr size_t SAVE_MAX_PAYLOAD = 16u * 1024u * 1024u;

// How far from the moment of saving a time in a save may lie. Stamps come
// from the game clock at or before that moment, except the newest message's,
// which reads the tick count when it is posted, later in the same pass: a few
// milliseconds past the pass's clock. A minute allows any pass.
// The oldest are stamps still at their start value, 0, while the clock counts
// from the system's start: at most 2^32 ms (49.7 days) back, plus the play
// time of every later session, by which each load and save moves them back.
// Ten years is far beyond that and far from overflowing any difference the
// game takes; a time outside the range refuses the save.
constexpr int64_t SAVE_TIME_MAX_AGE_MS = 3650LL * 24 * 60 * 60 * 1000;
constexpr int64_t SAVE_TIME_MAX_AHEAD_MS = 60000;

class SaveWriter {
public:
    // Times are written as time - base (the game clock at the moment of saving).
    explicit SaveWriter(int64_t timeBase) : base(timeBase) {}

    void U8(uint8_t v) { bytes.push_back(v); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void U32(uint32_t v);
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void I64(int64_t v);
    void F32(float v);
    void F64(double v);
    void Str(const std::string& s);
    void Time(int64_t t);

    const std::vector<uint8_t>& Bytes() const { return bytes; }
    int64_t Base() const { return base; }
    // The earliest and the latest time written (the base when none was).
    int64_t EarliestTime() const { return earliest; }
    int64_t LatestTime() const { return latest; }

private:
    int64_t base;
    int64_t earliest = base;
    int64_t latest = base;
    std::vector<uint8_t> bytes;
};

// Reads what SaveWriter wrote. Every read checks that the bytes are there; the
// first failure sticks (Failed()) and names what was being read.
class SaveReader {
public:
    // Times read back are rebased onto timeBase (the game clock now).
    SaveReader(const uint8_t* data, size_t size, int64_t timeBase) : p(data), end(data + size), base(timeBase) {}

    bool U8(uint8_t& v);
    bool Bool(bool& v);
    bool U32(uint32_t& v);
    bool I32(int32_t& v);
    bool I64(int64_t& v);
    bool F32(float& v);
    bool F64(double& v);
    bool Str(std::string& s, size_t maxLength);
    // A time saved within SAVE_TIME_MAX_AGE_MS before the moment of saving and
    // SAVE_TIME_MAX_AHEAD_MS after it; anything else fails the read.
    bool Time(int64_t& t);
    // An index into a list of count entries, or -1 for none.
    bool Index(int32_t& v, int32_t count, const char* what);
    // A count of at most max records.
    bool Count(int32_t& v, int32_t max, const char* what);
    // A value that must lie in min..max.
    bool Range(int32_t& v, int32_t min, int32_t max, const char* what);

    bool Fail(const std::string& why);
    bool Failed() const { return failed; }
    bool AtEnd() const { return p == end; }
    const std::string& Error() const { return error; }

private:
    bool Take(void* out, size_t n);

    const uint8_t* p;
    const uint8_t* end;
    int64_t base;
    bool failed = false;
    std::string error;
};

// The two directions of one field list. A record type has one function
// template Visit(archive, record) naming its fields in order; run with a
// SaveOut it writes them, with a SaveIn it reads them back, so saving and
// loading cannot drift apart.
class SaveOut {
public:
    explicit SaveOut(SaveWriter& writer) : w(writer) {}
    static constexpr bool Loading = false;
    void Io(uint8_t& v) { w.U8(v); }
    void Io(bool& v) { w.Bool(v); }
    void Io(int32_t& v) { w.I32(v); }
    void Io(int64_t& v) { w.I64(v); }
    void Io(float& v) { w.F32(v); }
    void Io(double& v) { w.F64(v); }
    void Io(std::string& v) { w.Str(v); }
    void IoTime(int64_t& t) { w.Time(t); }
    template <class T, size_t N>
    void Io(T (&values)[N])
    {
        for (T& v : values)
            Io(v);
    }
    bool Ok() const { return true; }
    SaveWriter& Writer() { return w; }

private:
    SaveWriter& w;
};

class SaveIn {
public:
    explicit SaveIn(SaveReader& reader) : r(reader) {}
    static constexpr bool Loading = true;
    void Io(uint8_t& v) { r.U8(v); }
    void Io(bool& v) { r.Bool(v); }
    void Io(int32_t& v) { r.I32(v); }
    void Io(int64_t& v) { r.I64(v); }
    void Io(float& v) { r.F32(v); }
    void Io(double& v) { r.F64(v); }
    // Texts in a save are messages and names, never longer than this.
    void Io(std::string& v) { r.Str(v, 4096); }
    void IoTime(int64_t& t) { r.Time(t); }
    template <class T, size_t N>
    void Io(T (&values)[N])
    {
        for (T& v : values)
            Io(v);
    }
    bool Ok() const { return !r.Failed(); }
    SaveReader& Reader() { return r; }

private:
    SaveReader& r;
};

uint32_t Crc32(const uint8_t* data, size_t size);

// Header plus payload, as they go into the file.
std::vector<uint8_t> FrameSavePayload(const std::vector<uint8_t>& payload);
// Checks the header of a whole file image and hands out the payload and, when
// asked, its format version; false with the reason (bad magic, a version
// outside SAVE_OLDEST_FORMAT_VERSION..SAVE_FORMAT_VERSION, wrong length, bad
// checksum).
bool UnframeSavePayload(const std::vector<uint8_t>& file, std::vector<uint8_t>& payload, std::string& why,
                        uint32_t* version = nullptr);

// Writes bytes to path through a temporary file (path + ".tmp") in the same
// directory, synced and renamed over path; the directory is synced after the
// rename. Whatever stands at the temporary name from an earlier run (a file,
// a link, a named pipe, an empty directory) is removed first, with a log line,
// and never opened or followed. False with the reason when anything fails;
// path is then untouched. The warnings on the way (a stale temporary file
// removed, a directory that could not be flushed) go to the log, or into
// notes when given: the log is the game thread's, and a writer on another
// thread hands them over to it. Touches no other state, so any thread may
// call it, one at a time per path.
bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& why,
                         std::vector<std::string>* notes = nullptr);
// Reads a regular file of at most maxSize bytes. False with the reason when it
// is missing, not a regular file, too big or unreadable; missing is true when
// there is no file at all.
bool ReadWholeFile(const std::string& path, size_t maxSize, std::vector<uint8_t>& bytes, std::string& why,
                   bool& missing);
