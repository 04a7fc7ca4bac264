#include "platform/display_loss.h"

#include <X11/Xlib.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace {

constexpr int HANDOFF_POLL_MS = 5;

// Written from the handler's thread and the game thread; sequentially
// consistent, so that of the handler (lost, then drawing?) and the game thread
// (drawing, then lost?) at least one sees the other's store.
std::atomic<bool> lost{false};
std::atomic<bool> drawing{false};
std::atomic<bool> ending{false};
DisplayLossEnding endingFunction = nullptr;
const char* const X_SERVER_GONE = "the X server went away";
const char* const COMPOSITOR_GONE = "the Wayland compositor went away";
std::atomic<const char*> cause{X_SERVER_GONE};
pthread_t gameThread;
bool gameThreadKnown = false;

// The first caller runs the ending and exits; any other waits for that exit.
[[noreturn]] void EndOnce()
{
    bool expected = false;
    if (ending.compare_exchange_strong(expected, true)) {
        if (endingFunction)
            endingFunction();
        std::fflush(stdout);
        std::fflush(stderr);
        // Not exit(): the exit handlers (Allegro's among them) would talk to
        // the display that is gone.
        _exit(0);
    }
    for (;;)
        pause();
}

int64_t MonotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int OnDisplayIOError(Display*)
{
    HandleDisplayLoss();
}

}  // namespace

void InstallDisplayLossHandler(DisplayLossEnding ending)
{
    endingFunction = ending;
    gameThread = pthread_self();
    gameThreadKnown = true;
    XSetIOErrorHandler(OnDisplayIOError);
}

void HandleDisplayLoss()
{
    lost.store(true);
    if (!gameThreadKnown || pthread_equal(pthread_self(), gameThread))
        EndOnce();
    const int64_t start = MonotonicMs();
    while (!drawing.load() && MonotonicMs() - start < DISPLAY_LOSS_HANDOFF_MS)
        usleep(HANDOFF_POLL_MS * 1000);
    EndOnce();
}

void EnterScreenUpdate()
{
    drawing.store(true);
    if (lost.load())
        EndOnce();
}

void LeaveScreenUpdate()
{
    // Cleared before the test: a handler that saw it set still finds the
    // game thread here, ending or waiting, not back at the game.
    drawing.store(false);
    if (lost.load())
        EndOnce();
}

bool DisplayLost() { return lost.load(); }

void HandleWaylandLoss()
{
    cause.store(COMPOSITOR_GONE);
    HandleDisplayLoss();
}

const char* DisplayLossCause() { return cause.load(); }

void ResetDisplayLoss()
{
    lost.store(false);
    drawing.store(false);
    ending.store(false);
    endingFunction = nullptr;
    gameThreadKnown = false;
    cause.store(X_SERVER_GONE);
}
