// Source rectangles of the space view's head-up display on the controls sheet
// (image 6). Each is x1, y1, x2, y2 with x2 and y2 exclusive, so the drawn size
// is (x2 - x1) x (y2 - y1). LoadStarSystem sets them; until then they are all
// zero and draw nothing.
#pragma once

struct HudRect {
    int x1, y1, x2, y2;
};

extern HudRect HudBarLit1;     // lit speed bar 1-6, full bank cell, weapon ready
extern HudRect HudBarLit2;     // speed bar 7-10, bank cell over half, charging
extern HudRect HudBarLit3;     // speed bar 11+, bank cell at most half, firing
extern HudRect HudBarDark;     // unlit bar, empty bank cell, weapon off
extern HudRect HudBarHalf;     // half-step mark of the speed gauge
extern HudRect HudScanner;     // scanner background, 103 x 103
extern HudRect HudBlipShip;    // scanner blip of a ship
extern HudRect HudBlipSun;     // scanner blip of a sun
extern HudRect HudBlipPlanet;  // scanner blip of a planet, 7 x 7
extern HudRect HudStar0;       // background star of layer 0
extern HudRect HudStar1;       // background star of layer 1
extern HudRect HudStar2;       // background star of layer 2

void SetHudSourceRects();
// All twelve back to zero.
void ResetHudRects();
