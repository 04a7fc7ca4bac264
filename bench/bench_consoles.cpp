// One frame of each bridge console, drawn and presented as the main loop
// does it, over the real pictures and the star system of the game directory.
// Compare each with BM_BareFrame of the same run.
#include <benchmark/benchmark.h>

#include <string>

#include "app/reset_game.h"
#include "bench_support.h"
#include "consoles/comms_console.h"
#include "consoles/manual_console.h"
#include "consoles/navigation_console.h"
#include "consoles/status_console.h"
#include "consoles/weapons_console.h"
#include "engine/log.h"
#include "play/new_game.h"
#include "space/messages.h"
#include "space/star_system.h"

namespace {

// A fresh star system; the consoles read the player's ship and the planets.
void StartConsoleBench()
{
    StartBenchEngine();
    ResetGame();
    LogEnabled = false;  // as the bench engine set it: no log writes while timing
    LoadStarSystem();
}

void BM_StatusConsoleFrame(benchmark::State& state)
{
    StartConsoleBench();
    StatusCursor = 13;  // a system with schematic rectangles, in the middle window
    for (auto _ : state)
        DrawStatusConsole();
}
BENCHMARK(BM_StatusConsoleFrame);

// A planet found: picture, five lines, distance and bearing.
void BM_NavigationConsoleFrame(benchmark::State& state)
{
    StartConsoleBench();
    NavInput = Planets[0].name;
    for (auto _ : state)
        DrawNavigationConsole();
}
BENCHMARK(BM_NavigationConsoleFrame);

void BM_ManualConsoleFrame(benchmark::State& state)
{
    StartConsoleBench();
    PlayerShip->speed = 4.5f;
    for (auto _ : state)
        DrawManualConsole();
}
BENCHMARK(BM_ManualConsoleFrame);

void BM_WeaponsConsoleFrame(benchmark::State& state)
{
    StartConsoleBench();
    for (auto _ : state)
        DrawWeaponsConsole();
}
BENCHMARK(BM_WeaponsConsoleFrame);

// The fullest list: five rows of long wrapped texts with pictures.
void BM_CommsConsoleFrame(benchmark::State& state)
{
    StartConsoleBench();
    std::string text;
    for (int i = 0; i < 12; ++i)
        text += "INCOMING TRANSMISSION FROM THE OUTER RING ";
    for (int i = 0; i < 7; ++i)
        PostMessage(text, i % 9, i % 7);
    for (auto _ : state)
        DrawCommsConsole();
    ResetGame();
}
BENCHMARK(BM_CommsConsoleFrame);

}  // namespace
