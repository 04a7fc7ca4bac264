// Plain helpers that both test binaries use, the headless unit tests and the
// end-to-end tests: they need nothing of the game.
#pragma once

#include <optional>
#include <string>
#include <vector>

// The lines of text without their '\n'; a last line without one counts, an
// empty text has none.
std::vector<std::string> Lines(const std::string& text);

// The file's bytes; "" when it cannot be read.
std::string ReadFile(const std::string& path);

// An environment variable set (or, given null, unset) for the object's
// lifetime and put back as it was after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    // Sets the variable again (null unsets it); the destructor still puts
    // back the value from before the object.
    void Set(const char* value);

private:
    const char* name;
    std::optional<std::string> previous;
};
