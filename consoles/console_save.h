// The consoles in a saved game: every cursor, the typed planet name and its
// typing state, the communications console's page and view, and the button
// lights, so a console reopens as it was left.
#pragma once

class SaveReader;
class SaveWriter;

void SaveConsoles(SaveWriter& w);
bool LoadSavedConsoles(SaveReader& r);
