// Source rectangles of the space view's head-up display on the controls sheet
// (image 6). The places are fixed data below, which the content generator
// draws the pieces at; the space view reads the twelve rectangles after them,
// which LoadStarSystem sets from that data. Until then they are all zero and
// draw nothing.
#pragma once

#include "engine/sheet_rect.h"

constexpr SheetRect HUD_BAR_LIT1{29, 17, 39, 20};
constexpr SheetRect HUD_BAR_LIT2{29, 23, 39, 26};
constexpr SheetRect HUD_BAR_LIT3{29, 29, 39, 32};
constexpr SheetRect HUD_BAR_DARK{29, 35, 39, 38};
constexpr SheetRect HUD_BAR_HALF{29, 41, 39, 44};
constexpr SheetRect HUD_SCANNER{41, 17, 144, 120};
constexpr SheetRect HUD_BLIP_SHIP{35, 45, 40, 50};
constexpr SheetRect HUD_BLIP_SUN{35, 51, 40, 56};
constexpr SheetRect HUD_BLIP_PLANET{33, 57, 40, 64};
constexpr SheetRect HUD_STAR0{17, 45, 22, 50};
constexpr SheetRect HUD_STAR1{23, 45, 28, 50};
constexpr SheetRect HUD_STAR2{29, 45, 34, 50};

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

// Sets the twelve from the fixed places above.
void SetHudSourceRects();
// All twelve back to zero.
void ResetHudRects();
