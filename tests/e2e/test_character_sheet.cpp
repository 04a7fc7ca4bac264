// The character sheet of the real game: opened from the space view with I,
// read off the screen pixel by pixel (every text in its colour, the crew
// picture, nothing else), closed with I, and the game ended with Escape.
#include <X11/keysym.h>

#include <vector>

#include "game_flow.h"
#include "harness.h"
#include "screen_text.h"

namespace e2e {
namespace {

const Ms START_TIMEOUT = Seconds(30);
const Ms STEP_TIMEOUT = Seconds(10);
const Ms EXIT_TIMEOUT = Seconds(30);

constexpr int LABEL_COLOUR = 4;
constexpr int VALUE_COLOUR = 2;
constexpr int SCREEN_W = 800;
constexpr int SCREEN_H = 600;
const Rgb MASK_COLOUR = {255, 0, 255};

// The crew picture: slot 3's rectangle of images/Pics1.bmp, drawn at (10, 10).
constexpr Rect PORTRAIT_SOURCE = {237, 1, 58, 75};
constexpr int PORTRAIT_X = 10;
constexpr int PORTRAIT_Y = 10;

struct SheetText {
    std::string text;
    int x, y, colour;
};

// The sheet of TAM RIVEK, the crew member the player controls at the start.
std::vector<SheetText> TamRivekSheet()
{
    std::vector<SheetText> items = {
        {"NAME:", 75, 10, LABEL_COLOUR},   {"TAM RIVEK", 130, 10, VALUE_COLOUR}, {"HP:", 75, 30, LABEL_COLOUR},
        {"42", 130, 30, VALUE_COLOUR},     {"ATTRIBUTES", 5, 100, LABEL_COLOUR},
    };
    struct Row {
        const char* label;
        int value;
    };
    const Row rows[] = {
        {"STRENGTH:", 14}, {"SIZE:", 14},     {"ENDURANCE:", 12},   {"INITIATIVE:", 11},
        {"DEXTERITY:", 12}, {"PERCEPTION:", 16}, {"WILL POWER:", 16}, {"CHARISMA:", 19},
        {"REASON:", 18},   {"EMPATHY:", 14},  {"COMPUTER:", 15},    {"ELECTRONICS:", 30},
        {"FIREARMS:", 45}, {"PILOT:", 20},    {"STEALTH:", 30},     {"TELEPATHY:", 0},
    };
    int y = 120;
    for (const Row& row : rows) {
        items.push_back({row.label, 5, y, LABEL_COLOUR});
        items.push_back({std::to_string(row.value), 130, y, VALUE_COLOUR});
        y += 20;
    }
    return items;
}

// A pictures sheet for a game built without generated content: every pixel
// different, with mask-colour pixels inside the portrait so that its
// transparency shows too. It is added to the files the game starts with.
Image SyntheticPictures()
{
    Image pictures(PORTRAIT_SOURCE.x + PORTRAIT_SOURCE.w + 60, PORTRAIT_SOURCE.y + PORTRAIT_SOURCE.h + 1);
    for (int y = 0; y < pictures.Height(); ++y) {
        for (int x = 0; x < pictures.Width(); ++x) {
            bool masked = (x + y) % 7 == 0;
            pictures.Set(x, y,
                         masked ? MASK_COLOUR
                                : Rgb{static_cast<uint8_t>(x & 0xff), static_cast<uint8_t>(40 + y * 2),
                                      static_cast<uint8_t>(60 + (x >> 8) * 90)});
        }
    }
    return pictures;
}

// The pictures sheet the game will draw with: the built one when it can be
// decoded and holds the portrait, else the synthetic one.
Image PicturesFor(GameOptions& options)
{
    Image pictures;
    if (LoadBmp(GameDir() + "/images/Pics1.bmp", &pictures) &&
        pictures.Contains(PORTRAIT_SOURCE.x + PORTRAIT_SOURCE.w - 1, PORTRAIT_SOURCE.y + PORTRAIT_SOURCE.h - 1))
        return pictures;
    pictures = SyntheticPictures();
    options.files["images/Pics1.bmp"] = EncodeBmp(pictures);
    return pictures;
}

// Drawn with the mask: mask-colour pixels leave the cleared (black) screen.
bool PortraitShown(const Image& screen, const Image& pictures, std::string* why)
{
    for (int dy = 0; dy < PORTRAIT_SOURCE.h; ++dy) {
        for (int dx = 0; dx < PORTRAIT_SOURCE.w; ++dx) {
            Rgb source = pictures.At(PORTRAIT_SOURCE.x + dx, PORTRAIT_SOURCE.y + dy);
            Rgb expected = source == MASK_COLOUR ? Rgb{} : source;
            Rgb shown = screen.At(PORTRAIT_X + dx, PORTRAIT_Y + dy);
            if (shown != expected) {
                *why = "portrait pixel (" + std::to_string(PORTRAIT_X + dx) + ", " +
                       std::to_string(PORTRAIT_Y + dy) + ") is " + ToString(shown) + ", expected " +
                       ToString(expected);
                return false;
            }
        }
    }
    return true;
}

// Every pixel that neither a glyph of the sheet's texts nor the portrait
// covers is black (the cleared back buffer).
bool BlackElsewhere(const Image& screen, const std::vector<SheetText>& items, std::string* why)
{
    std::vector<bool> covered(static_cast<size_t>(SCREEN_W) * SCREEN_H, false);
    auto cover = [&](int x, int y, int w, int h) {
        for (int py = std::max(y, 0); py < std::min(y + h, SCREEN_H); ++py)
            for (int px = std::max(x, 0); px < std::min(x + w, SCREEN_W); ++px)
                covered[static_cast<size_t>(py) * SCREEN_W + px] = true;
    };
    cover(PORTRAIT_X, PORTRAIT_Y, PORTRAIT_SOURCE.w, PORTRAIT_SOURCE.h);
    for (const SheetText& item : items) {
        int pen = item.x;
        SheetRect g;
        for (char c : item.text) {
            if (!GlyphFor(c, &g))
                continue;
            cover(pen, item.y, g.right - g.left, g.bottom - g.top);
            pen += g.right - g.left;
        }
    }
    for (int y = 0; y < SCREEN_H; ++y) {
        for (int x = 0; x < SCREEN_W; ++x) {
            if (!covered[static_cast<size_t>(y) * SCREEN_W + x] && !IsBlack(screen.At(x, y))) {
                *why = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") outside the sheet's texts and "
                       "portrait is " + ToString(screen.At(x, y));
                return false;
            }
        }
    }
    return true;
}

// The first difference between the screen and the expected sheet; empty when
// the screen shows exactly the sheet.
std::string SheetDifference(const Image& screen, const Image& fontSheet, const Image& pictures,
                            const std::vector<SheetText>& items)
{
    if (screen.Width() != SCREEN_W || screen.Height() != SCREEN_H)
        return "screen is " + std::to_string(screen.Width()) + "x" + std::to_string(screen.Height());
    std::string why;
    for (const SheetText& item : items) {
        if (!TextShown(screen, fontSheet, item.text, item.x, item.y, item.colour, &why))
            return "\"" + item.text + "\" at (" + std::to_string(item.x) + ", " + std::to_string(item.y) +
                   ") in colour " + std::to_string(item.colour) + ": " + why;
    }
    if (!PortraitShown(screen, pictures, &why) || !BlackElsewhere(screen, items, &why))
        return why;
    return "";
}

class CharacterSheetTest : public GameTest {};

TEST_F(CharacterSheetTest, IOpensAndClosesTamRiveksSheetAndEscapeQuits)
{
    GameOptions options;
    Image fontSheet = FontSheetFor(options);
    Image pictures = PicturesFor(options);
    const std::vector<SheetText> items = TamRivekSheet();
    // A text in a wrong colour variant must look different on the screen.
    for (const SheetText& item : items) {
        for (int other = 0; other < FONT_VARIANTS; ++other) {
            if (other == item.colour)
                continue;
            ASSERT_TRUE(VariantsDiffer(fontSheet, item.text, item.colour, other))
                << item.text << " looks the same in colours " << item.colour << " and " << other;
        }
    }

    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(StartNewGame(*game, fontSheet, STEP_TIMEOUT)) << game->Describe();

    auto sheetShown = [&](const Image& s) { return SheetDifference(s, fontSheet, pictures, items).empty(); };
    Image shot;
    Clock::time_point seen;
    bool opened = TapUntilScreen(*game, XK_i, SpaceViewShown, sheetShown, Clock::now(), STEP_TIMEOUT, &shot, &seen);
    ASSERT_TRUE(opened) << "after I: " << SheetDifference(shot, fontSheet, pictures, items) << game->Describe();

    // The key was held for 60 ms, many passes: the debounce lets it act once,
    // so the sheet stays on every grab until the debounce is long past.
    bool stayed = game->ScreenStaysUntil(sheetShown, seen + COMMAND_KEY_SETTLE, &shot);
    ASSERT_TRUE(stayed) << "the sheet did not stay open: " << SheetDifference(shot, fontSheet, pictures, items)
                        << game->Describe();

    bool closed = TapUntilScreen(*game, XK_i, sheetShown, SpaceViewShown, Clock::now(), STEP_TIMEOUT, &shot, &seen);
    ASSERT_TRUE(closed) << "after the second I the screen is not the space view" << game->Describe();

    int code = -1;
    ASSERT_TRUE(QuitWithEscape(*game, seen + COMMAND_KEY_SETTLE, EXIT_TIMEOUT, &code)) << game->Describe();
    EXPECT_EQ(code, 0) << game->Describe();
    ExpectNormalShutdown(*game);
}

}  // namespace
}  // namespace e2e
