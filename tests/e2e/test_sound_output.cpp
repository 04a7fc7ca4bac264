// What the player's terminal shows about sound: on a machine without a sound
// device (as under Xvfb here) the sound libraries' own error lines never
// reach it; the game plays silently.
#include "harness.h"
#include "screen_text.h"
#include "title_menu.h"

namespace e2e {
namespace {

class SoundOutputTest : public GameTest {};

TEST_F(SoundOutputTest, NoSoundLibraryNoiseOnTheTerminal)
{
    GameOptions options;
    Image sheet = FontSheetFor(options);
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(Seconds(30))) << game->Describe();
    ASSERT_TRUE(WaitForMenuSelection(*game, sheet, MENU_START_NEW_GAME, Seconds(20))) << game->Describe();
    ASSERT_TRUE(ChooseTitleMenuItem(*game, sheet, MENU_EXIT_GAME, Seconds(10))) << game->Describe();
    int code = -1;
    ASSERT_TRUE(game->WaitForExit(Seconds(30), &code)) << game->Describe();
    EXPECT_EQ(code, 0);

    EXPECT_EQ(game->StderrText().find("ALSA lib"), std::string::npos) << game->StderrText();
    for (const std::string& line : game->StdoutLines())
        EXPECT_EQ(line.find("ALSA lib"), std::string::npos) << line;
}

}  // namespace
}  // namespace e2e
