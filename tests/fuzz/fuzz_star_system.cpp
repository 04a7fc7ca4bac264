// Any bytes as each of the three star-system files: no crash, no hang, no
// non-finite or out-of-range position stored, no zero parallax.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "space/star_system.h"

// Feeds the same text to three readers, each through a fresh stream so that it starts at the first
// byte, and aborts when a stored record breaks a rule. Positions need both tests, since a NaN
// compares false with the limit; 2147483647 is the largest signed 32-bit value. Planets and suns
// start from defaults, so a record left untouched is checked as well.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);

    ShipPlacement ships[HOSTILE_SHIP_COUNT];
    std::istringstream shipsIn(text);
    ReadShipsDat(shipsIn, ships);
    for (const ShipPlacement& p : ships)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 2147483647.0 ||
            std::fabs(p.y) > 2147483647.0)
            std::abort();

    Planet planets[PLANET_COUNT] = {DefaultPlanet(0), DefaultPlanet(1), DefaultPlanet(2)};
    std::istringstream planetsIn(text);
    ReadPlanetsDat(planetsIn, planets);
    for (const Planet& p : planets)
        if (p.planetType < 0 || p.planetType > 1 || p.name.size() > 255)
            std::abort();

    Sun suns[SUN_COUNT] = {DefaultSun(0), DefaultSun(1), DefaultSun(2)};
    std::istringstream sunsIn(text);
    ReadSunsDat(sunsIn, suns);
    for (const Sun& s : suns)
        if (s.parallax == 0)
            std::abort();
    return 0;
}
