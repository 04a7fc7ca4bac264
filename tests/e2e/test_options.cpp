// The options screen in the real game under Xvfb: O on the title menu opens
// it, Left turns the music down (the value on the screen follows), Escape
// goes back to the menu; the game quit from the menu has written the settings
// file, and the next start, given that file, shows the music where it was
// left. Shots of the menu and of the screen are kept in the artifacts folder.
#include <X11/keysym.h>

#include <filesystem>

#include "config/options_rows.h"
#include "game_flow.h"
#include "harness.h"
#include "screen_text.h"
#include "screens/controls_screen.h"
#include "screens/options_screen.h"
#include "support/basics.h"
#include "title_menu.h"

namespace e2e {
namespace {

const Ms STEP_TIMEOUT = Seconds(10);
const Ms EXIT_TIMEOUT = Seconds(30);
const char* const SETTINGS_FILE = "config/vantrell/settings.ini";

int RowY(int row) { return OPTIONS_ROW_TOP + row * OPTIONS_ROW_STEP; }

class OptionsTest : public TitleMenuTest {
protected:
    // The options screen with the music row chosen and showing `volume`.
    bool MusicShown(const Image& s, int volume) const
    {
        return TextShown(s, font, "OPTIONS", CentredTextX("OPTIONS"), OPTIONS_HEADING_Y, OPTIONS_SELECTED_COLOUR) &&
               TextShown(s, font, "MUSIC VOLUME", OPTIONS_LABEL_X, RowY(OPTIONS_ROW_MUSIC), OPTIONS_SELECTED_COLOUR) &&
               TextShown(s, font, std::to_string(volume), OPTIONS_VALUE_X, RowY(OPTIONS_ROW_MUSIC),
                         OPTIONS_SELECTED_COLOUR);
    }

    bool MenuShown(const Image& s) const { return ShownMenuSelection(s, font) == MENU_START_NEW_GAME; }

    void SaveShot(const Image& shot, const std::string& name)
    {
        std::filesystem::create_directories(ArtifactDir());
        shot.SavePng(ArtifactDir() + "/" + name);
    }
};

}  // namespace

TEST_F(OptionsTest, MusicVolumeSetOnTheOptionsScreenIsShownAsLeftAtTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(LaunchToMenu());
    Image shot;
    Clock::time_point seen;
    auto musicAt = [&](int volume) { return [this, volume](const Image& s) { return MusicShown(s, volume); }; };
    ASSERT_TRUE(TapUntilScreen(*game, XK_o, [&](const Image& s) { return MenuShown(s); }, musicAt(10), Clock::now(),
                               STEP_TIMEOUT, &shot, &seen))
        << "O did not show the options screen at music volume 10" << game->Describe();
    SaveShot(shot, "options-screen-default.png");

    // Each step shows before the next tap is made.
    for (int volume = 9; volume >= 7; --volume)
        ASSERT_TRUE(TapUntilScreen(*game, XK_Left, musicAt(volume + 1), musicAt(volume), Clock::now(), STEP_TIMEOUT,
                                   &shot))
            << "Left did not turn the music to " << volume << game->Describe();

    ASSERT_TRUE(TapUntilScreen(*game, XK_Escape, musicAt(7), [&](const Image& s) { return MenuShown(s); },
                               Clock::now(), STEP_TIMEOUT, &shot))
        << "Escape did not go back to the title menu" << game->Describe();
    SaveShot(shot, "options-title-menu.png");
    ASSERT_TRUE(ChooseTitleMenuItem(*game, font, MENU_EXIT_GAME, STEP_TIMEOUT)) << game->Describe();
    int code = -1;
    ASSERT_TRUE(game->WaitForExit(EXIT_TIMEOUT, &code)) << game->Describe();
    EXPECT_EQ(code, 0);

    const std::string settings = ReadFile(game->WorkDir() + "/" + SETTINGS_FILE);
    EXPECT_NE(settings.find("\nmusic_volume = 7\n"), std::string::npos) << "settings file:\n" << settings;

    // Started again with the file the game wrote.
    ASSERT_NO_FATAL_FAILURE(LaunchToMenu("", settings));
    ASSERT_TRUE(TapUntilScreen(*game, XK_o, [&](const Image& s) { return MenuShown(s); }, musicAt(7), Clock::now(),
                               STEP_TIMEOUT, &shot))
        << "the options screen of the next start does not show music volume 7" << game->Describe();
    SaveShot(shot, "options-screen-next-start.png");
}

}  // namespace e2e

namespace e2e {
namespace {

int ControlsRowY(int row) { return CONTROLS_ROW_TOP + row * CONTROLS_ROW_STEP; }

}  // namespace

// The controls page in the real game: C on the options screen shows it on
// the title menu's first action, THE ITEM ABOVE, with its key UP; Enter and
// K give that action K, which the row then shows and the settings file the
// game writes keeps. Started again with that file, K moves the title menu's
// highlight up and Up no longer does.
TEST_F(OptionsTest, AKeyChangedOnTheControlsPageIsKeptAndTakenAtTheNextStart)
{
    ASSERT_NO_FATAL_FAILURE(LaunchToMenu());
    Image shot;
    auto optionsShown = [this](const Image& s) { return MusicShown(s, 10); };
    auto rowShows = [this](const std::string& key) {
        return [this, key](const Image& s) {
            return TextShown(s, font, "CONTROLS", CentredTextX("CONTROLS"), CONTROLS_HEADING_Y,
                             CONTROLS_SELECTED_COLOUR) &&
                   TextShown(s, font, "THE ITEM ABOVE", CONTROLS_ACTION_X, ControlsRowY(1), CONTROLS_SELECTED_COLOUR) &&
                   TextShown(s, font, key, CONTROLS_KEYS_X, ControlsRowY(1), CONTROLS_SELECTED_COLOUR);
        };
    };
    ASSERT_TRUE(TapUntilScreen(*game, XK_o, [&](const Image& s) { return MenuShown(s); }, optionsShown, Clock::now(),
                               STEP_TIMEOUT, &shot))
        << "O did not show the options screen" << game->Describe();
    ASSERT_TRUE(TapUntilScreen(*game, XK_c, optionsShown, rowShows("UP"), Clock::now(), STEP_TIMEOUT, &shot))
        << "C did not show the controls page on THE ITEM ABOVE and UP" << game->Describe();
    SaveShot(shot, "controls-page.png");
    const std::string asked = "PRESS THE NEW KEY OR BUTTON FOR: THE ITEM ABOVE";
    auto waiting = [&](const Image& s) {
        return rowShows("UP")(s) &&
               TextShown(s, font, asked, CentredTextX(asked), CONTROLS_MESSAGE_Y, CONTROLS_MESSAGE_COLOUR);
    };
    ASSERT_TRUE(TapUntilScreen(*game, XK_Return, rowShows("UP"), waiting, Clock::now(), STEP_TIMEOUT, &shot))
        << "Enter did not ask for the new key" << game->Describe();
    ASSERT_TRUE(TapUntilScreen(*game, XK_k, waiting, rowShows("K"), Clock::now(), STEP_TIMEOUT, &shot))
        << "Enter and K did not give THE ITEM ABOVE the key K" << game->Describe();
    SaveShot(shot, "controls-page-changed.png");
    ASSERT_TRUE(TapUntilScreen(*game, XK_Escape, rowShows("K"), optionsShown, Clock::now(), STEP_TIMEOUT, &shot))
        << "Escape did not go back to the options" << game->Describe();
    ASSERT_TRUE(TapUntilScreen(*game, XK_Escape, optionsShown, [&](const Image& s) { return MenuShown(s); },
                               Clock::now(), STEP_TIMEOUT, &shot))
        << "Escape did not go back to the title menu" << game->Describe();
    ASSERT_TRUE(ChooseTitleMenuItem(*game, font, MENU_EXIT_GAME, STEP_TIMEOUT)) << game->Describe();
    int code = -1;
    ASSERT_TRUE(game->WaitForExit(EXIT_TIMEOUT, &code)) << game->Describe();
    EXPECT_EQ(code, 0);
    const std::string settings = ReadFile(game->WorkDir() + "/" + SETTINGS_FILE);
    ASSERT_NE(settings.find("\nkey_title_up = K, Pad dpup, Pad -lefty\n"), std::string::npos) << "settings file:\n" << settings;

    ASSERT_NO_FATAL_FAILURE(LaunchToMenu("", settings));
    auto selected = [this](int item) { return [this, item](const Image& s) { return ShownMenuSelection(s, font) == item; }; };
    ASSERT_TRUE(TapUntilScreen(*game, XK_Down, selected(0), selected(1), Clock::now(), STEP_TIMEOUT, &shot))
        << game->Describe();
    game->Tap(XK_Up);
    // Had Up moved the highlight back to 0, Down would now show 1.
    ASSERT_TRUE(TapUntilScreen(*game, XK_Down, selected(1), selected(2), Clock::now(), STEP_TIMEOUT, &shot))
        << "Up still moves the highlight" << game->Describe();
    ASSERT_TRUE(TapUntilScreen(*game, XK_k, selected(2), selected(1), Clock::now(), STEP_TIMEOUT, &shot))
        << "K does not move the highlight up" << game->Describe();
}

}  // namespace e2e
