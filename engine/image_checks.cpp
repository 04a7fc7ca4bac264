#include "engine/image_checks.h"

namespace {

uint32_t Le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Be16(const uint8_t* p) { return (p[0] << 8) | p[1]; }
uint32_t Le32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

bool SizeAccepted(int64_t w, int64_t h)
{
    return w >= 1 && h >= 1 && w <= IMAGE_MAX_SIDE && h <= IMAGE_MAX_SIDE && w * h <= IMAGE_MAX_PIXELS;
}

// --- BMP ----------------------------------------------------------------------

constexpr uint32_t BMP_FILE_HEADER = 14;
constexpr uint32_t BMP_WINDOWS_INFO = 40;
constexpr uint32_t BMP_OS2_INFO = 12;
constexpr uint32_t BI_RGB = 0, BI_RLE8 = 1, BI_BITFIELDS = 3;

// Walks an RLE8 stream the way Allegro's decoder does: rows from the bottom,
// a (count, value) run, or an escape (0: end of row, 1: end of picture,
// 2: move right and up, else that many literal bytes padded to a word). The
// decoder writes each pixel before it checks the row, so every run must fit.
bool Rle8StaysInside(const uint8_t* b, size_t n, size_t p, int width, int height)
{
    int line = height - 1;
    while (line >= 0) {
        int pos = 0;
        bool rowEnded = false;
        while (!rowEnded) {
            if (p + 2 > n)
                return false;
            int count = b[p], value = b[p + 1];
            p += 2;
            if (count > 0) {
                if (line < 0 || pos + count > width)
                    return false;
                pos += count;
            } else if (value == 0) {
                rowEnded = true;
            } else if (value == 1) {
                return true;
            } else if (value == 2) {
                if (p + 2 > n)
                    return false;
                pos += b[p];
                line -= b[p + 1];
                p += 2;
                if (pos > width)
                    return false;
            } else {
                size_t bytes = static_cast<size_t>(value) + (value & 1);
                if (line < 0 || pos + value > width || p + bytes > n)
                    return false;
                pos += value;
                p += bytes;
            }
        }
        --line;
    }
    return true;
}

}  // namespace

// Allegro reads the palette straight after the info header, as many entries
// as fit before the pixel offset, into a 256-entry table, then the pixels
// from wherever that leaves it. So the offset must be exactly the end of the
// palette, the palette at most 256 entries, and the pixel rows all present.
// It refuses top-down (negative height) pictures itself.
bool CheckBmpFile(const uint8_t* b, size_t n)
{
    if (n < BMP_FILE_HEADER + 4)
        return false;
    uint32_t pixelOffset = Le32(b + 10);
    uint32_t infoSize = Le32(b + 14);
    int64_t width, height;
    uint32_t bitCount, compression, entrySize;
    if (infoSize == BMP_WINDOWS_INFO) {
        if (n < BMP_FILE_HEADER + BMP_WINDOWS_INFO)
            return false;
        width = static_cast<int32_t>(Le32(b + 18));
        height = static_cast<int32_t>(Le32(b + 22));
        bitCount = Le16(b + 28);
        compression = Le32(b + 30);
        entrySize = 4;
    } else if (infoSize == BMP_OS2_INFO) {
        if (n < BMP_FILE_HEADER + BMP_OS2_INFO)
            return false;
        width = Le16(b + 18);
        height = Le16(b + 20);
        bitCount = Le16(b + 24);
        compression = BI_RGB;
        entrySize = 3;
    } else {
        return false;
    }
    if (!SizeAccepted(width, height))
        return false;

    const uint32_t headerEnd = BMP_FILE_HEADER + infoSize;
    switch (compression) {
    case BI_RGB:
        if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
            bitCount != 32)
            return false;
        break;
    case BI_RLE8:
        if (bitCount != 8)
            return false;
        break;
    case BI_BITFIELDS: {
        // Three masks follow the header; only the layouts Allegro knows.
        if (infoSize != BMP_WINDOWS_INFO || pixelOffset != headerEnd + 12 || n < headerEnd + 12)
            return false;
        uint32_t red = Le32(b + headerEnd), blue = Le32(b + headerEnd + 8);
        bool ok16 = bitCount == 16 && blue == 0x1f && (red == 0x7c00 || red == 0xf800);
        bool ok32 = bitCount == 32 && blue == 0xff && red == 0xff0000;
        if (!ok16 && !ok32)
            return false;
        break;
    }
    default:
        return false;  // RLE4 and anything newer are refused
    }

    if (compression != BI_BITFIELDS) {
        if (pixelOffset < headerEnd || (pixelOffset - headerEnd) % entrySize != 0 ||
            (pixelOffset - headerEnd) / entrySize > 256)
            return false;
    }
    if (pixelOffset > n)
        return false;
    if (compression == BI_RLE8)
        return Rle8StaysInside(b, n, pixelOffset, static_cast<int>(width), static_cast<int>(height));
    int64_t stride = (width * bitCount + 31) / 32 * 4;
    return static_cast<int64_t>(pixelOffset) + stride * height <= static_cast<int64_t>(n);
}

// --- PCX ----------------------------------------------------------------------

// Allegro reads 8 bits per plane, one (palette) or three (RGB) planes, and
// decodes each row until it has bytesPerLine * planes bytes. It sizes the
// picture from xmax - xmin + 1, which a crafted header makes zero or negative.
bool CheckPcxFile(const uint8_t* b, size_t n)
{
    constexpr size_t HEADER = 128;
    if (n <= HEADER || b[3] != 8)
        return false;
    int64_t width = static_cast<int64_t>(Le16(b + 8)) - Le16(b + 4) + 1;
    int64_t height = static_cast<int64_t>(Le16(b + 10)) - Le16(b + 6) + 1;
    int planes = b[65];
    int64_t bytesPerLine = Le16(b + 66);
    if (!SizeAccepted(width, height) || (planes != 1 && planes != 3))
        return false;
    // Rows are padded to an even length by writers; more padding than that
    // only makes the decoder skip bytes.
    if (bytesPerLine < width || bytesPerLine > width + 16)
        return false;

    const int64_t rowBytes = bytesPerLine * planes;
    size_t p = HEADER;
    for (int64_t y = 0; y < height; ++y) {
        int64_t x = 0;
        while (x < rowBytes) {
            if (p >= n)
                return false;
            uint8_t code = b[p++];
            int count = 1;
            if ((code & 0xC0) == 0xC0) {
                count = code & 0x3F;
                if (p >= n)
                    return false;
                ++p;
            }
            x += count;
        }
    }
    return true;
}

// --- TGA ----------------------------------------------------------------------

// Allegro reads up to 65535 colour-map entries into a 256-entry table, and its
// run-length reader lets a packet run past the end of a row (and so past the
// end of the picture), so packets must end inside their row.
bool CheckTgaFile(const uint8_t* b, size_t n)
{
    constexpr size_t HEADER = 18;
    if (n <= HEADER)
        return false;
    int idLength = b[0], mapType = b[1], imageType = b[2];
    int mapLength = Le16(b + 5), mapEntryBits = b[7];
    int64_t width = Le16(b + 12), height = Le16(b + 14);
    int bpp = b[16];
    int kind = imageType & 7;
    bool compressed = (imageType & 8) != 0;

    if (mapType > 1 || (imageType & ~0xB) != 0 || kind < 1 || kind > 3)
        return false;
    if (!SizeAccepted(width, height))
        return false;
    bool shapeOk = (kind == 1 && mapType == 1 && bpp == 8) ||
                   (kind == 2 && mapType == 0 && (bpp == 24 || bpp == 32)) ||
                   (kind == 3 && mapType == 0 && bpp == 8);
    if (!shapeOk)
        return false;

    size_t p = HEADER + idLength;
    if (mapType == 1) {
        int entryBytes = mapEntryBits == 16 ? 2 : mapEntryBits == 24 ? 3 : mapEntryBits == 32 ? 4 : 0;
        if (mapLength > 256 || entryBytes == 0)
            return false;
        p += static_cast<size_t>(mapLength) * entryBytes;
    }
    if (p > n)
        return false;

    const size_t pixelBytes = static_cast<size_t>(bpp / 8);
    if (!compressed)
        return static_cast<int64_t>(p) + width * height * static_cast<int64_t>(pixelBytes) <=
               static_cast<int64_t>(n);
    for (int64_t y = 0; y < height; ++y) {
        int64_t x = 0;
        while (x < width) {
            if (p >= n)
                return false;
            uint8_t header = b[p++];
            int64_t count = (header & 0x7F) + 1;
            size_t data = (header & 0x80) ? pixelBytes : pixelBytes * static_cast<size_t>(count);
            if (x + count > width || data > n - p)
                return false;
            p += data;
            x += count;
        }
    }
    return true;
}

// --- JPEG ---------------------------------------------------------------------

namespace {

constexpr uint8_t JPEG_SOF0 = 0xC0, JPEG_SOF1 = 0xC1, JPEG_DHT = 0xC4;
constexpr uint8_t JPEG_SOI = 0xD8, JPEG_EOI = 0xD9, JPEG_SOS = 0xDA, JPEG_DQT = 0xDB;
constexpr uint8_t JPEG_DRI = 0xDD, JPEG_COM = 0xFE;

struct JpegState {
    bool frameSeen = false;
    int componentCount = 0;
    int componentId[3] = {0, 0, 0};
    int componentTable[3] = {0, 0, 0};
    bool quantDefined[4] = {false, false, false, false};
    bool dcDefined[4] = {false, false, false, false};
    bool acDefined[4] = {false, false, false, false};
};

// JPGalleg fills its decoding tables from the counts without checking that
// they describe a possible code: more than 256 values, or more codes of a
// length than that length can hold, make it write past the tables. Values are
// limited to what 8-bit samples can produce.
bool HuffmanTablesOk(const uint8_t* s, size_t length, JpegState& st)
{
    size_t p = 0;
    while (p < length) {
        if (length - p < 17)
            return false;
        int tableClass = s[p] >> 4, id = s[p] & 15;
        if (tableClass > 1 || id > 3)
            return false;
        const uint8_t* counts = s + p + 1;
        int total = 0;
        int64_t code = 0;
        for (int bits = 1; bits <= 16; ++bits) {
            total += counts[bits - 1];
            code += counts[bits - 1];
            if (code >= (int64_t{1} << bits))
                return false;  // no room left, or an all-ones code
            code <<= 1;
        }
        if (total == 0 || total > 256 || length - p - 17 < static_cast<size_t>(total))
            return false;
        const uint8_t* values = counts + 16;
        for (int i = 0; i < total; ++i) {
            bool ok = tableClass == 0 ? values[i] <= 11 : (values[i] & 15) <= 10;
            if (!ok)
                return false;
        }
        (tableClass == 0 ? st.dcDefined : st.acDefined)[id] = true;
        p += 17 + total;
    }
    return true;
}

// Only 8-bit tables: they are what baseline files carry.
bool QuantTablesOk(const uint8_t* s, size_t length, JpegState& st)
{
    size_t p = 0;
    while (p < length) {
        if (length - p < 65 || (s[p] >> 4) != 0 || (s[p] & 15) > 3)
            return false;
        st.quantDefined[s[p] & 15] = true;
        p += 65;
    }
    return true;
}

// One sequential frame of one (grey) or three (colour) 8-bit components; the
// first may be subsampled 2 x 2 at most, the others not at all.
bool FrameOk(const uint8_t* s, size_t length, JpegState& st)
{
    if (st.frameSeen || length < 6 || s[0] != 8)
        return false;
    int64_t height = Be16(s + 1), width = Be16(s + 3);
    int count = s[5];
    if (!SizeAccepted(width, height) || (count != 1 && count != 3) ||
        length != 6 + 3 * static_cast<size_t>(count))
        return false;
    for (int c = 0; c < count; ++c) {
        const uint8_t* comp = s + 6 + 3 * c;
        int h = comp[1] >> 4, v = comp[1] & 15;
        int limit = c == 0 ? 2 : 1;
        if (h < 1 || v < 1 || h > limit || v > limit || comp[2] > 3)
            return false;
        for (int other = 0; other < c; ++other)
            if (st.componentId[other] == comp[0])
                return false;
        st.componentId[c] = comp[0];
        st.componentTable[c] = comp[2];
    }
    st.frameSeen = true;
    st.componentCount = count;
    return true;
}

// A scan names known components and tables that were already defined, and
// covers all 64 coefficients at once.
bool ScanOk(const uint8_t* s, size_t length, const JpegState& st)
{
    if (!st.frameSeen || length < 1)
        return false;
    int count = s[0];
    if (count < 1 || count > st.componentCount || length != 4 + 2 * static_cast<size_t>(count))
        return false;
    if (s[1 + 2 * count] != 0 || s[2 + 2 * count] != 63 || s[3 + 2 * count] != 0)
        return false;
    for (int i = 0; i < count; ++i) {
        int id = s[1 + 2 * i], dc = s[2 + 2 * i] >> 4, ac = s[2 + 2 * i] & 15;
        int c = 0;
        while (c < st.componentCount && st.componentId[c] != id)
            ++c;
        if (c == st.componentCount || !st.quantDefined[st.componentTable[c]])
            return false;
        if (dc > 3 || ac > 3 || !st.dcDefined[dc] || !st.acDefined[ac])
            return false;
    }
    return true;
}

// Index of the next marker after entropy-coded data starting at p (stuffed
// zero bytes and restart markers belong to the data); n when there is none.
size_t SkipEntropyData(const uint8_t* b, size_t n, size_t p)
{
    while (p + 1 < n) {
        if (b[p] == 0xFF && b[p + 1] != 0x00 && b[p + 1] != 0xFF && (b[p + 1] < 0xD0 || b[p + 1] > 0xD7))
            return p;
        ++p;
    }
    return n;
}

}  // namespace

// Walks every marker segment within the buffer. Only sequential Huffman
// frames are accepted: every block then starts with a Huffman code, which is
// what stops the decoder at the end of the data (see the loader). A file cut
// short inside its scan data is accepted; the loader guards the reads past it.
bool CheckJpegFile(const uint8_t* b, size_t n)
{
    if (n < 4 || b[0] != 0xFF || b[1] != JPEG_SOI)
        return false;
    JpegState st;
    bool scanSeen = false;
    size_t p = 2;
    while (true) {
        while (p < n && b[p] == 0xFF && p + 1 < n && b[p + 1] == 0xFF)
            ++p;  // fill bytes before a marker
        if (p + 1 >= n)
            return scanSeen;
        if (b[p] != 0xFF)
            return false;
        uint8_t marker = b[p + 1];
        p += 2;
        if (marker == JPEG_EOI)
            return scanSeen;
        if (p + 2 > n)
            return scanSeen;
        size_t length = Be16(b + p);
        if (length < 2 || length > n - p)
            return false;
        const uint8_t* s = b + p + 2;
        size_t body = length - 2;
        bool ok = true;
        if (marker == JPEG_SOF0 || marker == JPEG_SOF1)
            ok = FrameOk(s, body, st);
        else if (marker == JPEG_DHT)
            ok = HuffmanTablesOk(s, body, st);
        else if (marker == JPEG_DQT)
            ok = QuantTablesOk(s, body, st);
        else if (marker == JPEG_DRI)
            ok = body == 2;
        else if (marker == JPEG_SOS)
            ok = ScanOk(s, body, st);
        else if (!((marker >= 0xE0 && marker <= 0xEF) || marker == JPEG_COM))
            ok = false;  // progressive and other processes, DNL, stray markers
        if (!ok)
            return false;
        p += length;
        if (marker == JPEG_SOS) {
            scanSeen = true;
            p = SkipEntropyData(b, n, p);
        }
    }
}
