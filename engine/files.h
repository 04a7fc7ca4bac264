// Finding data files.
//
// Loaders first try a file under exactly the requested relative name. When it
// is not there, ResolveFilePath looks for a file with the same file name: in
// the path cache while the cache holds anything, otherwise by walking the
// working directory (logged as a performance warning).
#pragma once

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

// Finds a file the way both loaders do (exact name, then ResolveFilePath);
// logs "Error: Could not find file: " + name and returns false when it is
// nowhere.
bool FindDataFile(const std::string& name, std::string& foundPath);

// Empties the path cache.
void ResetFileLookup();
