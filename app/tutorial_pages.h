// The pages of the tutorial, put together from the key tables the screens
// themselves poll.
#pragma once

#include "screens/tutorial.h"

const TutorialPage* TutorialPages();
int TutorialPageCount();
