// The space simulation in a saved game beyond the ship records: bolts and
// beams in flight (their ships by index in the ship list), explosions, the
// flight-key stamps and the crew's repair choice. Loaded after the ships.
#pragma once

class SaveReader;
class SaveWriter;

void SaveSpace(SaveWriter& w);
bool LoadSavedSpace(SaveReader& r);
