// The deck map of the real game under Xvfb with real keys: 1 shows TAM
// RIVEK's map with his picture and coordinates, holding Up walks him, 0 and
// Escape go back to the space view without quitting, and walking TESKA onto
// the teleport pads shows the planet. The bridge and the planet are saved as
// the README's screenshots.
#include <X11/keysym.h>

#include <filesystem>
#include <thread>

#include "game_flow.h"
#include "harness.h"
#include "screen_text.h"

namespace e2e {
namespace {

const Ms START_TIMEOUT = Seconds(30);
const Ms STEP_TIMEOUT = Seconds(10);
const Ms EXIT_TIMEOUT = Seconds(30);

constexpr int COORDINATE_COLOUR = 3;
const Rgb MASK_COLOUR = {255, 0, 255};
// TAM RIVEK's picture (slot 3) in images/Pics1.bmp.
constexpr Rect TAM_PICTURE = {237, 1, 58, 75};

std::string CoordinateX(int x) { return "MAP X: " + std::to_string(x); }
std::string CoordinateY(int y) { return "MAP Y: " + std::to_string(y); }

bool CoordinatesShown(const Image& s, const Image& font, int x, int y)
{
    return TextShown(s, font, CoordinateX(x), 0, 87, COORDINATE_COLOUR) &&
           TextShown(s, font, CoordinateY(y), 0, 100, COORDINATE_COLOUR);
}

// The picture is drawn masked over the map at (0, 0): every pixel of it that
// is not the mask colour is on the screen.
bool PictureShown(const Image& s, const Image& pictures, Rect from)
{
    for (int dy = 0; dy < from.h; ++dy)
        for (int dx = 0; dx < from.w; ++dx) {
            Rgb p = pictures.At(from.x + dx, from.y + dy);
            if (p != MASK_COLOUR && s.At(dx, dy) != p)
                return false;
        }
    return true;
}

// Some of the map is drawn: the view area is far from black.
bool MapDrawn(const Image& s)
{
    return s.CountIf({16, 16, 768, 576}, [](Rgb c) { return !IsBlack(c); }) > 768 * 576 / 2;
}

void SaveScreenshot(const Image& shot, const std::string& name)
{
    std::string dir = SourceDir() + "/docs/screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(shot.SavePng(dir + "/" + name)) << name;
}

class DeckMapTest : public GameTest {};

TEST_F(DeckMapTest, OneShowsTamRivekOnTheBridgeUpWalksZeroAndEscapeLeave)
{
    GameOptions options;
    Image font = FontSheetFor(options);
    Image pictures;
    ASSERT_TRUE(LoadBmp(GameDir() + "/images/Pics1.bmp", &pictures));
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(StartNewGame(*game, font, START_TIMEOUT)) << game->Describe();

    auto atStart = [&](const Image& s) {
        return CoordinatesShown(s, font, 2253, 2096) && PictureShown(s, pictures, TAM_PICTURE) && MapDrawn(s);
    };
    Image shot;
    Clock::time_point seen;
    ASSERT_TRUE(TapUntilScreen(*game, XK_1, SpaceViewShown, atStart, Clock::now(), STEP_TIMEOUT, &shot, &seen))
        << "1 did not show TAM RIVEK's deck map" << game->Describe();
    SaveScreenshot(shot, "deck-bridge.png");

    // He faces east: Up changes MAP X and leaves MAP Y.
    std::this_thread::sleep_until(seen + COMMAND_KEY_SETTLE);
    game->Press(XK_Up);
    bool walked = game->WaitForScreen(
        [&](const Image& s) {
            return !TextShown(s, font, CoordinateX(2253), 0, 87, COORDINATE_COLOUR) &&
                   TextShown(s, font, CoordinateY(2096), 0, 100, COORDINATE_COLOUR) && MapDrawn(s);
        },
        STEP_TIMEOUT, &shot);
    game->Release(XK_Up);
    ASSERT_TRUE(walked) << "holding Up did not change MAP X" << game->Describe();

    auto onMap = [&](const Image& s) { return MapDrawn(s); };
    ASSERT_TRUE(TapUntilScreen(*game, XK_0, onMap, SpaceViewShown, Clock::now(), STEP_TIMEOUT, &shot, &seen))
        << "0 did not return to the space view" << game->Describe();

    // 2 shows JORN TAVI's map; Escape there goes back to the space view and
    // the game runs on.
    std::this_thread::sleep_until(seen + COMMAND_KEY_SETTLE);
    auto jorn = [&](const Image& s) { return CoordinatesShown(s, font, 2328, 1988) && MapDrawn(s); };
    ASSERT_TRUE(TapUntilScreen(*game, XK_2, SpaceViewShown, jorn, Clock::now(), STEP_TIMEOUT, &shot, &seen))
        << "2 did not show JORN TAVI's map" << game->Describe();
    std::this_thread::sleep_until(seen + COMMAND_KEY_SETTLE);
    ASSERT_TRUE(TapUntilScreen(*game, XK_Escape, onMap, SpaceViewShown, Clock::now(), STEP_TIMEOUT, &shot, &seen))
        << "Escape on the map did not return to the space view" << game->Describe();
    std::this_thread::sleep_for(Ms(500));
    EXPECT_TRUE(game->Running()) << "Escape on the map quit the game" << game->Describe();
    EXPECT_TRUE(SpaceViewShown(game->Grab()));

    int code = -1;
    ASSERT_TRUE(QuitWithEscape(*game, Clock::now() + COMMAND_KEY_SETTLE, EXIT_TIMEOUT, &code)) << game->Describe();
    EXPECT_EQ(code, 0);
}

// TESKA starts facing the teleport pads: holding Up walks her onto them and
// the planet's landing pad is shown, with her at (200, 200).
TEST_F(DeckMapTest, TeskaWalksOntoThePadsAndArrivesOnThePlanet)
{
    GameOptions options;
    Image font = FontSheetFor(options);
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(StartNewGame(*game, font, START_TIMEOUT)) << game->Describe();

    auto teska = [&](const Image& s) { return CoordinatesShown(s, font, 1181, 1919) && MapDrawn(s); };
    Image shot;
    Clock::time_point seen;
    ASSERT_TRUE(TapUntilScreen(*game, XK_5, SpaceViewShown, teska, Clock::now(), STEP_TIMEOUT, &shot, &seen))
        << "5 did not show TESKA's map" << game->Describe();
    std::this_thread::sleep_until(seen + COMMAND_KEY_SETTLE);

    // Walking on after the arrival heads straight up, so MAP X stays 200 (or
    // 199 once rounding in the step takes a hair off it).
    game->Press(XK_Up);
    bool arrived = game->WaitForScreen(
        [&](const Image& s) {
            return (TextShown(s, font, CoordinateX(200), 0, 87, COORDINATE_COLOUR) ||
                    TextShown(s, font, CoordinateX(199), 0, 87, COORDINATE_COLOUR)) &&
                   MapDrawn(s);
        },
        STEP_TIMEOUT, &shot);
    game->Release(XK_Up);
    ASSERT_TRUE(arrived) << "TESKA did not arrive on the planet" << game->Describe();
    std::this_thread::sleep_for(Ms(200));
    Image planet = game->Grab();
    EXPECT_TRUE(MapDrawn(planet));
    SaveScreenshot(planet, "planet.png");

    int code = -1;
    ASSERT_TRUE(TapUntilScreen(*game, XK_0, MapDrawn, SpaceViewShown, Clock::now(), STEP_TIMEOUT, &shot, &seen))
        << game->Describe();
    ASSERT_TRUE(QuitWithEscape(*game, seen + COMMAND_KEY_SETTLE, EXIT_TIMEOUT, &code)) << game->Describe();
    EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace e2e
