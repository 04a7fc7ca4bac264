// The crew in a saved game: the six crew members' records (position, heading,
// corners, walking picture, posture, attributes), the current crew member and
// the selection. Which map list each stands in and the seat each holds are
// saved with the deck maps, which own those lists.
#pragma once

class SaveReader;
class SaveWriter;

void SaveCrew(SaveWriter& w);
bool LoadSavedCrew(SaveReader& r);
