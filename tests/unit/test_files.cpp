// File lookup: exact names, the path cache, the recursive walk and whole-file
// reads.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/resource.h"
#include "support/headless.h"

namespace fs = std::filesystem;

namespace {

// Checks how a requested name becomes a readable file: the exact path first, then the path cache
// by bare file name, then a walk of the directory tree, and last the reading of the whole file.
// The tests build small trees from relative paths and judge the result by the path found and by
// the log, which shows which of these steps ran. The cache, the remembered walk and the log
// outlive a single test, so the fixture resets them before and after each one.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetLog();
        ResetFileLookup();
    }
    void TearDown() override
    {
        // The member dir is destroyed only after TearDown, so both resets run while the temporary
        // directory still exists.
        ResetFileLookup();
        ResetLog();
    }
    std::string Log() { return ReadFile("vantrell.log"); }
    ScopedTempDir dir;
};

}  // namespace

TEST_F(FilesTest, ExactNameNeedsNoSearchAndLogsNothing)
{
    WriteFile("sounds/Hit.wav", "RIFF");
    std::string found;
    EXPECT_TRUE(FileExists("sounds/Hit.wav"));
    EXPECT_TRUE(FindDataFile("sounds/Hit.wav", found));
    EXPECT_EQ(found, "sounds/Hit.wav");
    // The log file appears only once something is written to it, so its absence proves that no
    // message was logged.
    EXPECT_FALSE(fs::exists("vantrell.log"));
}

// The cache is keyed by the bare file name, so sounds/Hit.wav matches entries for Hit.wav in any
// directory. It may hold several paths under one key, and the one inserted first wins. The missing
// performance warning shows that no walk took place.
TEST_F(FilesTest, CacheAnswersWithFirstInsertedPathAndWarns)
{
    PathCache.insert({"Hit.wav", "a/Hit.wav"});
    PathCache.insert({"Hit.wav", "b/Hit.wav"});
    std::string found;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ResolveFilePath("sounds/Hit.wav", found));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(found, "a/Hit.wav");
    EXPECT_NE(Log().find("Warning: Multiple occurrences of the file sounds/Hit.wav were found in the path "
                         "cache. Using the first encountered file: a/Hit.wav"),
              std::string::npos);
    EXPECT_EQ(Log().find("Performance warning"), std::string::npos);
}

// A cache with any entry in it counts as complete: a miss is final, even when the file exists on
// disk. Only an empty cache leads to a walk.
TEST_F(FilesTest, FilledCacheWithoutTheNameMakesNoWalk)
{
    WriteFile("images/sub/Title.jpg", "x");  // a walk would find this
    PathCache.insert({"title.jpg", "images/title.jpg"});  // keys are case-sensitive
    std::string found;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(FindDataFile("images/Title.jpg", found));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(Log().find("Performance warning"), std::string::npos);
    EXPECT_NE(Log().find("Error: Could not find file: images/Title.jpg"), std::string::npos);
}

TEST_F(FilesTest, EmptyCacheWalksTheWorkingDirectory)
{
    WriteFile("data/deep/er/Title.jpg", "x");
    fs::create_directories("data/Hit.wav");  // a directory of that name is never a match
    WriteFile("data/Hit.wav/Hit.wav", "y");
    std::string found;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ResolveFilePath("images/Title.jpg", found));
    // Both sides are compared in normal form, as the walk may return the same path spelled
    // differently, for instance with a leading "./".
    EXPECT_EQ(fs::path(found).lexically_normal(), fs::path("data/deep/er/Title.jpg"));
    EXPECT_TRUE(ResolveFilePath("sounds/Hit.wav", found));
    EXPECT_EQ(fs::path(found).lexically_normal(), fs::path("data/Hit.wav/Hit.wav"));
    EXPECT_FALSE(ResolveFilePath("sounds/None.wav", found));
    // A failed look-up clears the output, so the path from the call before cannot be mistaken for
    // a result.
    EXPECT_TRUE(found.empty());
    testing::internal::GetCapturedStdout();
    std::string log = Log();
    size_t count = 0;
    for (size_t at = log.find("Performance warning: Recursive file search"); at != std::string::npos;
         at = log.find("Performance warning: Recursive file search", at + 1))
        ++count;
    // All three look-ups find the cache empty and log the warning, the one that fails included.
    EXPECT_EQ(count, 3u) << "one warning per walk";
}

TEST_F(FilesTest, WalkStopsAtTheFirstMatchInWalkOrder)
{
    // Only one directory level is listed per step, so the order between a and
    // b is the platform's; whichever comes first must win and end the walk.
    WriteFile("root/a/x/Title.jpg", "a");
    WriteFile("root/b/Title.jpg", "b");
    std::string expected;
    // Reads only the first entry, to learn which directory the platform lists first. If it is a,
    // the file in a/x must win although the one in b lies a level higher, so the walk has to
    // finish a branch before it goes on to the next.
    for (const auto& e : fs::directory_iterator("root")) {
        expected = e.path().filename() == "a" ? "root/a/x/Title.jpg" : "root/b/Title.jpg";
        break;
    }
    std::string found;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(SearchFileRecursive("Title.jpg", "root", found));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(fs::path(found).lexically_normal(), fs::path(expected));
}

// Unlike ResolveFilePath, the bare walk leaves the output as it was when it finds nothing.
TEST_F(FilesTest, WalkRootThatIsNotADirectoryFindsNothingSilently)
{
    std::string found = "unchanged";
    EXPECT_FALSE(SearchFileRecursive("Title.jpg", "", found));
    EXPECT_FALSE(SearchFileRecursive("Title.jpg", "missing", found));
    EXPECT_EQ(found, "unchanged");
    EXPECT_FALSE(fs::exists("vantrell.log"));
}

TEST_F(FilesTest, ResourceReadsWholeFilesAndRefusesEmptyOnes)
{
    // The length is given because the data begins with a zero byte, which would otherwise end the
    // string at once.
    WriteFile("data.bin", std::string("\x00\x01\x02\xff", 4));
    WriteFile("empty.bin", "");
    ResourceLoader r;
    EXPECT_EQ(r.LoadFile("data.bin"), 4);
    ASSERT_EQ(r.Size(), 4u);
    EXPECT_EQ(r.Buffer()[3], 0xff);
    // A seek past the end stops at the end: 10 becomes 4, the file's size.
    r.Seek(10);
    EXPECT_EQ(r.Tell(), 4u);
    EXPECT_TRUE(r.AtEnd());
    r.Rewind();
    EXPECT_EQ(r.Tell(), 0u);
    // LoadFile returns the byte count, and 0 for an empty file as for a failure. Loading into the
    // same object also drops the four bytes held before.
    EXPECT_EQ(r.LoadFile("empty.bin"), 0);
    EXPECT_EQ(r.Size(), 0u);
    EXPECT_EQ(r.LoadFile("missing.bin"), 0);
    fs::create_directory("folder");
    EXPECT_EQ(r.LoadFile("folder"), 0);
}

// Only regular files (or links to them) are data files. A directory, a named
// pipe or a device under the name is a missing file; nothing blocks on one.
TEST_F(FilesTest, OnlyRegularFilesCountAndNothingBlocks)
{
    WriteFile("images/real.bmp", "BM");
    fs::create_directories("images/Dir.bmp");
    // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
    // open would hang the test. /dev/zero in the table below has no end, so reading all of it
    // would not finish.
    ASSERT_EQ(mkfifo("images/Pipe.bmp", 0644), 0);
    // A relative link target is resolved from the link's own directory, hence real.bmp without
    // images/.
    fs::create_symlink("real.bmp", "images/Link.bmp");
    struct Case {
        const char* path;
        bool usable;
    };
    const Case cases[] = {
        {"images/real.bmp", true},  {"images/Link.bmp", true},   {"images/Dir.bmp", false},
        {"images/Pipe.bmp", false}, {"/dev/zero", false},        {"images/None.bmp", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(c.path), c.usable) << c.path;
        std::string bytes, reason;
        EXPECT_EQ(ReadRegularFile(c.path, bytes, 100, &reason), c.usable) << c.path;
        if (!c.usable) {
            EXPECT_FALSE(reason.empty()) << c.path;
        }
        ResourceLoader r;
        EXPECT_EQ(r.LoadFile(c.path), c.usable ? 2 : 0) << c.path;
        EXPECT_EQ(r.LoadError().empty(), c.usable) << c.path;
    }
    std::string bytes, reason;
    // The file holds 2 bytes and the limit is 1. It is refused whole, not cut to the limit, so
    // bytes stays empty.
    EXPECT_FALSE(ReadRegularFile("images/real.bmp", bytes, 1, &reason)) << "larger than the limit";
    EXPECT_TRUE(bytes.empty());

    // The fallback search passes over the pipe and finds no file either.
    std::string found;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(FindDataFile("sounds/Pipe.bmp", found));
    testing::internal::GetCapturedStdout();
    EXPECT_NE(Log().find("Error: Could not find file: sounds/Pipe.bmp"), std::string::npos);
}

// The first "d" is level 1 and the loop adds SEARCH_MAX_DEPTH more, so deep ends one level past
// the limit. Were the limit 3, TooDeep.wav would lie in d/d/d/d and Deepest.wav in d/d/d, which is
// still searched.
TEST_F(FilesTest, TheTreeIsWalkedOnceAndNoDeeperThanTheLimit)
{
    std::string deep = "d";
    for (int level = 1; level <= SEARCH_MAX_DEPTH; ++level)
        deep += "/d";
    WriteFile(deep + "/TooDeep.wav", "x");  // one level below the deepest walked
    WriteFile(deep.substr(0, deep.size() - 2) + "/Deepest.wav", "x");
    std::string found;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ResolveFilePath("sounds/Deepest.wav", found));
    EXPECT_FALSE(ResolveFilePath("sounds/TooDeep.wav", found));
    // A file that appears after the walk is not seen: the later look-up was
    // answered from the first walk, not by walking again.
    WriteFile("late/Late.wav", "x");
    EXPECT_FALSE(ResolveFilePath("sounds/Late.wav", found));
    ResetFileLookup();
    EXPECT_TRUE(ResolveFilePath("sounds/Late.wav", found)) << "a reset forgets the walk";
    testing::internal::GetCapturedStdout();
}
