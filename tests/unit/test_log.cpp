// The log: line format, the fallback from the empty start-up name, rotation of
// a large file, and a working directory where nothing can be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>

#include "engine/log.h"
#include "support/basics.h"
#include "support/headless.h"

namespace fs = std::filesystem;

namespace {

// Each test works by file name in a temporary working directory, with the log's shared state put
// back by ResetLog before and after. The tests call OpenLog for start-up or WriteLog for one line,
// catch what goes to standard output, then compare return value, echo, file contents and
// LogEnabled. Two kinds of failure are kept apart: one found by OpenLog switches logging off,
// while one met by WriteLog costs that line and leaves logging on.
const std::string SEPARATOR(71, '-');

// "Client: [YYYY-MM-DD HH:MM:SS] " + message
bool IsLogLine(const std::string& line, const std::string& message)
{
    // The stamp is matched as a pattern but the message is compared as plain text, so brackets or
    // dots in a message need no escaping. The stamp is 30 characters long, so the message is taken
    // from index 30; for an empty message that is the line's end, which substr allows.
    static const std::regex stamp(R"(^Client: \[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] )");
    std::smatch m;
    return std::regex_search(line, m, stamp) && line.substr(m.length()) == message;
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { ResetLog(); }
    void TearDown() override { ResetLog(); }
    // As a member it is built before SetUp and destroyed after TearDown, so both resets run while
    // the directory exists.
    ScopedTempDir dir;
};

}  // namespace

TEST_F(LogTest, StartWithEmptyNameFallsBackToDefaultFile)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(OpenLog(""), 0);
    std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(out,
              "Using log: \n"
              "Failed to log: Vantrell: Kestrune version 1.2\n"
              "Vantrell: Kestrune version 1.2\n"
              "Warning: Log file  is invalid.\n"
              "Using log: vantrell.log\n"
              "Vantrell: Kestrune version 1.2\n" +
                  SEPARATOR + "\n" + SEPARATOR + "\n");
    // The fallback leaves one banner but two separators; opening vantrell.log directly leaves one
    // of each, as the rotation test shows.
    auto lines = Lines(ReadFile("vantrell.log"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(IsLogLine(lines[0], "Vantrell: Kestrune version 1.2")) << lines[0];
    EXPECT_TRUE(IsLogLine(lines[1], SEPARATOR));
    EXPECT_TRUE(IsLogLine(lines[2], SEPARATOR));
    EXPECT_EQ(LogFilePath(), "vantrell.log");
}

TEST_F(LogTest, WriteLogAppendsAndEchoes)
{
    testing::internal::CaptureStdout();
    // No OpenLog comes first: after a reset, a line already goes to vantrell.log.
    EXPECT_EQ(WriteLog("Error: Could not find file: images/Title.jpg", 2), 0);
    EXPECT_EQ(WriteLog("", 0), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Error: Could not find file: images/Title.jpg\n\n");
    auto lines = Lines(ReadFile("vantrell.log"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(IsLogLine(lines[0], "Error: Could not find file: images/Title.jpg"));
    EXPECT_TRUE(IsLogLine(lines[1], "")) << "an empty message still gets its stamp";
}

// Text read from a damaged file may hold line ends, escape sequences and
// other control bytes: in the file and on the terminal they are escapes, so
// they neither forge a log line nor drive the terminal.
TEST_F(LogTest, ControlCharactersAreWrittenAsEscapes)
{
    struct Case {
        // A std::string, because one case holds a zero byte that would end a C string early.
        std::string message;
        const char* written;
    };
    // The last case sets the limit of the escaping: a backslash is not doubled, and the two bytes
    // of a UTF-8 letter pass unchanged.
    const Case cases[] = {
        {"key=a\nClient: [forged] line", "key=a\\nClient: [forged] line"},
        {std::string("\x1b[2J\r\t\x7f") + '\0' + "end", "\\x1b[2J\\r\\t\\x7f\\x00end"},
        {"plain text, \\ and \xc3\xa9 kept", "plain text, \\ and \xc3\xa9 kept"},
    };
    for (const Case& c : cases) {
        ScopedTempDir caseDir;
        ResetLog();
        testing::internal::CaptureStdout();
        EXPECT_EQ(WriteLog(c.message, 1), 0);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, std::string(c.written) + "\n");
        auto lines = Lines(ReadFile("vantrell.log"));
        ASSERT_EQ(lines.size(), 1u) << c.written;
        EXPECT_TRUE(IsLogLine(lines[0], c.written)) << lines[0];
    }
}

TEST_F(LogTest, LargeLogIsMovedAsideBeforeTheBanner)
{
    struct Case {
        uintmax_t size;
        bool rotated;
    };
    // The limit is 10 * 1024 * 1024 = 10485760 bytes; one byte more is the smallest size that
    // rotates.
    const Case cases[] = {{10485760, false}, {10485761, true}};
    for (const Case& c : cases) {
        // Both cases share one directory, so what the first leaves would otherwise count as a
        // rotated file in the second.
        for (const auto& e : fs::directory_iterator("."))
            fs::remove(e.path());
        {
            std::ofstream big("vantrell.log", std::ios::binary);
            // Seeking to size - 1 and writing one byte gives the exact size without writing
            // megabytes. The inner block closes the stream, so the full size is on disk before
            // OpenLog runs.
            big.seekp(static_cast<std::streamoff>(c.size) - 1);
            big.put('x');
        }
        testing::internal::CaptureStdout();
        OpenLog("vantrell.log");
        testing::internal::GetCapturedStdout();

        std::vector<std::string> rotatedNames;
        for (const auto& e : fs::directory_iterator("."))
            if (e.path().filename() != "vantrell.log")
                rotatedNames.push_back(e.path().filename().string());
        if (c.rotated) {
            ASSERT_EQ(rotatedNames.size(), 1u);
            EXPECT_TRUE(std::regex_match(rotatedNames[0],
                                         std::regex(R"(\d{4}-\d\d-\d\d__\d\d-\d\d-\d\d__vantrell\.log)")))
                << rotatedNames[0];
            // An unchanged size shows that the banner was not added before the move.
            EXPECT_EQ(fs::file_size(rotatedNames[0]), c.size);
            EXPECT_EQ(Lines(ReadFile("vantrell.log")).size(), 2u) << "banner and separator in a fresh file";
        } else {
            EXPECT_TRUE(rotatedNames.empty()) << "a file of exactly 10 MiB is not rotated";
            EXPECT_GT(fs::file_size("vantrell.log"), c.size);
        }
        ResetLog();
    }
}

TEST_F(LogTest, UnwritableDirectorySwitchesLoggingOff)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores write bits; the end-to-end test covers this as an unprivileged user";
    // Without write permission on the directory no file can be created in it, so both the empty
    // name and the default fail.
    fs::permissions(".", fs::perms::owner_write, fs::perm_options::remove);
    testing::internal::CaptureStdout();
    EXPECT_EQ(OpenLog(""), 1);
    EXPECT_EQ(WriteLog("later line", 0), 1);
    std::string out = testing::internal::GetCapturedStdout();
    // Permission is given back before the checks, so that the directory can be cleaned up whatever
    // they find.
    fs::permissions(".", fs::perms::owner_write, fs::perm_options::add);
    EXPECT_NE(out.find("Warning: Log file  is invalid.\n"), std::string::npos);
    EXPECT_NE(out.find("Warning: Log file vantrell.log is invalid.\n"
                       "Warning: Logging will not be available for this run\n"),
              std::string::npos);
    EXPECT_EQ(out.find("later line"), std::string::npos) << "a disabled log echoes nothing";
    EXPECT_FALSE(fs::exists("vantrell.log"));
    EXPECT_FALSE(LogEnabled);
}

TEST_F(LogTest, LogFileThatCannotBeOpenedReportsEachLine)
{
    fs::create_directory("vantrell.log");  // a directory cannot be opened for appending
    testing::internal::CaptureStdout();
    // The message is still echoed after the failure notice, unlike when logging is off.
    EXPECT_EQ(WriteLog("one", 0), 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "Failed to log: one\none\n");
    EXPECT_TRUE(LogEnabled) << "later lines try again";
}

TEST_F(LogTest, ANamedPipeUnderTheLogsNameSwitchesLoggingOffWithoutBlocking)
{
    // Opening a pipe for writing would wait for a reader for ever.
    ASSERT_EQ(mkfifo("vantrell.log", 0644), 0);
    testing::internal::CaptureStdout();
    // Returning at all is part of the check: an open that waited for a reader would hang here.
    EXPECT_EQ(OpenLog(""), 1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Warning: Log file vantrell.log is invalid.\n"
                       "Warning: Logging will not be available for this run\n"),
              std::string::npos)
        << out;
    EXPECT_FALSE(LogEnabled);
}

// With no log file to write to, a warning or an error still reaches standard
// error (a failed save must leave a trace somewhere); information does not.
TEST_F(LogTest, WarningsThatReachNoFileGoToStandardError)
{
    struct Case {
        const char* name;
        std::function<void()> breakLog;
    };
    const Case cases[] = {
        {"logging switched off at the start (a pipe under the log's name)",
         [] {
             // ASSERT macros return from the enclosing function, so here they leave just the
             // lambda, which must return void.
             ASSERT_EQ(mkfifo("vantrell.log", 0644), 0);
             testing::internal::CaptureStdout();
             OpenLog("");
             testing::internal::GetCapturedStdout();
             ASSERT_FALSE(LogEnabled);
         }},
        {"the file cannot be opened for the line", [] { fs::create_directory("vantrell.log"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTempDir caseDir;
        // The first case leaves logging off; without this reset the second would never reach its
        // failed open.
        ResetLog();
        c.breakLog();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(WriteLog("just so", 0), 1);
        EXPECT_EQ(WriteLog("Warning: The game could not be saved: no room", 1), 1);
        EXPECT_EQ(WriteLog("an error", 2), 1);
        std::string err = testing::internal::GetCapturedStderr();
        // Thrown away because the two cases differ here: a disabled log echoes nothing, a failed
        // open prints its notice and the line.
        testing::internal::GetCapturedStdout();
        // Levels 1 and 2 arrive with no prefix added; the level 0 line is absent.
        EXPECT_EQ(err, "Warning: The game could not be saved: no room\nan error\n");
    }
}
