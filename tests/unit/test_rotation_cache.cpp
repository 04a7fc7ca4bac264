// Rotated sprites from the rotation cache: pixel for pixel what Allegro's
// rotation draws at every angle and place (partly off each edge too), the
// rotation done once for a kept angle and again for a new one, and never a
// stale picture after the sprite changed.
#include <gtest/gtest.h>

#include <allegro.h>

#include <string>
#include <vector>

#include "engine/graphic.h"
#include "engine/rotation_cache.h"
#include "support/headless.h"

namespace {

constexpr int TARGET_W = 160;
constexpr int TARGET_H = 120;

// The back buffer is a small picture here, so that whole targets can be
// compared after every draw.
class RotationCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StartHeadlessEngine();
        ResetRotationCache();
        saved = BackBuffer->bitmap;
        BackBuffer->bitmap = create_bitmap_ex(32, TARGET_W, TARGET_H);
        expected = create_bitmap_ex(32, TARGET_W, TARGET_H);
    }
    void TearDown() override
    {
        destroy_bitmap(BackBuffer->bitmap);
        destroy_bitmap(expected);
        BackBuffer->bitmap = saved;
        StopHeadlessEngine();
    }

    // Both targets get the same background, with every pixel different.
    void ClearTargets()
    {
        for (BITMAP* b : {BackBuffer->bitmap, expected})
            for (int y = 0; y < TARGET_H; ++y)
                for (int x = 0; x < TARGET_W; ++x)
                    _putpixel32(b, x, y, makeacol32(x, y, 99, 255));
    }

    // Draws the sprite through the surface (the cache) and through Allegro's
    // rotation directly, as the surface did before it had a cache; true
    // when the two targets agree.
    bool DrawsAsAllegro(ClientGraphic& sprite, int x, int y, float degrees)
    {
        ClearTargets();
        sprite.DrawRotated(x, y, degrees);
        if (x >= -4096 && x <= 4096 && y >= -4096 && y <= 4096)
            RotateSpriteInto(expected, sprite.bitmap, x, y, ftofix(degrees / 360.0f * 256.0f));
        for (int py = 0; py < TARGET_H; ++py)
            for (int px = 0; px < TARGET_W; ++px)
                if (_getpixel32(expected, px, py) != _getpixel32(BackBuffer->bitmap, px, py))
                    return false;
        return true;
    }

    BITMAP* saved = nullptr;
    BITMAP* expected = nullptr;
};

// A sprite with a gradient, a transparent corner and a transparent hole, as
// the ship frames have; seed changes its colours.
void MakeSprite(ClientGraphic& g, int w, int h, int seed = 0)
{
    g.Attach(create_bitmap_ex(32, w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool transparent = x + y < w / 3 || ((x - w / 2) * (x - w / 2) + (y - h / 2) * (y - h / 2) < 9);
            _putpixel32(g.bitmap, x, y,
                        transparent ? MASK_COLOR_32 : makeacol32((x * 9 + seed) % 256, (y * 5 + seed) % 256, 40, 255));
        }
}

}  // namespace

TEST_F(RotationCacheTest, DrawsWhatAllegroDrawsAtEveryAngleAndPlace)
{
    struct Size {
        int w, h;
    };
    // The hostile and player frames, an odd-sized sprite, and one too large
    // for the cache (rotated directly).
    const Size sizes[] = {{32, 32}, {80, 80}, {33, 21}, {140, 12}};
    std::vector<float> angles;
    for (int a = 0; a < 360; a += 7)
        angles.push_back(static_cast<float>(a));
    for (float a : {1.0f, 45.0f, 89.0f, 90.0f, 91.0f, 180.0f, 270.0f, 359.0f, 360.0f, -30.0f, 12.5f, 0.3f})
        angles.push_back(a);
    // Inside, partly off each edge and corner, wholly off, and far off.
    const int places[][2] = {{40, 30},  {-10, 30}, {40, -12},  {140, 30},   {40, 105},
                             {-20, -20}, {150, 110}, {-300, 40}, {5000, 5000}, {-4200, 10}};
    for (const Size& size : sizes) {
        ClientGraphic sprite;
        MakeSprite(sprite, size.w, size.h);
        sprite.NoteMaskPixels();
        for (float angle : angles)
            for (const auto& p : places)
                ASSERT_TRUE(DrawsAsAllegro(sprite, p[0], p[1], angle))
                    << size.w << "x" << size.h << " at " << p[0] << "," << p[1] << " turned " << angle;
    }
}

TEST_F(RotationCacheTest, AKeptAngleIsRotatedOnceAndANewOneAgain)
{
    ClientGraphic sprite;
    MakeSprite(sprite, 32, 32);
    sprite.NoteMaskPixels();
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_TRUE(DrawsAsAllegro(sprite, 40 + frame, 30, 100.0f));
    EXPECT_EQ(GetRotationCacheStats().misses, 1);
    EXPECT_EQ(GetRotationCacheStats().hits, 2);

    ASSERT_TRUE(DrawsAsAllegro(sprite, 40, 30, 101.0f));  // the ship turned
    EXPECT_EQ(GetRotationCacheStats().misses, 2);

    // More angles than entries: the oldest is rotated again, and still right.
    for (int a = 0; a < ROTATION_CACHE_ENTRIES + 5; ++a)
        ASSERT_TRUE(DrawsAsAllegro(sprite, 40, 30, 200.0f + a));
    int misses = GetRotationCacheStats().misses;
    ASSERT_TRUE(DrawsAsAllegro(sprite, 40, 30, 100.0f));
    EXPECT_EQ(GetRotationCacheStats().misses, misses + 1);
    ASSERT_TRUE(DrawsAsAllegro(sprite, 40, 30, 200.0f + ROTATION_CACHE_ENTRIES + 4));
    EXPECT_EQ(GetRotationCacheStats().misses, misses + 1) << "the newest angles are kept";
}

// An entry of the old picture must never be drawn for the new one, whether
// the surface's picture was changed in place or replaced by another picture
// (which may get the same address).
TEST_F(RotationCacheTest, AChangedOrReplacedSpriteIsNeverDrawnFromAnOldEntry)
{
    ClientGraphic sprite;
    MakeSprite(sprite, 32, 32);
    sprite.NoteMaskPixels();
    ASSERT_TRUE(DrawsAsAllegro(sprite, 40, 30, 30.0f));

    sprite.FlipHorizontal();
    EXPECT_TRUE(DrawsAsAllegro(sprite, 40, 30, 30.0f)) << "changed, not noted again";
    sprite.NoteMaskPixels();
    EXPECT_TRUE(DrawsAsAllegro(sprite, 40, 30, 30.0f)) << "changed and noted again";

    for (int seed = 1; seed <= 3; ++seed) {
        sprite.Release();
        MakeSprite(sprite, 32, 32, 60 * seed);
        sprite.NoteMaskPixels();
        EXPECT_TRUE(DrawsAsAllegro(sprite, 40, 30, 30.0f)) << "replaced " << seed;
    }

    // Two surfaces with equal angles keep their own entries.
    ClientGraphic other;
    MakeSprite(other, 32, 32, 123);
    other.NoteMaskPixels();
    EXPECT_TRUE(DrawsAsAllegro(other, 40, 30, 30.0f));
    EXPECT_TRUE(DrawsAsAllegro(sprite, 40, 30, 30.0f));
}

// Without cells (before any sprite is noted, or after they were freed) every
// sprite is still drawn, by rotating it directly.
TEST_F(RotationCacheTest, WithoutCellsSpritesAreRotatedDirectly)
{
    ClientGraphic sprite;
    MakeSprite(sprite, 32, 32);
    sprite.NoteMaskPixels();
    FreeRotationCache();
    EXPECT_TRUE(DrawsAsAllegro(sprite, 40, 30, 60.0f));
    EXPECT_EQ(GetRotationCacheStats().misses, 0);
    EXPECT_EQ(GetRotationCacheStats().hits, 0);

    sprite.NoteMaskPixels();  // makes room again
    EXPECT_TRUE(DrawsAsAllegro(sprite, 40, 30, 60.0f));
    EXPECT_EQ(GetRotationCacheStats().misses, 1);
}
