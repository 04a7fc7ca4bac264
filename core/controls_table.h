// The README's controls section, written from the same key tables the screens
// poll and the tutorial lists: the title menu's keys, then every key list of
// every tutorial page, each under its own heading. A unit test compares it
// with the README; scripts/update-readme-controls writes it there.
#pragma once

#include <string>

// Markdown: a "###" heading and a two-column table per list.
std::string ControlsTableMarkdown();
