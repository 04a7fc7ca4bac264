// Readers of the three star-system DAT files.
//
// Tokens come from the shared token reader (engine/tokens.h): runs of
// characters other than the six C white-space characters.
// Numbers are parsed with std::from_chars, which ignores the process locale:
// the keyboard driver calls setlocale(LC_ALL, ""), and under a decimal-comma
// locale strtod or stream extraction would read "1000.5" as 1000.
#include <charconv>
#include <climits>
#include <cmath>
#include <exception>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/tokens.h"

#include "space/star_system_files.h"

namespace {

// Longer tokens are malformed. Keeps memory bounded whatever the file holds;
// names and numbers of the game are far shorter.
constexpr size_t MAX_TOKEN_LENGTH = 255;

// Decimal positions beyond the int32 range would overflow the integer screen
// conversions of the space view, so the file may not put a ship there.
constexpr double MAX_DECIMAL_MAGNITUDE = 2147483647.0;

// A leading '+' is accepted as in the usual notation; from_chars does not take it.
const char* SkipPlus(const char* first, const char* last)
{
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-' && first[1] != '+')
        return first + 1;
    return first;
}

bool ParseInt32(std::string_view token, int32_t& out)
{
    const char* last = token.data() + token.size();
    const char* first = SkipPlus(token.data(), last);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(first, last, value, 10);
    if (ec != std::errc() || end != last)
        return false;
    out = value;
    return true;
}

bool ParseDecimal(std::string_view token, double& out)
{
    const char* last = token.data() + token.size();
    const char* first = SkipPlus(token.data(), last);
    double value = 0.0;
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || end != last)
        return false;
    if (!std::isfinite(value) || std::fabs(value) > MAX_DECIMAL_MAGNITUDE)
        return false;
    out = value;
    return true;
}

// Pulls typed values from a stream in file order. After the first missing or
// malformed value every further request fails, so a record is read with a
// chain of && and the caller's values stay at their defaults from there on.
class DatTokens {
public:
    explicit DatTokens(std::string_view text) : tokens(text) {}

    void StartRecord(int index) { record = index; }

    bool Word(std::string& out, const char* field)
    {
        if (!NextToken(field))
            return false;
        out.assign(token);
        return true;
    }

    bool Int(int32_t& out, const char* field, int32_t low = INT32_MIN, int32_t high = INT32_MAX)
    {
        int32_t value = 0;
        if (!NextToken(field))
            return false;
        if (!ParseInt32(token, value) || value < low || value > high)
            return Fail(field, false);
        out = value;
        return true;
    }

    bool Decimal(double& out, const char* field)
    {
        double value = 0.0;
        if (!NextToken(field))
            return false;
        if (!ParseDecimal(token, value))
            return Fail(field, false);
        out = value;
        return true;
    }

    bool Fail(const char* field, bool endedEarly)
    {
        result.complete = false;
        result.record = record;
        result.field = field;
        result.endedEarly = endedEarly;
        return false;
    }

    DatReadResult result;

private:
    bool NextToken(const char* field)
    {
        if (!result.complete)
            return false;
        if (!tokens.Next(token))
            return Fail(field, true);
        if (token.size() > MAX_TOKEN_LENGTH)
            return Fail(field, false);
        return true;
    }

    TokenReader tokens;
    std::string_view token;
    int record = 0;
};

// The whole stream as text; a stream that fails part-way gives what it
// delivered until then (its values then end early).
std::string StreamText(std::istream& in)
{
    std::ostringstream copy;
    try {
        copy << in.rdbuf();
    } catch (const std::exception&) {
    }
    return copy.str();
}

}  // namespace

DatReadResult ReadShipsDat(std::istream& in, ShipPlacement placements[HOSTILE_SHIP_COUNT])
{
    return ReadShipsDat(std::string_view(StreamText(in)), placements);
}

DatReadResult ReadPlanetsDat(std::istream& in, Planet planets[PLANET_COUNT])
{
    return ReadPlanetsDat(std::string_view(StreamText(in)), planets);
}

DatReadResult ReadSunsDat(std::istream& in, Sun suns[SUN_COUNT])
{
    return ReadSunsDat(std::string_view(StreamText(in)), suns);
}

DatReadResult ReadShipsDat(std::string_view text, ShipPlacement placements[HOSTILE_SHIP_COUNT])
{
    DatTokens t(text);
    std::string label;
    for (int i = 0; i < HOSTILE_SHIP_COUNT; ++i) {
        t.StartRecord(i);
        ShipPlacement& p = placements[i];
        if (!(t.Word(label, "label") && t.Decimal(p.x, "x") && t.Decimal(p.y, "y")))
            break;
    }
    return t.result;
}

DatReadResult ReadPlanetsDat(std::string_view text, Planet planets[PLANET_COUNT])
{
    DatTokens t(text);
    std::string label;
    std::string government;
    for (int i = 0; i < PLANET_COUNT; ++i) {
        t.StartRecord(i);
        Planet& p = planets[i];
        // planetType indexes the two type names the consoles print.
        if (!(t.Word(label, "label") && t.Word(p.name, "name") && t.Int(p.planetType, "type", 0, 1) &&
              t.Word(government, "government")))
            break;
        p.government = government == "FEDERATION" ? 1 : 0;
        if (!(t.Int(p.x, "x") && t.Int(p.y, "y") && t.Int(p.picture.left, "picture x1") &&
              t.Int(p.picture.top, "picture y1") && t.Int(p.picture.right, "picture x2") &&
              t.Int(p.picture.bottom, "picture y2")))
            break;
    }
    return t.result;
}

DatReadResult ReadSunsDat(std::string_view text, Sun suns[SUN_COUNT])
{
    DatTokens t(text);
    std::string label;
    for (int i = 0; i < SUN_COUNT; ++i) {
        t.StartRecord(i);
        Sun& s = suns[i];
        bool positionRead = t.Word(label, "label") && t.Int(s.x, "x") && t.Int(s.y, "y");
        // What was read of the position is the sun's own position too.
        s.baseX = s.x;
        s.baseY = s.y;
        if (!positionRead)
            break;
        // The parallax divides the ship's offset from the sun; 0 would divide by zero.
        int32_t parallax = 0;
        if (!t.Int(parallax, "parallax"))
            break;
        if (parallax == 0) {
            t.Fail("parallax", false);
            break;
        }
        s.parallax = parallax;
    }
    return t.result;
}
