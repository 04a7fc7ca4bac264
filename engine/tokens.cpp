/*
 * Cuts a text in memory into tokens and converts single tokens to numbers. A reader only moves
 * forward, so a second pass needs a new one. Tokens point into the original text, which must
 * outlive them.
 */
#include "engine/tokens.h"

bool IsTokenSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool TokenReader::Next(std::string_view& token)
{
    while (position < text.size() && IsTokenSpace(static_cast<unsigned char>(text[position])))
        ++position;
    size_t start = position;
    while (position < text.size() && !IsTokenSpace(static_cast<unsigned char>(text[position])))
        ++position;
    token = text.substr(start, position - start);
    // Empty only at the end of the text, and further calls stay there.
    return !token.empty();
}

namespace {

bool HexDigit(char c, int64_t& value)
{
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else
        return false;
    return true;
}

}  // namespace

bool ParseHexInt32(std::string_view token, int32_t& out)
{
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) {
        negative = token[i] == '-';
        ++i;
    }
    // A bare "0x" is skipped here and then fails the length test below; a lone "0" is parsed as a
    // digit.
    if (i + 1 < token.size() && token[i] == '0' && (token[i + 1] == 'x' || token[i + 1] == 'X'))
        i += 2;
    // Magnitude limit: 0x7FFFFFFF, or 0x80000000 for a negative value.
    const int64_t limit = negative ? 0x80000000LL : 0x7FFFFFFFLL;
    int64_t magnitude = 0;
    if (i == token.size())
        return false;
    for (; i < token.size(); ++i) {
        int64_t digit = 0;
        if (!HexDigit(token[i], digit))
            return false;
        magnitude = magnitude * 16 + digit;
        // Checking after each digit keeps the 64-bit sum from overflowing on long tokens.
        // "80000000" fails, while "-80000000" gives the lowest int32.
        if (magnitude > limit)
            return false;
    }
    // Written only on success, and negated in 64 bits because 0x80000000 has no positive int32.
    out = static_cast<int32_t>(negative ? -magnitude : magnitude);
    return true;
}
