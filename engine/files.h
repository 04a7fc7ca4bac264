// Finding and reading data files.
//
// Loaders first try a file under exactly the requested relative name. When it
// is not there, ResolveFilePath looks for a file with the same file name: in
// the path cache while the cache holds anything, otherwise in an index of the
// working directory made by one walk of the tree (each look-up is logged as a
// performance warning; the walk itself happens at most once per root).
//
// A data file counts only when it is a regular file or a link to one. A
// directory, a named pipe or a device under a data file's name is a missing
// file for every rule of the game: nothing opens it, so nothing can block on
// it or fail half-way through reading it.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <vector>

// File name -> full path; keys compare byte by byte (case-sensitive); values of
// one key keep their insertion order.
extern std::multimap<std::string, std::string> PathCache;

bool FileExists(const std::string& name);
bool ResolveFilePath(const std::string& name, std::string& foundPath);
bool LookupPathCache(const std::string& name, std::vector<std::string>& paths);
bool SearchFileRecursive(const std::string& name, const std::string& root, std::string& foundPath);

// The directory the fallback walk starts from: "." (the working directory).
extern const char* const SearchRoot;
// The walk goes no deeper than this many directory levels below its root: a
// game started from a home directory must not walk the whole disk.
constexpr int SEARCH_MAX_DEPTH = 8;

// Finds a file the way both loaders do (exact name, then ResolveFilePath);
// logs "Error: Could not find file: " + name and returns false when it is
// nowhere.
bool FindDataFile(const std::string& name, std::string& foundPath);

// Opens path for reading, without blocking, only when it is a regular file.
// Returns the descriptor, or -1 with *reason (if given) telling why: "not a
// regular file" or the system's text for the error.
int OpenRegularFile(const std::string& path, std::string* reason = nullptr);

// Reads a whole regular file of at most maxBytes into bytes. False, with
// bytes empty and *reason set, when the file is not a regular file, cannot be
// opened or read (an I/O error counts like a missing file), or is larger.
bool ReadRegularFile(const std::string& path, std::string& bytes, size_t maxBytes, std::string* reason = nullptr);

// Reads exactly n bytes from descriptor fd into buffer, going on after
// interrupted and short reads. False (and *reason) on an error or an early end.
bool ReadFully(int fd, void* buffer, size_t n, std::string* reason = nullptr);

// Empties the path cache and forgets the walk's index.
void ResetFileLookup();
