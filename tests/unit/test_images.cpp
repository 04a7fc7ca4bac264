// The image loader (signatures, decoding, refusal of malformed files) and the
// image set (load order, colour keying, frame cutting, lookups).
#include <gtest/gtest.h>

#include <allegro.h>
#include <jpgalleg.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/log.h"
#include "engine/text.h"
#include "space/ship_kind.h"
#include "support/headless.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Feeds picture files to the loader and checks the pixels that come out, or that nothing does.
// Helpers build the bytes by hand or take them from the libraries' savers, and ImagesTest::Load
// hands them over from guarded memory into the fixture's one surface, so each load replaces the
// last result. The later tests work on files below images/ and on the global tables Images,
// ShipFrames, SmallShipFrames and CrewFrames. Those tables outlive a test, so the fixture releases
// the set before and after each one.
const uint32_t MASK = 0x00FF00FF;

// Low byte first, the order in which BMP, TGA and PCX store numbers: 0x1234 becomes 34 12. Bits
// above the sixteenth are dropped. JPEG lengths have the high byte first, so Segment writes its
// own.
void Put16(Bytes& b, unsigned v)
{
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}

// Low half first, so 0x0A0B0C0D becomes 0D 0C 0B 0A.
void Put32(Bytes& b, uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

void Append(Bytes& b, const Bytes& more) { b.insert(b.end(), more.begin(), more.end()); }

// A Windows BMP: file header, 40-byte info header, grey palette of
// paletteSize entries, then data. pixelOffset 0 means right after the palette.
Bytes Bmp(int w, int h, int bpp, int compression, int paletteSize, const Bytes& data,
          uint32_t pixelOffset = 0)
{
    // The two headers take 14 + 40 = 54 bytes and each palette entry four, so 256 colours put the
    // pixels at 1078. A case can pass another offset to make header and data disagree.
    if (pixelOffset == 0)
        pixelOffset = 54 + 4 * paletteSize;
    Bytes b = {'B', 'M'};
    Put32(b, static_cast<uint32_t>(54 + 4 * paletteSize + data.size()));
    Put32(b, 0);
    Put32(b, pixelOffset);
    Put32(b, 40);
    // A negative width is written as its two's complement pattern, which is how the refusal of -4
    // is tested.
    Put32(b, static_cast<uint32_t>(w));
    Put32(b, static_cast<uint32_t>(h));
    Put16(b, 1);
    Put16(b, bpp);
    Put32(b, compression);
    Put32(b, static_cast<uint32_t>(data.size()));
    Put32(b, 0);
    Put32(b, 0);
    Put32(b, paletteSize);
    Put32(b, 0);
    for (int i = 0; i < paletteSize; ++i) {
        // The loader keeps the upper six bits, so index 10 is stored as 40 and read as 10. From
        // index 64 on the byte wraps round to 0, so the expected greys hold for lower indices
        // only.
        uint8_t v = static_cast<uint8_t>(i * 4);  // index i has 6-bit value i
        Append(b, {v, v, v, 0});
    }
    Append(b, data);
    return b;
}

// Writes the 18-byte header and then rest, which holds the colour map, if there is one, followed
// by the pixels. No value is checked, so the malformed cases can ask for sizes and depths that do
// not fit together.
Bytes Tga(int mapType, int type, int colours, int entryBits, int w, int h, int bpp, const Bytes& rest)
{
    Bytes b = {0, static_cast<uint8_t>(mapType), static_cast<uint8_t>(type)};
    Put16(b, 0);
    Put16(b, colours);
    b.push_back(static_cast<uint8_t>(entryBits));
    Put16(b, 0);
    Put16(b, 0);
    Put16(b, w);
    Put16(b, h);
    b.push_back(static_cast<uint8_t>(bpp));
    b.push_back(0x20);  // top row first
    Append(b, rest);
    return b;
}

// The corners are inclusive: xmin 0 and xmax 3 make a picture four pixels wide.
Bytes Pcx(int xmin, int ymin, int xmax, int ymax, int planes, int bytesPerLine, const Bytes& data)
{
    // Maker byte, version 5, run-length coding, 8 bits per plane.
    Bytes b = {10, 5, 1, 8};
    for (int v : {xmin, ymin, xmax, ymax, 72, 72})
        Put16(b, v);
    // The header has 16 bytes by now. The zeros up to 65 fill the 16-colour palette and one
    // reserved byte, so that the plane count lands at offset 65. The second resize completes the
    // fixed 128 bytes before the data.
    b.resize(65, 0);
    b.push_back(static_cast<uint8_t>(planes));
    Put16(b, bytesPerLine);
    Put16(b, 1);
    b.resize(128, 0);
    Append(b, data);
    return b;
}

// A picture written by one of Allegro's or JPGalleg's own savers.
Bytes Saved(const std::string& name, BITMAP* picture, const RGB* palette = nullptr)
{
    // The name's ending chooses the format: save_bitmap goes by the extension, and .jpg is passed
    // to JPGalleg directly. The size test comes first because size() - 4 would wrap round on a
    // shorter name.
    if (name.size() > 4 && name.substr(name.size() - 4) == ".jpg")
        EXPECT_EQ(save_jpg(name.c_str(), picture, palette), 0);
    else
        EXPECT_EQ(save_bitmap(name.c_str(), picture, palette), 0);
    std::string s = ReadFile(name);
    return Bytes(s.begin(), s.end());
}

// 20 x 10, pixel (x, y) = (x * 12, y * 25, 100).
BITMAP* Gradient()
{
    // The largest values are 19 * 12 = 228 and 9 * 25 = 225, so no channel overflows and no two
    // pixels are equal. The caller destroys the bitmap.
    BITMAP* bmp = create_bitmap_ex(32, 20, 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            _putpixel32(bmp, x, y, makecol32(x * 12, y * 25, 100));
    return bmp;
}

// A plain search for the two bytes, not a walk from segment to segment, so the first match counts.
// It starts at 2 to pass the start-of-image marker, and returns the size of the data when there is
// no match.
size_t FindMarker(const Bytes& b, uint8_t marker)
{
    for (size_t i = 2; i + 1 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == marker)
            return i;
    return b.size();
}

// The length is stored high byte first and counts its own two bytes but not the marker: the 6-byte
// Exif body gives 00 08.
Bytes Segment(uint8_t marker, const Bytes& body)
{
    Bytes s = {0xFF, marker};
    s.push_back(static_cast<uint8_t>((body.size() + 2) >> 8));
    s.push_back(static_cast<uint8_t>((body.size() + 2) & 0xFF));
    Append(s, body);
    return s;
}

// The JPEG with one more segment inserted before its first Huffman table.
Bytes WithSegmentBeforeTables(const Bytes& jpeg, const Bytes& segment)
{
    // 0xC4 marks a Huffman table. The rest of the file stays valid, so a refusal can only come
    // from the inserted segment.
    size_t at = FindMarker(jpeg, 0xC4);
    Bytes out(jpeg.begin(), jpeg.begin() + static_cast<long>(at));
    Append(out, segment);
    out.insert(out.end(), jpeg.begin() + static_cast<long>(at), jpeg.end());
    return out;
}

// The bytes placed so that they end exactly where an unreadable page starts:
// a decoder that reads past the end crashes the test instead of going unseen.
class GuardedBytes {
public:
    explicit GuardedBytes(const Bytes& b)
    {
        size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        // Rounds up to whole pages. With 4096-byte pages, 5000 bytes need 8192, the mapping is
        // 12288 long with its guard page, and the data starts at 8192 - 5000 = 3192, so its last
        // byte touches the guard.
        dataPages = (b.size() + page - 1) / page * page;
        size = dataPages + page;
        void* m = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base = static_cast<uint8_t*>(m);
        // Only the page behind the data is closed. A read before the start stays unnoticed when
        // the data does not fill its pages.
        mprotect(base + dataPages, page, PROT_NONE);
        start = base + dataPages - b.size();
        // An empty vector may return a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!b.empty())
            memcpy(start, b.data(), b.size());
    }
    ~GuardedBytes() { munmap(base, size); }
    // Two copies would both unmap the same memory.
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    const uint8_t* Data() const { return start; }

private:
    uint8_t* base = nullptr;
    uint8_t* start = nullptr;
    // A length in bytes, not a number of pages; it is also the offset of the guard page.
    size_t dataPages = 0;
    size_t size = 0;
};

// Both the surface and the set are reached through this fixture. The image set is released while
// Allegro still runs, because its bitmaps belong to the library.
class ImagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadlessEngine();
        ResetLog();
        // JPGalleg builds on Allegro, so it is set up after the engine has started.
        jpgalleg_init();
        ReleaseImageSet();
    }
    void TearDown() override
    {
        ReleaseImageSet();
        StopHeadlessEngine();
        ResetLog();
    }
    bool Load(const Bytes& b)
    {
        // The mapping is gone when this function returns. Tests look at the surface after that, so
        // a decoder that kept a pointer into the file would crash there.
        GuardedBytes guarded(b);
        return surface.LoadFromMemory(guarded.Data(), b.size());
    }
    std::string Log() { return ReadFile("vantrell.log"); }

    ScopedTempDir dir;
    ClientGraphic surface;
};

// 0xRRGGBB whatever the pixel layout of the platform.
uint32_t Colour(BITMAP* bmp, int x, int y)
{
    // Alpha is dropped, so pictures of different origin can be compared. Where the mask or the
    // opacity matters, the tests use Pixel instead.
    uint32_t p = Pixel(bmp, x, y);
    return (getr32(p) << 16) | (getg32(p) << 8) | getb32(p);
}

}  // namespace

// --- signatures and decoding ----------------------------------------------------

TEST_F(ImagesTest, FilesFromTheSaversDecodeByTheirFirstBytes)
{
    BITMAP* picture = Gradient();
    BITMAP* paletted = create_bitmap_ex(8, 6, 3);
    PALETTE pal = {};
    // Allegro palette entries run from 0 to 63, so 63 must come out as 255: index 1 is red FF0000
    // and index 2 is cyan 00FFFF.
    pal[1] = RGB{63, 0, 0, 0};
    pal[2] = RGB{0, 63, 63, 0};
    clear_to_color(paletted, 1);
    putpixel(paletted, 5, 2, 2);

    struct Case {
        const char* name;
        Bytes bytes;
        int w, h;
        bool exact;  // lossless: compare pixels
    };
    const Case cases[] = {
        {"24-bit BMP", Saved("p.bmp", picture), 20, 10, true},
        {"8-bit BMP", Saved("q.bmp", paletted, pal), 6, 3, false},
        {"32-bit TGA", Saved("p.tga", picture), 20, 10, true},
        {"8-bit TGA", Saved("q.tga", paletted, pal), 6, 3, false},
        {"24-bit PCX", Saved("p.pcx", picture), 20, 10, true},
        {"8-bit PCX", Saved("q.pcx", paletted, pal), 6, 3, false},
        {"JFIF JPEG", Saved("p.jpg", picture), 20, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Load(c.bytes));
        EXPECT_EQ(surface.GetWidth(), c.w);
        EXPECT_EQ(surface.GetHeight(), c.h);
        // Lossless true-colour files are compared with the source. The paletted ones, known by
        // their width of 6, are compared with the palette colours. JPEG is lossy, so only its size
        // is checked.
        if (c.exact) {
            EXPECT_EQ(Colour(surface.bitmap, 0, 0), Colour(picture, 0, 0));
            EXPECT_EQ(Colour(surface.bitmap, 19, 9), Colour(picture, 19, 9));
            EXPECT_EQ(Colour(surface.bitmap, 7, 3), Colour(picture, 7, 3));
        } else if (c.w == 6) {
            EXPECT_EQ(Colour(surface.bitmap, 0, 0), 0xFF0000u);
            EXPECT_EQ(Colour(surface.bitmap, 5, 2), 0x00FFFFu);
        }
    }
    destroy_bitmap(picture);
    destroy_bitmap(paletted);
}

TEST_F(ImagesTest, SignatureRules)
{
    BITMAP* picture = Gradient();
    const Bytes jpeg = Saved("s.jpg", picture);
    const Bytes bmp = Saved("s.bmp", picture);
    destroy_bitmap(picture);

    // The JFIF segment swapped for an Exif one.
    Bytes exif = {0xFF, 0xD8};
    Append(exif, Segment(0xE1, {'E', 'x', 'i', 'f', 0, 0}));
    // Skips the start marker (2), the segment marker (2) and the segment itself, whose length
    // stands in bytes 4 and 5 with the high byte first. A length of 16 makes the copy begin at
    // offset 20.
    exif.insert(exif.end(), jpeg.begin() + 2 + 2 + ((jpeg[4] << 8) | jpeg[5]), jpeg.end());
    Bytes notJfif = jpeg;
    // The identifier follows marker and length, at bytes 6 to 9.
    std::copy_n("JFXX", 4, notJfif.begin() + 6);
    Bytes reserved = bmp;
    // Bytes 6 to 9 of a BMP are reserved; a single non-zero one is enough for the signature to be
    // refused.
    reserved[8] = 1;
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    png.resize(64, 0);
    Bytes tgaNoDepth = Tga(0, 2, 0, 0, 2, 2, 16, Bytes(8, 0));  // 16 bits per pixel: not a TGA here

    struct Case {
        const char* name;
        Bytes bytes;
        bool decodes;
    };
    const Case cases[] = {
        {"Exif marker", exif, true},
        {"JPEG without JFIF or Exif", notJfif, false},
        {"PNG", png, false},
        {"BMP with non-zero reserved bytes", reserved, false},
        {"TGA of an unlisted depth", tgaNoDepth, false},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, false},
        {"one byte", Bytes{0xFF}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Load(c.bytes), c.decodes);
        // The return value and the surface have to agree: a refused file leaves no picture from
        // the case before it.
        EXPECT_EQ(surface.bitmap != nullptr, c.decodes);
    }
    // A null pointer and a length of zero are refused before any byte is read; the second call
    // passes good data to show that the length alone decides.
    EXPECT_FALSE(surface.LoadFromMemory(nullptr, 10));
    EXPECT_FALSE(surface.LoadFromMemory(bmp.data(), 0));
}

// Hand-made run-length files that are valid, with the pixels the decoders must
// give: they pin down that the checks read the streams as the decoders do.
TEST_F(ImagesTest, ValidRunLengthFilesDecodeExactly)
{
    // RLE8, 4 x 3, rows from the bottom: run, end of row; literal 3 (padded)
    // and a run; move right by one, run, end of picture.
    Bytes rle8 = {2, 10, 0, 0, 0, 3, 30, 31, 32, 0, 1, 33, 0, 0, 0, 2, 1, 0, 1, 40, 0, 1};
    // 2, 10 is the run; 0, 0 ends the row; 0, 3 starts the literal 30, 31, 32 with a 0 to make its
    // length even; 1, 33 fills the row. 0, 2, 1, 0 moves one right and no rows, 1, 40 draws one
    // pixel and 0, 1 ends. Pixels that are skipped, such as (2, 2) and (0, 0), must be black.
    ASSERT_TRUE(Load(Bmp(4, 3, 8, 1, 256, rle8)));
    // _rgb_scale_6 is Allegro's table from 6-bit to 8-bit channels. The factor repeats the byte in
    // all three channels: 0x28 becomes 0x282828.
    auto grey = [](int index) { return static_cast<uint32_t>(_rgb_scale_6[index]) * 0x010101u; };
    EXPECT_EQ(Colour(surface.bitmap, 0, 2), grey(10));
    EXPECT_EQ(Colour(surface.bitmap, 1, 2), grey(10));
    EXPECT_EQ(Colour(surface.bitmap, 2, 2), 0u);
    EXPECT_EQ(Colour(surface.bitmap, 2, 1), grey(32));
    EXPECT_EQ(Colour(surface.bitmap, 3, 1), grey(33));
    EXPECT_EQ(Colour(surface.bitmap, 0, 0), 0u);
    EXPECT_EQ(Colour(surface.bitmap, 1, 0), grey(40));

    // TGA, 4 x 2, 24-bit RLE: a run of 4, then a literal 2 and a run of 2.
    Bytes tga = {0x83, 3, 2, 1, 0x01, 9, 9, 9, 8, 8, 8, 0x81, 7, 7, 7};
    // In a packet byte the top bit means a run and the low seven bits hold the count less one:
    // 0x83 is a run of 4, 0x01 two literal pixels, 0x81 a run of 2. Colours are stored blue first,
    // so 3, 2, 1 reads as 0x010203.
    ASSERT_TRUE(Load(Tga(0, 10, 0, 0, 4, 2, 24, tga)));
    EXPECT_EQ(Colour(surface.bitmap, 3, 0), 0x010203u);
    EXPECT_EQ(Colour(surface.bitmap, 1, 1), 0x080808u);
    EXPECT_EQ(Colour(surface.bitmap, 3, 1), 0x070707u);

    // PCX, 4 x 2, 8-bit with a 256-colour palette after the data.
    Bytes pcx = {0xC4, 1, 2, 2, 0xC2, 1};
    // With both top bits set, a byte is a run count: 0xC4 is four times the value 1, and 0xC2
    // twice. The two plain 2s stand for themselves, so the second row is 2, 2, 1, 1. The byte 12
    // announces the palette that follows.
    pcx.push_back(12);
    // Index 1 is red, index 2 green and all others black, so a wrong index shows as a wrong
    // colour.
    for (int i = 0; i < 256; ++i)
        Append(pcx, {static_cast<uint8_t>(i == 1 ? 255 : 0), static_cast<uint8_t>(i == 2 ? 255 : 0), 0});
    ASSERT_TRUE(Load(Pcx(0, 0, 3, 1, 1, 4, pcx)));
    EXPECT_EQ(Colour(surface.bitmap, 3, 0), 0xFF0000u);
    EXPECT_EQ(Colour(surface.bitmap, 0, 1), 0x00FF00u);
    EXPECT_EQ(Colour(surface.bitmap, 3, 1), 0xFF0000u);
}

// Each of these makes the decoder write outside its picture or tables, read
// past the buffer, or build a picture of impossible size; all must give no
// picture and no crash.
TEST_F(ImagesTest, MalformedFilesGiveNoPicture)
{
    BITMAP* picture = Gradient();
    const Bytes bmp = Saved("m.bmp", picture);
    const Bytes jpeg = Saved("m.jpg", picture);
    destroy_bitmap(picture);

    Bytes truncatedBmp(bmp.begin(), bmp.end() - 30);
    // Eight bits can address only 256 colours, which is also the size of Allegro's palette.
    Bytes bigPalette = Bmp(2, 2, 8, 0, 300, Bytes(8, 1));
    // The headers end at 54, so offset 57 leaves a gap of three bytes, less than one palette
    // entry.
    Bytes oddPaletteGap = Bmp(2, 2, 24, 0, 0, Bytes(16, 1), 57);

    // The first byte gives the table's class and number. Sixteen counts of 255 then announce 16 *
    // 255 = 4080 codes, and all 4080 values are really there, so the file is not refused for being
    // short.
    Bytes jpegHuffmanTooLong = {0x00};
    jpegHuffmanTooLong.insert(jpegHuffmanTooLong.end(), 16, 255);
    jpegHuffmanTooLong.insert(jpegHuffmanTooLong.end(), 4080, 5);
    // Announces five codes of one bit, but only two such codes exist.
    Bytes jpegOversubscribed = {0x00, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5};
    // The low half of the first byte is the table number, here 7; the format ends at 3.
    Bytes jpegTableId = {0x17, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // One byte for the number and 64 for the entries, so the length is right and only the number 9
    // is out of range.
    Bytes jpegQuantId(65, 1);
    jpegQuantId[0] = 0x09;
    Bytes jpegZeroWidth = jpeg;
    // After the frame marker come two bytes of length, one of precision, the height at +5 and +6
    // and the width at +7 and +8, high byte first.
    size_t sof = FindMarker(jpegZeroWidth, 0xC0);
    jpegZeroWidth[sof + 7] = 0;
    jpegZeroWidth[sof + 8] = 0;
    Bytes jpegUndefinedTable = jpeg;
    // After the scan marker come the length, the component count and, for each component, its id
    // and a byte naming its two tables. That puts the first table byte at +6.
    size_t sos = FindMarker(jpegUndefinedTable, 0xDA);
    jpegUndefinedTable[sos + 6] = 0x22;  // first component uses tables 2
    // Scan data cut short: JPGalleg reads on past the end of such data.
    size_t scanData = sos + 2 + ((jpeg[sos + 2] << 8) | jpeg[sos + 3]);
    // The scan data begins straight after the scan header. One copy ends there and the next keeps
    // five bytes of it.
    Bytes jpegNoScanData(jpeg.begin(), jpeg.begin() + static_cast<long>(scanData));
    Bytes jpegScanCut(jpeg.begin(), jpeg.begin() + static_cast<long>(scanData) + 5);
    Bytes jpegLargeScanCut = jpegScanCut;  // 1024 x 1024 with five bytes of data
    // 4 * 256 + 0 = 1024 for the height, and the same below for the width.
    jpegLargeScanCut[sof + 5] = 4;
    jpegLargeScanCut[sof + 6] = 0;
    jpegLargeScanCut[sof + 7] = 4;
    jpegLargeScanCut[sof + 8] = 0;
    Bytes jpegLongSegment = jpeg;
    size_t dqt = FindMarker(jpegLongSegment, 0xDB);
    // A high byte of 0x7F makes the length at least 32512, far more than this small file holds.
    jpegLongSegment[dqt + 2] = 0x7F;

    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Most entries are complete apart from one fault, so that the intended check has to catch it.
    // The 9000 rows come with all 9000 * 4 = 36000 bytes, and the 4000 map entries with 12000
    // bytes and four pixels. Others go past a limit: 3 + 3 pixels in a row of 4, a move down 5
    // rows in a picture of 2, a packet of 128 in a row of 4, ten pixels in lines of 4 bytes, and
    // 40 bytes where 4 * 4 * 4 = 64 are needed.
    const Case cases[] = {
        {"BMP cut short", truncatedBmp},
        {"BMP RLE8 run past the row end", Bmp(4, 3, 8, 1, 256, {3, 10, 0, 3, 20, 21, 22, 0, 0, 1})},
        {"BMP RLE8 runs past the picture", Bmp(4, 2, 8, 1, 256, {255, 7, 255, 7, 255, 7, 0, 1})},
        {"BMP RLE8 moved below the picture", Bmp(4, 2, 8, 1, 256, {0, 2, 0, 5, 4, 9, 0, 1})},
        {"BMP RLE8 without an end", Bmp(4, 2, 8, 1, 256, {2, 1})},
        {"BMP RLE4", Bmp(4, 1, 4, 2, 16, {4, 0x12, 0, 1})},
        {"BMP palette of 300 entries", bigPalette},
        {"BMP pixel offset inside a palette entry", oddPaletteGap},
        {"BMP of zero width", Bmp(0, 2, 24, 0, 0, Bytes(8, 0))},
        {"BMP of negative width", Bmp(-4, 2, 24, 0, 0, Bytes(64, 0))},
        {"BMP of 9000 rows", Bmp(1, 9000, 24, 0, 0, Bytes(36000, 0))},
        {"BMP with two bits per pixel", Bmp(4, 1, 2, 0, 4, Bytes(4, 0))},
        {"PCX cut short", Pcx(0, 0, 99, 99, 1, 100, {0xC5, 7})},
        {"PCX with xmax before xmin", Pcx(10, 10, 0, 0, 1, 4, Bytes(100, 0))},
        {"PCX of one pixel less than nothing", Pcx(1, 1, 0, 0, 1, 4, Bytes(100, 0))},
        {"PCX with short lines", Pcx(0, 0, 9, 0, 1, 4, Bytes(100, 0))},
        {"PCX with two planes", Pcx(0, 0, 3, 0, 2, 4, Bytes(100, 0))},
        {"TGA colour map of 4000 entries", Tga(1, 1, 4000, 24, 2, 2, 8, Bytes(12004, 0))},
        {"TGA RLE packet past the row end", Tga(0, 10, 0, 0, 4, 2, 24, {0xFF, 1, 2, 3, 0xFF, 1, 2, 3})},
        {"TGA RLE cut short", Tga(0, 10, 0, 0, 4, 2, 24, {0x00, 1, 2, 3})},
        {"TGA pixels cut short", Tga(0, 2, 0, 0, 4, 4, 32, Bytes(40, 0))},
        {"TGA of zero height", Tga(0, 2, 0, 0, 4, 0, 32, Bytes(40, 0))},
        {"JPEG Huffman table of 4080 codes",
         WithSegmentBeforeTables(jpeg, Segment(0xC4, jpegHuffmanTooLong))},
        {"JPEG Huffman table with too many short codes",
         WithSegmentBeforeTables(jpeg, Segment(0xC4, jpegOversubscribed))},
        {"JPEG Huffman table number 7", WithSegmentBeforeTables(jpeg, Segment(0xC4, jpegTableId))},
        {"JPEG quantisation table number 9", WithSegmentBeforeTables(jpeg, Segment(0xDB, jpegQuantId))},
        {"JPEG of zero width", jpegZeroWidth},
        {"JPEG scan with undefined tables", jpegUndefinedTable},
        {"JPEG segment longer than the file", jpegLongSegment},
        {"JPEG with only its start", Bytes(jpeg.begin(), jpeg.begin() + 20)},
        {"JPEG without scan data", jpegNoScanData},
        {"JPEG with five bytes of scan data", jpegScanCut},
        {"large JPEG with five bytes of scan data", jpegLargeScanCut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The surface holds a picture before each load, so the null check proves that a failed
        // load also drops the old one.
        surface.Attach(MakeBitmap(1, 1, 0, 0, 0));
        EXPECT_FALSE(Load(c.bytes));
        EXPECT_EQ(surface.bitmap, nullptr);
    }
}

// --- files and the image set -------------------------------------------------------

TEST_F(ImagesTest, LoadImageOfMissingEmptyAndUndecodableFiles)
{
    // Three outcomes are told apart: a missing file gives null and an error, an empty one null and
    // no message, and an undecodable one a surface without a picture and a warning. Callers must
    // therefore check the pointer and the bitmap.
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadImage("images/Nothing.bmp"), nullptr);
    WriteFile("images/Empty.bmp", "");
    EXPECT_EQ(LoadImage("images/Empty.bmp"), nullptr);
    WriteFile("images/Junk.bmp", "not a picture at all");
    ClientGraphic* junk = LoadImage("images/Junk.bmp");
    testing::internal::GetCapturedStdout();

    ASSERT_NE(junk, nullptr);
    EXPECT_EQ(junk->bitmap, nullptr);
    // The caller owns what LoadImage returns.
    delete junk;
    EXPECT_NE(Log().find("Error: Could not find file: images/Nothing.bmp"), std::string::npos);
    EXPECT_EQ(Log().find("Empty.bmp"), std::string::npos) << "an empty file is given up quietly";
    EXPECT_NE(Log().find("Warning: Image file images/Junk.bmp could not be decoded: it is not a JPEG, TGA, BMP or "
                         "PCX picture; it stays empty"),
              std::string::npos);
}

// A file that is found but cannot be used says which file and why.
TEST_F(ImagesTest, DamagedPicturesAreNamedWithTheReason)
{
    struct Case {
        const char* path;
        std::string bytes;
        const char* reason;
    };
    // The zeros cover the size and the reserved bytes, so the signature is accepted. The file then
    // ends after 20 bytes, well short of its 54 bytes of headers, and is reported as damaged, not
    // as an unknown format.
    std::string bmpHeader = "BM" + std::string(8, '\0') + std::string(10, '\x7f');
    const Case cases[] = {
        {"images/Cut.bmp", bmpHeader, "its BMP structure is damaged"},
        {"images/Flat.png", "\x89PNG\r\n\x1a\n....", "PNG pictures are not read"},
    };
    for (const Case& c : cases) {
        WriteFile(c.path, c.bytes);
        testing::internal::CaptureStdout();
        std::unique_ptr<ClientGraphic> loaded(LoadImage(c.path));
        testing::internal::GetCapturedStdout();
        ASSERT_NE(loaded, nullptr) << c.path;
        EXPECT_EQ(loaded->bitmap, nullptr) << c.path;
        EXPECT_NE(Log().find(std::string("Warning: Image file ") + c.path + " could not be decoded: " + c.reason),
                  std::string::npos)
            << Log();
    }
    // A directory in place of a picture is a missing file.
    std::filesystem::create_directories("images/Folder.jpg");
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadImage("images/Folder.jpg"), nullptr);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(Log().find("Error: Could not find file: images/Folder.jpg"), std::string::npos);
}

TEST_F(ImagesTest, MissingImageSetLogsEachFileInOrderAndLeavesEmptySurfaces)
{
    testing::internal::CaptureStdout();
    // Missing files do not make the set fail: the result is still 0 and the game goes on with
    // empty surfaces.
    EXPECT_EQ(LoadImageSet(), 0);
    testing::internal::GetCapturedStdout();

    const char* order[] = {"Ships1.pcx", "Planet1.bmp", "Star1.bmp", "Controls.pcx", "Explode.pcx",
                           "Console.jpg", "Status.jpg", "CharFrames.bmp", "tiles1.bmp", "tiles2.bmp",
                           "Title.jpg", "Fonts.bmp", "Pics1.bmp"};
    std::string log = Log();
    size_t last = 0;
    for (const char* name : order) {
        size_t at = log.find(std::string("Error: Could not find file: images/") + name);
        ASSERT_NE(at, std::string::npos) << name;
        // Each message has to stand later in the log than the one before it, which pins the load
        // order. The first is compared with 0, so it must not be the very first text in the log.
        EXPECT_GT(at, last) << name;
        last = at;
    }
    for (int id = 0; id < IMAGE_COUNT; ++id)
        EXPECT_EQ(Images[id].bitmap, nullptr) << id;
    // Frames of a missing sheet still get their own (transparent) pictures.
    ASSERT_NE(ShipFrames[6].bitmap, nullptr);
    EXPECT_EQ(ShipFrames[6].GetWidth(), 80);
    // A frame filled with the mask colour draws as nothing, so the drawing code needs no special
    // case for a missing sheet.
    EXPECT_EQ(Pixel(ShipFrames[6].bitmap, 40, 40), MASK);
    EXPECT_EQ(SmallShipFrames[1].GetHeight(), 32);
    EXPECT_EQ(Pixel(CrewFrames[10].bitmap, 0, 0), MASK);
    EXPECT_EQ(GlyphRects['A' - GLYPH_FIRST].left, 6);  // the glyph table is filled too
}

TEST_F(ImagesTest, ImageSetCutsFramesAndKeysColours)
{
    // Ship sheet: a distinct colour at each frame's first pixel, black inside.
    BITMAP* ships = create_bitmap_ex(24, 600, 120);
    clear_to_color(ships, makecol24(0, 0, 0));
    // Frames are 80 wide with a one-pixel gap, so they start at 1, 82, 163 and so on; the seventh
    // starts at 487 and ends at 566, inside the 600 columns.
    for (int i = 0; i < 7; ++i)
        putpixel(ships, 1 + 81 * i, 1, makecol24(10 + i, 0, 0));
    // The small frames are 32 wide, again with a gap of one, in a row that starts at 82, just
    // below the large ones.
    for (int i = 0; i < 2; ++i)
        putpixel(ships, 1 + 33 * i, 82, makecol24(0, 20 + i, 0));
    BITMAP* crew = create_bitmap_ex(24, 400, 40);
    clear_to_color(crew, makecol24(0, 0, 0));
    // One pixel right of each frame's corner, which is at 1 + 33 * i. In the cut frame it must
    // show at (1, 0), next to a corner pixel that was black and became transparent.
    for (int i = 0; i < 11; ++i)
        putpixel(crew, 2 + 33 * i, 1, makecol24(0, 0, 1));
    BITMAP* tiles = create_bitmap_ex(24, 64, 32);
    clear_to_color(tiles, makecol24(0, 0, 0));
    // Blue 1 is as close to black as a colour can be, so it shows that keying takes exact black
    // only.
    putpixel(tiles, 5, 5, makecol24(0, 0, 1));
    BITMAP* fonts = create_bitmap_ex(24, 300, 260);
    clear_to_color(fonts, makecol24(255, 0, 255));
    putpixel(fonts, 6, 0, makecol24(200, 200, 200));
    BITMAP* title = create_bitmap_ex(32, 64, 48);
    clear_to_color(title, makecol32(128, 128, 128));

    // The savers do not create directories.
    std::filesystem::create_directories("images");
    EXPECT_EQ(save_pcx("images/Ships1.pcx", ships, nullptr), 0);
    EXPECT_EQ(save_bmp("images/CharFrames.bmp", crew, nullptr), 0);
    EXPECT_EQ(save_bmp("images/tiles1.bmp", tiles, nullptr), 0);
    EXPECT_EQ(save_bmp("images/Star1.bmp", tiles, nullptr), 0);
    EXPECT_EQ(save_bmp("images/Fonts.bmp", fonts, nullptr), 0);
    EXPECT_EQ(save_jpg("images/Title.jpg", title, nullptr), 0);
    // Destroyed before the set is loaded, so the frames below can only come from the files.
    for (BITMAP* b : {ships, crew, tiles, fonts, title})
        destroy_bitmap(b);

    testing::internal::CaptureStdout();
    LoadImageSet();
    testing::internal::GetCapturedStdout();

    for (int i = 0; i < 7; ++i) {
        ASSERT_EQ(ShipFrames[i].GetWidth(), 80);
        EXPECT_EQ(Colour(ShipFrames[i].bitmap, 0, 0), static_cast<uint32_t>(10 + i) << 16) << i;
        EXPECT_EQ(Pixel(ShipFrames[i].bitmap, 40, 40), Rgb(0, 0, 0)) << i;  // black stays opaque
    }
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(Colour(SmallShipFrames[i].bitmap, 0, 0), static_cast<uint32_t>(20 + i) << 8) << i;
    for (int i = 0; i < 11; ++i) {
        ASSERT_EQ(CrewFrames[i].GetWidth(), 32);
        EXPECT_EQ(Pixel(CrewFrames[i].bitmap, 1, 0), Rgb(0, 0, 1)) << i;
        EXPECT_EQ(Pixel(CrewFrames[i].bitmap, 0, 0), MASK) << i;
    }
    // The sheets are released once their frames are cut; the game uses the frame tables instead.
    EXPECT_EQ(Images[IMAGE_SHIPS].bitmap, nullptr);
    EXPECT_EQ(Images[IMAGE_CREW_FRAMES].bitmap, nullptr);
    for (int id : {IMAGE_TILES_PLANET, IMAGE_STAR}) {
        ASSERT_NE(Images[id].bitmap, nullptr) << id;
        EXPECT_EQ(bitmap_color_depth(Images[id].bitmap), 32);
        EXPECT_EQ(Pixel(Images[id].bitmap, 0, 0), MASK) << id;
        // The tile colour keeps the alpha of a plain Rgb value, whereas the font pixel below must
        // have become fully opaque.
        EXPECT_EQ(Pixel(Images[id].bitmap, 5, 5), Rgb(0, 0, 1)) << id;
    }
    ASSERT_NE(Images[IMAGE_FONTS].bitmap, nullptr);
    EXPECT_EQ(Pixel(Images[IMAGE_FONTS].bitmap, 0, 0), MASK);
    EXPECT_EQ(Pixel(Images[IMAGE_FONTS].bitmap, 6, 0), Rgba32(200, 200, 200, 255));
    ASSERT_NE(Images[IMAGE_TITLE].bitmap, nullptr);
    EXPECT_EQ(Images[IMAGE_TITLE].GetWidth(), 64);
    EXPECT_EQ(Images[IMAGE_PLANET].bitmap, nullptr);  // not provided
}

// The title picture can be read ahead of the set; the set then keeps it (a
// title file gone meanwhile does not empty it) and reads everything else.
TEST_F(ImagesTest, TitlePictureFirstThenTheRestOfTheSet)
{
    BITMAP* title = create_bitmap_ex(32, 64, 48);
    clear_to_color(title, makecol32(128, 128, 128));
    BITMAP* tiles = create_bitmap_ex(24, 64, 32);
    clear_to_color(tiles, makecol24(0, 0, 1));
    std::filesystem::create_directories("images");
    EXPECT_EQ(save_jpg("images/Title.jpg", title, nullptr), 0);
    EXPECT_EQ(save_bmp("images/Star1.bmp", tiles, nullptr), 0);
    destroy_bitmap(title);
    destroy_bitmap(tiles);

    testing::internal::CaptureStdout();
    // Fills only the title's place in Images; the place that is already filled is what
    // LoadImageSet goes by later.
    EXPECT_EQ(LoadTitlePicture(), 0);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(Images[IMAGE_TITLE].bitmap, nullptr);
    EXPECT_EQ(Images[IMAGE_STAR].bitmap, nullptr) << "only the title is read first";
    EXPECT_EQ(Log().find("images/Ships1.pcx"), std::string::npos) << Log();

    // With the file gone, reading it a second time would leave an empty title and an error in the
    // log, and both are checked below.
    std::filesystem::remove("images/Title.jpg");
    testing::internal::CaptureStdout();
    LoadImageSet();
    testing::internal::GetCapturedStdout();
    ASSERT_NE(Images[IMAGE_TITLE].bitmap, nullptr) << "the set read the title again";
    EXPECT_EQ(Images[IMAGE_TITLE].GetWidth(), 64);
    EXPECT_NE(Images[IMAGE_STAR].bitmap, nullptr);
    EXPECT_EQ(Log().find("Error: Could not find file: images/Title.jpg"), std::string::npos) << Log();

    // Released, the next set reads every file again, the title too.
    ReleaseImageSet();
    testing::internal::CaptureStdout();
    LoadImageSet();
    testing::internal::GetCapturedStdout();
    // The release also dropped the title read ahead, so the set looks for the file, does not find
    // it and leaves the surface empty.
    EXPECT_EQ(Images[IMAGE_TITLE].bitmap, nullptr);
    EXPECT_NE(Log().find("Error: Could not find file: images/Title.jpg"), std::string::npos) << Log();
}

TEST_F(ImagesTest, LookupsByIdAndFacing)
{
    EXPECT_EQ(GetImage(15), &Images[IMAGE_TILES_SHIP]);
    EXPECT_EQ(GetImage(0), &Images[0]);
    EXPECT_EQ(GetImage(16), nullptr);
    // The id is unsigned, so -1 becomes the largest value and the upper bound alone refuses it.
    EXPECT_EQ(GetImage(static_cast<unsigned>(-1)), nullptr);

    // Facings 0 to 5 have frames of their own, 6 to 9 share the frame of 10 - facing, so 7 uses 3,
    // and 10 has the seventh frame.
    const int expected[11] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1, 6};
    for (int facing = 0; facing <= 10; ++facing)
        EXPECT_EQ(GetShipFrame(1, facing), &ShipFrames[expected[facing]]) << facing;
    EXPECT_EQ(GetShipFrame(1, 7), GetShipFrame(1, 3));
    // The first argument picks the table: 1 is ShipFrames with facings 0 to 10, 2 is
    // SmallShipFrames with 0 and 1. Any other kind or facing tried here gives null, which callers
    // have to expect.
    EXPECT_EQ(GetShipFrame(2, 0), &SmallShipFrames[0]);
    EXPECT_EQ(GetShipFrame(2, 1), &SmallShipFrames[1]);
    EXPECT_EQ(GetShipFrame(2, 2), nullptr);
    EXPECT_EQ(GetShipFrame(1, 11), nullptr);
    EXPECT_EQ(GetShipFrame(1, -1), nullptr);
    EXPECT_EQ(GetShipFrame(0, 0), nullptr);
    EXPECT_EQ(GetShipFrame(3, 0), nullptr);
}
