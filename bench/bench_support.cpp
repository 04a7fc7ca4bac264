/*
 * Builds one headless engine per process and one fixed battle scene for the benchmarks to share.
 * StartBenchEngine fills the globals that drawing reads, so it comes before any scene.
 * PlaceBusyHostiles then moves ships already in ShipList, and its array and count feed
 * AddBusyProjectiles. That adds to the global bolt and beam lists without emptying them, so
 * callers reset the game or weapons first.
 */
#include "bench_support.h"

#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/log.h"
#include "engine/text.h"
#include "play/game_state.h"
#include "space/damage.h"
#include "space/star_system.h"
#include "space/weapons.h"

void StartBenchEngine()
{
    // The library may enter a benchmark body several times while it settles the iteration count;
    // only the first call does the work.
    static bool started = false;
    if (started)
        return;
    started = true;
    if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
        std::fprintf(stderr, "cannot start Allegro\n");
        std::exit(1);
    }
    set_color_depth(32);
    if (chdir(VANTRELL_GAME_DIR) != 0)
        std::fprintf(stderr, "cannot enter %s; images will be missing\n", VANTRELL_GAME_DIR);
    LogEnabled = false;  // missing files must not fill a log during timing
    BackBuffer = new ClientGraphic();
    BackBuffer->Attach(create_bitmap_ex(32, 800, 600));
    screen = create_bitmap_ex(32, 800, 600);
    LoadImageSet();
    // Needs the font image, so it follows LoadImageSet.
    FillGlyphRects(Images[IMAGE_FONTS]);
    FillDirectionTables();
}

void StopBenchEngine()
{
    ReleaseImageSet();
    delete BackBuffer;
    BackBuffer = nullptr;
    // Still null when the selected benchmarks never started the engine.
    if (screen) {
        destroy_bitmap(screen);
        screen = nullptr;
    }
}

namespace {

constexpr int BUSY_BOLTS = 20;
constexpr int BUSY_BEAMS = 5;
constexpr int BUSY_EXPLOSIONS = 30;

}  // namespace

int PlaceBusyHostiles(Ship* hostiles[])
{
    Ship* player = PlayerShip;
    int n = 0;
    for (Ship* s = ShipList; s; s = s->next) {
        // Caps writes at the callers' array size; further ships stay where they were.
        if (s == player || n == HOSTILE_SHIP_COUNT)
            continue;
        // Rows of four: n = 5 gives column 1, row 1, so x - 120, y - 20.
        s->x = player->x - 340 + (n % 4) * 220;
        s->y = player->y - 220 + (n / 4) * 200;
        s->mode = ModeAttacking;
        hostiles[n++] = s;
    }
    return n;
}

// count must be at least 1, as it divides the index when owners are dealt out.
void AddBusyProjectiles(Ship* const* hostiles, int count, bool staggered)
{
    Ship* player = PlayerShip;
    for (int i = 0; i < BUSY_BOLTS; ++i) {
        Bolt* b = new Bolt();
        b->x = player->x - 380 + 38 * i;
        b->y = player->y + 100 + (i % 5) * 30;
        b->speed = 6.0f;
        // Staggered, the last bolt (i = 19) was fired 760 ms before BUSY_NOW.
        b->fireTime = BUSY_NOW - (staggered ? 40 * i : 0);
        b->state = 1;
        b->direction = (i * 18) % 360;
        b->target = player;
        b->owner = hostiles[i % count];
        b->next = BoltList;
        BoltList = b;
    }
    for (int i = 0; i < BUSY_BEAMS; ++i) {
        Beam* b = new Beam();
        b->tailX = player->x - 300 + 120 * i;
        b->tailY = player->y - 280;
        b->headX = b->tailX + 60;
        b->headY = b->tailY + 20;
        b->speed = 10.0f;
        b->fireTime = BUSY_NOW - (staggered ? 100 * i : 0);
        b->state = BeamFlying;
        b->direction = 340;
        b->owner = staggered && i == 0 ? player : hostiles[i % count];
        b->next = BeamList;
        BeamList = b;
    }
    const int32_t sizes[3] = {EXPLOSION_SMALL, EXPLOSION_MEDIUM, EXPLOSION_LARGE};
    for (int i = 0; i < BUSY_EXPLOSIONS; ++i)
        AddExplosion(player->x - 390 + 26 * i, player->y - 150 + (i % 6) * 50, sizes[i % 3]);
}
