// The README's controls section is the one the game's key tables give; after
// a change to a key table, scripts/update-readme-controls writes it again.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tools/controls/controls_table.h"

namespace {

const char* const BEGIN_MARKER = "<!-- controls: begin";
const char* const END_MARKER = "<!-- controls: end";

// The lines between the two markers, or "" when a marker is missing.
std::string ReadmeControls()
{
    std::ifstream in(std::string(VANTRELL_SOURCE_DIR) + "/README.md");
    std::string section, line;
    bool inside = false;
    while (std::getline(in, line)) {
        if (line.rfind(END_MARKER, 0) == 0)
            return inside ? section : "";
        if (inside)
            section += line + "\n";
        if (line.rfind(BEGIN_MARKER, 0) == 0)
            inside = true;
    }
    return "";
}

}  // namespace

TEST(ControlsTableTest, TheReadmeShowsTheKeysTheGameTakes)
{
    std::string generated = ControlsTableMarkdown();
    EXPECT_EQ(ReadmeControls(), generated) << "run scripts/update-readme-controls";
}

// Every list has its heading and a row per key, with the names the screens
// poll under: the space view's speed keys and the tutorial's own keys.
TEST(ControlsTableTest, EachListIsATableUnderItsHeading)
{
    std::string table = ControlsTableMarkdown();
    for (const char* expected : {"### Title menu\n\n| key | what it does |\n|---|---|\n| UP | The item above |\n",
                                 "| F1 TO F12 | Fly at speed 1 to 12 |\n", "| T | The Kalveron's story |\n",
                                 "### Deck map\n"})
        EXPECT_NE(table.find(expected), std::string::npos) << expected;
}
