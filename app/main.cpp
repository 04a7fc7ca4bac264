#include "app/entry.h"
#include "config/command_line.h"

// The command line is read before anything starts: --help, --version and a
// wrong argument end the process here, with no window opened and no log
// written.
int main(int argc, char** argv)
{
    int code = HandleCommandLine(argc, argv);
    if (code >= 0)
        return code;
    return RunGame();
}
