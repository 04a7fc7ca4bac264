// Scaling the 800 x 600 picture into a window of any size: where it goes
// (the largest 4:3 rectangle that fits, centred, black around it) and the
// scalers of the software path.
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

// The sampling tables of a sharp-bilinear scale from w x h to outW x outH
// (both ends of a fractional fit). Built when the layout changes, so that a
// frame allocates nothing.
class SharpBilinearPlan {
public:
    void Build(int w, int h, int outW, int outH);
    int OutWidth() const { return outW; }
    int OutHeight() const { return outH; }
    // Draws src (rows srcPitch pixels apart) into dst (outW x outH, rows
    // dstPitch pixels apart). Alpha comes out opaque. Uses the plan's own
    // row buffers, so one plan scales one picture at a time.
    void Scale(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch);

private:
    struct Tap {
        int first;   // the source pixel (column or row) of the left/top tap
        int weight;  // 0..256: the share of the next source pixel
    };
    static void FillTaps(std::vector<Tap>& taps, int size, int outSize);
    // One source row scaled across into out (outW pixels).
    void ScaleAcross(const uint32_t* in, uint32_t* out) const;
    // Source row `row` scaled across into one of the two row buffers.
    const uint32_t* WideRow(const uint32_t* src, int srcPitch, int row);

    int w = 0, h = 0, outW = 0, outH = 0;
    std::vector<Tap> columns, rows;
    // Across, output columns go four at a time wherever the four source
    // pixels they start from lie within four neighbouring ones: one load and
    // a fixed shuffle give those four, a load one pixel on their right-hand
    // neighbours. Groups are kept by the shape of that shuffle (and whether
    // any of the four blends), so a row runs through each shape's groups
    // with no branch per group. The other columns are blended one by one.
    struct Shape {
        int pattern;  // the shuffle's source offsets, and 64 when nothing blends
        int begin, end;
    };
    void FillGroups();
    // Per group: its first output column and the source pixel that column
    // starts from; kept by shape, in column order within one.
    std::vector<int> groupOut, groupSource;
    std::vector<uint16_t> groupWeights;  // 8 per group: each pixel's weight * 128 on its two 16-bit lanes
    std::vector<Shape> shapes;
    std::vector<int> singles;  // the columns blended one by one
    // Two source rows scaled across, and which rows they hold (-1 none):
    // each source row is scaled across once per frame.
    std::vector<uint32_t> wide[2];
    int wideRow[2] = {-1, -1};
};
