/*
 * Wraps each test in a fresh world. SetUp enters a temporary directory, starts the headless engine
 * and resets the tables; TearDown resets the tables again, stops the engine and drops the
 * directory last.
 */
#include "support/game_world.h"

#include <fstream>

#include "app/reset_game.h"
#include "deckmap/deck_map.h"
#include "engine/game_clock.h"
#include "engine/log.h"
#include "platform/clock.h"
#include "play/new_game.h"
#include "space/star_system.h"

void ResetGameTables()
{
    ResetGame();
}

int CountLogLines(const std::string& needle)
{
    // With no log file the stream fails to open and the count is 0; a line holding needle twice
    // counts once.
    std::ifstream in(LogFilePath());
    int count = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(needle) != std::string::npos)
            ++count;
    return count;
}

void GameWorldTest::SetUp()
{
    dir = std::make_unique<ScopedTempDir>();
    StartHeadlessEngine(START_MS, 0);
    ResetGameTables();
}

void GameWorldTest::TearDown()
{
    ResetGameTables();
    StopHeadlessEngine();
    dir.reset();
}

void GameWorldTest::LoadWorld()
{
    StartNewGame();
}

void BeginPlay()
{
    ReadFrameClock();
    // With last equal to now, no time has elapsed between them when play begins.
    GameClock.now = GameClock.last = PlayTimeNow();
}

void GameWorldTest::Step(uint32_t ms)
{
    AdvanceManualClock(ms);
    ReadGameClock();
}

Ship* GameWorldTest::AddHostile(double x, double y)
{
    Ship* ship = new Ship();
    ship->x = ship->homeX = x;
    ship->y = ship->homeY = y;
    InitHostileShip(ship);
    return ship;
}
