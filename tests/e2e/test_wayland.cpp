// The game on a Wayland desktop without a GPU: weston nested in the test's
// Xvfb (nested_wayland.h). The game's window lies somewhere inside weston's
// output, placed by weston, so its picture is found by what it shows: the
// title menu's items, exactly as the font sheet draws them.
#include <X11/keysym.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game_flow.h"
#include "nested_wayland.h"
#include "screen_text.h"
#include "title_menu.h"

namespace fs = std::filesystem;

namespace e2e {
namespace {

const Ms START_TIMEOUT = Seconds(30);
const Ms STEP_TIMEOUT = Seconds(10);

// The title menu's picture in a grab of the output: where START NEW GAME
// shows highlighted, the other items plain.
bool FindTitleMenu(const Image& shot, const Image& sheet, int* x, int* y)
{
    const MenuItem& first = TITLE_MENU[MENU_START_NEW_GAME];
    const int firstX = CentredTextX(first.text);
    return FindPicture(
        shot, 800, 600,
        [&](const Image& s, int ox, int oy) {
            return TextShown(s, sheet, first.text, ox + firstX, oy + first.y, MENU_SELECTED_COLOUR) &&
                   ShownMenuSelection(Cut(s, {ox, oy, 800, 600}), sheet) == MENU_START_NEW_GAME;
        },
        x, y);
}

// Every second pixel of every second row from (px, py) on: a picture drawn
// at 2x seen at 1x.
Image Halved(const Image& shot, int px, int py)
{
    Image half((shot.Width() - px) / 2, (shot.Height() - py) / 2);
    for (int y = 0; y < half.Height(); ++y)
        for (int x = 0; x < half.Width(); ++x)
            half.Set(x, y, shot.At(2 * x + px, 2 * y + py));
    return half;
}

// 2x2 blocks of the region that are not one colour.
int MixedBlocks(const Image& shot, Rect r)
{
    int mixed = 0;
    for (int y = r.y; y + 1 < r.y + r.h; y += 2)
        for (int x = r.x; x + 1 < r.x + r.w; x += 2) {
            Rgb c = shot.At(x, y);
            mixed += shot.At(x + 1, y) != c || shot.At(x, y + 1) != c || shot.At(x + 1, y + 1) != c;
        }
    return mixed;
}

// The title menu drawn at 2x in a grab: its place and size in pixels.
bool FindDoubledTitleMenu(const Image& shot, const Image& sheet, Rect* place)
{
    for (int py = 0; py < 2; ++py)
        for (int px = 0; px < 2; ++px) {
            int x = 0, y = 0;
            if (FindTitleMenu(Halved(shot, px, py), sheet, &x, &y)) {
                *place = {2 * x + px, 2 * y + py, 1600, 1200};
                return true;
            }
        }
    return false;
}

class WaylandDesktopTest : public GameTest {
protected:
    void SetUp() override
    {
        std::string why;
        if (!WestonAvailable(&why))
            GTEST_SKIP() << why;
    }

    // Starts weston, then the game with options on it, and waits for the
    // title menu with START NEW GAME highlighted; picture receives its place
    // in the output. Fatal on failure.
    void LaunchOnDesktop(GameOptions options, const WestonConfig& desktop = {})
    {
        ASSERT_TRUE(weston.Start(desktop)) << weston.Error();
        UseNestedDesktop(options, weston);
        if (desktop.xwayland) {
            ASSERT_FALSE(weston.XwaylandDisplay().empty()) << "weston named no Xwayland display";
            options.environment.push_back("DISPLAY=" + weston.XwaylandDisplay());
        }
        ASSERT_NO_FATAL_FAILURE(Launch(options));
        ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
        Clock::time_point deadline = Clock::now() + START_TIMEOUT;
        for (;;) {
            Image shot = game->Grab();
            if (!shot.Empty() && FindTitleMenu(shot, font, &picture.x, &picture.y))
                break;
            ASSERT_TRUE(game->Running()) << game->Describe();
            ASSERT_LT(Clock::now(), deadline) << "the title menu did not show on the Wayland desktop\n"
                                              << game->Describe();
            std::this_thread::sleep_for(Ms(100));
        }
        picture.w = 800;
        picture.h = 600;
    }

    int Selection()
    {
        Image shot = game->Grab(picture);
        return shot.Empty() ? -1 : ShownMenuSelection(Cut(shot, picture), font);
    }

    bool WaitForSelection(int item)
    {
        Clock::time_point deadline = Clock::now() + STEP_TIMEOUT;
        while (Clock::now() < deadline && game->Running()) {
            if (Selection() == item)
                return true;
            std::this_thread::sleep_for(Ms(20));
        }
        return false;
    }

    // Down, one tap per item, each waited for on the screen, then Enter on
    // EXIT GAME: the game quits with 0.
    void ExitThroughTheMenu()
    {
        for (int item = MENU_START_NEW_GAME; item < MENU_EXIT_GAME; ++item) {
            ASSERT_TRUE(WaitForSelection(item)) << game->Describe();
            game->Tap(XK_Down);
            ASSERT_TRUE(WaitForSelection(item + 1)) << "Down did not reach the game through weston\n"
                                                    << game->Describe();
        }
        game->Tap(XK_Return);
        int code = -1;
        ASSERT_TRUE(game->WaitForExit(Seconds(30), &code)) << game->Describe();
        EXPECT_EQ(code, 0) << game->Describe();
    }

    void TearDown() override
    {
        GameTest::TearDown();
        weston.Stop();
        UseXServer(XServerConfig{});  // the next suites get the usual server
    }

    NestedWeston weston;
    Image font;
    Rect picture;
};

TEST_F(WaylandDesktopTest, DefaultRendererShowsTheTitleMenuAndExitGameQuitsWithZero)
{
    GameOptions options;
    font = FontSheetFor(options);
    ASSERT_NO_FATAL_FAILURE(LaunchOnDesktop(options));
    ASSERT_NO_FATAL_FAILURE(ExitThroughTheMenu());
}

// GNOME and Plasma set both: without a GPU the game takes Xwayland's X11
// window (the cheaper path), which weston composites into the same output.
TEST_F(WaylandDesktopTest, WithDisplayAndWaylandDisplayBothSetTheWindowShows)
{
    if (!XwaylandAvailable())
        GTEST_SKIP() << "Xwayland is not installed (scripts/setup installs it)";
    GameOptions options;
    font = FontSheetFor(options);
    WestonConfig desktop;
    desktop.xwayland = true;
    ASSERT_NO_FATAL_FAILURE(LaunchOnDesktop(options, desktop));
    EXPECT_TRUE(WindowTitledOn(weston.XwaylandDisplay(), "Vantrell "))
        << "the game's window is not an X11 window on Xwayland " << weston.XwaylandDisplay();
    ASSERT_NO_FATAL_FAILURE(ExitThroughTheMenu());
}

// A window that cannot show a picture (here SDL's surface emulation switched
// off from outside, which the Wayland driver needs) ends the start with the
// reason on standard error and in the log, and exit code 1, instead of a game
// running unseen.
TEST_F(WaylandDesktopTest, AWindowThatCannotShowAPictureEndsTheStartWithItsReason)
{
    ASSERT_TRUE(weston.Start({})) << weston.Error();
    GameOptions options;
    UseNestedDesktop(options, weston);
    options.environment.push_back("SDL_FRAMEBUFFER_ACCELERATION=0");
    options.arguments = {"--renderer", "software"};
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    int code = -1;
    ASSERT_TRUE(game->WaitForExit(Seconds(30), &code)) << game->Describe();
    EXPECT_EQ(code, 1) << game->Describe();
    EXPECT_NE(game->StderrText().find("the window cannot be shown"), std::string::npos) << game->Describe();
    bool logged = false;
    for (const std::string& line : game->LogLines())
        logged = logged || line.find("The window cannot be used: the window cannot be shown") != std::string::npos;
    EXPECT_TRUE(logged) << game->Describe();
}

// The compositor ending under the game in play (a logout): the game saves as
// on any quit, names the cause in its log and exits with 0.
TEST_F(WaylandDesktopTest, ALostCompositorSavesAndNamesTheCause)
{
    GameOptions options;
    font = FontSheetFor(options);
    ASSERT_NO_FATAL_FAILURE(LaunchOnDesktop(options));
    game->Tap(XK_Return);  // START NEW GAME
    Clock::time_point deadline = Clock::now() + STEP_TIMEOUT;
    bool inPlay = false;
    while (!inPlay && Clock::now() < deadline && game->Running()) {
        Image shot = game->Grab(picture);
        inPlay = !shot.Empty() && SpaceViewShown(Cut(shot, picture));
    }
    ASSERT_TRUE(inPlay) << "the space view did not show" << game->Describe();
    const std::string savePath = game->WorkDir() + "/vantrell.sav";
    ASSERT_FALSE(fs::exists(savePath));
    weston.Stop();
    int code = -1;
    ASSERT_TRUE(game->WaitForExit(Seconds(30), &code)) << game->Describe();
    EXPECT_EQ(code, 0) << game->Describe();
    bool named = false;
    for (const std::string& line : game->LogLines())
        named = named ||
                line.find("The display connection was lost (the Wayland compositor went away)") != std::string::npos;
    EXPECT_TRUE(named) << "the log does not name the lost compositor" << game->Describe();
    EXPECT_TRUE(fs::exists(savePath)) << "no save after the compositor went away";
}

// A 2x-scaled output (2560 x 1440 pixels, 1280 x 720 units): the window
// fits in the desktop's units (800 x 600, as 1600 x 1200 would not), and the
// picture fills its 1600 x 1200 pixels sharp, every 2x2 block one colour,
// halved the 1x title menu.
TEST_F(WaylandDesktopTest, OnATwiceScaledOutputThePictureIsSharpAndFits)
{
    WestonConfig desktop;
    desktop.width = 2560;
    desktop.height = 1440;
    desktop.scale = 2;
    ASSERT_TRUE(weston.Start(desktop)) << weston.Error();
    MovePointerOffOutput();
    GameOptions options;
    font = FontSheetFor(options);
    UseNestedDesktop(options, weston);
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    Rect place;
    Image shot;
    Clock::time_point deadline = Clock::now() + START_TIMEOUT;
    bool found = false;
    while (!found && Clock::now() < deadline && game->Running()) {
        shot = game->Grab();
        found = !shot.Empty() && FindDoubledTitleMenu(shot, font, &place);
    }
    ASSERT_TRUE(found) << "no title menu at 2x on the scaled output" << game->Describe();
    EXPECT_EQ(MixedBlocks(shot, place), 0) << "the picture is not sharp at 2x";
    EXPECT_LE(place.y + place.h, desktop.height) << "the window runs off the output";
    EXPECT_LE(place.x + place.w, desktop.width) << "the window runs off the output";
}

// Outputs with desktop-shell's panel along the top: 1920 x 1200 opens at 1x
// (2x with its title bar and the panel would not fit); 2560 x 1440 at 2x, the
// whole picture on the output.
TEST_F(WaylandDesktopTest, TheFitKeepsThePanelAndTheTitleBarOnTheOutput)
{
    struct FitCase {
        int width, height, scale;
    };
    for (FitCase c : {FitCase{1920, 1200, 1}, FitCase{2560, 1440, 2}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        WestonConfig desktop;
        desktop.width = c.width;
        desktop.height = c.height;
        ASSERT_TRUE(weston.Start(desktop)) << weston.Error();
        MovePointerOffOutput();
        GameOptions options;
        font = FontSheetFor(options);
        UseNestedDesktop(options, weston);
        ASSERT_NO_FATAL_FAILURE(Launch(options));
        ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
        Rect place;
        Image shot;
        Clock::time_point deadline = Clock::now() + START_TIMEOUT;
        bool found = false;
        while (!found && Clock::now() < deadline && game->Running()) {
            shot = game->Grab();
            if (shot.Empty())
                continue;
            if (c.scale == 1) {
                found = FindTitleMenu(shot, font, &place.x, &place.y);
                place.w = 800;
                place.h = 600;
            } else {
                found = FindDoubledTitleMenu(shot, font, &place);
            }
        }
        ASSERT_TRUE(found) << "no title menu at " << c.scale << "x" << game->Describe();
        EXPECT_LE(place.y + place.h, c.height) << "the picture runs off the output";
        game->Kill();
        weston.Stop();
    }
}

// An installed tree as the package lays it out, in a directory of its own:
// games/vantrell (the launcher), lib/vantrell/vantrell (the game) and
// share/games/vantrell (the data, linked to the built game's), with a home
// directory for the working directory the launcher makes.
std::string InstalledTree(const std::string& root)
{
    fs::create_directories(root + "/games");
    fs::create_directories(root + "/lib/vantrell");
    fs::create_directories(root + "/share/games/vantrell");
    fs::create_directories(root + "/home");
    fs::copy_file(SourceDir() + "/scripts/vantrell-launcher", root + "/games/vantrell",
                  fs::copy_options::overwrite_existing);
    fs::create_symlink(GameDir() + "/vantrell", root + "/lib/vantrell/vantrell");
    for (const char* folder : {"images", "sounds", "DAT", "icons"})
        fs::create_symlink(GameDir() + "/" + folder, root + "/share/games/vantrell/" + folder);
    return root + "/games/vantrell";
}

class LauncherTreeTest : public GameTest {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vantrell-e2e-tree-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        launcher = InstalledTree(root);
    }
    void TearDown() override
    {
        GameTest::TearDown();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    GameOptions LauncherOptions()
    {
        GameOptions options;
        options.executable = launcher;
        options.dataFolders = false;
        options.environment = {"HOME=" + root + "/home", "XDG_DATA_HOME"};
        return options;
    }
    std::string root, launcher;
};

// With no display of either kind the launcher says so, naming both, and
// exits with 2 before the game starts.
TEST_F(LauncherTreeTest, WithoutAnyDisplayTheLauncherNamesBothKinds)
{
    GameOptions options = LauncherOptions();
    options.display = false;
    options.environment.push_back("WAYLAND_DISPLAY");
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    int code = -1;
    ASSERT_TRUE(game->WaitForExit(Seconds(30), &code)) << game->Describe();
    EXPECT_EQ(code, 2) << game->Describe();
    std::string out;
    for (const std::string& line : game->StdoutLines())
        out += line + "\n";
    EXPECT_NE(out.find("needs an X display or a Wayland display"), std::string::npos) << out;
    EXPECT_NE(out.find("DISPLAY and WAYLAND_DISPLAY are empty"), std::string::npos) << out;
}

class WaylandLauncherTest : public WaylandDesktopTest {
protected:
    void SetUp() override
    {
        WaylandDesktopTest::SetUp();
        if (IsSkipped())
            return;
        char pattern[] = "/tmp/vantrell-e2e-tree-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        launcher = InstalledTree(root);
    }
    void TearDown() override
    {
        WaylandDesktopTest::TearDown();
        if (!root.empty()) {
            std::error_code ignored;
            fs::remove_all(root, ignored);
        }
    }
    std::string root, launcher;
};

// A Wayland-only desktop (WAYLAND_DISPLAY, no DISPLAY): the launcher starts
// the game, which plays in its working directory under the user's home.
TEST_F(WaylandLauncherTest, TheLauncherStartsTheGameOnAWaylandOnlyDesktop)
{
    GameOptions options;
    font = FontSheetFor(options);
    options.executable = launcher;
    options.dataFolders = false;
    options.environment = {"HOME=" + root + "/home", "XDG_DATA_HOME"};
    ASSERT_NO_FATAL_FAILURE(LaunchOnDesktop(options));
    ASSERT_NO_FATAL_FAILURE(ExitThroughTheMenu());
    EXPECT_TRUE(fs::exists(root + "/home/.local/share/vantrell/vantrell.log"))
        << "the game did not run in the launcher's working directory";
}

}  // namespace
}  // namespace e2e
