// White-space separated tokens of a text data file held in memory: the one
// reader of the star-system files and the deck-map files.
//
// White space is the six C white-space characters; anything else belongs to a
// token, so line structure does not matter. A token is a view into the text:
// nothing is copied, and a token as long as the whole file costs no memory.
// The loaders read their file whole first (engine/files.h), so no stream and
// no stream error is ever involved in parsing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class TokenReader {
public:
    explicit TokenReader(std::string_view text) : text(text) {}

    // The next token; false (and an empty token) at the end of the text.
    bool Next(std::string_view& token);

private:
    std::string_view text;
    size_t position = 0;
};

bool IsTokenSpace(int c);

// A signed 32-bit hexadecimal value: an optional sign, an optional 0x or 0X,
// then at least one hex digit (either case) and nothing else. A magnitude
// beyond the int32 range is not a value either.
bool ParseHexInt32(std::string_view token, int32_t& out);
