#include "space/space_view.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/game_clock.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/text.h"
#include "space/damage.h"
#include "space/detection.h"
#include "space/difficulty.h"
#include "space/hud_rects.h"
#include "space/messages.h"
#include "space/ship_kind.h"
#include "space/space_keys.h"
#include "space/star_system.h"
#include "space/weapons.h"

namespace {

constexpr int CENTRE_X = 400;
constexpr int CENTRE_Y = 300;
constexpr int SPEED_GAUGE_X = 1;
constexpr int BANK_GAUGE_X = 16;
constexpr int BANK_GAUGE_STEP = 15;
constexpr int GAUGE_BANKS = 7;
constexpr int BANK_CELLS = 10;
constexpr int32_t BANK_CELL_ENERGY = 10000;
constexpr int WEAPON_GAUGE_X = 121;
constexpr int64_t MESSAGE_SHOWN_MS = 10000;
// Far-away points are clamped before they become ints: the world has no
// edge, and a line end or readout of a far ship must never overflow.
constexpr double SCREEN_CLAMP = 1000000.0;

int ClampToInt(double v)
{
    if (v > SCREEN_CLAMP)
        v = SCREEN_CLAMP;
    if (v < -SCREEN_CLAMP)
        v = -SCREEN_CLAMP;
    return static_cast<int>(std::trunc(v));
}

// The player's ship sits at the screen centre: a world point is drawn at its
// offset from the ship, moved to (400, 300). Not truncated yet.
double ScreenX(double wx) { return wx - (PlayerShip->x - CENTRE_X); }
double ScreenY(double wy) { return wy - (PlayerShip->y - CENTRE_Y); }

void DrawHud(const SheetRect& r, int x, int y)
{
    Images[IMAGE_CONTROLS].DrawRegion(x, y, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The area around the player's ship in which ships and explosions are drawn:
// 400 each way across and 300 each way down from the centre of its sprite,
// bounds included.
struct ViewRect {
    double left, top, right, bottom;

    bool Overlaps(double x1, double y1, double x2, double y2) const
    {
        return x1 <= right && x2 >= left && y1 <= bottom && y2 >= top;
    }
};

ViewRect PlayerViewRect(int w, int h)
{
    double cx = std::trunc(PlayerShip->x) + (w - 1) / 2;
    double cy = std::trunc(PlayerShip->y) + (h - 1) / 2;
    return {cx - CENTRE_X, cy - CENTRE_Y, cx + CENTRE_X, cy + CENTRE_Y};
}

// Bars 1-6 green, 7-10 amber, 11 and up red when lit.
const SheetRect& SpeedBarRect(int bar)
{
    if (bar <= 6)
        return HudBarLit1;
    if (bar <= 10)
        return HudBarLit2;
    return HudBarLit3;
}

void DrawSpeedGauge(const Ship* ship)
{
    // Bars above the top of the screen cannot be seen; the cap also bounds
    // the loop whatever maxSpeed holds.
    constexpr int MAX_BARS = 120;
    for (int i = 1; i <= MAX_BARS && i <= ship->maxSpeed; ++i)
        DrawHud(i <= ship->speed ? SpeedBarRect(i) : HudBarDark, SPEED_GAUGE_X, 600 - 5 * i);
    // A speed with a half step marks the bar of the next whole speed.
    int a = static_cast<int>(std::trunc(2.0 * ship->speed));
    for (int j = 1; j <= 23; j += 2)
        if (a == j)
            DrawHud(HudBarHalf, SPEED_GAUGE_X, 600 - 5 * (j + 1) / 2);
}

}  // namespace

// Each cell of a bank column stands for 10000 units: full, more than half,
// some, or empty.
const SheetRect& BankCellRect(int32_t charge, int cell)
{
    int32_t top = BANK_CELL_ENERGY * (cell + 1);
    if (charge >= top)
        return HudBarLit1;
    int32_t missing = top - charge;
    if (missing < BANK_CELL_ENERGY / 2)
        return HudBarLit2;
    if (missing < BANK_CELL_ENERGY)
        return HudBarLit3;
    return HudBarDark;
}

namespace {

void DrawEnergyGauges(const Ship* ship)
{
    for (int b = 0; b < GAUGE_BANKS; ++b)
        for (int k = 0; k < BANK_CELLS; ++k)
            DrawHud(BankCellRect(ship->banks[b], k), BANK_GAUGE_X + BANK_GAUGE_STEP * b, 595 - 5 * k);
}

// A slot without a weapon (-1) or in an unknown state draws nothing.
const SheetRect* WeaponStateRect(int32_t state)
{
    switch (state) {
    case WeaponOff:
        return &HudBarDark;
    case WeaponReady:
        return &HudBarLit1;
    case WeaponCharging:
    case WeaponDischarging:
        return &HudBarLit2;
    case WeaponFiring:
        return &HudBarLit3;
    default:
        return nullptr;
    }
}

void DrawWeaponGauge(const Ship* ship)
{
    for (int w = 0; w < SHIP_WEAPON_COUNT; ++w)
        if (const SheetRect* r = WeaponStateRect(ship->weaponState[w]))
            DrawHud(*r, WEAPON_GAUGE_X, 595 - 5 * w);
}

void DrawStars()
{
    const SheetRect* layers[] = {&HudStar0, &HudStar1, &HudStar2};
    // The stars lie all over the frame; fetching their places first lets
    // their cache misses overlap instead of each star waiting for its own.
    for (const Star& star : Stars)
        PrefetchBackBufferPixel(static_cast<int>(star.x), static_cast<int>(star.y));
    for (const Star& star : Stars)
        if (star.layer >= 0 && star.layer < 3)
            DrawHud(*layers[star.layer], static_cast<int>(star.x), static_cast<int>(star.y));
}

void DrawBolts()
{
    for (const Bolt* bolt = BoltList; bolt; bolt = bolt->next) {
        double x = std::trunc(ScreenX(bolt->x)) - 3;
        double y = std::trunc(ScreenY(bolt->y)) - 3;
        if (x >= 1 && x <= 798 && y >= 1 && y <= 598)
            DrawHud(HUD_BOLT, static_cast<int>(x), static_cast<int>(y));
    }
}

void DrawSuns()
{
    for (Sun& sun : Suns) {
        if (!sun.visible)
            continue;
        sun.screenX = ClampToInt(ScreenX(sun.x)) - 50;
        sun.screenY = ClampToInt(ScreenY(sun.y)) - 50;
        Images[IMAGE_STAR].DrawRegion(sun.screenX, sun.screenY, sun.picture.left, sun.picture.top,
                                      sun.picture.Width(), sun.picture.Height());
    }
}

void DrawPlanets()
{
    for (Planet& planet : Planets) {
        if (!planet.visible)
            continue;
        planet.screenX = ClampToInt(ScreenX(planet.x)) - 75;
        planet.screenY = ClampToInt(ScreenY(planet.y)) - 75;
        Images[IMAGE_PLANET].DrawRegion(planet.screenX, planet.screenY, planet.picture.left, planet.picture.top,
                                        planet.picture.Width(), planet.picture.Height());
    }
}

// Beams flicker: every pixel a random green.
void DrawBeams()
{
    static const uint8_t GREEN[3] = {0, 255, 0};
    for (const Beam* beam = BeamList; beam; beam = beam->next)
        BackBuffer->DrawLine(ClampToInt(ScreenX(beam->tailX)), ClampToInt(ScreenY(beam->tailY)),
                             ClampToInt(ScreenX(beam->headX)), ClampToInt(ScreenY(beam->headY)), GREEN);
}

float ShipAngle(const Ship* ship) { return static_cast<float>(360 - ship->heading); }

// Ships are drawn centred on their positions; the box that decides whether a
// ship is in view runs from its position by its sprite size.
void DrawOtherShip(Ship* ship, const ViewRect& view)
{
    ClientGraphic* sprite = GetShipFrame(ship->kind, ship->spriteFrame);
    if (!sprite || !sprite->bitmap)
        return;
    int w = sprite->GetWidth();
    int h = sprite->GetHeight();
    double bx = std::trunc(ship->x);
    double by = std::trunc(ship->y);
    if (!view.Overlaps(bx, by, bx + w - 1, by + h - 1))
        return;
    int x = ClampToInt((CENTRE_X - w / 2) - (PlayerShip->x - ship->x));
    int y = ClampToInt((CENTRE_Y - h / 2) - (PlayerShip->y - ship->y));
    sprite->DrawRotated(x, y, ShipAngle(ship));
}

void DrawShips(ClientGraphic* playerSprite, const ViewRect& view)
{
    int w = playerSprite->GetWidth();
    int h = playerSprite->GetHeight();
    for (Ship* ship = ShipList; ship; ship = ship->next) {
        if (ship == PlayerShip)
            playerSprite->DrawRotated(CENTRE_X - w / 2, CENTRE_Y - h / 2, ShipAngle(ship));
        else
            DrawOtherShip(ship, view);
    }
}

void DrawExplosions(const ViewRect& view)
{
    for (const Explosion* ex = ExplosionList; ex; ex = ex->next) {
        double bx = std::trunc(ex->x);
        double by = std::trunc(ex->y);
        if (!view.Overlaps(bx, by, bx + ex->size - 1, by + ex->size - 1))
            continue;
        int x = ClampToInt(CENTRE_X - ex->size / 2 - (PlayerShip->x - ex->x));
        int y = ClampToInt(CENTRE_Y - ex->size / 2 - (PlayerShip->y - ex->y));
        Images[IMAGE_EXPLOSIONS].DrawRegion(x, y, ex->srcX1, ex->srcY1, ex->size, ex->size);
    }
}

}  // namespace

const char* ScannerRangeName(int range)
{
    static const char* NAMES[] = {"SHORT", "MEDIUM", "LONG", "EXTRA"};
    return range >= 1 && range <= 4 ? NAMES[range - 1] : "";
}

namespace {

void DrawScanner(const Ship* ship)
{
    if (!DetectorWorking(ship))
        return;
    DrawHud(HudScanner, 697, 497);
    const char* name = ScannerRangeName(ship->detectorRange);
    DrawText(name, SCANNER_LABEL_X, SCANNER_LABEL_Y, 0, 0, ALIGN_LEFT, SCANNER_LABEL_COLOUR);
    for (const ScannerBlip& blip : ScannerBlips)
        DrawHud(SheetRect{blip.x1, blip.y1, blip.x2, blip.y2}, 747 - blip.cellX, 547 - blip.cellY);
}

void DrawSenderPicture(int32_t sender, int x, int y)
{
    SheetRect p = SenderPicture(sender);
    Images[IMAGE_PICTURES].DrawRegion(x, y, p.left, p.top, p.right - p.left, p.bottom - p.top);
}

// The message stamp comes from the 32-bit tick count, which wraps on its own
// schedule; compare on the low 32 bits so a wrap never hides or pins the
// message. A stamp a little ahead of the frame's clock counts as just posted.
bool NewestMessageShown()
{
    if (!MessageList)
        return false;
    uint32_t now = static_cast<uint32_t>(GameClock.now);
    uint32_t posted = static_cast<uint32_t>(LastMessageTime);
    int32_t elapsed = static_cast<int32_t>(now - posted);
    return elapsed < MESSAGE_SHOWN_MS;
}

void DrawNewestMessage()
{
    if (!NewestMessageShown())
        return;
    DrawSenderPicture(MessageList->sender, 400, 0);
    DrawText(MessageList->text.c_str(), NEWEST_MESSAGE_BOX.left, NEWEST_MESSAGE_BOX.top, NEWEST_MESSAGE_BOX.Width(),
             NEWEST_MESSAGE_BOX.Height(), ALIGN_WRAP, MessageList->colour);
}

void DrawComputerLog(const Ship* ship)
{
    if (!SystemWorking(ship, SYSTEM_COMPUTER))
        return;
    static const int COLOURS[COMPUTER_LOG_LINES] = {3, 6, 6, 5, 5, 5};
    DrawSenderPicture(ship->senderId, 0, 0);
    int y = 0;
    for (int i = 0; i < COMPUTER_LOG_LINES; ++i)
        y = DrawText(ComputerLog[i].c_str(), 65, y, 335, 75, ALIGN_WRAP, COLOURS[i]);
}

void DrawReadout(const char* format, int value, int y)
{
    char line[64];
    std::snprintf(line, sizeof line, format, value);
    DrawText(line, 0, y, 0, 0, ALIGN_LEFT, 3);
}

void DrawReadouts(const Ship* ship)
{
    DrawReadout("KALVERON SIGNATURE %d", ship->signature, 87);
    DrawReadout("KALVERON DEGREE %d", ship->heading, 100);
    DrawReadout("KALVERON X %d", ClampToInt(ship->x), 113);
    DrawReadout("KALVERON Y %d", ClampToInt(ship->y), 126);
    DrawReadout("WEAPON X %d", ClampToInt(ship->mountX[0]), 152);
    DrawReadout("WEAPON Y %d", ClampToInt(ship->mountY[0]), 165);
}

}  // namespace

namespace {

void DrawBearingMarker()
{
    int x = 0, y = 0;
    if (!BackBuffer || !BackBuffer->bitmap || !BearingMarker(x, y))
        return;
    const int h = BEARING_MARKER_SIZE / 2;
    rectfill(BackBuffer->bitmap, x - h, y - h, x + h, y + h, makecol32(255, 40, 40));
}

}  // namespace

void DrawSpaceView()
{
    ClearBackBuffer();
    const Ship* player = PlayerShip;
    if (player) {
        DrawSpeedGauge(player);
        DrawEnergyGauges(player);
        DrawWeaponGauge(player);
    }
    DrawStars();
    if (player) {
        DrawBolts();
        DrawSuns();
        DrawPlanets();
        DrawBeams();
        ClientGraphic* sprite = GetShipFrame(PlayerShip->kind, PlayerShip->spriteFrame);
        bool hasSprite = sprite && sprite->bitmap;
        ViewRect view = hasSprite ? PlayerViewRect(sprite->GetWidth(), sprite->GetHeight()) : PlayerViewRect(0, 0);
        if (hasSprite)
            DrawShips(sprite, view);
        DrawExplosions(view);
        DrawScanner(player);
        DrawBearingMarker();
    }
    DrawNewestMessage();
    if (player) {
        DrawComputerLog(player);
        DrawReadouts(player);
    }
}

bool BearingMarker(int& x, int& y)
{
    const Ship* player = PlayerShip;
    if (!player || !CurrentDifficulty().bearingMarker)
        return false;
    const Ship* nearest = nullptr;
    double best = 0.0;
    for (const Ship* s = ShipList; s; s = s->next) {
        if (s == player || s->mode == ModeBreakingUp || s->mode == ModeRemoved)
            continue;
        const double dx = s->x - player->x;
        const double dy = s->y - player->y;
        const double d = dx * dx + dy * dy;
        if (!nearest || d < best) {
            nearest = s;
            best = d;
        }
    }
    if (!nearest)
        return false;
    const double dx = nearest->x - player->x;
    const double dy = nearest->y - player->y;
    const double halfW = 400.0 - BEARING_MARKER_INSET;
    const double halfH = 300.0 - BEARING_MARKER_INSET;
    if (std::fabs(dx) < halfW && std::fabs(dy) < halfH)
        return false;  // in view: the ship itself shows where it is
    const double t = std::min(std::fabs(dx) > 0 ? halfW / std::fabs(dx) : 1e300,
                              std::fabs(dy) > 0 ? halfH / std::fabs(dy) : 1e300);
    x = static_cast<int>(std::lround(400.0 + dx * t));
    y = static_cast<int>(std::lround(300.0 + dy * t));
    return true;
}

ScreenKeysResult RunSpaceViewScreen()
{
    DrawSpaceView();
    return HandleSpaceKeys();
}
