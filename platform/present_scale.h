// Scaling the 800 x 600 picture into a window of any size: where it goes
// (the largest 4:3 rectangle that fits, centred, black around it), the
// scalers of the software path, and which rows of a picture changed.
//
// A whole scale is drawn nearest-neighbour, pixel-exact. A fractional fit is
// drawn "sharp bilinear": conceptually the picture is first enlarged by the
// next whole number (nearest-neighbour) and that is smoothed down to the fit,
// so every source pixel stays a square of even size whose edges alone are
// blended. Pure functions over 32-bit pixels (0xAARRGGBB words); no window.
#pragma once

#include <cstdint>
#include <vector>

struct PresentLayout {
    int x = 0, y = 0;      // the picture's top left corner in the window
    int width = 0, height = 0;
    int wholeScale = 1;    // the next whole scale at or above the fit
    bool exact = true;     // width and height are wholeScale times the picture's
};

// Where a picture of pictureW x pictureH goes in a window of windowW x
// windowH: the largest rectangle of the picture's shape that fits, centred.
// A window smaller than one pixel of the picture gets an empty rectangle.
PresentLayout FitPicture(int windowW, int windowH, int pictureW, int pictureH);

// The largest whole scale whose window (pictureW * k x pictureH * k) fits in
// areaW x areaH; at least 1, at most maxScale.
int LargestWholeScale(int areaW, int areaH, int pictureW, int pictureH, int maxScale);

// Copies src (w x h, rows srcPitch pixels apart) into dst enlarged k times
// nearest-neighbour: dst needs w*k x h*k pixels, rows dstPitch pixels apart.
void ScaleWhole(const uint32_t* src, int srcPitch, int w, int h, int k, uint32_t* dst, int dstPitch);

// The vector units a scaler may use: none, SSE2 (every x86-64) or AVX2
// (most since 2013). All give the same pixels.
enum class ScalerUnits { PLAIN, SSE2, AVX2 };
// The widest units this build and this processor have.
ScalerUnits WidestScalerUnits();
// Whether this build and this processor have them.
bool ScalerUnitsHere(ScalerUnits units);

// The sampling tables of a sharp-bilinear scale from w x h to outW x outH
// (both ends of a fractional fit). Built when the layout changes, so that a
// frame allocates nothing.
class SharpBilinearPlan {
public:
    // units must be there (ScalerUnitsHere); the widest by default.
    void Build(int w, int h, int outW, int outH, ScalerUnits units = WidestScalerUnits());
    int OutWidth() const { return outW; }
    int OutHeight() const { return outH; }
    // Draws src (rows srcPitch pixels apart) into dst (outW x outH, rows
    // dstPitch pixels apart). Alpha comes out opaque. Uses the plan's own
    // row buffers, so one plan scales one picture at a time.
    void Scale(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch);
    // The output rows [begin, end) that read any of the source rows
    // firstRow..lastRow; empty (begin == end) when none does.
    void OutputRowsOf(int firstRow, int lastRow, int* begin, int* end) const;
    // Scale, output rows [begin, end) only; dst is still row 0's.
    void ScaleRows(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int begin, int end);

private:
    struct Tap {
        int first;   // the source pixel (column or row) of the left/top tap
        int weight;  // 0..256: the share of the next source pixel
    };
    static void FillTaps(std::vector<Tap>& taps, int size, int outSize);
    // One source row scaled across into out (outW pixels).
    void ScaleAcross(const uint32_t* in, uint32_t* out) const;
    void BlendRowsWith(uint32_t* out, const uint32_t* upper, const uint32_t* lower, int weight, bool stream) const;
    // Source row `row` scaled across into one of the two row buffers.
    const uint32_t* WideRow(const uint32_t* src, int srcPitch, int row);

    int w = 0, h = 0, outW = 0, outH = 0;
    std::vector<Tap> columns, rows;
    // Across, output columns go in groups of four (SSE2) or eight (AVX2)
    // wherever the source pixels they start from lie within as many
    // neighbouring ones: one load and a shuffle give those, a load one pixel
    // on their right-hand neighbours. SSE2 shuffles by a constant, so its
    // groups are kept by the shape of the shuffle and a row runs through each
    // shape's groups with no branch per group; AVX2 shuffles by a table.
    // Groups where none of the columns blends are kept apart and copied. The
    // other columns are blended one by one.
    struct Shape {
        int pattern;  // SSE2: the shuffle's source offsets; PURE_GROUP when nothing blends
        int begin, end;
    };
    void FillGroups(int width);
    // SSE2 keeps rows scaled across split into channel pairs.
    bool SplitRows() const { return units == ScalerUnits::SSE2; }
    ScalerUnits units = ScalerUnits::PLAIN;
    // Per group: its first output column and the source pixel that column
    // starts from, kept by shape and in column order within one.
    std::vector<int> groupOut, groupSource;
    std::vector<int32_t> groupOrder;     // per column of a group: its source pixel's offset from the group's
    std::vector<uint16_t> groupWeights;  // per column of a group: its weight * 128 on its two 16-bit lanes
    std::vector<Shape> shapes;
    std::vector<int> singles;  // the columns blended one by one
    // Two source rows scaled across (split, SSE2), and which rows they hold
    // (-1 none): each source row is scaled across once per frame.
    std::vector<uint32_t> wide[2];
    int wideRow[2] = {-1, -1};
};

// Which rows of a picture changed since the one shown before it, so that only
// the window rows made from them are scaled and put again. Keeps a copy of
// the picture shown, made when the size is set, so that a frame allocates
// nothing. Exact: rows are compared whole, pixel for pixel.
class PictureChanges {
public:
    // The picture's size; the next Find reports every row.
    void Reset(int width, int height);
    // The next Find reports every row (the window was painted afresh).
    void Forget() { known = false; }
    // Compares src (rows srcPitch pixels apart) with the picture shown and
    // keeps it as the one shown. False when no row changed; otherwise the
    // rows first..last hold every changed one.
    bool Find(const uint32_t* src, int srcPitch, int* first, int* last);

private:
    int w = 0, h = 0;
    bool known = false;
    std::vector<uint32_t> shown;
};
