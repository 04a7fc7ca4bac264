// The game's window on screens of other sizes, with a window manager and
// with another keyboard layout: a whole scale that is the picture doubled
// pixel for pixel, Alt+Enter to a desktop fullscreen with the picture scaled
// and centred and back (the choice kept for the next start), keys that
// follow the layout's labels, and keys let go when the window loses the
// focus.
#include <X11/keysym.h>

#include <fstream>
#include <string>
#include <vector>

#include "game_flow.h"
#include "harness.h"
#include "play/game_state.h"
#include "screen_text.h"
#include "title_menu.h"

// Xlib after GoogleTest (through the harness header).
#include <X11/Xlib.h>

namespace e2e {
namespace {

const Ms START_TIMEOUT = Seconds(30);
const Ms STEP_TIMEOUT = Seconds(10);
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

constexpr int CONSOLE_TEXT_COLOUR = 2;
const char* const NAVIGATION_TITLE = "NAVIGATION CONSOLE";
const char* const STATUS_TITLE = "SHIP STATUS CONSOLE";
// Roster entries: the status console's operator and the navigator.
constexpr int TAM_RIVEK = 0, BRUN_HOL = 5;

bool ConsoleTitleShown(const Image& s, const Image& font, const char* title)
{
    return TextShown(s, font, title, CentredTextX(title), 45, CONSOLE_TEXT_COLOUR);
}

// The display line of the settings file the game keeps in its working
// directory ("" while there is none).
std::string DisplaySetting(Game& game)
{
    std::ifstream in(game.WorkDir() + "/config/vantrell/settings.ini");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("display =", 0) == 0)
            return line;
    return "";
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
    // The choice is the next start's.
    EXPECT_EQ(DisplaySetting(*game), "display = fullscreen");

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
    EXPECT_EQ(DisplaySetting(*game), "display = window");
}

// On a French keyboard A and Q, Z and W trade places with a US keyboard's,
// and M sits where a US keyboard has the semicolon: the letters typed are
// the ones printed on the keys.
TEST_F(DisplayTest, LettersFollowTheFrenchLayoutsLabels)
{
    XServerConfig screen;
    screen.keyboardLayout = "fr";
    ASSERT_TRUE(UseXServer(screen).Running()) << XServer::Shared().Error();
    // TAM RIVEK at the status console and BRUN HOL at navigation, its
    // console open.
    std::string save =
        SeatedConsoleSave({{TAM_RIVEK, CONSOLE_STATUS}, {BRUN_HOL, CONSOLE_NAVIGATION}}, STATE_NAVIGATION_CONSOLE);
    ASSERT_FALSE(save.empty()) << "the save with seated operators could not be made";

    GameOptions options;
    Image font = FontSheetFor(options);
    options.files["vantrell.sav"] = save;
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(ChooseTitleMenuItem(*game, font, MENU_LOAD_SAVED_GAME, STEP_TIMEOUT)) << game->Describe();
    auto navigation = [&](const Image& s) { return ConsoleTitleShown(s, font, NAVIGATION_TITLE); };
    ASSERT_TRUE(game->WaitForScreen(navigation, STEP_TIMEOUT)) << game->Describe();

    // Enter starts typing: the box shows its cursor alone.
    auto typed = [&](const std::string& text) {
        return [&font, text](const Image& s) { return TextShown(s, font, text + "-", 253, 513, CONSOLE_TEXT_COLOUR); };
    };
    Clock::time_point seen;
    ASSERT_TRUE(TapUntilScreen(*game, XK_Return, navigation, typed(""), Clock::now(), STEP_TIMEOUT, nullptr, &seen))
        << game->Describe();
    const struct {
        unsigned long key;
        char letter;
    } keys[] = {{XK_a, 'A'}, {XK_q, 'Q'}, {XK_z, 'Z'}, {XK_w, 'W'}, {XK_m, 'M'}};
    // The console reads typed keys in passes at least 50 ms apart, so a
    // quick tap may fall between two reads; each key is held, as a typist
    // holds it, until the box shows its letter (not 150 ms more, which would
    // type it again).
    std::string text;
    for (const auto& k : keys) {
        std::string before = text;
        text += k.letter;
        ASSERT_TRUE(game->WaitForScreen(typed(before), STEP_TIMEOUT)) << "the box does not show " << before
                                                                      << game->Describe();
        game->Press(k.key);
        bool taken = game->WaitForScreen(typed(text), STEP_TIMEOUT);
        game->Release(k.key);
        ASSERT_TRUE(taken) << "after \"" << before << "\" the key marked " << k.letter << game->Describe();
    }
    // Enter ends the typing (a name no planet has: NO INFORMATION); then the
    // key marked S opens the status console with its operator, where while
    // still typing it would type an S. The box looks the same whether or not
    // it is typing, so Return is held long enough to meet a typing read even
    // on a busy machine, and let go before the 200 ms after which the console
    // would start typing again.
    game->Hold(XK_Return, Ms(180));
    EXPECT_TRUE(TapUntilScreen(*game, XK_s, navigation,
                               [&](const Image& s) { return ConsoleTitleShown(s, font, STATUS_TITLE); },
                               Clock::now() + Ms(500), STEP_TIMEOUT))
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
