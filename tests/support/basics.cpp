/*
 * Splits text, reads files and overrides environment variables; ScopedEnv saves the old value
 * before its first Set and hands it back to Set on destruction.
 */
#include "support/basics.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        // Steps over the newline, so "a\n" gives one line and "a\n\nb" gives three, the middle one
        // empty.
        start = end + 1;
    }
    return lines;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name(name)
{
    // Copied into a string, because setenv may invalidate the pointer.
    if (const char* old = std::getenv(name))
        previous = old;
    Set(value);
}

ScopedEnv::~ScopedEnv() { Set(previous ? previous->c_str() : nullptr); }

void ScopedEnv::Set(const char* value)
{
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}
