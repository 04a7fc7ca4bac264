// Checks of an image file's structure, made before its bytes reach a decoder.
//
// The decoders we use (Allegro's BMP, PCX and TGA loaders, JPGalleg) trust the
// sizes and counts written in a file: a crafted header or a run-length packet
// that runs past its row makes them write outside the picture or their own
// tables. Each check walks the headers and, for run-length data, the whole
// packet stream exactly as its decoder will read it, and accepts the file only
// when every write stays inside the picture and every byte read lies inside
// the buffer. JPEG scan data cannot be checked without decoding it; the loader
// guards JPGalleg's reads past its end instead. A refused file decodes as no
// picture.
#pragma once

#include <cstddef>
#include <cstdint>

// Largest picture side and area accepted from a file; the game's largest
// picture is 800 x 600.
constexpr int IMAGE_MAX_SIDE = 8192;
constexpr int64_t IMAGE_MAX_PIXELS = 4096LL * 4096LL;

bool CheckBmpFile(const uint8_t* bytes, size_t n);
bool CheckPcxFile(const uint8_t* bytes, size_t n);
bool CheckTgaFile(const uint8_t* bytes, size_t n);
bool CheckJpegFile(const uint8_t* bytes, size_t n);
