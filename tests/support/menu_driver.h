// The screens outside play, run through the game's own main loop on the
// manual clock and scripted keys, until the screen under test hands over:
// what the menus answered, for tests that script a whole visit.
#pragma once

#include "app/main_loop.h"
#include "screens/controls_screen.h"
#include "screens/options_screen.h"
#include "screens/tutorial.h"

// The title menu from its first item until play begins or the game quits.
TitleOutcome RunTitleMenu();
// The title menu alone, until it hands over: the item chosen, or
// TITLE_SHOW_OPTIONS.
int ShowTitleMenu();
// The options screen until it hands back to the menu or the window closes.
OptionsExit ShowOptionsScreen();
// The tutorial until it hands back to the menu or the window closes.
TutorialResult ShowTutorial();
// The controls page until it hands back to the options or the window closes.
ControlsExit ShowControlsScreen();
