// scripts/run on a machine without an X display: it must say plainly what is
// missing and how to run under a virtual server, before building anything.
#include <algorithm>
#include <cctype>
#include <regex>
#include <sstream>

#include "harness.h"

namespace e2e {
namespace {

// A build alone takes minutes; the display check comes first and is instant.
constexpr int64_t QUICK_EXIT_MS = 5000;
constexpr size_t MESSAGE_LINES_AT_MOST = 6;

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::vector<std::string> NonEmptyLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            lines.push_back(line);
    }
    return lines;
}

class RunScriptTest : public GameTest {};

TEST_F(RunScriptTest, WithoutDisplaySaysSoAndStopsBeforeBuilding)
{
    GameOptions options;
    options.executable = SourceDir() + "/scripts/run";
    options.display = false;
    options.dataFolders = false;
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    int code = -1;
    ASSERT_TRUE(game->WaitForExit(Seconds(60), &code)) << game->Describe();
    int64_t took = MsBetween(game->StartTime(), Clock::now());

    EXPECT_NE(code, 0) << game->Describe();
    EXPECT_LT(took, QUICK_EXIT_MS) << "the script did not stop at the display check" << game->Describe();

    // The message may go to either stream; together they hold nothing else.
    std::vector<std::string> lines = game->StdoutLines();
    std::vector<std::string> errors = NonEmptyLines(game->StderrText());
    lines.insert(lines.end(), errors.begin(), errors.end());
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    EXPECT_NE(Lower(all).find("display"), std::string::npos) << all;
    EXPECT_NE(all.find("xvfb-run"), std::string::npos) << all;
    EXPECT_LE(NonEmptyLines(all).size(), MESSAGE_LINES_AT_MOST) << all;
    // Shell, build-tool or compiler errors mean the script went on past the check.
    static const std::regex failureTrace(
        R"(.*(error|not found|no such file|line [0-9]+:|cmake|ninja|traceback|unbound variable).*)",
        std::regex::icase);
    for (const std::string& line : lines)
        EXPECT_FALSE(std::regex_match(line, failureTrace)) << "unexpected output: " << line;
}

}  // namespace
}  // namespace e2e
