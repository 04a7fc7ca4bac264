/*
 * Turns saved-game fields into a checked byte image and back, and moves such images to and from
 * the disk. On the way out, SaveWriter collects fields in a growing buffer, FrameSavePayload puts
 * a header before them, and WriteFileAtomically swaps the result in for the old file. On the way
 * in, ReadWholeFile fetches the bytes, UnframeSavePayload checks them, and SaveReader takes the
 * fields out again. The stream carries no names or types, so fields must be read in exactly the
 * order they were written.
 */
#include "engine/save_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/log.h"

namespace {

// Eight characters without a terminating zero, so sizeof gives 8 and the version field starts
// right behind, at offset 8.
const char SAVE_MAGIC[8] = {'V', 'N', 'T', 'R', 'S', 'A', 'V', 'E'};

// Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit. Bytes 14 00 00 00 give 20 on any machine, at any alignment.
uint32_t ReadLe32(const uint8_t* b)
{
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
}

// Call it before any close or unlink, which may overwrite errno.
std::string Errno() { return std::strerror(errno); }

// Serves the wording of messages only. A link is recognised only if the mode came from lstat;
// character and block devices both end as "device".
const char* KindOfFile(mode_t mode)
{
    if (S_ISREG(mode))
        return "file";
    if (S_ISDIR(mode))
        return "directory";
    if (S_ISLNK(mode))
        return "symbolic link";
    if (S_ISFIFO(mode))
        return "named pipe";
    if (S_ISSOCK(mode))
        return "socket";
    return "device";
}

// O_EXCL with O_CREAT makes a new file or fails: it never opens what stands
// at the name, so a named pipe cannot block it and a link cannot lead it
// elsewhere.
int CreateNewFile(const std::string& path)
{
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
}

// A warning for the log, or for the caller to log when it writes from a
// thread of its own.
void Warn(std::vector<std::string>* notes, const std::string& text)
{
    if (notes)
        notes->push_back(text);
    else
        WriteLog(text, 1);
}

// Removes what an earlier run left at the temporary name. A link goes, not
// what it points at; a directory only when it is empty.
bool RemoveStale(const std::string& path, std::string& why, std::vector<std::string>* notes)
{
    struct stat st;
    // lstat looks at the name itself. With stat, a link to nothing would report ENOENT and pass
    // for gone, and the second attempt to create the file would fail on it again.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT)
            return true;  // gone in the meantime
        why = "cannot examine " + path + ": " + Errno();
        return false;
    }
    const char* kind = KindOfFile(st.st_mode);
    int removed = S_ISDIR(st.st_mode) ? ::rmdir(path.c_str()) : ::unlink(path.c_str());
    if (removed != 0) {
        why = std::string("cannot remove the ") + kind + " that stands at " + path + ": " + Errno();
        return false;
    }
    Warn(notes, std::string("Warning: Removed a stale ") + kind + " at " + path + " before saving");
    return true;
}

// "saves/a.sav" gives "saves", "a.sav" gives "." and "/a.sav" gives "/", where cutting at the
// slash would leave an empty name.
std::string DirectoryOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is only on the disk once the directory is.
bool SyncDirectory(const std::string& dir, std::string& why)
{
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        why = "cannot open " + dir + ": " + Errno();
        return false;
    }
    // The result and its reason are kept before the close, which may change errno.
    bool synced = ::fsync(fd) == 0;
    if (!synced)
        why = "cannot flush " + dir + ": " + Errno();
    ::close(fd);
    return synced;
}

}  // namespace

// Starts with Size() 0 over whatever the buffer holds. An empty buffer leaves no room, so the
// first write goes through Grow.
SaveWriter::SaveWriter(int64_t timeBase, std::vector<uint8_t>&& buffer) : base(timeBase), bytes(std::move(buffer))
{
    // A buffer written before keeps the size it was trimmed to; its capacity
    // beyond that is taken when the writing reaches it, without reallocating.
    begin = cursor = bytes.data();
    limit = begin + bytes.size();
}

// Called by Room when n bytes do not fit. With nothing allocated, a need of 8 gives 4096; with
// 4096 full, a need of 8 gives 8192. A buffer trimmed to 100 bytes with a capacity of 4096 goes
// back to 4096 without moving.
void SaveWriter::Grow(size_t n)
{
    size_t used = Size();
    // The capacity first, then double.
    size_t room = bytes.capacity();
    if (room < used + n) {
        room = bytes.size() * 2;
        room = room < used + n ? used + n : room;
        room = room < 4096 ? 4096 : room;
    }
    // This may move the storage, so all three pointers are rebuilt, the cursor from its offset.
    // Pointers obtained from Room earlier are no longer valid.
    bytes.resize(room);
    begin = bytes.data();
    cursor = begin + used;
    limit = begin + bytes.size();
}

void SaveWriter::Str(const std::string& s)
{
    // One request covers length and text, because a second could move the buffer and leave this
    // pointer dangling. "abc" takes 7 bytes: 03 00 00 00, then the letters without a terminator.
    uint8_t* at = Room(4 + s.size());
    Put32(at, static_cast<uint32_t>(s.size()));
    if (!s.empty())
        std::memcpy(at + 4, s.data(), s.size());
}

const std::vector<uint8_t>& SaveWriter::Bytes() const
{
    // Trimmed to what was written; the next write makes room again. Shrinking
    // keeps the allocation, so begin and cursor stay where they are.
    bytes.resize(Size());
    // With no room left, the next write must pass through Grow, which restores the vector's size
    // before anything is stored. The returned reference shows the trimmed bytes only until then.
    limit = cursor;
    return bytes;
}

std::vector<uint8_t> SaveWriter::TakeBytes()
{
    bytes.resize(Size());
    begin = cursor = limit = nullptr;
    // The move is needed because a member, unlike a local variable, would be copied on return. The
    // earliest and latest times are not reset.
    return std::move(bytes);
}

// Returns false in every case so that callers can return its result directly. Later reasons are
// dropped, since they tend to be consequences of the first.
bool SaveReader::Fail(const std::string& why)
{
    if (!failed) {
        failed = true;
        error = why;
    }
    return false;
}

bool SaveReader::Take(void* out, size_t n)
{
    if (failed)
        return false;
    // Compares with the bytes left instead of forming p + n, which could run past the buffer. On
    // failure neither p nor the output changes.
    if (static_cast<size_t>(end - p) < n)
        return Fail("the file ends early");
    std::memcpy(out, p, n);
    p += n;
    return true;
}

bool SaveReader::U8(uint8_t& v) { return Take(&v, 1); }

bool SaveReader::Bool(bool& v)
{
    uint8_t b = 0;
    if (!U8(b))
        return false;
    // Anything but 0 or 1 means the data is damaged or the reading is out of step, so it is
    // refused rather than taken for true.
    if (b > 1)
        return Fail("a flag holds " + std::to_string(b));
    v = b == 1;
    return true;
}

bool SaveReader::U32(uint32_t& v)
{
    uint8_t b[4];
    if (!Take(b, 4))
        return false;
    v = ReadLe32(b);
    return true;
}

bool SaveReader::I32(int32_t& v)
{
    uint32_t u = 0;
    if (!U32(u))
        return false;
    v = static_cast<int32_t>(u);
    return true;
}

bool SaveReader::I64(int64_t& v)
{
    uint32_t lo = 0, hi = 0;
    if (!U32(lo) || !U32(hi))
        return false;
    // The high half is widened before the shift, which would otherwise exceed its 32 bits. The low
    // half comes first, as in Put64: lo 0 and hi 1 give 4294967296.
    v = static_cast<int64_t>(static_cast<uint64_t>(hi) << 32 | lo);
    return true;
}

bool SaveReader::F32(float& v)
{
    uint32_t u = 0;
    if (!U32(u))
        return false;
    // Copies the bit pattern. A cast would convert the number instead: 0x3F800000 stands for 1.0,
    // not 1065353216.
    std::memcpy(&v, &u, sizeof v);
    return true;
}

bool SaveReader::F64(double& v)
{
    int64_t i = 0;
    if (!I64(i))
        return false;
    std::memcpy(&v, &i, sizeof v);
    return true;
}

bool SaveReader::Str(std::string& s, size_t maxLength)
{
    uint32_t n = 0;
    if (!U32(n))
        return false;
    // Checked before anything is allocated, so a damaged length cannot ask for gigabytes. The
    // string is untouched when the read fails.
    if (n > maxLength)
        return Fail("a text of " + std::to_string(n) + " characters");
    if (static_cast<size_t>(end - p) < n)
        return Fail("the file ends early");
    s.assign(reinterpret_cast<const char*>(p), n);
    p += n;
    return true;
}

bool SaveReader::Time(int64_t& t)
{
    int64_t relative = 0;
    if (!I64(relative))
        return false;
    // Named by the stored value: its negation can overflow.
    if (relative < -SAVE_TIME_MAX_AGE_MS)
        return Fail("a time of " + std::to_string(relative) + " ms, more than " +
                    std::to_string(SAVE_TIME_MAX_AGE_MS) + " ms before the moment of saving");
    if (relative > SAVE_TIME_MAX_AHEAD_MS)
        return Fail("a time " + std::to_string(relative) + " ms after the moment of saving (at most " +
                    std::to_string(SAVE_TIME_MAX_AHEAD_MS) + ")");
    // Both limits have been checked, so with a base of 500000 a stored -2000 becomes 498000.
    // Exactly 60000 ahead still passes, 60001 does not.
    t = base + relative;
    return true;
}

// With a count of 5 it accepts -1 to 4, with 0 only -1. Every failure leaves v at -1, so a caller
// that checks later does not hold a wild index.
bool SaveReader::Index(int32_t& v, int32_t count, const char* what)
{
    if (!I32(v) || failed) {
        v = -1;
        return false;
    }
    if (v < -1 || v >= count) {
        std::string why =
            std::string(what) + " index " + std::to_string(v) + " outside its list of " + std::to_string(count);
        v = -1;
        return Fail(why);
    }
    return true;
}

bool SaveReader::Count(int32_t& v, int32_t max, const char* what)
{
    // A failed count becomes 0, so a loop over it does nothing.
    return Range(v, 0, max, what);
}

bool SaveReader::Range(int32_t& v, int32_t min, int32_t max, const char* what)
{
    if (!I32(v) || failed) {
        v = min;
        return false;
    }
    if (v < min || v > max) {
        // The message is built first, while v still holds the offending value.
        std::string why = std::string(what) + " of " + std::to_string(v) + " outside " + std::to_string(min) +
                          ".." + std::to_string(max);
        v = min;
        return Fail(why);
    }
    return true;
}

// The common reflected CRC-32, with the register inverted at the start and the end; no bytes give
// 0. Changing the result would make existing saves fail their checksum.
uint32_t Crc32(const uint8_t* data, size_t size)
{
    // Eight bytes a step (table k gives the remainder of a byte followed by k
    // zero bytes), the rest one by one. Filled once, safely on whichever
    // thread comes first: the autosave writer frames its payloads on a
    // thread of its own.
    struct Tables {
        uint32_t entries[8][256];
        Tables()
        {
            for (uint32_t i = 0; i < 256; ++i) {
                uint32_t c = i;
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                entries[0][i] = c;
            }
            // Each row is derived from the one before it, so k must rise from 1.
            for (int k = 1; k < 8; ++k)
                for (uint32_t i = 0; i < 256; ++i)
                    entries[k][i] = (entries[k - 1][i] >> 8) ^ entries[0][entries[k - 1][i] & 0xFF];
        }
    };
    static const Tables tables;
    const auto& t = tables.entries;
    uint32_t crc = 0xFFFFFFFFu;
    for (; size >= 8; data += 8, size -= 8) {
        // The running remainder is 32 bits wide and so mixes into the first four bytes only. The
        // first byte has seven after it in the step and uses table 7, the last uses table 0. A
        // size of 20 takes two such steps and leaves four bytes for the loop below.
        uint32_t lo = crc ^ ReadLe32(data);
        uint32_t hi = ReadLe32(data + 4);
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
              t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    }
    for (; size > 0; ++data, --size)
        crc = t[0][(crc ^ *data) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::vector<uint8_t> FrameSavePayload(const std::vector<uint8_t>& payload)
{
    // The fields lie at offsets 8, 12 and 16 and the payload at 20, so a payload of 100 bytes
    // makes a file of 120.
    std::vector<uint8_t> out(SAVE_HEADER_SIZE + payload.size());
    std::memcpy(out.data(), SAVE_MAGIC, sizeof SAVE_MAGIC);
    SaveWriter::Put32(&out[8], SAVE_FORMAT_VERSION);
    SaveWriter::Put32(&out[12], static_cast<uint32_t>(payload.size()));
    SaveWriter::Put32(&out[16], Crc32(payload.data(), payload.size()));
    // With an empty payload there is no element at SAVE_HEADER_SIZE to take the address of.
    if (!payload.empty())
        std::memcpy(&out[SAVE_HEADER_SIZE], payload.data(), payload.size());
    return out;
}

bool UnframeSavePayload(const std::vector<uint8_t>& file, std::vector<uint8_t>& payload, std::string& why,
                        uint32_t* version)
{
    // The size is tested first, so that the magic and the three header fields are read within the
    // file.
    if (file.size() < SAVE_HEADER_SIZE || std::memcmp(file.data(), SAVE_MAGIC, sizeof SAVE_MAGIC) != 0) {
        why = "it is not a saved game of this game";
        return false;
    }
    uint32_t saved = ReadLe32(&file[8]);
    uint32_t length = ReadLe32(&file[12]);
    uint32_t crc = ReadLe32(&file[16]);
    // Tested before length and checksum, so a save from another format is reported as such and not
    // as damaged.
    if (saved < SAVE_OLDEST_FORMAT_VERSION || saved > SAVE_FORMAT_VERSION) {
        why = "it was saved in format version " + std::to_string(saved) + ", this game reads versions " +
              std::to_string(SAVE_OLDEST_FORMAT_VERSION) + " to " + std::to_string(SAVE_FORMAT_VERSION);
        return false;
    }
    // The subtraction cannot wrap after the size check above. Both a cut file and one with extra
    // bytes at the end are refused here.
    if (length != file.size() - SAVE_HEADER_SIZE) {
        why = "it should hold " + std::to_string(length) + " bytes of game but holds " +
              std::to_string(file.size() - SAVE_HEADER_SIZE);
        return false;
    }
    if (Crc32(&file[SAVE_HEADER_SIZE], length) != crc) {
        why = "its checksum does not match (the file is damaged)";
        return false;
    }
    // Payload and version are set only once every check has passed; on failure they keep what they
    // held.
    payload.assign(file.begin() + SAVE_HEADER_SIZE, file.end());
    if (version)
        *version = saved;
    return true;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes, std::string& why,
                         std::vector<std::string>* notes)
{
    // It must lie beside the target, because a rename cannot cross file systems.
    std::string temporary = path + ".tmp";
    int fd = CreateNewFile(temporary);
    // Only an occupied name earns a second attempt, and only one; if that fails too, the save is
    // given up.
    if (fd < 0 && errno == EEXIST) {
        if (!RemoveStale(temporary, why, notes))
            return false;
        fd = CreateNewFile(temporary);
    }
    if (fd < 0) {
        why = "cannot create " + temporary + ": " + Errno();
        return false;
    }
    size_t done = 0;
    // A write may take fewer bytes than offered, so each round goes on from done. An interrupted
    // call that wrote nothing is repeated; a result of 0 counts as failure rather than looping
    // forever.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            why = "cannot write " + temporary + ": " + Errno();
            ::close(fd);
            ::unlink(temporary.c_str());
            return false;
        }
        done += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        why = "cannot flush " + temporary + ": " + Errno();
        ::unlink(temporary.c_str());
        return false;
    }
    // Replaces the old file in one step. It must follow the flush, or a power cut could leave the
    // new name on contents that never reached the disk.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        why = "cannot rename " + temporary + " to " + path + ": " + Errno();
        ::unlink(temporary.c_str());
        return false;
    }
    // The new file is in place; only its lasting through a power cut is in
    // doubt, which is worth a line but does not make the save a failure.
    std::string syncWhy;
    if (!SyncDirectory(DirectoryOf(path), syncWhy))
        Warn(notes, "Warning: " + path + " may not survive a power cut: " + syncWhy);
    return true;
}

bool ReadWholeFile(const std::string& path, size_t maxSize, std::vector<uint8_t>& bytes, std::string& why,
                   bool& missing)
{
    missing = false;
    // O_NONBLOCK: a named pipe in the file's place must not hang the game.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Lets the caller tell an absent save from one that exists but cannot be opened.
        missing = errno == ENOENT;
        why = Errno();
        return false;
    }
    struct stat st;
    // Asks the open descriptor, not the path, so the file examined is the one that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ::close(fd);
        return false;
    }
    // Refused before the buffer is sized, so an oversized file costs no memory.
    if (static_cast<uint64_t>(st.st_size) > maxSize) {
        why = "too big (" + std::to_string(st.st_size) + " bytes)";
        ::close(fd);
        return false;
    }
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = Errno();
            ::close(fd);
            return false;
        }
        // The file became shorter after its size was taken; the resize below drops the unread
        // tail. Bytes added meanwhile are not read.
        if (n == 0)
            break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    ::close(fd);
    return true;
}
