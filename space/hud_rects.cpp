/*
 * Keeps the HUD's source rectangles as writable globals, so that one call fills them from the
 * constants and another empties them again.
 */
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
    HudBarLit1 = HUD_BAR_LIT1;
    HudBarLit2 = HUD_BAR_LIT2;
    HudBarLit3 = HUD_BAR_LIT3;
    HudBarDark = HUD_BAR_DARK;
    HudBarHalf = HUD_BAR_HALF;
    HudScanner = HUD_SCANNER;
    HudBlipShip = HUD_BLIP_SHIP;
    HudBlipSun = HUD_BLIP_SUN;
    HudBlipPlanet = HUD_BLIP_PLANET;
    HudStar0 = HUD_STAR0;
    HudStar1 = HUD_STAR1;
    HudStar2 = HUD_STAR2;
}

void ResetHudRects()
{
    // This list has to name every rectangle that SetHudSourceRects fills; one left out would keep
    // its place on the sheet after a reset.
    SheetRect* all[] = {&HudBarLit1, &HudBarLit2, &HudBarLit3, &HudBarDark, &HudBarHalf, &HudScanner,
                      &HudBlipShip, &HudBlipSun, &HudBlipPlanet, &HudStar0, &HudStar1, &HudStar2};
    for (SheetRect* r : all)
        *r = SheetRect{};
}
