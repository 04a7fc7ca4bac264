// Pictures of the end-to-end harness: pixel access, PNG and PPM output for
// looking at failures, and the plain BMP files the game's font sheet and test
// fixtures use.
#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <zlib.h>

#include "harness.h"

namespace e2e {

std::string ToString(Rgb c)
{
    char text[32];
    std::snprintf(text, sizeof text, "(%d, %d, %d)", c.r, c.g, c.b);
    return text;
}

// Pixels lie row by row from the top, so (x, y) is at index y * width + x, as At and Set compute
// it. Neither size may be negative: the cast to size_t would turn it into a huge count.
Image::Image(int w, int h, Rgb fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * static_cast<size_t>(h), fill)
{
}

// Clips by narrowing the loop bounds, so At is only called inside the picture: with x = -5 and w =
// 10, columns 0 to 4 are visited. A rectangle wholly outside gives 0.
int Image::CountIf(Rect r, const std::function<bool(Rgb)>& pred) const
{
    int count = 0;
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, height); ++y) {
        for (int x = std::max(r.x, 0); x < std::min(r.x + r.w, width); ++x) {
            if (pred(At(x, y)))
                ++count;
        }
    }
    return count;
}

// True also when there is nothing to look at, as for an empty image or a rectangle outside the
// picture. A caller that needs a real picture must test Empty() as well.
bool Image::AllBlack(Rect r) const
{
    return CountIf(r, [](Rgb c) { return !IsBlack(c); }) == 0;
}

bool Image::SavePpm(const std::string& path) const
{
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << width << " " << height << "\n255\n";
    for (const Rgb& p : pixels)
        out.put(static_cast<char>(p.r)).put(static_cast<char>(p.g)).put(static_cast<char>(p.b));
    // A failed open leaves the stream in a failed state that turns the writes above into no-ops,
    // so this one test reports it too.
    return static_cast<bool>(out);
}

// ---------------------------------------------------------------------------
// PNG: uncompressed deflate blocks keep the writer small; the files are only
// for looking at failures.
// ---------------------------------------------------------------------------

namespace {

// Works a byte at a time through a table built on the first call. The value is inverted on entry
// and on return, so passing an earlier result as crc continues that sum over the next piece of
// data.
uint32_t Crc32(const uint8_t* data, size_t n, uint32_t crc = 0)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            // Eight shifts stand for the eight bits of a byte. For i = 128 seven plain shifts
            // leave 1, and the eighth gives 0xEDB88320.
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i)
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

void PutBigEndian32(std::string& out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// The length counts the data alone, while the checksum covers the type and the data. type must
// have at least four characters. Empty data, as for IEND, still gives a full chunk with length 0.
void PutChunk(std::string& out, const char* type, const std::string& data)
{
    PutBigEndian32(out, static_cast<uint32_t>(data.size()));
    std::string typed = std::string(type, 4) + data;
    out += typed;
    PutBigEndian32(out, Crc32(reinterpret_cast<const uint8_t*>(typed.data()), typed.size()));
}

}  // namespace

bool Image::SavePng(const std::string& path) const
{
    std::string raw;
    // Each row takes one filter byte plus three bytes a pixel: 800x600 needs 600 * 2401 = 1440600
    // bytes.
    raw.reserve(static_cast<size_t>(height) * (1 + static_cast<size_t>(width) * 3));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < width; ++x) {
            Rgb p = At(x, y);
            raw.push_back(static_cast<char>(p.r));
            raw.push_back(static_cast<char>(p.g));
            raw.push_back(static_cast<char>(p.b));
        }
    }
    // Compressed, so that the screenshots the tests write into docs/ stay
    // small enough to commit.
    uLongf packedSize = compressBound(raw.size());
    // The buffer has the worst-case size; compress2 then sets packedSize to the bytes really used,
    // and the resize below cuts off the rest, which must not get into the IDAT chunk.
    std::string zlib(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&zlib[0]), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
                  raw.size(), Z_BEST_COMPRESSION) != Z_OK)
        return false;
    zlib.resize(packedSize);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutBigEndian32(header, static_cast<uint32_t>(width));
    PutBigEndian32(header, static_cast<uint32_t>(height));
    // The explicit length is needed because the text holds zero bytes; without it the string would
    // end after the first two.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", "");
    std::ofstream out(path, std::ios::binary);
    out << png;
    return static_cast<bool>(out);
}

// ---------------------------------------------------------------------------
// BMP
// ---------------------------------------------------------------------------

namespace {

// Each byte goes through uint8_t first, since a signed char of 0x80 or more would otherwise spread
// its sign over the higher bits. There is no bounds check: the caller makes sure that at + 3 is
// inside.
uint32_t Le32(const std::string& b, size_t at)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}

uint16_t Le16(const std::string& b, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

void PutLe32(std::string& out, uint32_t v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((v >> shift) & 0xff));
}

void PutLe16(std::string& out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

}  // namespace

// The picture is built aside and moved into out at the very end, so out keeps its old content
// whenever false is returned.
bool DecodeBmp(const std::string& bytes, Image* out)
{
    // 54 bytes are the 14-byte file header and a 40-byte info header, which covers the fixed
    // offsets read below.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    uint32_t dataOffset = Le32(bytes, 10);
    uint32_t headerSize = Le32(bytes, 14);
    int32_t width = static_cast<int32_t>(Le32(bytes, 18));
    int32_t height = static_cast<int32_t>(Le32(bytes, 22));
    uint16_t bpp = Le16(bytes, 28);
    uint32_t compression = Le32(bytes, 30);
    uint32_t coloursUsed = Le32(bytes, 46);
    // A negative height marks rows stored from the top down.
    bool topDown = height < 0;
    if (topDown)
        height = -height;
    // Bit-field files pass only with masks that put the bytes in the order blue, green, red, the
    // same as plain 32-bit files, so one pixel loop serves both. The three masks end at byte 66.
    bool standardMasks = compression == 3 && bytes.size() >= 66 && Le32(bytes, 54) == 0xff0000 &&
                         Le32(bytes, 58) == 0xff00 && Le32(bytes, 62) == 0xff;
    if (width <= 0 || height <= 0 || (bpp != 8 && bpp != 24 && bpp != 32) ||
        !(compression == 0 || (bpp == 32 && standardMasks)))
        return false;

    std::vector<Rgb> palette;
    if (bpp == 8) {
        // Zero colours used means the full 256 for 8-bit pixels.
        size_t count = coloursUsed ? coloursUsed : 256;
        size_t at = 14 + headerSize;
        if (at + count * 4 > bytes.size())
            return false;
        for (size_t i = 0; i < count; ++i, at += 4)
            palette.push_back({static_cast<uint8_t>(bytes[at + 2]), static_cast<uint8_t>(bytes[at + 1]),
                               static_cast<uint8_t>(bytes[at])});
    }
    // Rows are padded to a multiple of four bytes: 3 pixels of 24 bits are 72 bits, which gives 12
    // bytes, 9 of them used.
    size_t stride = ((static_cast<size_t>(width) * bpp + 31) / 32) * 4;
    // The pixel loop reads without further checks, so a file cut short has to be refused here.
    if (dataOffset + stride * static_cast<size_t>(height) > bytes.size())
        return false;

    Image image(width, height);
    for (int row = 0; row < height; ++row) {
        int y = topDown ? row : height - 1 - row;
        size_t at = dataOffset + stride * static_cast<size_t>(row);
        for (int x = 0; x < width; ++x) {
            if (bpp == 8) {
                size_t index = static_cast<uint8_t>(bytes[at + x]);
                // An index past a short palette becomes black instead of failing the file.
                image.Set(x, y, index < palette.size() ? palette[index] : Rgb{});
            } else {
                size_t p = at + static_cast<size_t>(x) * (bpp / 8);
                // Stored as blue, green, red; the fourth byte of a 32-bit pixel is ignored.
                image.Set(x, y,
                          {static_cast<uint8_t>(bytes[p + 2]), static_cast<uint8_t>(bytes[p + 1]),
                           static_cast<uint8_t>(bytes[p])});
            }
        }
    }
    *out = std::move(image);
    return true;
}

// An empty file opens but yields no bytes, and DecodeBmp then refuses it as too short.
bool LoadBmp(const std::string& path, Image* out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return DecodeBmp(bytes.str(), out);
}

std::string EncodeBmp(const Image& image)
{
    size_t stride = ((static_cast<size_t>(image.Width()) * 24 + 31) / 32) * 4;
    uint32_t dataSize = static_cast<uint32_t>(stride * static_cast<size_t>(image.Height()));
    std::string out = "BM";
    PutLe32(out, 54 + dataSize);
    PutLe32(out, 0);  // reserved: must be zero for the game's signature test
    PutLe32(out, 54);
    PutLe32(out, 40);
    PutLe32(out, static_cast<uint32_t>(image.Width()));
    PutLe32(out, static_cast<uint32_t>(image.Height()));
    PutLe16(out, 1);
    PutLe16(out, 24);
    PutLe32(out, 0);  // no compression
    PutLe32(out, dataSize);
    PutLe32(out, 2835);
    PutLe32(out, 2835);
    PutLe32(out, 0);
    PutLe32(out, 0);
    // The height is written as a positive number, which means bottom-up, so the last row goes
    // first.
    for (int y = image.Height() - 1; y >= 0; --y) {
        size_t rowStart = out.size();
        for (int x = 0; x < image.Width(); ++x) {
            Rgb p = image.At(x, y);
            out.push_back(static_cast<char>(p.b));
            out.push_back(static_cast<char>(p.g));
            out.push_back(static_cast<char>(p.r));
        }
        // Fills the row up to the stride: a 3-pixel row has 9 bytes and gets 3 zeros.
        out.append(stride - (out.size() - rowStart), '\0');
    }
    return out;
}

}  // namespace e2e
