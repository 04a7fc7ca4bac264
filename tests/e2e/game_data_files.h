// Every file the game reads, taken from the game's own file tables (images,
// sounds, star-system files, deck-map slots, the saved game), so that a file added to a table
// joins the tests that walk them without any change to the tests.
#pragma once

#include <string>
#include <vector>

namespace e2e {

enum class DataFileKind { Image, Sound, StarSystem, Map, SavedGame };

struct GameDataFile {
    std::string path;          // relative to the working directory
    DataFileKind kind;
    bool readInNewGame;        // read between start-up and the first pass of a new game
};

std::vector<GameDataFile> GameDataFiles();

}  // namespace e2e
