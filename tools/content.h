// The content generator's steps: each writes one group of the game's image or
// sound files from the hand-written inputs under data/content/.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "canvas.h"

// A hand-written input file: one entry per line, "key value value ...";
// '#' at the start of a line or after a blank starts a comment. Later lines with the same key replace earlier ones.
class DataFile {
public:
    bool Load(const std::string& path);
    bool Has(const std::string& key) const { return entries.count(key) != 0; }
    const std::vector<std::string>& Values(const std::string& key) const;
    std::string Text(const std::string& key) const;  // values joined by blanks
    // Keys in file order (for scores, whose order matters).
    const std::vector<std::string>& Keys() const { return order; }

private:
    std::map<std::string, std::vector<std::string>> entries;
    std::vector<std::string> order;
};

struct ContentContext {
    std::string outDir;    // the game directory: images/ and sounds/ go under it
    std::string dataDir;   // data/content
    std::string fontPath;  // the outline font for the font sheet
    DataFile palette;      // palette.txt
    DataFile texts;        // texts.txt

    std::string ImagePath(const std::string& name) const { return outDir + "/images/" + name; }
    std::string SoundPath(const std::string& name) const { return outDir + "/sounds/" + name; }
    // A named palette colour; a missing name is reported and drawn magenta-red
    // so that it shows on the contact sheet.
    Colour Paint(const std::string& name) const;
};

// Each returns false (after printing why) when a file could not be written.
bool WriteFontSheet(const ContentContext& ctx);
bool WriteShipSheet(const ContentContext& ctx);
// The desktop icon in its theme sizes, under icons/hicolor/ of the output.
bool WriteIcons(const ContentContext& ctx);
bool WriteCrewSheet(const ContentContext& ctx);
bool WriteShipTiles(const ContentContext& ctx);
bool WritePlanetTiles(const ContentContext& ctx);
bool WriteSunAndPlanets(const ContentContext& ctx);
bool WriteControls(const ContentContext& ctx);
bool WriteExplosions(const ContentContext& ctx);
bool WriteConsole(const ContentContext& ctx);
bool WriteStatus(const ContentContext& ctx);
bool WritePortraits(const ContentContext& ctx);
bool WriteTitle(const ContentContext& ctx);
bool WriteTitleMusic(const ContentContext& ctx);
bool WriteSoundEffects(const ContentContext& ctx);
bool WriteAmbientTracks(const ContentContext& ctx);

// The Kalveron as on the ship sheet (an 80 x 80 frame facing +x, in drawing
// coordinates), for pictures that show it scaled or turned.
void DrawKalveronPicture(Canvas& c, const ContentContext& ctx, int engineFrame);

// Composes every image file of a game directory into one PNG.
bool WriteContactSheet(const std::string& gameDir, const std::string& pngPath);
