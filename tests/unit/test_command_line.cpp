// What the command line leaves for the display code: the choice stored by a
// line that parses, and nothing of it left by one that does not. (The real
// binary's answers to --help, --version and wrong options are tested end to
// end in tests/e2e/test_command_line.cpp.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/command_line.h"

namespace {

CommandLineResult Parse(std::vector<const char*> args)
{
    args.insert(args.begin(), "vantrell");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, AParsedLineStoresTheDisplayChoice)
{
    const struct {
        std::vector<const char*> args;
        bool fullscreen, window;
        int scale;
        int renderer = -1;
    } cases[] = {
        {{}, false, false, 0},
        {{"--fullscreen"}, true, false, 0},
        {{"--window"}, false, true, 0},
        {{"--scale", "1"}, false, false, 1},
        {{"--scale=4"}, false, false, 4},
        {{"--window", "--scale", "3"}, false, true, 3},
        {{"--scale", "2", "--window"}, false, true, 2},
        {{"--renderer", "software"}, false, false, 0, 2},
        {{"--fullscreen", "--renderer=gpu"}, true, false, 0, 1},
        {{"--renderer", "auto", "--scale", "2"}, false, false, 2, 0},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const char* a : c.args)
            line += std::string(a) + " ";
        CommandLineResult result = Parse(c.args);
        EXPECT_EQ(result.action, COMMAND_RUN) << line << result.error;
        EXPECT_EQ(ChosenDisplay.fullscreenAsked, c.fullscreen) << line;
        EXPECT_EQ(ChosenDisplay.windowAsked, c.window) << line;
        EXPECT_EQ(ChosenDisplay.scale, c.scale) << line;
        EXPECT_EQ(ChosenDisplay.renderer, c.renderer) << line;
    }
    ResetCommandLine();
}

// A line that is refused leaves no half-read choice behind, even after an
// earlier line that parsed.
TEST(CommandLineTest, ARefusedLineLeavesNoChoice)
{
    const std::vector<std::vector<const char*>> refused = {
        {"--window", "--scale", "0"},  {"--scale", "5"},   {"--scale", "-1"},        {"--scale", "2x"},
        {"--scale", ""},               {"--scale=9"},      {"--window", "--window"}, {"--scale", "2", "--scale", "3"},
        {"--fullscreen", "--scale", "2"}, {"--window=1"},  {"-"},                    {"--"},
        {"-x"},                        {"game.sav"},
        {"--renderer", "opengl"},      {"--renderer"},     {"--renderer", "GPU"},   {"--renderer", "1"},
        {"--renderer", "gpu", "--renderer", "gpu"},
    };
    for (const auto& args : refused) {
        ASSERT_EQ(Parse({"--window", "--scale", "2"}).action, COMMAND_RUN);
        CommandLineResult result = Parse(args);
        std::string line;
        for (const char* a : args)
            line += std::string(a) + " ";
        EXPECT_EQ(result.action, COMMAND_ERROR) << line;
        EXPECT_FALSE(result.error.empty()) << line;
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << line << result.error;
        EXPECT_FALSE(ChosenDisplay.windowAsked || ChosenDisplay.fullscreenAsked || ChosenDisplay.scale != 0 ||
                     ChosenDisplay.renderer != -1)
            << line;
    }
    ResetCommandLine();
}

}  // namespace
