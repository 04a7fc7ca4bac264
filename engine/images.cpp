// The image set and the image decoder front end.
//
// A file is read whole and decoded from memory by its first bytes. Allegro's
// BMP, PCX and TGA loaders read through a read-only packfile over the buffer;
// JPGalleg decodes the buffer directly. Before any decoder sees the bytes, the
// checks of image_checks.h make sure it cannot write outside its picture.
#include "engine/images.h"

#include <allegro.h>
#include <jpgalleg.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/files.h"
#include "engine/image_checks.h"
#include "engine/log.h"
#include "engine/resource.h"
#include "engine/text.h"

// The 36 surfaces of the image set live until process exit and are destroyed
// after ShutdownGraphics; their Release then only writes the shutdown warning.
ClientGraphic Images[IMAGE_COUNT];
ClientGraphic ShipFrames[SHIP_FRAME_COUNT];
ClientGraphic SmallShipFrames[SMALL_SHIP_FRAME_COUNT];
ClientGraphic CrewFrames[CREW_FRAME_COUNT];

// Load order: each group is loaded whole before the steps that work on it.
const ImageFile ImageFiles[IMAGE_FILE_COUNT] = {
    {IMAGE_SHIPS, "images/Ships1.pcx", IMAGE_GROUP_SPACE},
    {IMAGE_PLANET, "images/Planet1.bmp", IMAGE_GROUP_SPACE},
    {IMAGE_STAR, "images/Star1.bmp", IMAGE_GROUP_SPACE},
    {IMAGE_CONTROLS, "images/Controls.pcx", IMAGE_GROUP_SPACE},
    {IMAGE_EXPLOSIONS, "images/Explode.pcx", IMAGE_GROUP_SPACE},
    {IMAGE_CONSOLE, "images/Console.jpg", IMAGE_GROUP_SPACE},
    {IMAGE_STATUS, "images/Status.jpg", IMAGE_GROUP_SPACE},
    {IMAGE_CREW_FRAMES, "images/CharFrames.bmp", IMAGE_GROUP_MAP},
    {IMAGE_TILES_PLANET, "images/tiles1.bmp", IMAGE_GROUP_MAP},
    {IMAGE_TILES_SHIP, "images/tiles2.bmp", IMAGE_GROUP_MAP},
    {IMAGE_TITLE, "images/Title.jpg", IMAGE_GROUP_TITLE},
    {IMAGE_FONTS, "images/Fonts.bmp", IMAGE_GROUP_TITLE},
    {IMAGE_PICTURES, "images/Pics1.bmp", IMAGE_GROUP_PICTURES},
};

namespace {

// --- read-only packfile over a buffer ----------------------------------------

struct MemoryReader {
    const uint8_t* bytes;
    size_t size;
    size_t position;
};

int MemoryClose(void*) { return 0; }

int MemoryGetc(void* userdata)
{
    auto* r = static_cast<MemoryReader*>(userdata);
    return r->position < r->size ? r->bytes[r->position++] : EOF;
}

int MemoryUngetc(int c, void* userdata)
{
    auto* r = static_cast<MemoryReader*>(userdata);
    if (r->position == 0 || r->bytes[r->position - 1] != static_cast<uint8_t>(c))
        return EOF;
    --r->position;
    return c;
}

long MemoryRead(void* destination, long n, void* userdata)
{
    auto* r = static_cast<MemoryReader*>(userdata);
    if (n <= 0)
        return 0;
    size_t count = r->size - r->position;
    if (static_cast<size_t>(n) < count)
        count = static_cast<size_t>(n);
    memcpy(destination, r->bytes + r->position, count);
    r->position += count;
    return static_cast<long>(count);
}

int MemoryPutc(int, void*) { return EOF; }

long MemoryWrite(const void*, long, void*) { return 0; }

// Skips forward; a skip past the end stops at the end and reports failure.
int MemorySeek(void* userdata, int offset)
{
    auto* r = static_cast<MemoryReader*>(userdata);
    if (offset < 0)
        return -1;
    size_t left = r->size - r->position;
    if (static_cast<size_t>(offset) > left) {
        r->position = r->size;
        return -1;
    }
    r->position += static_cast<size_t>(offset);
    return 0;
}

int MemoryEof(void* userdata)
{
    auto* r = static_cast<MemoryReader*>(userdata);
    return r->position >= r->size;
}

int MemoryError(void*) { return 0; }

PACKFILE_VTABLE MemoryVtable = {MemoryClose, MemoryGetc, MemoryUngetc, MemoryRead, MemoryPutc,
                                MemoryWrite, MemorySeek, MemoryEof,    MemoryError};

// --- signatures ---------------------------------------------------------------

enum ImageFormat { FORMAT_NONE, FORMAT_JPEG, FORMAT_PNG, FORMAT_TGA, FORMAT_BMP, FORMAT_PCX };

bool IsJpeg(const uint8_t* b, size_t n)
{
    return n > 10 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF &&
           (memcmp(b + 6, "JFIF", 4) == 0 || memcmp(b + 6, "Exif", 4) == 0);
}

bool IsTga(const uint8_t* b, size_t n)
{
    if (n <= 18 || b[1] > 1)
        return false;
    int type = b[2];
    bool typeOk = type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11;
    return typeOk && (b[16] == 8 || b[16] == 24 || b[16] == 32);
}

ImageFormat DetectFormat(const uint8_t* b, size_t n)
{
    if (IsJpeg(b, n))
        return FORMAT_JPEG;
    if (n > 4 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G')
        return FORMAT_PNG;
    if (IsTga(b, n))
        return FORMAT_TGA;
    if (n > 14 && b[0] == 'B' && b[1] == 'M' && b[6] == 0 && b[7] == 0 && b[8] == 0 && b[9] == 0)
        return FORMAT_BMP;
    if (n > 128 && b[0] == 10 && b[1] <= 5 && b[2] == 1 && b[64] == 0 && b[74] == 0)
        return FORMAT_PCX;
    return FORMAT_NONE;
}

BITMAP* DecodeWithPackfile(ImageFormat format, const uint8_t* bytes, size_t n)
{
    MemoryReader reader{bytes, n, 0};
    PACKFILE* file = pack_fopen_vtable(&MemoryVtable, &reader);
    if (!file)
        return nullptr;
    // The loaders leave palette entries the file does not set untouched.
    PALETTE palette;
    memset(palette, 0, sizeof(palette));
    BITMAP* picture = nullptr;
    if (format == FORMAT_TGA)
        picture = load_tga_pf(file, palette);
    else if (format == FORMAT_BMP)
        picture = load_bmp_pf(file, palette);
    else if (format == FORMAT_PCX)
        picture = load_pcx_pf(file, palette);
    pack_fclose(file);
    return picture;
}

// JPGalleg's bit reader does not stop at the end of its buffer: on scan data
// that ends early it reads on for as long as the bytes still decode (past
// 4 KB of zeros in our trials). It gets a copy followed by one-bits instead:
// CheckJpegFile admits no Huffman table with an all-ones code, so a run of
// ones cannot decode and the decoder gives up within a few bytes of the end.
constexpr size_t JPEG_READ_SLACK = 4096;

BITMAP* DecodeJpeg(const uint8_t* bytes, size_t n)
{
    std::vector<uint8_t> padded(n + JPEG_READ_SLACK, 0xFF);
    memcpy(padded.data(), bytes, n);
    return load_memory_jpg(padded.data(), static_cast<int>(n), nullptr);
}

// Why the last decode gave no picture, for the loader's warning line.
const char* decodeProblem = "";

// The picture, or null with decodeProblem saying why.
BITMAP* CheckAndDecode(ImageFormat format, const char* name, bool accepted, const uint8_t* bytes, size_t n)
{
    static char problem[96];
    if (!accepted) {
        std::snprintf(problem, sizeof problem, "its %s structure is damaged", name);
        decodeProblem = problem;
        return nullptr;
    }
    BITMAP* picture = format == FORMAT_JPEG ? DecodeJpeg(bytes, n) : DecodeWithPackfile(format, bytes, n);
    if (!picture) {
        std::snprintf(problem, sizeof problem, "the %s decoder could not read it", name);
        decodeProblem = problem;
    }
    return picture;
}

BITMAP* Decode(const uint8_t* bytes, size_t n)
{
    decodeProblem = "";
    switch (DetectFormat(bytes, n)) {
    case FORMAT_JPEG:
        return CheckAndDecode(FORMAT_JPEG, "JPEG",
                              n <= static_cast<size_t>(INT_MAX) - JPEG_READ_SLACK && CheckJpegFile(bytes, n), bytes,
                              n);
    case FORMAT_TGA:
        return CheckAndDecode(FORMAT_TGA, "TGA", CheckTgaFile(bytes, n), bytes, n);
    case FORMAT_BMP:
        return CheckAndDecode(FORMAT_BMP, "BMP", CheckBmpFile(bytes, n), bytes, n);
    case FORMAT_PCX:
        return CheckAndDecode(FORMAT_PCX, "PCX", CheckPcxFile(bytes, n), bytes, n);
    case FORMAT_PNG:
        decodeProblem = "PNG pictures are not read";
        break;
    case FORMAT_NONE:
        decodeProblem = "it is not a JPEG, TGA, BMP or PCX picture";
        break;
    }
    return nullptr;
}

// --- the image set ------------------------------------------------------------

// The title picture was loaded ahead of the set and is not loaded again.
bool titleLoadedFirst = false;

void LoadInto(int id, const char* path)
{
    ClientGraphic* loaded = LoadImage(path);
    Images[id].CopyFrom(loaded);
    if (loaded) {
        loaded->Release();
        delete loaded;
    }
}

// Loads every file of a group, in table order.
void LoadImageGroup(ImageGroup group)
{
    for (const ImageFile& file : ImageFiles)
        if (file.group == group && !(file.id == IMAGE_TITLE && titleLoadedFirst))
            LoadInto(file.id, file.path);
}

// Frames of a sheet: each gets its own 32-bit picture (the mask colour where
// the sheet is missing) with cell i of the sheet's row of size x size cells
// at top.
void CutFrames(ClientGraphic* frames, int count, const ClientGraphic& sheet, int top, int pitch, int size)
{
    for (int i = 0; i < count; ++i) {
        frames[i].Release();
        frames[i].Attach(create_bitmap_ex(32, size, size));
        if (!frames[i].bitmap)
            continue;
        clear_to_color(frames[i].bitmap, bitmap_mask_color(frames[i].bitmap));
        if (sheet.bitmap)
            blit(sheet.bitmap, frames[i].bitmap, SheetCellStart(pitch, i), top, 0, 0, size, size);
    }
}

}  // namespace

bool ClientGraphic::LoadFromMemory(const uint8_t* bytes, size_t n)
{
    Release();
    if (!bytes || n == 0)
        return false;
    Attach(Decode(bytes, n));
    return bitmap != nullptr;
}

ClientGraphic* LoadImage(const std::string& path)
{
    std::string foundPath = path;
    if (!FindDataFile(path, foundPath))
        return nullptr;
    ResourceLoader file;
    if (file.LoadFile(foundPath) <= 0) {
        // An empty file gives up quietly; one that cannot be read says why.
        if (!file.LoadError().empty())
            WriteLog("Warning: Image file " + path + " could not be read (" + foundPath + ": " + file.LoadError() +
                         "); it stays empty",
                     1);
        return nullptr;
    }
    auto* surface = new ClientGraphic();
    if (!surface->LoadFromMemory(file.Buffer(), file.Size()))
        WriteLog("Warning: Image file " + path + " could not be decoded: " + decodeProblem + "; it stays empty", 1);
    return surface;
}

// Pictures are final once loaded: those without a mask pixel are drawn by a
// plain copy from now on.
static void NoteOpaquePictures()
{
    for (ClientGraphic& g : Images)
        g.NoteMaskPixels();
    for (ClientGraphic& g : ShipFrames)
        g.NoteMaskPixels();
    for (ClientGraphic& g : SmallShipFrames)
        g.NoteMaskPixels();
    for (ClientGraphic& g : CrewFrames)
        g.NoteMaskPixels();
}

int LoadTitlePicture()
{
    for (const ImageFile& file : ImageFiles)
        if (file.id == IMAGE_TITLE)
            LoadInto(file.id, file.path);
    Images[IMAGE_TITLE].NoteMaskPixels();
    titleLoadedFirst = true;
    return 0;
}

int LoadImageSet()
{
    // Space view and consoles.
    LoadImageGroup(IMAGE_GROUP_SPACE);
    Images[IMAGE_PLANET].ReplaceColor(0, 0, 0);
    Images[IMAGE_STAR].ReplaceColor(0, 0, 0);
    // The ship sheet keeps its black: the ships' dark parts stay opaque.
    CutFrames(ShipFrames, SHIP_FRAME_COUNT, Images[IMAGE_SHIPS], SHIP_FRAME_TOP, SHIP_FRAME_PITCH, SHIP_FRAME_SIZE);
    CutFrames(SmallShipFrames, SMALL_SHIP_FRAME_COUNT, Images[IMAGE_SHIPS], SMALL_SHIP_FRAME_TOP,
              SMALL_SHIP_FRAME_PITCH, SMALL_SHIP_FRAME_SIZE);
    Images[IMAGE_SHIPS].Release();

    // Deck maps; the crew frames are cut after black became transparent.
    LoadImageGroup(IMAGE_GROUP_MAP);
    Images[IMAGE_TILES_PLANET].ReplaceColor(0, 0, 0);
    Images[IMAGE_TILES_SHIP].ReplaceColor(0, 0, 0);
    Images[IMAGE_CREW_FRAMES].ReplaceColor(0, 0, 0);
    CutFrames(CrewFrames, CREW_FRAME_COUNT, Images[IMAGE_CREW_FRAMES], CREW_FRAME_TOP, CREW_FRAME_PITCH,
              CREW_FRAME_SIZE);
    Images[IMAGE_CREW_FRAMES].Release();

    // Title picture and the font sheet, opaque except for its mask colour.
    LoadImageGroup(IMAGE_GROUP_TITLE);
    Images[IMAGE_FONTS].ApplyMaskAlpha();

    LoadImageGroup(IMAGE_GROUP_PICTURES);
    FillGlyphRects(Images[IMAGE_FONTS]);
    NoteOpaquePictures();
    titleLoadedFirst = false;
    return 0;
}

ClientGraphic* GetImage(unsigned id)
{
    return id < IMAGE_COUNT ? &Images[id] : nullptr;
}

ClientGraphic* ShipSpriteFrame(const ShipSprites& sprites, int facing)
{
    if (facing < 0 || facing >= sprites.facings || facing >= MAX_SHIP_FACINGS)
        return nullptr;
    const int frame = sprites.frameOfFacing[facing];
    if (sprites.row == SHIP_FRAMES_LARGE)
        return frame >= 0 && frame < SHIP_FRAME_COUNT ? &ShipFrames[frame] : nullptr;
    return frame >= 0 && frame < SMALL_SHIP_FRAME_COUNT ? &SmallShipFrames[frame] : nullptr;
}

void ReleaseImageSet()
{
    titleLoadedFirst = false;
    for (ClientGraphic& g : Images)
        g.Release();
    for (ClientGraphic& g : ShipFrames)
        g.Release();
    for (ClientGraphic& g : SmallShipFrames)
        g.Release();
    for (ClientGraphic& g : CrewFrames)
        g.Release();
}
