// The message list and the computer log in a saved game.
#pragma once

class SaveReader;
class SaveWriter;

void SaveMessages(SaveWriter& w);
// Replaces the list and the log with the saved ones; false on a bad count.
bool LoadSavedMessages(SaveReader& r);
