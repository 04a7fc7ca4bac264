#include "engine/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

const char* const DefaultLogFileName = "vantrell.log";
bool LogEnabled = true;

namespace {

const char* const BANNER = "Vantrell: Kestrune version 1.2";
const char* const SEPARATOR = "-----------------------------------------------------------------------";
constexpr uintmax_t ROTATE_ABOVE_BYTES = 10485760;  // 10 MiB; exactly this size stays

// Never destroyed: surfaces with static lifetime log their release warning
// during process exit, after every ordinary static object may be gone.
std::string& PathStorage()
{
    static std::string* path = new std::string(DefaultLogFileName);
    return *path;
}

std::string LocalTimeText(const char* pattern)
{
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    size_t n = std::strftime(text, sizeof text, pattern, &local);
    return std::string(text, n);
}

void PrintLine(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// A log of more than 10 MiB gets a time-stamped name beside it so that a fresh
// file starts. Any failure leaves the file where it is.
void RotateIfLarge(const std::string& fileName)
{
    if (fileName.empty())
        return;
    std::error_code ec;
    fs::path path(fileName);
    if (!fs::is_regular_file(path, ec))
        return;
    uintmax_t size = fs::file_size(path, ec);
    if (ec || size <= ROTATE_ABOVE_BYTES)
        return;
    fs::path rotated = path.parent_path() / (LocalTimeText("%Y-%m-%d__%H-%M-%S") + "__" + path.filename().string());
    if (fs::exists(rotated, ec))
        return;
    fs::rename(path, rotated, ec);
}

// Opens the log for appending, creating it when absent, but only as a regular
// file: a named pipe under the log's name would block the game on its first
// line (O_NONBLOCK makes that open fail at once), and a device or a directory
// is no log either. -1 when it is not a writable regular file.
int OpenLogFile(const std::string& path)
{
    if (path.empty())
        return -1;
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd == -1)
        return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// A warning or an error (level 1 or 2) that reaches no log file, because the
// log is off or its file cannot be opened for the line, goes to standard error, so a
// failed save is reported somewhere even with the log off (a read-only
// working directory, a full disk at start).
void WarnOnStandardError(const std::string& message, int level)
{
    if (level < 1)
        return;
    std::string line = message + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace

bool HasControlCharacters(const std::string& text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}

std::string EscapeControlCharacters(const std::string& text)
{
    static const char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 8);
    for (unsigned char c : text) {
        if (c >= 0x20 && c != 0x7f) {
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else {
            out += "\\x";
            out += HEX[c >> 4];
            out += HEX[c & 0xf];
        }
    }
    return out;
}

const std::string& LogFilePath() { return PathStorage(); }

int WriteLog(const std::string& text, int level)
{
    // Text read from files reaches the log and the terminal: a control
    // character would forge a line or drive the terminal, so it is written
    // as an escape. The line end is the log's own.
    std::string escaped;
    if (HasControlCharacters(text))
        escaped = EscapeControlCharacters(text);
    const std::string& message = escaped.empty() ? text : escaped;
    if (!LogEnabled) {
        WarnOnStandardError(message, level);
        return 1;
    }
    int result = 1;
    int fd = OpenLogFile(PathStorage());
    if (fd != -1) {
        std::string line = "Client: [" + LocalTimeText("%Y-%m-%d %H:%M:%S") + "] " + message + "\n";
        bool written = WriteAll(fd, line);
        if (close(fd) == 0 && written)
            result = 0;
    }
    if (result != 0) {
        PrintLine("Failed to log: " + message);
        WarnOnStandardError(message, level);
    }
    PrintLine(message);
    return result;
}

int OpenLog(const std::string& fileName)
{
    RotateIfLarge(fileName);
    PathStorage() = fileName;
    PrintLine("Using log: " + fileName);
    int result = WriteLog(BANNER, 0);
    if (result == 1) {
        PrintLine("Warning: Log file " + fileName + " is invalid.");
        if (fileName != DefaultLogFileName) {
            result = OpenLog(DefaultLogFileName);
        } else {
            PrintLine("Warning: Logging will not be available for this run");
            LogEnabled = false;
        }
    }
    WriteLog(SEPARATOR, 0);
    return result;
}

void ResetLog()
{
    PathStorage() = DefaultLogFileName;
    LogEnabled = true;
}
