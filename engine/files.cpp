#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "engine/log.h"

namespace fs = std::filesystem;

std::multimap<std::string, std::string> PathCache;
const char* const SearchRoot = ".";

namespace {

// What one walk of a root found: for each file name, the first regular file
// of that name in walk order, which is what a walk for that name would stop
// at. Later look-ups under the same root are answered from here.
struct WalkIndex {
    bool made = false;
    std::string root;
    std::unordered_map<std::string, std::string> firstPath;
};

WalkIndex& Index()
{
    static WalkIndex index;
    return index;
}

// The file name of a path; a name without a directory part is its own key.
std::string FileNameKey(const std::string& name)
{
    fs::path path(name);
    return path.has_parent_path() ? path.filename().string() : name;
}

void LogEntryError(const fs::path& path, const std::string& message)
{
    WriteLog("Error: " + path.string() + " " + message, 0);
}

// Examines one entry of the walk: descends into a directory (not through a
// link, and not below the depth limit), records a regular file.
void VisitEntry(const fs::directory_entry& entry, std::vector<fs::directory_iterator>& stack, WalkIndex& index)
{
    std::error_code ec;
    fs::file_status status = entry.status(ec);
    if (fs::is_directory(status)) {
        if (entry.is_symlink(ec) || static_cast<int>(stack.size()) > SEARCH_MAX_DEPTH)
            return;
        fs::directory_iterator child(entry.path(), ec);
        if (ec)
            LogEntryError(entry.path(), ec.message());
        else
            stack.push_back(std::move(child));
        return;
    }
    if (!fs::is_regular_file(status))
        return;  // a pipe or a device is never a data file
    index.firstPath.emplace(entry.path().filename().string(), entry.path().string());
}

// Depth-first walk in listing order: a subdirectory's contents come right
// after its own entry. Links to directories are not followed. A directory that
// cannot be listed is logged and skipped.
void MakeIndex(const fs::path& root, WalkIndex& index)
{
    index = WalkIndex{};
    index.made = true;
    index.root = root.string();
    std::vector<fs::directory_iterator> stack;
    std::error_code ec;
    stack.emplace_back(root, ec);
    if (ec) {
        LogEntryError(root, ec.message());
        return;
    }
    while (!stack.empty()) {
        fs::directory_iterator& it = stack.back();
        if (it == fs::directory_iterator()) {
            stack.pop_back();
            continue;
        }
        const fs::directory_entry entry = *it;
        it.increment(ec);
        if (ec) {
            LogEntryError(entry.path(), ec.message());
            stack.back() = fs::directory_iterator();
            ec.clear();
        }
        try {
            VisitEntry(entry, stack, index);
        } catch (const std::exception& e) {
            LogEntryError(entry.path(), e.what());
        }
    }
}

void SetReason(std::string* reason, const std::string& text)
{
    if (reason)
        *reason = text;
}

}  // namespace

int OpenRegularFile(const std::string& path, std::string* reason)
{
    // O_NONBLOCK: opening a named pipe would otherwise wait for a writer.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd == -1) {
        SetReason(reason, std::strerror(errno));
        return -1;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        SetReason(reason, "not a regular file");
        return -1;
    }
    // Regular files never block; reads go on in the ordinary way.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

bool ReadFully(int fd, void* buffer, size_t n, std::string* reason)
{
    auto* at = static_cast<char*>(buffer);
    while (n > 0) {
        ssize_t got = read(fd, at, n);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            SetReason(reason, std::strerror(errno));
            return false;
        }
        if (got == 0) {
            SetReason(reason, "the file ended before its size");
            return false;
        }
        at += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

bool ReadRegularFile(const std::string& path, std::string& bytes, size_t maxBytes, std::string* reason)
{
    bytes.clear();
    int fd = OpenRegularFile(path, reason);
    if (fd == -1)
        return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0;
    if (!ok) {
        SetReason(reason, std::strerror(errno));
    } else if (static_cast<uint64_t>(info.st_size) > maxBytes) {
        SetReason(reason, "larger than " + std::to_string(maxBytes) + " bytes");
        ok = false;
    } else {
        bytes.resize(static_cast<size_t>(info.st_size));
        ok = ReadFully(fd, bytes.data(), bytes.size(), reason);
        if (!ok)
            bytes.clear();
    }
    close(fd);
    return ok;
}

bool FileExists(const std::string& name)
{
    int fd = OpenRegularFile(name);
    if (fd == -1)
        return false;
    close(fd);
    return true;
}

bool LookupPathCache(const std::string& name, std::vector<std::string>& paths)
{
    auto range = PathCache.equal_range(FileNameKey(name));
    for (auto it = range.first; it != range.second; ++it)
        paths.push_back(it->second);
    return !PathCache.empty();
}

bool SearchFileRecursive(const std::string& name, const std::string& root, std::string& foundPath)
{
    std::error_code ec;
    if (!fs::is_directory(fs::path(root), ec))
        return false;
    WriteLog("Performance warning: Recursive file search", 1);
    WalkIndex& index = Index();
    if (!index.made || index.root != fs::path(root).string())
        MakeIndex(fs::path(root), index);
    auto it = index.firstPath.find(FileNameKey(name));
    if (it == index.firstPath.end())
        return false;
    foundPath = it->second;
    return true;
}

bool ResolveFilePath(const std::string& name, std::string& foundPath)
{
    foundPath.clear();
    std::vector<std::string> paths;
    bool cacheFilled = LookupPathCache(name, paths);
    if (!paths.empty()) {
        foundPath = paths.front();
        if (paths.size() > 1)
            WriteLog("Warning: Multiple occurrences of the file " + name +
                         " were found in the path cache. Using the first encountered file: " + paths.front(),
                     1);
    }
    if (!cacheFilled)
        SearchFileRecursive(name, SearchRoot, foundPath);
    return !foundPath.empty();
}

bool FindDataFile(const std::string& name, std::string& foundPath)
{
    foundPath = name;
    if (FileExists(name))
        return true;
    if (ResolveFilePath(name, foundPath))
        return true;
    WriteLog("Error: Could not find file: " + name, 2);
    return false;
}

void ResetFileLookup()
{
    PathCache.clear();
    Index() = WalkIndex{};
}
