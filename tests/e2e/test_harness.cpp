// The harness itself, against a plain X client (xev from x11-utils): window
// lookup, focus, real key events and screen grabs work before any game code
// is involved.
#include <X11/keysym.h>
#include <unistd.h>

#include "harness.h"

namespace e2e {
namespace {

TEST(HarnessTest, DrivesAPlainXClient)
{
    if (access("/usr/bin/xev", X_OK) != 0)
        GTEST_SKIP() << "xev (x11-utils) is not installed";
    ASSERT_TRUE(XServer::Shared().Running()) << XServer::Shared().Error();

    GameOptions options;
    options.executable = "/usr/bin/xev";
    options.arguments = {"-geometry", "300x200+0+0", "-event", "keyboard"};
    options.windowTitle = "Event Tester";
    options.dataFolders = false;
    Game client(options);
    ASSERT_TRUE(client.Start()) << client.Describe();
    ASSERT_TRUE(client.WaitForWindow(Seconds(10))) << client.Describe();

    // xev fills its window with white and reports every key event.
    Image shot;
    auto white = [](Rgb c) { return c == Rgb{255, 255, 255}; };
    ASSERT_TRUE(client.WaitForScreen(
        [&](const Image& s) { return s.CountIf({0, 0, s.Width(), s.Height()}, white) > s.Width() * s.Height() / 2; },
        Seconds(5), &shot))
        << client.Describe();
    EXPECT_EQ(shot.Width(), 300);
    EXPECT_EQ(shot.Height(), 200);

    client.Tap(XK_Down);
    client.Tap(XK_Return);
    OutputLine down, enter;
    size_t downIndex = 0;
    EXPECT_TRUE(client.WaitForStdoutMatch(std::regex(".*keysym 0xff54, Down.*"), Seconds(5), &down, 0, &downIndex))
        << client.Describe();
    EXPECT_TRUE(client.WaitForStdoutMatch(std::regex(".*keysym 0xff0d, Return.*"), Seconds(5), &enter, downIndex))
        << client.Describe();

    client.Kill();
    EXPECT_FALSE(client.Running());
}

}  // namespace
}  // namespace e2e
