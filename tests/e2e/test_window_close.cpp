// The window's close button: a window manager sends the WM_DELETE_WINDOW
// request, and the game ends as it does after Escape, from the title menu as
// well as from the game itself.
#include "game_flow.h"
#include "harness.h"
#include "screen_text.h"
#include "title_menu.h"
#include "window_manager.h"

namespace e2e {
namespace {

const Ms START_TIMEOUT = Seconds(30);
const Ms STEP_TIMEOUT = Seconds(10);
const Ms EXIT_TIMEOUT = Seconds(30);

class WindowCloseTest : public GameTest {
protected:
    void CloseWindowAndExpectCleanExit()
    {
        ASSERT_TRUE(WindowTakesDeleteRequests(*game)) << "the window does not list WM_DELETE_WINDOW";
        ASSERT_TRUE(RequestWindowClose(*game)) << game->Describe();
        int code = -1;
        ASSERT_TRUE(game->WaitForExit(EXIT_TIMEOUT, &code)) << game->Describe();
        EXPECT_EQ(code, 0) << game->Describe();
        ExpectNormalShutdown(*game);
    }
};

TEST_F(WindowCloseTest, EndsTheGameFromTheTitleMenu)
{
    GameOptions options;
    Image fontSheet = FontSheetFor(options);
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(WaitForMenuSelection(*game, fontSheet, MENU_START_NEW_GAME, START_TIMEOUT)) << game->Describe();
    CloseWindowAndExpectCleanExit();
}

TEST_F(WindowCloseTest, EndsTheGameFromTheSpaceView)
{
    GameOptions options;
    Image fontSheet = FontSheetFor(options);
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(StartNewGame(*game, fontSheet, STEP_TIMEOUT)) << game->Describe();
    CloseWindowAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
