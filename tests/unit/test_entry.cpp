// The title picture of the start-up sequence, on the manual clock.
#include <gtest/gtest.h>

#include <allegro.h>

#include "core/entry.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "platform/clock.h"
#include "support/headless.h"

TEST(TitlePicture, ShownAtItsPlaceForMoreThanTwoSeconds)
{
    constexpr uint32_t START = 700000;
    StartHeadlessEngine(START, 1);
    Images[IMAGE_TITLE].Release();
    Images[IMAGE_TITLE].Attach(MakeBitmap(640, 480, 200, 10, 10));
    putpixel(BackBuffer->bitmap, 0, 0, makeacol32(1, 2, 3, 255));  // must be cleared

    ShowTitlePicture();

    BITMAP* frame = BackBuffer->bitmap;
    EXPECT_EQ(Pixel(frame, 80, 60), Rgba32(200, 10, 10, 255));
    EXPECT_EQ(Pixel(frame, 719, 539), Rgba32(200, 10, 10, 255));
    EXPECT_EQ(Pixel(frame, 79, 60), Rgba32(0, 0, 0, 255));
    EXPECT_EQ(Pixel(frame, 720, 539), Rgba32(0, 0, 0, 255));
    EXPECT_EQ(Pixel(frame, 0, 0), Rgba32(0, 0, 0, 255));
    // The wait ends at the first reading more than 2000 ms after its start.
    uint32_t waited = ManualClockValue() - START;
    EXPECT_GE(waited, 2001u);
    EXPECT_LE(waited, 2004u);

    Images[IMAGE_TITLE].Release();
    StopHeadlessEngine();
}
