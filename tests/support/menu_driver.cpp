/*
 * Drives the menu screens through real main-loop passes and turns the way each one ends into a
 * result. Each call opens its screen, then runs until a condition on the shared game state holds.
 */
#include "support/menu_driver.h"

#include "play/game_state.h"
#include "screens/title_menu.h"

namespace {

AppScreen OpenedScreen = APP_TITLE_MENU;

bool ScreenLeft() { return CurrentAppScreen != OpenedScreen; }

// Opens the screen and runs passes until another one shows.
AppScreen RunScreen(AppScreen screen)
{
    OpenAppScreen(screen);
    // ScreenLeft takes no arguments, so the screen to compare with is passed through this
    // variable.
    OpenedScreen = screen;
    RunMainLoopUntil(ScreenLeft);
    return CurrentAppScreen;
}

bool InPlay() { return CurrentAppScreen == APP_PLAY; }
bool MenuAnswered() { return TitleMenuAnswer != -1; }


}  // namespace

TitleOutcome RunTitleMenu()
{
    OpenAppScreen(APP_TITLE_MENU);
    RunMainLoopUntil(InPlay);
    return LastTitleOutcome;
}

int ShowTitleMenu()
{
    OpenAppScreen(APP_TITLE_MENU);
    // Cleared before the loop starts, since an answer left from an earlier visit would satisfy
    // MenuAnswered at once.
    TitleMenuAnswer = -1;
    RunMainLoopUntil(MenuAnswered);
    return TitleMenuAnswer;
}

OptionsExit ShowOptionsScreen()
{
    switch (RunScreen(APP_OPTIONS)) {
    case APP_TITLE_MENU: return OPTIONS_BACK_TO_MENU;
    case APP_CONTROLS: return OPTIONS_SHOW_CONTROLS;
    default: return OPTIONS_WINDOW_CLOSED;
    }
}

TutorialResult ShowTutorial()
{
    return RunScreen(APP_TUTORIAL) == APP_TITLE_MENU ? TUTORIAL_DONE : TUTORIAL_WINDOW_CLOSED;
}

ControlsExit ShowControlsScreen()
{
    return RunScreen(APP_CONTROLS) == APP_OPTIONS ? CONTROLS_BACK : CONTROLS_WINDOW_CLOSED;
}
