#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace {

// Lock-free atomics: written from a signal handler or the window thread,
// read by the game thread.
std::atomic<bool> closeRequested{false};
std::atomic<int> quitSignal{0};
std::atomic<bool> quitSaveDone{false};

static_assert(std::atomic<bool>::is_always_lock_free, "the close request is set from a signal handler");
static_assert(std::atomic<int>::is_always_lock_free, "the quit signal is set from a signal handler");

const int QUIT_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

void OnQuitSignal(int signal) { HandleQuitSignal(signal); }

}  // namespace

void ReopenClosedStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open returns the lowest free descriptor, which is fd itself.
        int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened != -1 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

void IgnoreBrokenPipe()
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
}

void InstallQuitSignals()
{
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted sleeps and reads resume; the loops poll the request anyway.
    action.sa_flags = SA_RESTART;
    for (int signal : QUIT_SIGNALS)
        sigaction(signal, &action, nullptr);
}

void HandleQuitSignal(int signal)
{
    int expected = 0;
    if (quitSignal.compare_exchange_strong(expected, signal)) {
        closeRequested.store(true);
        return;
    }
    // Asked again. Before the quit save has ended nothing may cut it short;
    // after it, only the shutdown of the services is left, which is skipped.
    if (quitSaveDone.load())
        _exit(0);
    closeRequested.store(true);
}

void RequestClose() { closeRequested.store(true); }
bool CloseRequested() { return closeRequested.load(); }

void ClearCloseRequest()
{
    closeRequested.store(false);
    quitSignal.store(0);
    quitSaveDone.store(false);
}

void MarkQuitSaveDone() { quitSaveDone.store(true); }
bool QuitSaveDone() { return quitSaveDone.load(); }

int QuitSignal() { return quitSignal.load(); }

const char* QuitSignalName(int signal)
{
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        break;
    }
    static char text[24];
    std::snprintf(text, sizeof text, "signal %d", signal);
    return text;
}
