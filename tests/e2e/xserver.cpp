// The X server of the end-to-end tests: one Xvfb per test process.
// GoogleTest (through the harness header) comes before Xlib's macros.
#include "harness_internal.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace e2e {

namespace {

constexpr int FIRST_DISPLAY = 90;
constexpr int DISPLAYS_TRIED = 60;
constexpr Ms XVFB_START_TIMEOUT(20000);

// X errors (a window that vanished, a grab of an unmapped window) are
// expected while a game starts and stops; they must not end the test run.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

XServer* sharedServer = nullptr;
XServerConfig wantedConfig;
constexpr Ms WINDOW_MANAGER_TIMEOUT(10000);

// Starts a helper program on the display, tied to this process (it dies
// with it); its output is added to the log file. The child's pid, or -1.
pid_t StartOnDisplay(const std::vector<std::string>& command, const std::string& displayName,
                     const std::string& logPath)
{
    ExecArgs args;
    for (const std::string& a : command)
        args.Add(a);
    char** argv = args.Build();
    std::string display = "DISPLAY=" + displayName;
    int logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    pid_t parent = getpid();
    pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
        if (logFd >= 0) {
            dup2(logFd, 1);
            dup2(logFd, 2);
        }
        putenv(display.data());
        execvp(argv[0], argv);
        _exit(127);
    }
    if (logFd >= 0)
        close(logFd);
    return child < 0 ? -1 : child;
}

// Runs a helper program on the display and waits for it. True when it exits
// with code 0.
bool RunOnDisplay(const std::vector<std::string>& command, const std::string& displayName,
                  const std::string& logPath)
{
    pid_t child = StartOnDisplay(command, displayName, logPath);
    if (child < 0)
        return false;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A window manager announces itself on the root window (EWMH).
bool WindowManagerRunning(Display* display)
{
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, AnyPropertyType,
                                    &type, &format, &count, &after, &data) == Success &&
                 data && count == 1;
    if (data)
        XFree(data);
    return found;
}

void StopSharedServer()
{
    if (sharedServer)
        sharedServer->Stop();
}

// Tears the server down after the last test even when gtest_main owns main().
class XServerEnvironment : public ::testing::Environment {
public:
    void TearDown() override { StopSharedServer(); }
};
[[maybe_unused]] ::testing::Environment* const xServerEnvironment =
    ::testing::AddGlobalTestEnvironment(new XServerEnvironment);

// A display is taken while its lock file names a live process; a lock left by
// a killed server does not count. (Started with -displayfd, Xvfb writes no lock
// of its own and gives up on a display whose socket is in use.)
bool DisplayTaken(int number)
{
    std::ifstream lock("/tmp/.X" + std::to_string(number) + "-lock");
    if (!lock)
        return false;
    long pid = 0;
    lock >> pid;
    return pid <= 0 || kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

}  // namespace

// ---------------------------------------------------------------------------
// XServer
// ---------------------------------------------------------------------------

XServer& XServer::Shared()
{
    if (!sharedServer) {
        sharedServer = new XServer(wantedConfig);
        sharedServer->Start();
        std::atexit(StopSharedServer);
    }
    return *sharedServer;
}

XServer::~XServer() { Stop(); }

void XServer::Start()
{
    XSetErrorHandler(IgnoreXError);
    for (int n = FIRST_DISPLAY; n < FIRST_DISPLAY + DISPLAYS_TRIED; ++n) {
        if (TryDisplay(n))
            return;
    }
    if (error.empty())
        error = "no free X display between :" + std::to_string(FIRST_DISPLAY) + " and :" +
                std::to_string(FIRST_DISPLAY + DISPLAYS_TRIED - 1);
}

// Starts Xvfb on display n unless another server holds it. Xvfb writes the
// display number to the -displayfd pipe once it accepts connections; end of
// file on that pipe means it gave up (for example another server won the race
// for the number).
bool XServer::TryDisplay(int number)
{
    std::string id = std::to_string(number);
    std::error_code ec;
    if (DisplayTaken(number))
        return false;

    int ready[2];
    if (pipe(ready) != 0) {
        error = std::string("pipe: ") + strerror(errno);
        return false;
    }
    fcntl(ready[0], F_SETFD, FD_CLOEXEC);
    fs::create_directories(ArtifactDir(), ec);
    std::string logPath = ArtifactDir() + "/xvfb-" + id + ".log";
    int logFd = open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (logFd < 0)
        logFd = open("/dev/null", O_WRONLY | O_CLOEXEC);

    ExecArgs args;
    for (const char* a : {"Xvfb", "", "-screen", "0", "", "-nolisten", "tcp", "-noreset", "-displayfd", ""})
        args.Add(a);
    args.storage[1] = ":" + id;
    args.storage[4] = std::to_string(config.width) + "x" + std::to_string(config.height) + "x24";
    args.storage[9] = std::to_string(ready[1]);
    char** argv = args.Build();
    pid_t parent = getpid();

    pid_t child = fork();
    if (child == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
        dup2(logFd, 1);
        dup2(logFd, 2);
        int devNull = open("/dev/null", O_RDONLY);
        dup2(devNull, 0);
        execvp("Xvfb", argv);
        _exit(127);
    }
    close(ready[1]);
    close(logFd);
    if (child < 0) {
        close(ready[0]);
        error = std::string("fork: ") + strerror(errno);
        return false;
    }

    std::string reported;
    Clock::time_point deadline = Clock::now() + XVFB_START_TIMEOUT;
    bool ended = false;
    while (!ended && reported.find('\n') == std::string::npos && Clock::now() < deadline) {
        pollfd p{ready[0], POLLIN, 0};
        if (poll(&p, 1, 50) > 0) {
            char buffer[32];
            ssize_t n = read(ready[0], buffer, sizeof buffer);
            if (n <= 0)
                ended = true;
            else
                reported.append(buffer, static_cast<size_t>(n));
        }
    }
    close(ready[0]);

    if (reported.find('\n') != std::string::npos) {
        displayName = ":" + id;
        connection = XOpenDisplay(displayName.c_str());
        if (connection) {
            pid = child;
            XSetErrorHandler(IgnoreXError);
            error.clear();
            if (!SetKeyboardLayout() || !StartWindowManager())
                Stop();
            return connection != nullptr;
        }
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    error = "Xvfb did not start on :" + id + " (see " + logPath + ")";
    return false;
}

bool XServer::SetKeyboardLayout()
{
    if (config.keyboardLayout.empty())
        return true;
    std::string logPath = ArtifactDir() + "/xvfb-" + displayName.substr(1) + ".log";
    if (RunOnDisplay({"setxkbmap", "-layout", config.keyboardLayout}, displayName, logPath))
        return true;
    error = "setxkbmap -layout " + config.keyboardLayout + " failed on " + displayName + " (see " + logPath + ")";
    return false;
}

bool XServer::StartWindowManager()
{
    if (!config.windowManager)
        return true;
    std::string logPath = ArtifactDir() + "/openbox-" + displayName.substr(1) + ".log";
    pid_t child = StartOnDisplay({"openbox", "--sm-disable"}, displayName, logPath);
    if (child < 0) {
        error = std::string("fork: ") + strerror(errno);
        return false;
    }
    windowManagerPid = child;
    Clock::time_point deadline = Clock::now() + WINDOW_MANAGER_TIMEOUT;
    while (Clock::now() < deadline) {
        if (WindowManagerRunning(connection))
            return true;
        if (waitpid(child, nullptr, WNOHANG) == child) {
            windowManagerPid = -1;
            break;
        }
        SleepFor(POLL_INTERVAL);
    }
    error = "openbox did not start on " + displayName + " (see " + logPath + ")";
    return false;
}

void XServer::Stop()
{
    if (windowManagerPid > 0) {
        kill(windowManagerPid, SIGKILL);
        waitpid(windowManagerPid, nullptr, 0);
        windowManagerPid = -1;
    }
    if (connection) {
        XCloseDisplay(connection);
        connection = nullptr;
    }
    if (pid > 0) {
        kill(pid, SIGTERM);
        Clock::time_point deadline = Clock::now() + Ms(2000);
        while (waitpid(pid, nullptr, WNOHANG) == 0) {
            if (Clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                break;
            }
            SleepFor(POLL_INTERVAL);
        }
        pid = -1;
    }
}

XServer& UseXServer(const XServerConfig& config)
{
    wantedConfig = config;
    if (sharedServer && !(sharedServer->Config() == config)) {
        delete sharedServer;
        sharedServer = nullptr;
    }
    return XServer::Shared();
}

void RestartSharedXServer()
{
    delete sharedServer;  // stops it
    sharedServer = nullptr;
    XServer::Shared();
}

}  // namespace e2e
