// Kept apart from the X sources: it includes the game's own headers.
#include "game_data_files.h"

#include "deckmap/deck_map.h"
#include "engine/images.h"
#include "engine/sound.h"
#include "play/save_game.h"
#include "space/star_system.h"

namespace e2e {

std::vector<GameDataFile> GameDataFiles()
{
    std::vector<GameDataFile> files;
    for (const ImageFile& image : ImageFiles)
        files.push_back({image.path, DataFileKind::Image, true});
    for (const char* sound : SoundFilePaths)
        files.push_back({sound, DataFileKind::Sound, true});
    for (const char* dat : StarSystemFiles)
        files.push_back({dat, DataFileKind::StarSystem, true});
    // The slots' files as the game configures them; a new game loads the map
    // the crew starts on, the ship's deck.
    ConfigureDeckMapSlots();
    for (int slot = 0; slot < DECK_MAP_SLOTS; ++slot) {
        if (!DeckMaps[slot].mapFile.empty())
            files.push_back({DeckMaps[slot].mapFile, DataFileKind::Map, slot == MAP_SLOT_SHIP});
    }
    ResetDeckMaps();
    // Read only when the player resumes; written when a played game ends.
    files.push_back({SaveFileName, DataFileKind::SavedGame, false});
    return files;
}

}  // namespace e2e
