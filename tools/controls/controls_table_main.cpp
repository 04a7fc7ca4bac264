// Prints the README's controls section (tools/controls/controls_table.h) to
// standard output; scripts/update-readme-controls puts it into the README.
#include <cstdio>

#include "tools/controls/controls_table.h"

int main()
{
    std::fputs(ControlsTableMarkdown().c_str(), stdout);
    return 0;
}
