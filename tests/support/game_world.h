// Test fixture for the game-state modules: the headless engine in a fresh
// temporary working directory, with every table of the star system, the
// message list, the crew, the deck maps and the main loop back at its start
// values, and the log writing to vantrell.log in that directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "support/headless.h"

struct Ship;

// Puts the tables of all game-state modules back to their start values
// (the game's own ResetGame).
void ResetGameTables();

// What the game does as play begins from the title menu: the play clock
// takes up the time now, so the time the set-up took is not play.
void BeginPlay();

// Lines of the log file in the working directory that contain needle.
int CountLogLines(const std::string& needle);

class GameWorldTest : public ::testing::Test {
protected:
    static constexpr uint32_t START_MS = 1000000;

    void SetUp() override;
    void TearDown() override;

    // The game's own new-game set-up (from whatever DAT files the test
    // wrote).
    void LoadWorld();

    // Moves the manual clock on and reads it as a main-loop pass does.
    static void Step(uint32_t ms);
    // A hostile of the game's own set-up at (x, y), pushed at the front of
    // ShipList.
    static Ship* AddHostile(double x, double y);

    std::unique_ptr<ScopedTempDir> dir;
};
