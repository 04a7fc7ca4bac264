// The game's window on screens of other sizes, with a window manager and
// with another keyboard layout: a whole scale that is the picture doubled
// pixel for pixel, Alt+Enter to a desktop fullscreen with the picture scaled
// and centred and back, keys that follow the layout's labels, and keys let go
// when the window loses the focus.
#include <X11/keysym.h>

#include <string>

#include "game_flow.h"
#include "harness.h"
#include "screen_text.h"
#include "title_menu.h"

// Xlib after GoogleTest (through the harness header).
#include <X11/Xlib.h>

namespace e2e {
namespace {

const Ms START_TIMEOUT = Seconds(30);
const Ms STEP_TIMEOUT = Seconds(10);
const std::string NO_OPERATOR = "NO OPERATOR EXISTS AT THAT CONSOLE.";
constexpr int COORDINATE_COLOUR = 3;

// Every second pixel of every second row: the 1x picture of a 2x one.
Image Halved(const Image& shot)
{
    Image half(shot.Width() / 2, shot.Height() / 2);
    for (int y = 0; y < half.Height(); ++y)
        for (int x = 0; x < half.Width(); ++x)
            half.Set(x, y, shot.At(2 * x, 2 * y));
    return half;
}

// How many 2 x 2 blocks of the picture are not one colour.
int MixedBlocks(const Image& shot)
{
    int mixed = 0;
    for (int y = 0; y + 1 < shot.Height(); y += 2)
        for (int x = 0; x + 1 < shot.Width(); x += 2) {
            Rgb c = shot.At(x, y);
            mixed += shot.At(x + 1, y) != c || shot.At(x, y + 1) != c || shot.At(x + 1, y + 1) != c;
        }
    return mixed;
}

int DifferentPixels(const Image& a, const Image& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return -1;
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            n += a.At(x, y) != b.At(x, y);
    return n;
}

struct Position {
    int x = 0, y = 0;
    bool operator==(const Position& o) const { return x == o.x && y == o.y; }
};

bool MapReadouts(const Image& s, const Image& font, Position* p)
{
    return ReadNumberAfter(s, font, "MAP X: ", 0, 87, COORDINATE_COLOUR, &p->x) &&
           ReadNumberAfter(s, font, "MAP Y: ", 0, 100, COORDINATE_COLOUR, &p->y);
}

// The keyboard focus goes to the root window, as when the player clicks
// another window.
void MoveFocusAway()
{
    Display* display = XServer::Shared().Connection();
    XSetInputFocus(display, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
}

class DisplayTest : public GameTest {
protected:
    void TearDown() override
    {
        GameTest::TearDown();
        UseXServer(XServerConfig{});  // the next suites get the usual server
    }

    // BRUN HOL's deck map (6) from a new game.
    void ShowDeckMap(const Image& font, Position* start)
    {
        ASSERT_TRUE(StartNewGame(*game, font, STEP_TIMEOUT)) << game->Describe();
        ASSERT_TRUE(TapUntilScreen(
            *game, XK_6, SpaceViewShown, [&](const Image& s) { return MapReadouts(s, font, start); }, Clock::now(),
            STEP_TIMEOUT))
            << game->Describe();
    }
};

TEST_F(DisplayTest, ScaleTwoIsTheOneTimesPictureWithEveryPixelDoubled)
{
    XServerConfig screen;
    screen.width = 1600;
    screen.height = 1200;
    ASSERT_TRUE(UseXServer(screen).Running()) << XServer::Shared().Error();

    // The title menu at scale 1 on the same screen, for comparison.
    GameOptions one;
    one.arguments = {"--scale", "1"};
    Image font = FontSheetFor(one);
    ASSERT_NO_FATAL_FAILURE(Launch(one));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(WaitForMenuSelection(*game, font, MENU_START_NEW_GAME, STEP_TIMEOUT)) << game->Describe();
    Image menuAtOne = game->Grab();
    ASSERT_EQ(menuAtOne.Width(), 800);
    ASSERT_EQ(menuAtOne.Height(), 600);
    game->Kill();

    GameOptions two;
    two.arguments = {"--scale", "2"};
    FontSheetFor(two);
    ASSERT_NO_FATAL_FAILURE(Launch(two));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    Image shot;
    EXPECT_TRUE(game->WaitForScreen([&](const Image& s) { return DifferentPixels(Halved(s), menuAtOne) == 0; },
                                    STEP_TIMEOUT, &shot))
        << DifferentPixels(Halved(shot), menuAtOne) << " pixels differ from the 1x title menu" << game->Describe();
    EXPECT_EQ(shot.Width(), 1600);
    EXPECT_EQ(shot.Height(), 1200);
    EXPECT_EQ(MixedBlocks(shot), 0);

    // The space view, and BRUN HOL's deck map with its readouts read off
    // the halved picture.
    game->Tap(XK_Return);
    ASSERT_TRUE(game->WaitForScreen([](const Image& s) { return SpaceViewShown(Halved(s)); }, STEP_TIMEOUT, &shot))
        << game->Describe();
    EXPECT_EQ(MixedBlocks(shot), 0) << "space view";
    Position start;
    game->Tap(XK_6);
    ASSERT_TRUE(game->WaitForScreen([&](const Image& s) { return MapReadouts(Halved(s), font, &start); },
                                    STEP_TIMEOUT, &shot))
        << game->Describe();
    EXPECT_EQ(MixedBlocks(shot), 0) << "deck map";
    EXPECT_EQ(start.x, 2037);
    EXPECT_EQ(start.y, 2177);
}

TEST_F(DisplayTest, AltEnterTogglesADesktopFullscreenAndBackWhileTheGameGoesOn)
{
    XServerConfig screen;
    screen.width = 1920;
    screen.height = 1080;
    screen.windowManager = true;
    ASSERT_TRUE(UseXServer(screen).Running()) << XServer::Shared().Error();

    GameOptions options;
    Image font = FontSheetFor(options);
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    Position start;
    ASSERT_NO_FATAL_FAILURE(ShowDeckMap(font, &start));
    Image windowed = game->Grab();
    ASSERT_EQ(windowed.Width(), 800) << "1600 x 1200 does not fit a 1080-line desktop";

    game->Press(XK_Alt_L);
    game->Tap(XK_Return);
    game->Release(XK_Alt_L);
    // 1.8 times: 1440 x 1080, 240 black columns on either side.
    auto fullscreen = [](const Image& s) {
        return s.Width() == 1920 && s.Height() == 1080 && s.AllBlack({0, 0, 240, 1080}) &&
               s.AllBlack({1680, 0, 240, 1080}) && !s.AllBlack({240, 0, 1440, 1080});
    };
    Image shot;
    ASSERT_TRUE(game->WaitForScreen(fullscreen, STEP_TIMEOUT, &shot))
        << shot.Width() << " x " << shot.Height() << game->Describe();

    // The game goes on: held Up walks BRUN HOL, and the picture follows.
    game->Press(XK_Up);
    bool moved = game->WaitForScreen([&](const Image& s) { return DifferentPixels(s, shot) > 0; }, STEP_TIMEOUT);
    game->Release(XK_Up);
    EXPECT_TRUE(moved) << "nothing moved in fullscreen" << game->Describe();

    game->Press(XK_Alt_L);
    game->Tap(XK_Return);
    game->Release(XK_Alt_L);
    Position now;
    ASSERT_TRUE(game->WaitForScreen(
        [&](const Image& s) { return s.Width() == 800 && s.Height() == 600 && MapReadouts(s, font, &now); },
        STEP_TIMEOUT, &shot))
        << shot.Width() << " x " << shot.Height() << game->Describe();
    EXPECT_FALSE(now == start) << "the walk in fullscreen shows in the readouts";
}

TEST_F(DisplayTest, LettersFollowTheFrenchLayoutsLabels)
{
    XServerConfig screen;
    screen.keyboardLayout = "fr";
    ASSERT_TRUE(UseXServer(screen).Running()) << XServer::Shared().Error();

    GameOptions options;
    Image font = FontSheetFor(options);
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(StartNewGame(*game, font, STEP_TIMEOUT)) << game->Describe();
    auto noOperator = [&](const Image& s) { return TextShown(s, font, NO_OPERATOR, 465, 0, 0); };

    // The keys marked Z, A and Q sit where a US keyboard has W (the weapons
    // console), Q and A; none of them opens anything.
    for (unsigned long key : {XK_z, XK_a, XK_q}) {
        game->Tap(key);
        EXPECT_TRUE(game->ScreenStaysUntil([&](const Image& s) { return !noOperator(s) && SpaceViewShown(s); },
                                           Clock::now() + COMMAND_KEY_SETTLE))
            << "key " << key << game->Describe();
    }
    // The key marked W (a US keyboard's Z) asks for the weapons console,
    // which has no operator yet.
    Clock::time_point seen;
    EXPECT_TRUE(TapUntilScreen(*game, XK_w, SpaceViewShown, noOperator, Clock::now(), STEP_TIMEOUT, nullptr, &seen))
        << game->Describe();
}

TEST_F(DisplayTest, AKeyHeldWhenTheFocusGoesCountsAsReleased)
{
    GameOptions options;
    Image font = FontSheetFor(options);
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    Position start;
    ASSERT_NO_FATAL_FAILURE(ShowDeckMap(font, &start));

    game->Press(XK_Up);
    Position p;
    ASSERT_TRUE(game->WaitForScreen([&](const Image& s) { return MapReadouts(s, font, &p) && !(p == start); },
                                    STEP_TIMEOUT))
        << "Up does not walk him" << game->Describe();
    MoveFocusAway();
    // Up is still down on the keyboard: he comes to rest all the same and
    // stays there.
    Position rest;
    Clock::time_point since = Clock::now(), deadline = since + STEP_TIMEOUT;
    MapReadouts(game->Grab(), font, &rest);
    while (Clock::now() - since < Ms(300) && Clock::now() < deadline) {
        Position q;
        if (MapReadouts(game->Grab(), font, &q) && !(q == rest)) {
            rest = q;
            since = Clock::now();
        }
    }
    EXPECT_LT(Clock::now(), deadline) << "he keeps walking without the focus";
    EXPECT_TRUE(game->ScreenStaysUntil(
        [&](const Image& s) { return MapReadouts(s, font, &p) && p == rest; }, Clock::now() + Ms(500)))
        << game->Describe();
    game->Release(XK_Up);
}

}  // namespace
}  // namespace e2e
