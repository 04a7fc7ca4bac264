// Writes the manual page vantrell(6) (tools/controls/manual_page.h) to the
// file named; the build runs it and installs the page.
#include <cstdio>
#include <fstream>

#include "tools/controls/manual_page.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantrell_manual_page OUTPUT\n");
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << ManualPage();
    out.close();
    if (!out) {
        std::fprintf(stderr, "vantrell_manual_page: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
