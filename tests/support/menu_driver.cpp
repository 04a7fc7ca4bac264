#include "support/menu_driver.h"

#include "core/game_state.h"
#include "screens/title_menu.h"

namespace {

AppScreen OpenedScreen = APP_TITLE_MENU;

bool ScreenLeft() { return CurrentAppScreen != OpenedScreen; }

// Opens the screen and runs passes until another one shows.
AppScreen RunScreen(AppScreen screen)
{
    OpenAppScreen(screen);
    OpenedScreen = screen;
    RunMainLoopUntil(ScreenLeft);
    return CurrentAppScreen;
}

bool InPlay() { return CurrentAppScreen == APP_PLAY; }

}  // namespace

TitleOutcome RunTitleMenu()
{
    OpenAppScreen(APP_TITLE_MENU);
    RunMainLoopUntil(InPlay);
    return LastTitleOutcome;
}

int ShowTitleMenu()
{
    switch (RunScreen(APP_TITLE_MENU)) {
    case APP_OPTIONS: return TITLE_SHOW_OPTIONS;
    case APP_TUTORIAL: return TITLE_ITEM_VIEW_TUTORIAL;
    case APP_PLAY: return LastTitleOutcome == TITLE_RESUMED ? TITLE_ITEM_LOAD_SAVED_GAME : TITLE_ITEM_START_NEW_GAME;
    default: return QuitRequested ? TITLE_ITEM_EXIT_GAME : TITLE_ITEM_LOAD_SAVED_GAME;
    }
}

OptionsExit ShowOptionsScreen()
{
    return RunScreen(APP_OPTIONS) == APP_TITLE_MENU ? OPTIONS_BACK_TO_MENU : OPTIONS_WINDOW_CLOSED;
}

TutorialResult ShowTutorial()
{
    return RunScreen(APP_TUTORIAL) == APP_TITLE_MENU ? TUTORIAL_DONE : TUTORIAL_WINDOW_CLOSED;
}
