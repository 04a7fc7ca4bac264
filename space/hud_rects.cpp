#include "space/hud_rects.h"

SheetRect HudBarLit1{};
SheetRect HudBarLit2{};
SheetRect HudBarLit3{};
SheetRect HudBarDark{};
SheetRect HudBarHalf{};
SheetRect HudScanner{};
SheetRect HudBlipShip{};
SheetRect HudBlipSun{};
SheetRect HudBlipPlanet{};
SheetRect HudStar0{};
SheetRect HudStar1{};
SheetRect HudStar2{};

void SetHudSourceRects()
{
    HudBarLit1 = {29, 17, 39, 20};
    HudBarLit2 = {29, 23, 39, 26};
    HudBarLit3 = {29, 29, 39, 32};
    HudBarDark = {29, 35, 39, 38};
    HudBarHalf = {29, 41, 39, 44};
    HudScanner = {41, 17, 144, 120};
    HudBlipShip = {35, 45, 40, 50};
    HudBlipSun = {35, 51, 40, 56};
    HudBlipPlanet = {33, 57, 40, 64};
    HudStar0 = {17, 45, 22, 50};
    HudStar1 = {23, 45, 28, 50};
    HudStar2 = {29, 45, 34, 50};
}

void ResetHudRects()
{
    SheetRect* all[] = {&HudBarLit1, &HudBarLit2, &HudBarLit3, &HudBarDark, &HudBarHalf, &HudScanner,
                      &HudBlipShip, &HudBlipSun, &HudBlipPlanet, &HudStar0, &HudStar1, &HudStar2};
    for (SheetRect* r : all)
        *r = SheetRect{};
}
