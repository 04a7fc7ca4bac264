// Source rectangles of the space view's head-up display on the controls sheet
// (image 6). LoadStarSystem sets them; until then they are all zero and draw
// nothing.
#pragma once

#include "engine/sheet_rect.h"

extern SheetRect HudBarLit1;     // lit speed bar 1-6, full bank cell, weapon ready
extern SheetRect HudBarLit2;     // speed bar 7-10, bank cell over half, charging
extern SheetRect HudBarLit3;     // speed bar 11+, bank cell at most half, firing
extern SheetRect HudBarDark;     // unlit bar, empty bank cell, weapon off
extern SheetRect HudBarHalf;     // half-step mark of the speed gauge
extern SheetRect HudScanner;     // scanner background, 103 x 103
extern SheetRect HudBlipShip;    // scanner blip of a ship
extern SheetRect HudBlipSun;     // scanner blip of a sun
extern SheetRect HudBlipPlanet;  // scanner blip of a planet, 7 x 7
extern SheetRect HudStar0;       // background star of layer 0
extern SheetRect HudStar1;       // background star of layer 1
extern SheetRect HudStar2;       // background star of layer 2

void SetHudSourceRects();
// All twelve back to zero.
void ResetHudRects();
