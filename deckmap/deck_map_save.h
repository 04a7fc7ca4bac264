// The deck maps in a saved game: which maps were loaded, every door's and
// seat's state (a door half-open carries on where it was), which crew members
// stand on which map in which order, the seat each seated crew member holds,
// and the current map. The map layers themselves come from the map files.
#pragma once

class SaveReader;
class SaveWriter;

void SaveDeckMaps(SaveWriter& w);
// Loads the saved maps from their files, then puts back the saved nodes, crew
// lists and seats. Needs the crew records loaded first.
bool LoadSavedDeckMaps(SaveReader& r);
