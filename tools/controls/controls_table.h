// The game's keys as the README and the manual page list them, written from
// the same action table the screens read and the tutorial lists: the keys of
// the title menu, of its options screen and of the controls page, then every
// key list of every tutorial page, then the end screen's keys, each under its
// own heading. Unit tests compare the README and the built manual page with
// them; scripts/update-readme-controls writes the README's section.
#pragma once

#include <string>
#include <vector>

#include "engine/key_help.h"

// One screen's keys under its heading, in the order the tutorial shows them.
struct ControlsList {
    const char* heading;  // "SPACE VIEW", as the game writes it
    const KeyHelp* keys;
    int count;
};

// The title menu's, the options screen's and the controls page's lists, then every tutorial
// page's lists, then the end screen's list.
std::vector<ControlsList> ControlsLists();

// The game's capitals in sentence case ("Fly at speed 1 to 12"), with the
// ship's name kept as a name.
std::string SentenceCase(const char* text);

// Markdown: a "###" heading and a two-column table per list.
std::string ControlsTableMarkdown();
