// The manual page the build writes and installs says what the game's tables
// say: read back from the built file, its options, every screen's keys, the
// files and the environment are the tables' rows, in the tables' order.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "config/command_line.h"
#include "tools/controls/controls_table.h"
#include "tools/controls/manual_page.h"

namespace {

using Entry = std::pair<std::string, std::string>;  // tag, text

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The words a reader sees: font changes and escapes undone.
std::string Plain(const std::string& roff)
{
    std::string out;
    for (size_t i = 0; i < roff.size(); ++i) {
        if (roff[i] != '\\' || i + 1 >= roff.size()) {
            out += roff[i];
            continue;
        }
        char next = roff[++i];
        if (next == 'f' && i + 1 < roff.size())
            ++i;  // \fB, \fI, \fR
        else if (next == '-')
            out += '-';
        else if (next == 'e')
            out += '\\';
        else if (next != '&')
            out += std::string("\\") + next;
    }
    return out;
}

// The page read back: per section (".SH") and subsection (".SS") the tagged
// paragraphs (".TP", a tag line, a text line) in order.
struct ReadPage {
    std::string titleLine;
    std::vector<std::pair<std::string, std::vector<Entry>>> sections;     // by .SH name
    std::vector<std::pair<std::string, std::vector<Entry>>> subsections;  // by .SS heading
};

ReadPage Parse(const std::string& page)
{
    ReadPage read;
    std::vector<std::string> lines;
    std::istringstream in(page);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::vector<Entry>* current = nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind(".TH ", 0) == 0) {
            read.titleLine = Plain(line);
        } else if (line.rfind(".SH ", 0) == 0) {
            read.sections.push_back({Plain(line.substr(4)), {}});
            current = &read.sections.back().second;
        } else if (line.rfind(".SS ", 0) == 0) {
            read.subsections.push_back({Plain(line.substr(4)), {}});
            current = &read.subsections.back().second;
        } else if (line == ".TP" && current && i + 2 < lines.size()) {
            current->push_back({Plain(lines[i + 1]), Plain(lines[i + 2])});
            i += 2;
        }
    }
    return read;
}

std::vector<Entry> Section(const ReadPage& page, const std::string& name)
{
    for (const auto& section : page.sections)
        if (section.first == name)
            return section.second;
    return {};
}

class ManualPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        built = ReadFile(VANTRELL_MANUAL_PAGE);
        ASSERT_FALSE(built.empty()) << "no manual page at " << VANTRELL_MANUAL_PAGE;
        page = Parse(built);
    }
    std::string built;
    ReadPage page;
};

TEST_F(ManualPageTest, TheBuiltPageIsTheOneTheTablesGive)
{
    EXPECT_TRUE(built == ManualPage()) << "the built page is out of date: build the manual_page target";
}

TEST_F(ManualPageTest, OptionsFilesAndEnvironmentAreTheTablesRows)
{
    std::vector<Entry> options, files, environment;
    for (int i = 0; i < CommandLineOptionCount(); ++i) {
        const CommandLineOption& option = CommandLineOptions()[i];
        options.push_back({OptionSynopsis(option), option.help});
    }
    for (int i = 0; i < FileCount(); ++i)
        files.push_back({FileHelpRows()[i].path, FileHelpRows()[i].help});
    for (int i = 0; i < EnvironmentCount(); ++i)
        environment.push_back({EnvironmentHelpRows()[i].name, EnvironmentHelpRows()[i].help});
    EXPECT_EQ(Section(page, "OPTIONS"), options);
    EXPECT_EQ(Section(page, "FILES"), files);
    EXPECT_EQ(Section(page, "ENVIRONMENT"), environment);
    EXPECT_NE(page.titleLine.find("\"" + VersionLine() + "\""), std::string::npos) << page.titleLine;
    EXPECT_EQ(page.titleLine.rfind(".TH VANTRELL 6 ", 0), 0u) << page.titleLine;
}

TEST_F(ManualPageTest, EveryScreensKeysAreListedUnderItsHeading)
{
    std::vector<std::pair<std::string, std::vector<Entry>>> expected;
    for (const ControlsList& list : ControlsLists()) {
        std::vector<Entry> keys;
        // The keyboard's keys: a controller's own action has none to list.
        for (int k = 0; k < list.count; ++k)
            if (list.keys[k].vk != 0)
                keys.push_back({list.keys[k].key, SentenceCase(list.keys[k].action)});
        expected.push_back({SentenceCase(list.heading), keys});
    }
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(page.subsections, expected);
}

// Minus signs, backslashes and a leading full stop would otherwise be read as
// hyphens, escapes and requests.
TEST(ManualPageText, RoffEscapesWhatRoffWouldRead)
{
    const struct {
        const char* text;
        const char* escaped;
    } cases[] = {
        {"--scale N", "\\-\\-scale N"},
        {"C:\\dir", "C:\\edir"},
        {".hidden file", "\\&.hidden file"},
        {"'quoted", "\\&'quoted"},
        {"a.b 'c'", "a.b 'c'"},
        {"one\n.two", "one\n\\&.two"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoffEscaped(c.text), c.escaped) << c.text;
}

}  // namespace
