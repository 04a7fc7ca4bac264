// The saved-game byte stream and file: values round-trip little-endian, every
// header check refuses its kind of damage, reads past the end or outside a
// list fail and say why, and the file is replaced only by a complete one.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "engine/save_io.h"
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
    w.Time(1500);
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
    EXPECT_EQ(t, 90500) << "saved 500 ms after the base, loaded onto a base of 90000";
    EXPECT_TRUE(r.AtEnd());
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
        {"newer version", [](std::vector<uint8_t>& f) { f[8] = SAVE_FORMAT_VERSION + 1; }, "format version 2"},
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

    // A temporary file that cannot be made (a directory in its place) leaves
    // the good file as it was.
    ASSERT_EQ(mkdir("game.sav.tmp", 0755), 0);
    EXPECT_FALSE(WriteFileAtomically("game.sav", {9, 9, 9}, why));
    EXPECT_NE(why.find("game.sav.tmp"), std::string::npos) << why;
    ASSERT_TRUE(ReadWholeFile("game.sav", 100, bytes, why, missing));
    EXPECT_EQ(bytes, (std::vector<uint8_t>{4, 5}));
}

TEST(SaveIoTest, ReadingRefusesWhatIsNotASmallRegularFile)
{
    ScopedTempDir dir;
    std::vector<uint8_t> bytes;
    std::string why;
    bool missing = false;
    EXPECT_FALSE(ReadWholeFile("none.sav", 100, bytes, why, missing));
    EXPECT_TRUE(missing);

    ASSERT_EQ(mkdir("folder.sav", 0755), 0);
    EXPECT_FALSE(ReadWholeFile("folder.sav", 100, bytes, why, missing));
    EXPECT_FALSE(missing);

    ASSERT_EQ(mkfifo("pipe.sav", 0644), 0);
    EXPECT_FALSE(ReadWholeFile("pipe.sav", 100, bytes, why, missing)) << "a named pipe must not block";
    EXPECT_EQ(why, "not a regular file");

    WriteFile("big.sav", std::string(101, 'x'));
    EXPECT_FALSE(ReadWholeFile("big.sav", 100, bytes, why, missing));
    EXPECT_NE(why.find("too big"), std::string::npos);
}
