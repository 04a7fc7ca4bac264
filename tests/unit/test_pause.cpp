// The PAUSED sign: drawn centred on the frame in the game's font when a pause
// starts, and taken away again leaving the frame exactly as it was; and the
// pause itself, over real main-loop passes, always ends with the sign down.
#include <gtest/gtest.h>

#include <allegro.h>

#include <cstdlib>
#include <vector>

#include "app/pause_sign.h"
#include "engine/graphic.h"
#include "engine/text.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/process.h"
#include "play/game_state.h"
#include "support/console_screen.h"

namespace {

int TextWidthOf(const char* text)
{
    int w = 0;
    for (const char* c = text; *c; ++c)
        w += GlyphRects[static_cast<unsigned char>(*c) - GLYPH_FIRST].Width();
    return w;
}

std::vector<uint32_t> BackBufferPixels()
{
    std::vector<uint32_t> pixels;
    BITMAP* b = BackBuffer->bitmap;
    for (int y = 0; y < b->h; ++y)
        for (int x = 0; x < b->w; ++x)
            pixels.push_back(static_cast<uint32_t>(_getpixel32(b, x, y)));
    return pixels;
}

// Where the sign's text stands: centred on its plate.
void SignPen(int* x, int* y)
{
    SheetRect plate = PauseSignPlate();
    *x = plate.left + (plate.Width() - TextWidthOf(PAUSE_SIGN_TEXT)) / 2;
    *y = plate.top + (plate.Height() - 12) / 2;
}

// Every pixel different from its neighbours, so a misplaced or partial
// restore shows.
void PaintGradient()
{
    BITMAP* gradient = MakeGradient(800, 600);
    blit(gradient, BackBuffer->bitmap, 0, 0, 0, 0, 800, 600);
    destroy_bitmap(gradient);
}

class PauseSignTest : public ConsoleTest {
protected:
    void TearDown() override
    {
        ResetPauseSign();
        ConsoleTest::TearDown();
    }
};

}  // namespace

TEST_F(PauseSignTest, ShowsPausedCentredAndPutsTheFrameBackExactly)
{
    PaintGradient();
    const std::vector<uint32_t> before = BackBufferPixels();

    ShowPauseSign();
    ASSERT_TRUE(PauseSignShown());
    SheetRect plate = PauseSignPlate();
    EXPECT_LE(std::abs((plate.left + plate.right) - 800), 1) << "centred across the picture";
    EXPECT_LE(std::abs((plate.top + plate.bottom) - 600), 1) << "centred down the picture";
    int penX = 0, penY = 0;
    SignPen(&penX, &penY);
    EXPECT_TRUE(TextAt(PAUSE_SIGN_TEXT, penX, penY, PAUSE_SIGN_COLOUR));
    EXPECT_NE(BackBufferPixels(), before);

    // A second show while the sign is up must not keep the sign's own pixels
    // as the frame's.
    ShowPauseSign();
    HidePauseSign();
    EXPECT_FALSE(PauseSignShown());
    EXPECT_TRUE(BackBufferPixels() == before) << "the frame is back as it was, pixel for pixel";

    HidePauseSign();
    EXPECT_TRUE(BackBufferPixels() == before) << "taking down a sign that is not up changes nothing";
}

TEST_F(PauseSignTest, APauseEndsWithTheSignDownWhetherPOrTheCloseButtonEndsIt)
{
    SetManualClockStep(0);
    PassAfter(0);
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "close button" : "second P");
        const uint32_t passStart = ManualClockValue() + 1000;
        PressKey(VKEY_P);
        ScheduleKey(VKEY_P, false, passStart + 100);
        if (closed) {
            RequestClose();
        } else {
            ScheduleKey(VKEY_P, true, passStart + 1000);
            ScheduleKey(VKEY_P, false, passStart + 1060);
        }
        PassAfter(1000);
        EXPECT_GE(ManualClockValue(), closed ? passStart : passStart + 1000) << "the pass held the pause";
        EXPECT_FALSE(PauseSignShown());
        int penX = 0, penY = 0;
        SignPen(&penX, &penY);
        EXPECT_FALSE(TextAt(PAUSE_SIGN_TEXT, penX, penY, PAUSE_SIGN_COLOUR));
        ClearCloseButton();
        ReleaseAllKeys();
    }
}
