// The real game binary's command line, with no display at all: --help and
// --version answer and exit 0, a wrong option or value is named on standard
// error with a pointer to --help and exits 2. Any of them that tried to open
// a window would fail without a display (exit 1) and write a log; none may.
#include <string>
#include <vector>

#include "config/command_line.h"
#include "harness.h"
#include "support/basics.h"

namespace e2e {
namespace {

constexpr size_t USAGE_WIDTH_AT_MOST = 80;

class CommandLineTest : public GameTest {
protected:
    // Runs the game with the arguments and no display; returns its exit code.
    int Run(const std::vector<std::string>& arguments)
    {
        GameOptions options;
        options.arguments = arguments;
        options.display = false;
        Launch(options);
        int code = -1;
        if (HasFatalFailure())
            return code;
        EXPECT_TRUE(game->WaitForExit(Seconds(10), &code)) << game->Describe();
        return code;
    }
};

TEST_F(CommandLineTest, EachLineGetsItsAnswerWithoutAWindow)
{
    const char* const TRY_HELP = "Try 'vantrell --help' for more information.";
    const struct {
        std::vector<std::string> arguments;
        int exitCode;
        bool onStdout;         // the answer's stream; the other one stays empty
        const char* firstLine;
    } cases[] = {
        {{"--help"}, 0, true, "Usage: vantrell [OPTION]..."},
        {{"-h"}, 0, true, "Usage: vantrell [OPTION]..."},
        {{"--version"}, 0, true, "Vantrell 1.2.0"},
        {{"--scale", "9"}, 2, false, "vantrell: option '--scale': '9' is not a whole number from 1 to 4"},
        {{"--nonsense"}, 2, false, "vantrell: unknown option '--nonsense'"},
        {{"--scale"}, 2, false, "vantrell: option '--scale' needs a value N"},
        {{"--fullscreen", "--window"}, 2, false, "vantrell: --fullscreen and --window cannot be given together"},
        {{"--window", "--scale", "2", "--fullscreen"}, 2, false,
         "vantrell: --fullscreen and --window cannot be given together"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& a : c.arguments)
            line += a + " ";
        SCOPED_TRACE(line);
        int code = -1;
        ASSERT_NO_FATAL_FAILURE(code = Run(c.arguments));
        EXPECT_EQ(code, c.exitCode) << game->Describe();
        std::vector<std::string> out = game->StdoutLines();
        std::vector<std::string> err = Lines(game->StderrText());
        const std::vector<std::string>& answer = c.onStdout ? out : err;
        ASSERT_FALSE(answer.empty()) << game->Describe();
        EXPECT_EQ(answer[0], c.firstLine);
        EXPECT_TRUE((c.onStdout ? err : out).empty()) << game->Describe();
        if (!c.onStdout) {
            ASSERT_EQ(err.size(), 2u) << game->StderrText();
            EXPECT_EQ(err[1], TRY_HELP);
        }
        EXPECT_FALSE(game->LogExists()) << "a log was written: the game started";
    }
}

// The usage lists every option of the table on a line of its own, says
// where the log, the saved game and the settings are, and fits a terminal.
TEST_F(CommandLineTest, UsageListsEveryOptionAndFile)
{
    ASSERT_EQ(Run({"--help"}), 0) << game->Describe();
    std::vector<std::string> lines = game->StdoutLines();
    for (int i = 0; i < CommandLineOptionCount(); ++i) {
        const CommandLineOption& option = CommandLineOptions()[i];
        int found = 0;
        for (const std::string& line : lines) {
            if (line.rfind("  " + OptionSynopsis(option) + " ", 0) == 0 &&
                line.find(option.help) != std::string::npos)
                ++found;
        }
        EXPECT_EQ(found, 1) << option.name;
    }
    std::string all;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), USAGE_WIDTH_AT_MOST) << line;
        all += line + "\n";
    }
    for (const char* place : {"${XDG_DATA_HOME:-~/.local/share}/vantrell/vantrell.log",
                              "${XDG_DATA_HOME:-~/.local/share}/vantrell/vantrell.sav",
                              "${XDG_CONFIG_HOME:-~/.config}/vantrell/settings.ini"})
        EXPECT_NE(all.find(place), std::string::npos) << place;
}

}  // namespace
}  // namespace e2e
