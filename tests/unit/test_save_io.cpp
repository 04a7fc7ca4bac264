// The saved-game byte stream and file: values round-trip little-endian, every
// header check refuses its kind of damage, reads past the end or outside a
// list fail and say why, and the file is replaced only by a complete one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <functional>
#include <future>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_clock.h"
#include "engine/log.h"
#include "engine/save_io.h"
#include "platform/clock.h"
#include "play/save_game.h"
#include "space/messages.h"
#include "support/game_world.h"
#include "support/headless.h"

namespace {

std::vector<uint8_t> SamplePayload()
{
    SaveWriter w(1000);
    w.U8(7);
    w.I32(-2);
    w.I64(-5000000000LL);
    w.F32(2.5f);
    w.F64(-0.1);
    w.Str("KALVERON");
    w.Time(500);
    return w.Bytes();
}

}  // namespace

TEST(SaveIoTest, ValuesRoundTripLittleEndianAndTimesAreRebased)
{
    std::vector<uint8_t> bytes = SamplePayload();
    EXPECT_EQ(bytes[1], 0xFE) << "int32 -2 starts with its low byte";
    SaveReader r(bytes.data(), bytes.size(), 90000);
    uint8_t u8 = 0;
    int32_t i32 = 0;
    int64_t i64 = 0, t = 0;
    float f32 = 0;
    double f64 = 0;
    std::string s;
    ASSERT_TRUE(r.U8(u8) && r.I32(i32) && r.I64(i64) && r.F32(f32) && r.F64(f64) && r.Str(s, 100) && r.Time(t));
    EXPECT_EQ(u8, 7);
    EXPECT_EQ(i32, -2);
    EXPECT_EQ(i64, -5000000000LL);
    EXPECT_EQ(f32, 2.5f);
    EXPECT_EQ(f64, -0.1);
    EXPECT_EQ(s, "KALVERON");
    EXPECT_EQ(t, 89500) << "saved 500 ms before the base, loaded onto a base of 90000";
    EXPECT_TRUE(r.AtEnd());
}

// Tables and runs write what the same values written one by one write, in a
// writer that starts in a small buffer of stale bytes and has to grow past
// it, and Bytes leaves the writer able to write on.
TEST(SaveIoTest, TablesAndRunsWriteTheBytesOfSingleValues)
{
    const int32_t ints[5] = {1, -2, 0x7FFFFFFF, INT32_MIN, 70000};
    const double doubles[3] = {-0.1, 1e300, 0.0};
    const uint8_t flags[4] = {1, 0, 1, 1};
    const int64_t times[2] = {990, 1500};

    SaveWriter one(1000);
    for (int round = 0; round < 300; ++round) {
        for (int32_t v : ints)
            one.I32(v);
        for (double v : doubles)
            one.F64(v);
        for (uint8_t v : flags)
            one.U8(v);
        one.F32(2.5f);
        one.Bool(true);
        one.I64(-5000000000LL);
        for (int64_t t : times)
            one.Time(t);
        one.Str("KALVERON");
    }

    SaveWriter many(1000, std::vector<uint8_t>(64, 0xEE));
    for (int round = 0; round < 300; ++round) {
        many.I32s(ints, 5);
        many.F64s(doubles, 3);
        many.U8s(flags, 4);
        {
            SaveRun run(many, sizeof(float) + sizeof(bool) + sizeof(int64_t) + sizeof times);
            run.Io(2.5f);
            run.Io(true);
            run.Io(int64_t(-5000000000LL));
            for (int64_t t : times)
                run.IoTime(t);
        }
        many.Str("KALVERON");
        if (round == 150) {
            ASSERT_EQ(many.Bytes().size(), many.Size()) << "Bytes in the middle";
        }
    }
    EXPECT_EQ(many.Bytes(), one.Bytes());
    EXPECT_EQ(many.EarliestTime(), 990);
    EXPECT_EQ(many.LatestTime(), 1500);
    EXPECT_EQ(many.TakeBytes(), one.Bytes());
}

// The checksum of the file header: the standard CRC-32 check values, and
// every length and offset against the definition, a bit at a time.
TEST(SaveIoTest, TheChecksumIsTheStandardCrc32)
{
    const std::pair<std::string, uint32_t> known[] = {
        {"", 0x00000000u},
        {"a", 0xE8B7BE43u},
        {"123456789", 0xCBF43926u},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339u},
    };
    for (const auto& [text, crc] : known)
        EXPECT_EQ(Crc32(reinterpret_cast<const uint8_t*>(text.data()), text.size()), crc) << '"' << text << '"';

    auto bitwise = [](const uint8_t* data, size_t size) {
        uint32_t crc = 0xFFFFFFFFu;
        for (size_t i = 0; i < size; ++i) {
            crc ^= data[i];
            for (int k = 0; k < 8; ++k)
                crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
        }
        return ~crc;
    };
    std::vector<uint8_t> bytes(100);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 37 + 11);
    for (size_t offset = 0; offset < 8; ++offset)
        for (size_t length = 0; offset + length <= bytes.size(); ++length)
            ASSERT_EQ(Crc32(&bytes[offset], length), bitwise(&bytes[offset], length))
                << "offset " << offset << ", length " << length;
}

TEST(SaveIoTest, ReaderFailuresStickAndSayWhy)
{
    SaveWriter w(0);
    w.I32(5);
    w.I32(-2);
    w.I32(3);
    w.Str("TOO LONG");
    const std::vector<uint8_t>& b = w.Bytes();

    struct Case {
        const char* name;
        std::function<bool(SaveReader&)> read;
        const char* why;
    };
    const Case cases[] = {
        {"index past its list", [](SaveReader& r) { int32_t v; return r.Index(v, 5, "ship"); }, "ship index 5"},
        {"index below -1",
         [](SaveReader& r) {
             int32_t v;
             r.I32(v);
             return r.Index(v, 5, "ship");
         },
         "ship index -2"},
        {"count too big", [](SaveReader& r) { int32_t v; return r.Count(v, 4, "bolts"); }, "bolts of 5"},
        {"text too long",
         [](SaveReader& r) {
             int32_t v;
             std::string s;
             r.I32(v), r.I32(v), r.I32(v);
             return r.Str(s, 4);
         },
         "a text of 8"},
        {"past the end",
         [](SaveReader& r) {
             int64_t v;
             for (int i = 0; i < 5; ++i)
                 r.I64(v);
             return r.I64(v);
         },
         "ends early"},
    };
    for (const Case& c : cases) {
        SaveReader r(b.data(), b.size(), 0);
        EXPECT_FALSE(c.read(r)) << c.name;
        EXPECT_TRUE(r.Failed()) << c.name;
        EXPECT_NE(r.Error().find(c.why), std::string::npos) << c.name << ": " << r.Error();
        int32_t later = 0;
        EXPECT_FALSE(r.I32(later)) << c.name << ": a failure sticks";
    }
}

TEST(SaveIoTest, HeaderChecksRefuseEachKindOfDamage)
{
    const std::vector<uint8_t> good = FrameSavePayload(SamplePayload());
    std::vector<uint8_t> payload;
    std::string why;
    ASSERT_TRUE(UnframeSavePayload(good, payload, why)) << why;
    EXPECT_EQ(payload, SamplePayload());

    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> damage;
        const char* why;
    };
    const Case cases[] = {
        {"bad magic", [](std::vector<uint8_t>& f) { f[0] = 'X'; }, "not a saved game"},
        {"newer version", [](std::vector<uint8_t>& f) { f[8] = SAVE_FORMAT_VERSION + 1; }, "format version 4"},
        {"version 0", [](std::vector<uint8_t>& f) { f[8] = 0; }, "format version 0"},
        {"truncated", [](std::vector<uint8_t>& f) { f.pop_back(); }, "should hold"},
        {"bytes appended", [](std::vector<uint8_t>& f) { f.push_back(0); }, "should hold"},
        {"bit flipped in the payload", [](std::vector<uint8_t>& f) { f[SAVE_HEADER_SIZE + 3] ^= 0x10; }, "checksum"},
        {"shorter than a header", [](std::vector<uint8_t>& f) { f.resize(10); }, "not a saved game"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> file = good;
        c.damage(file);
        EXPECT_FALSE(UnframeSavePayload(file, payload, why)) << c.name;
        EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
    }
}

TEST(SaveIoTest, AtomicWriteReplacesTheFileWholeOrNotAtAll)
{
    ScopedTempDir dir;
    std::string why;
    ASSERT_TRUE(WriteFileAtomically("game.sav", {1, 2, 3}, why)) << why;
    ASSERT_TRUE(WriteFileAtomically("game.sav", {4, 5}, why)) << why;
    std::vector<uint8_t> bytes;
    bool missing = true;
    ASSERT_TRUE(ReadWholeFile("game.sav", 100, bytes, why, missing)) << why;
    EXPECT_EQ(bytes, (std::vector<uint8_t>{4, 5}));
    struct stat st;
    EXPECT_NE(stat("game.sav.tmp", &st), 0) << "no temporary file is left";

    // A temporary file that cannot be made (a directory with something in
    // it in its place) leaves the good file as it was.
    ASSERT_EQ(mkdir("game.sav.tmp", 0755), 0);
    WriteFile("game.sav.tmp/kept", "x");
    EXPECT_FALSE(WriteFileAtomically("game.sav", {9, 9, 9}, why));
    EXPECT_NE(why.find("game.sav.tmp"), std::string::npos) << why;
    ASSERT_TRUE(ReadWholeFile("game.sav", 100, bytes, why, missing));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{4, 5}));
}

// Whatever an earlier run left at the temporary name is never opened: a named
// pipe would block the save (and the quit) until a reader came, a link would
// lead the save elsewhere. It is removed with a log line and the save goes
// on; what cannot be removed fails the save with the reason, and the old save
// stays.
TEST(SaveIoTest, WhatStandsAtTheTemporaryNameNeverBlocksOrMisleadsTheSave)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        bool saved;
        const char* expected;  // in the log line when saved, in the reason when not
    };
    const Case cases[] = {
        {"a named pipe", [] { ASSERT_EQ(mkfifo("game.sav.tmp", 0644), 0); }, true, "named pipe at game.sav.tmp"},
        {"an empty directory", [] { ASSERT_EQ(mkdir("game.sav.tmp", 0755), 0); }, true,
         "directory at game.sav.tmp"},
        {"a read-only file",
         [] {
             WriteFile("game.sav.tmp", "half a save");
             ASSERT_EQ(chmod("game.sav.tmp", 0444), 0);
         },
         true, "file at game.sav.tmp"},
        {"a link to another file",
         [] {
             WriteFile("elsewhere", "not ours");
             ASSERT_EQ(symlink("elsewhere", "game.sav.tmp"), 0);
         },
         true, "symbolic link at game.sav.tmp"},
        {"a link to nowhere", [] { ASSERT_EQ(symlink("missing/place", "game.sav.tmp"), 0); }, true,
         "symbolic link at game.sav.tmp"},
        {"a directory with a file in it",
         [] {
             ASSERT_EQ(mkdir("game.sav.tmp", 0755), 0);
             WriteFile("game.sav.tmp/kept", "x");
         },
         false, "cannot remove the directory that stands at game.sav.tmp"},
    };
    const std::vector<uint8_t> oldSave = {1, 2}, newSave = {7, 7, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTempDir dir;
        ResetLog();
        std::string why;
        ASSERT_TRUE(WriteFileAtomically("game.sav", oldSave, why)) << why;
        c.prepare();

        auto writing = std::async(std::launch::async, [&] { return WriteFileAtomically("game.sav", newSave, why); });
        if (writing.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            // Blocked opening the pipe: a reader lets it go on, and the case fails.
            int reader = open("game.sav.tmp", O_RDONLY | O_NONBLOCK);
            writing.wait();
            close(reader);
            ADD_FAILURE() << "the save blocked on the temporary name";
            continue;
        }
        bool saved = writing.get();
        std::vector<uint8_t> bytes;
        bool missing = false;
        std::string readWhy;
        ASSERT_TRUE(ReadWholeFile("game.sav", 100, bytes, readWhy, missing)) << readWhy;
        std::string log = ReadFile("vantrell.log");
        if (c.saved) {
            EXPECT_TRUE(saved) << why;
            EXPECT_EQ(bytes, newSave);
            EXPECT_NE(log.find(std::string("Warning: Removed a stale ") + c.expected), std::string::npos) << log;
            struct stat st;
            EXPECT_NE(lstat("game.sav.tmp", &st), 0) << "nothing is left at the temporary name";
        } else {
            EXPECT_FALSE(saved);
            EXPECT_NE(why.find(c.expected), std::string::npos) << why;
            EXPECT_EQ(bytes, oldSave) << "the old save is kept";
        }
        if (std::ifstream("elsewhere")) {
            EXPECT_EQ(ReadFile("elsewhere"), "not ours") << "the link's target is not written";
        }
    }
    ResetLog();
}

// A saved time lies at most SAVE_TIME_MAX_AGE_MS before the moment of saving
// and at most SAVE_TIME_MAX_AHEAD_MS after it; anything else fails the read with the reason and is
// never added to the clock (which would overflow near the 64-bit limit).
TEST(SaveIoTest, TimesOutsideTheRangeAGameCanReachAreRefused)
{
    const int64_t MAX = std::numeric_limits<int64_t>::max();
    const int64_t MIN = std::numeric_limits<int64_t>::min();
    struct Case {
        int64_t relative;  // to the moment of saving
        const char* why;   // empty when accepted
    };
    const Case cases[] = {
        {0, ""},
        {-1, ""},
        {-SAVE_TIME_MAX_AGE_MS, ""},
        {-SAVE_TIME_MAX_AGE_MS - 1, "before the moment of saving"},
        {MIN, "before the moment of saving"},
        {MIN + 1, "before the moment of saving"},
        {1, ""},
        {SAVE_TIME_MAX_AHEAD_MS, ""},
        {SAVE_TIME_MAX_AHEAD_MS + 1, "after the moment of saving"},
        {MAX, "after the moment of saving"},
        {MAX - 1000000, "after the moment of saving"},
    };
    // Loaded onto a clock near where a long-running system's clock stands.
    const int64_t now = 5000000000LL;
    for (const Case& c : cases) {
        SaveWriter w(0);
        w.I64(c.relative);
        SaveReader r(w.Bytes().data(), w.Bytes().size(), now);
        int64_t t = 0;
        bool accepted = r.Time(t);
        if (*c.why == '\0') {
            EXPECT_TRUE(accepted) << c.relative << ": " << r.Error();
            EXPECT_EQ(t, now + c.relative);
        } else {
            EXPECT_FALSE(accepted) << c.relative;
            EXPECT_NE(r.Error().find(c.why), std::string::npos) << c.relative << ": " << r.Error();
        }
    }
}

// The first time of a game's payload, LastActionTime, at the 64-bit limit in a
// payload that is otherwise in order up to there: the load is refused on that
// time, before any key could be left dead by it.
TEST(SaveIoTest, AGameWhoseLastActionLiesNearTheLimitIsNotLoaded)
{
    ScopedTempDir dir;
    SaveWriter w(0);
    w.U32(static_cast<uint32_t>('C') | 'O' << 8 | 'R' << 16 | 'E' << 24);
    w.I32(1);  // space view
    w.I32(1);
    w.I64(std::numeric_limits<int64_t>::max());
    std::string why;
    EXPECT_FALSE(LoadGamePayload(w.Bytes(), why));
    EXPECT_NE(why.find("ms after the moment of saving"), std::string::npos) << why;
}

// The newest message is stamped with the play clock of the pass that posts
// it, time passing or not: a game saved in that same pass (a hit reported,
// then the player quits) still loads.
TEST_F(GameWorldTest, AGameSavedJustAfterAMessageWasPostedLoads)
{
    LoadWorld();
    ReadGameClock();
    AdvanceManualClock(25);
    PostMessage("HIT ON THE HULL", 0, 2);
    ASSERT_EQ(LastMessageTime, GameClock.now);
    std::vector<uint8_t> payload = SaveGamePayload();
    std::string why;
    EXPECT_TRUE(LoadGamePayload(payload, why)) << why;
}
