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

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

// Version 2 added the battle's counters, version 3 its difficulty; an older
// save still loads, with the counters at 0 and the default difficulty.
constexpr uint32_t SAVE_FORMAT_VERSION = 3;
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

// Fields go straight into the room of a buffer that grows by doubling; a
// buffer handed in (one written before, whose bytes are overwritten) keeps
// its room, so that a game saved again and again allocates nothing.
class SaveWriter {
public:
    // The file is little-endian: on such a machine a value is its own bytes.
    static constexpr bool LITTLE_ENDIAN_MACHINE = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

    // Times are written as time - base (the game clock at the moment of saving).
    // Writes into buffer's room, whatever it holds.
    explicit SaveWriter(int64_t timeBase, std::vector<uint8_t>&& buffer = {});
    // It points into its own buffer.
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    void U8(uint8_t v) { *Room(1) = v; }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void U32(uint32_t v) { Put32(Room(4), v); }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void I64(int64_t v) { Put64(Room(8), static_cast<uint64_t>(v)); }
    void F32(float v)
    {
        uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        U32(u);
    }
    void F64(double v)
    {
        uint64_t u;
        std::memcpy(&u, &v, sizeof u);
        Put64(Room(8), u);
    }
    void Str(const std::string& s);
    void Time(int64_t t)
    {
        earliest = t < earliest ? t : earliest;
        latest = t > latest ? t : latest;
        I64(t - base);
    }
    // Tables of values, as the same calls one by one would write them.
    void U8s(const uint8_t* v, size_t n)
    {
        if (n > 0)
            std::memcpy(Room(n), v, n);
    }
    void I32s(const int32_t* v, size_t n)
    {
        uint8_t* at = Room(4 * n);
        if (LITTLE_ENDIAN_MACHINE) {
            if (n > 0)
                std::memcpy(at, v, 4 * n);
            return;
        }
        for (size_t i = 0; i < n; ++i)
            Put32(at + 4 * i, static_cast<uint32_t>(v[i]));
    }
    void F64s(const double* v, size_t n)
    {
        uint8_t* at = Room(8 * n);
        if (LITTLE_ENDIAN_MACHINE) {
            if (n > 0)
                std::memcpy(at, v, 8 * n);
            return;
        }
        for (size_t i = 0; i < n; ++i) {
            uint64_t u;
            std::memcpy(&u, &v[i], sizeof u);
            Put64(at + 8 * i, u);
        }
    }

    // For SaveRun: room for at most most bytes, and where the run ended with
    // the earliest and latest time it wrote.
    uint8_t* BeginRun(size_t most) { return Room(most); }
    void EndRun(uint8_t* end, int64_t runEarliest, int64_t runLatest)
    {
        cursor = end;
        earliest = runEarliest < earliest ? runEarliest : earliest;
        latest = runLatest > latest ? runLatest : latest;
    }

    // Little-endian whatever the machine.
    static void Put32(uint8_t* at, uint32_t v)
    {
        if (LITTLE_ENDIAN_MACHINE) {
            std::memcpy(at, &v, sizeof v);
            return;
        }
        at[0] = static_cast<uint8_t>(v);
        at[1] = static_cast<uint8_t>(v >> 8);
        at[2] = static_cast<uint8_t>(v >> 16);
        at[3] = static_cast<uint8_t>(v >> 24);
    }
    static void Put64(uint8_t* at, uint64_t v)
    {
        if (LITTLE_ENDIAN_MACHINE) {
            std::memcpy(at, &v, sizeof v);
            return;
        }
        Put32(at, static_cast<uint32_t>(v));
        Put32(at + 4, static_cast<uint32_t>(v >> 32));
    }

    // What was written. Bytes leaves the writer able to write on; TakeBytes
    // hands the buffer over and leaves the writer empty.
    const std::vector<uint8_t>& Bytes() const;
    std::vector<uint8_t> TakeBytes();
    size_t Size() const { return static_cast<size_t>(cursor - begin); }
    int64_t Base() const { return base; }
    // The earliest and the latest time written (the base when none was).
    int64_t EarliestTime() const { return earliest; }
    int64_t LatestTime() const { return latest; }

private:
    // n bytes of room at the end of what was written.
    uint8_t* Room(size_t n)
    {
        if (static_cast<size_t>(limit - cursor) < n)
            Grow(n);
        uint8_t* at = cursor;
        cursor += n;
        return at;
    }
    void Grow(size_t n);

    int64_t base;
    int64_t earliest = base;
    int64_t latest = base;
    // Its size is the room; what was written runs from begin to cursor.
    mutable std::vector<uint8_t> bytes;
    uint8_t* begin = nullptr;
    uint8_t* cursor = nullptr;
    mutable uint8_t* limit = nullptr;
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
    template <size_t N>
    void Io(uint8_t (&values)[N])
    {
        w.U8s(values, N);
    }
    template <size_t N>
    void Io(int32_t (&values)[N])
    {
        w.I32s(values, N);
    }
    template <size_t N>
    void Io(double (&values)[N])
    {
        w.F64s(values, N);
    }
    bool Ok() const { return true; }
    SaveWriter& Writer() { return w; }

private:
    SaveWriter& w;
};

// Writes a run of records of fixed-size fields as SaveOut does, with one
// check for room for the whole run. Made with the greatest size the run can
// take: no field is written in more bytes than it takes in memory, so the
// sizeof of the records written (plus the extra values put) is enough. Its
// cursor is its own, not the writer's, so that the compiler keeps it in a
// register instead of reading it back after each byte stored. Texts, whose
// length varies, go through the writer itself.
class SaveRun {
public:
    SaveRun(SaveWriter& writer, size_t most)
        : w(writer), p(writer.BeginRun(most)), base(writer.Base()), earliest(base), latest(base)
#ifndef NDEBUG
          , end(p + most)
#endif
    {
    }
    ~SaveRun() { Finish(); }
    SaveRun(const SaveRun&) = delete;
    SaveRun& operator=(const SaveRun&) = delete;

    static constexpr bool Loading = false;
    void Io(const uint8_t& v) { *p++ = v; }
    void Io(const bool& v) { *p++ = v ? 1 : 0; }
    void Io(const int32_t& v) { Put32(static_cast<uint32_t>(v)); }
    void Io(const int64_t& v) { Put64(static_cast<uint64_t>(v)); }
    void Io(const float& v)
    {
        uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        Put32(u);
    }
    void Io(const double& v)
    {
        uint64_t u;
        std::memcpy(&u, &v, sizeof u);
        Put64(u);
    }
    void Io(const std::string&) = delete;
    void IoTime(const int64_t& t)
    {
        earliest = t < earliest ? t : earliest;
        latest = t > latest ? t : latest;
        Put64(static_cast<uint64_t>(t - base));
    }
    template <class T, size_t N>
    void Io(const T (&values)[N])
    {
        // Numbers of the widths above are their own bytes on such a machine.
        if (SaveWriter::LITTLE_ENDIAN_MACHINE && std::is_arithmetic<T>::value && !std::is_same<T, bool>::value) {
            std::memcpy(p, values, sizeof values);
            p += sizeof values;
            return;
        }
        for (const T& v : values)
            Io(v);
    }
    bool Ok() const { return true; }

    // Ends the run; the writer writes on after it.
    void Finish()
    {
        if (!p)
            return;
        assert(p <= end && "a run wrote more than it made room for");
        w.EndRun(p, earliest, latest);
        p = nullptr;
    }

private:
    void Put32(uint32_t v)
    {
        SaveWriter::Put32(p, v);
        p += 4;
    }
    void Put64(uint64_t v)
    {
        SaveWriter::Put64(p, v);
        p += 8;
    }

    SaveWriter& w;
    uint8_t* p;
    int64_t base;
    int64_t earliest;
    int64_t latest;
#ifndef NDEBUG
    uint8_t* end;
#endif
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
