// The space view of the real game after START NEW GAME, read off the screen:
// the readouts at their start values, full energy gauges, twelve dark speed
// bars, the scanner on SHORT, the star field and the ship's picture of the
// computer log; T shows the ship's background at the top and S without an
// operator says so in colour 0.
//
// The controls sheet is replaced by a synthetic one (a BMP under the sheet's
// name; the game decodes by signature) in which every head-up-display
// rectangle is one solid colour, so each gauge cell can be checked exactly.
#include <X11/keysym.h>

#include <thread>

#include "game_flow.h"
#include "harness.h"
#include "screen_text.h"
#include "space/space_view.h"

namespace e2e {
namespace {

const Ms START_TIMEOUT = Seconds(30);
const Ms STEP_TIMEOUT = Seconds(10);
const Ms EXIT_TIMEOUT = Seconds(30);

struct HudPiece {
    Rect source;  // on the controls sheet
    Rgb colour;
};

const HudPiece LIT_1 = {{29, 17, 10, 3}, {20, 210, 30}};
const HudPiece LIT_2 = {{29, 23, 10, 3}, {210, 200, 20}};
const HudPiece LIT_3 = {{29, 29, 10, 3}, {220, 30, 20}};
const HudPiece DARK = {{29, 35, 10, 3}, {40, 50, 90}};
const HudPiece HALF = {{29, 41, 10, 3}, {90, 40, 60}};
const HudPiece SCANNER = {{41, 17, 103, 103}, {10, 70, 30}};
const HudPiece BLIP_SHIP = {{35, 45, 5, 5}, {250, 250, 250}};
const HudPiece BLIP_SUN = {{35, 51, 5, 5}, {250, 160, 0}};
const HudPiece BLIP_PLANET = {{33, 57, 7, 7}, {0, 160, 250}};
const HudPiece STARS[3] = {{{17, 45, 5, 5}, {201, 202, 203}},
                           {{23, 45, 5, 5}, {204, 205, 206}},
                           {{29, 45, 5, 5}, {207, 208, 209}}};

Image SyntheticControls()
{
    Image sheet(150, 130);
    const HudPiece* pieces[] = {&LIT_1,     &LIT_2,    &LIT_3,       &DARK,      &HALF,     &SCANNER,
                                &BLIP_SHIP, &BLIP_SUN, &BLIP_PLANET, &STARS[0], &STARS[1], &STARS[2]};
    for (const HudPiece* p : pieces)
        for (int y = 0; y < p->source.h; ++y)
            for (int x = 0; x < p->source.w; ++x)
                sheet.Set(p->source.x + x, p->source.y + y, p->colour);
    return sheet;
}

bool Filled(const Image& screen, Rect r, Rgb colour)
{
    return screen.CountIf(r, [&](Rgb c) { return c != colour; }) == 0;
}

bool IsStar(Rgb c)
{
    for (const HudPiece& star : STARS)
        if (c == star.colour)
            return true;
    return false;
}

// Every cell of a gauge column (bottom cell at bottomY, 5 pixels apart) in
// the colour, apart from background stars, which are drawn over the gauges;
// the first cell that is not, or -1.
int FirstOtherCell(const Image& screen, int x, int bottomY, int cells, Rgb colour)
{
    for (int i = 0; i < cells; ++i)
        if (screen.CountIf({x, bottomY - 5 * i, 10, 3}, [&](Rgb c) { return c != colour && !IsStar(c); }) != 0)
            return i;
    return -1;
}

// The sender picture of the player's ship (Pics1.bmp), drawn with its mask.
bool ShipPictureShown(const Image& screen, const Image& pictures)
{
    const Rect source = {355, 1, 58, 75};
    for (int dy = 0; dy < source.h; ++dy)
        for (int dx = 0; dx < source.w; ++dx) {
            Rgb s = pictures.At(source.x + dx, source.y + dy);
            Rgb expected = s == Rgb{255, 0, 255} ? Rgb{} : s;
            if (screen.At(dx, dy) != expected)
                return false;
        }
    return true;
}

class SpaceViewTest : public GameTest {};

TEST_F(SpaceViewTest, StartReadoutsGaugesScannerStarsThenTheBackgroundAndTheNoOperatorMessage)
{
    GameOptions options;
    Image fontSheet = FontSheetFor(options);
    options.files["images/Controls.pcx"] = EncodeBmp(SyntheticControls());
    Image pictures;
    ASSERT_TRUE(LoadBmp(GameDir() + "/images/Pics1.bmp", &pictures)) << "the built game has no Pics1.bmp";

    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(StartNewGame(*game, fontSheet, STEP_TIMEOUT)) << game->Describe();
    Image shot = game->Grab();
    std::string why;

    // Readouts of the start position.
    const struct {
        const char* text;
        int y;
    } readouts[] = {{"KALVERON DEGREE 0", 100}, {"KALVERON X 1000", 113}, {"KALVERON Y 9000", 126},
                    {"WEAPON X 26", 152},       {"WEAPON Y 0", 165}};
    for (const auto& r : readouts)
        EXPECT_TRUE(TextShown(shot, fontSheet, r.text, 0, r.y, 3, &why)) << r.text << ": " << why;
    // The signature as it stands: 15 while no hostile is in range, higher
    // once one has seen the ship.
    int signature = -1;
    for (int s = 15; s <= 100 && signature < 0; ++s)
        if (TextShown(shot, fontSheet, "KALVERON SIGNATURE " + std::to_string(s), 0, 87, 3))
            signature = s;
    EXPECT_NE(signature, -1) << "no signature readout between 15 and 100";

    // Twelve dark speed bars and five switched-off weapons.
    EXPECT_EQ(FirstOtherCell(shot, 1, 595, 12, DARK.colour), -1);
    EXPECT_EQ(FirstOtherCell(shot, 121, 595, 5, DARK.colour), -1);
    // Full energy banks: banks 2 to 7 untouched; bank 1, which the detector
    // drains first, at least half full however fast the game runs.
    for (int b = 1; b < 7; ++b)
        EXPECT_EQ(FirstOtherCell(shot, 16 + 15 * b, 595, 10, LIT_1.colour), -1) << "bank " << b + 1;
    EXPECT_EQ(FirstOtherCell(shot, 16, 595, 5, LIT_1.colour), -1) << "bank 1";

    // The scanner on SHORT: its top part is clear of blips at the start.
    EXPECT_TRUE(Filled(shot, {697, 497, 103, 40}, SCANNER.colour));
    EXPECT_TRUE(TextShown(shot, fontSheet, "SHORT", SCANNER_LABEL_X, SCANNER_LABEL_Y, 2, &why)) << why;

    // The star field: the three star sprites, many of them.
    int starPixels = 0;
    for (const HudPiece& star : STARS)
        starPixels += shot.CountIf({0, 0, 800, 600}, [&](Rgb c) { return c == star.colour; });
    EXPECT_GT(starPixels, 25 * 100) << "fewer than a hundred stars' worth of star pixels";

    // The computer log's picture of the ship, top left.
    EXPECT_TRUE(ShipPictureShown(shot, pictures));

    // T: the ship's background, newest message at the top, in its random
    // colour.
    auto backgroundShown = [&](const Image& s) {
        for (int c = 0; c < FONT_VARIANTS; ++c)
            if (TextShown(s, fontSheet, "BUILT AS A SURVEY SHIP IN THE", 465, 0, c))
                return SpaceViewShown(s);
        return false;
    };
    Clock::time_point seen;
    ASSERT_TRUE(TapUntilScreen(*game, XK_t, SpaceViewShown, backgroundShown, Clock::now(), STEP_TIMEOUT, &shot,
                               &seen))
        << game->Describe();

    // S without anyone at the status console: the message replaces it.
    const std::string noOperator = "NO OPERATOR EXISTS AT THAT CONSOLE.";
    ASSERT_LE(465 + TextWidth(noOperator), 800) << "the message fits on one line";
    auto noOperatorShown = [&](const Image& s) {
        return TextShown(s, fontSheet, noOperator, 465, 0, 0) && SpaceViewShown(s);
    };
    ASSERT_TRUE(TapUntilScreen(*game, XK_s, backgroundShown, noOperatorShown, seen + COMMAND_KEY_SETTLE,
                               STEP_TIMEOUT, &shot, &seen))
        << game->Describe();
    for (int c = 1; c < FONT_VARIANTS; ++c)
        EXPECT_FALSE(TextShown(shot, fontSheet, noOperator, 465, 0, c)) << "also matches colour " << c;

    int code = -1;
    ASSERT_TRUE(QuitWithEscape(*game, seen + COMMAND_KEY_SETTLE, EXIT_TIMEOUT, &code)) << game->Describe();
    EXPECT_EQ(code, 0) << game->Describe();
    ExpectNormalShutdown(*game);
}

}  // namespace
}  // namespace e2e
