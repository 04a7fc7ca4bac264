#include "bench_support.h"

#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/game_state.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "engine/log.h"
#include "engine/text.h"

void StartBenchEngine()
{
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
    FillGlyphRects();
    FillDirectionTables();
}

void StopBenchEngine()
{
    ReleaseImageSet();
    delete BackBuffer;
    BackBuffer = nullptr;
    if (screen) {
        destroy_bitmap(screen);
        screen = nullptr;
    }
}
