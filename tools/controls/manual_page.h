// The manual page vantrell(6), in roff, written from the game's own tables:
// the command-line options, every screen's keys, the files and the environment
// (config/command_line.h, tools/controls/controls_table.h). The build writes it with
// tools/controls/vantrell_manual_page and installs it; a unit test compares the
// built page with the tables.
#pragma once

#include <string>

// The whole page, man(7) macros.
std::string ManualPage();

// Text made safe for roff: backslashes and minus signs escaped, and a line
// that would start with a control character guarded.
std::string RoffEscaped(const std::string& text);
