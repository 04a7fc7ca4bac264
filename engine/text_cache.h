// Long texts, kept between frames as drawn. A long text on screen (the
// message list of the comms console, the newest message over the space view)
// is usually the same text in the same box frame after frame, and laying it
// out and copying it glyph row by glyph row costs several times more than
// copying the finished lines. DrawText copies its glyphs into a cell of this
// cache once; later frames copy the cell's runs (engine/mask_runs.h), whose
// gaps are exactly the pixels no glyph covers.
//
// Only texts drawn from an opaque font sheet are kept (a glyph pixel of the
// mask colour would be taken for a gap), only on 32-bit memory targets, and
// only texts of TEXT_CACHE_MIN_LENGTH to TEXT_CACHE_MAX_LENGTH characters
// that fit a cell; DrawText draws every other text directly. An entry is
// keyed by everything its pixels depend on: the text, its box, alignment and
// colour, the font sheet's serial (engine/graphic.h) and the target's size
// and clipping rectangle. A text that changes pays for the copy into a cell
// in each frame it changes.
//
// The cells are allocated when the glyph table is filled (load time), never
// while drawing.
#pragma once

#include <cstdint>

struct BITMAP;

constexpr int TEXT_CACHE_ENTRIES = 8;
constexpr int TEXT_CACHE_MIN_LENGTH = 32;
constexpr int TEXT_CACHE_MAX_LENGTH = 1024;
// A cell holds a text whose glyphs lie within a screen-wide band of 96 rows
// (seven wrapped lines).
constexpr int TEXT_CELL_WIDTH = 800;
constexpr int TEXT_CELL_HEIGHT = 96;

// One call to DrawText, as far as its pixels go.
struct TextKey {
    const char* text;
    int length;
    int x, y, width, height, align, colour;
    uint64_t fontSerial;  // the font sheet's picture serial; 0 when it has none
};

// One glyph rectangle of the font sheet and where DrawText puts it.
struct GlyphCopy {
    int sx, sy, dx, dy, w, h;
};

// Allocates the cells (once, and only while Allegro runs) and forgets every
// entry.
void PrepareTextCache();

// Whether the cache may keep this text drawn from sheet into target.
bool TextCacheable(const TextKey& key, BITMAP* sheet, BITMAP* target);

// Draws the entry of key into target and gives DrawText's result for it;
// false, with nothing drawn, when there is no such entry.
bool DrawCachedText(const TextKey& key, BITMAP* target, int& result);

// Copies the glyphs (clipping each to the target, as the copy would) into
// the least recently used cell, keeps it under key with DrawText's result,
// and draws it into target. False, with nothing drawn, when the glyphs do
// not fit a cell or there are no cells: the caller copies them itself.
bool CacheText(const TextKey& key, BITMAP* sheet, BITMAP* target, GlyphCopy* copies, int count, int result);

struct TextCacheStats {
    int hits;
    int misses;
};
TextCacheStats GetTextCacheStats();

// Forgets every entry and the counts; the cells stay allocated.
void ResetTextCache();
// Frees the cells (before Allegro shuts down).
void FreeTextCache();
