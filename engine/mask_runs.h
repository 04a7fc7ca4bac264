// The runs of a masked picture: for each row, the stretches of pixels that are
// not the mask colour. They are found once, when a picture is final (at load
// time, or when the rotation cache fills an entry), and a masked copy then
// moves each stretch with memcpy: it reads neither the transparent pixels of
// the picture nor the target, and draws exactly what masked_blit draws.
//
// Only 32-bit memory pictures narrower than 65536 pixels get runs; Build
// refuses any other and leaves the table empty, and the caller keeps drawing
// such a picture the slow way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct BITMAP;

class MaskRuns {
public:
    // Finds the runs of picture (its whole area). False, with an empty table,
    // for a picture that cannot have runs. Allocates only when the table
    // outgrows what Reserve set aside.
    bool Build(BITMAP* picture);
    // The same for the top-left w x h area of picture only; copies then read
    // nothing of the picture outside that area.
    bool Build(BITMAP* picture, int w, int h);
    // Sets aside room for the runs of any picture up to w x h, so that
    // building them later allocates nothing.
    void Reserve(int w, int h);
    // Empties the table; the room set aside stays.
    void Clear();
    // Empties the table and gives its memory back.
    void Free();
    bool Ready() const { return height > 0; }
    size_t RunCount() const { return runs.size(); }

    // Copies the non-mask pixels of the w x h rectangle at (sx, sy) of src,
    // the picture the runs were built from, to dst at (dx, dy), clipped like
    // masked_blit (and to the area the runs cover). False, with nothing
    // drawn, when the table does not fit in src or dst is not a 32-bit memory
    // bitmap other than src: the caller then draws the slow way.
    bool CopyRect(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h) const;

private:
    struct Run {
        uint16_t begin;  // first pixel of the run
        uint16_t end;    // one past its last pixel
    };

    void CopyRow(const uint32_t* source, uint32_t* target, int row, int sx, int w) const;

    int width = 0;
    int height = 0;
    // Row y's runs are runs[rowFirst[y]] up to runs[rowFirst[y + 1]], left to
    // right; rowFirst has height + 1 entries.
    std::vector<uint32_t> rowFirst;
    std::vector<Run> runs;
};
