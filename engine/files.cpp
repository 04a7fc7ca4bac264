#include "engine/files.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/log.h"

namespace fs = std::filesystem;

std::multimap<std::string, std::string> PathCache;
const char* const SearchRoot = ".";

namespace {

// The file name of a path; a name without a directory part is its own key.
std::string FileNameKey(const std::string& name)
{
    fs::path path(name);
    return path.has_parent_path() ? path.filename().string() : name;
}

// Depth-first walk in listing order: a subdirectory's contents come right
// after its own entry. Links to directories are not followed. A directory that
// cannot be listed is logged and skipped.
bool WalkForFile(const fs::path& root, const std::string& key, std::string& foundPath)
{
    std::vector<fs::directory_iterator> stack;
    std::error_code ec;
    stack.emplace_back(root, ec);
    if (ec) {
        WriteLog("Error: " + root.string() + " " + ec.message(), 0);
        return false;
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
            WriteLog("Error: " + entry.path().string() + " " + ec.message(), 0);
            stack.back() = fs::directory_iterator();
            ec.clear();
        }
        try {
            std::error_code statusError;
            fs::file_status status = entry.status(statusError);
            if (fs::is_directory(status)) {
                if (!entry.is_symlink(statusError)) {
                    fs::directory_iterator child(entry.path(), statusError);
                    if (statusError)
                        WriteLog("Error: " + entry.path().string() + " " + statusError.message(), 0);
                    else
                        stack.push_back(std::move(child));
                }
                continue;
            }
            if (entry.path().filename().string() == key) {
                foundPath = entry.path().string();
                return true;
            }
        } catch (const std::exception& e) {
            WriteLog("Error: " + entry.path().string() + " " + e.what(), 0);
        }
    }
    return false;
}

}  // namespace

bool FileExists(const std::string& name)
{
    std::FILE* file = std::fopen(name.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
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
    return WalkForFile(fs::path(root), FileNameKey(name), foundPath);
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

void ResetFileLookup() { PathCache.clear(); }
