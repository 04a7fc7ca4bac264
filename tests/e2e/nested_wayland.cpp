// GoogleTest (through the harness header) comes before Xlib's macros.
#include "nested_wayland.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "harness_internal.h"

namespace fs = std::filesystem;

namespace e2e {

// The header's extern declaration gives this const external linkage. Start takes a viewable window
// with this title as the sign that weston is up, and UseNestedDesktop makes the game harness look
// for the same one.
const char* const WESTON_OUTPUT_TITLE = "Weston Compositor - screen0";

namespace {

constexpr Ms WESTON_START_TIMEOUT(20000);
// Room around the output window on the Xvfb.
constexpr int SERVER_MARGIN = 64;

// Also used on weston's socket in Start, where it shows that the name exists and is readable, not
// that a client has connected.
bool Installed(const std::string& path) { return access(path.c_str(), R_OK) == 0; }

// The first directory in the list that holds the backend wins. WestonAvailable only tests the
// result for empty; Start passes weston the bare module name, not this path.
std::string WestonBackend()
{
    for (const char* dir : {"/usr/lib/x86_64-linux-gnu/libweston-10", "/usr/lib/x86_64-linux-gnu/libweston-11",
                            "/usr/lib/x86_64-linux-gnu/libweston-12", "/usr/lib/x86_64-linux-gnu/libweston-13",
                            "/usr/lib/aarch64-linux-gnu/libweston-10"})
        if (Installed(std::string(dir) + "/x11-backend.so"))
            return dir;
    return "";
}

bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

}  // namespace

// why must not be null; it is written only when the result is false.
bool WestonAvailable(std::string* why)
{
    if (!OnPath("weston")) {
        *why = "weston is not installed (scripts/setup installs it)";
        return false;
    }
    if (WestonBackend().empty()) {
        *why = "weston's X11 backend (x11-backend.so) is not installed";
        return false;
    }
    return true;
}

bool XwaylandAvailable() { return OnPath("Xwayland"); }

bool NestedWeston::Start(const WestonConfig& wanted)
{
    config = wanted;
    // A copy of the shared server's settings, which may grow but never shrink here: the default
    // 1024 x 768 output asks for at least 1088 x 832.
    XServerConfig server = XServer::Shared().Config();
    server.width = std::max(server.width, config.width + SERVER_MARGIN);
    server.height = std::max(server.height, config.height + SERVER_MARGIN);
    XServer& x = UseXServer(server);
    if (!x.Running()) {
        error = "no X server: " + x.Error();
        return false;
    }
    // mkdtemp writes the generated name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/vantrell-e2e-wayland-XXXXXX";
    if (!mkdtemp(pattern)) {
        error = "no runtime directory";
        return false;
    }
    runtimeDir = pattern;
    chmod(runtimeDir.c_str(), 0700);
    socket = "wayland-e2e";
    std::ofstream ini(runtimeDir + "/weston.ini");
    ini << "[core]\nidle-time=0\n";
    if (!config.panel)
        ini << "[shell]\npanel-position=none\n";
    // Closing flushes the file before weston is forked and reads it.
    ini.close();

    // The pid in the name is the test process's, not weston's, so XwaylandDisplay can rebuild the
    // same path later.
    const std::string logPath = ArtifactDir() + "/weston-" + std::to_string(getpid()) + ".log";
    fs::create_directories(ArtifactDir());
    ExecArgs args;
    // Weston takes the size before scaling: a 1024-pixel width at scale 2 is passed as 512. The
    // scale must therefore be at least 1.
    for (const std::string& a :
         {std::string("weston"), std::string("--backend=x11-backend.so"), std::string("--use-pixman"),
          std::string("-i"), std::string("0"), "--socket=" + socket, "--config=" + runtimeDir + "/weston.ini",
          "--width=" + std::to_string(config.width / config.scale),
          "--height=" + std::to_string(config.height / config.scale), "--scale=" + std::to_string(config.scale),
          "--log=" + logPath})
        args.Add(a);
    if (config.xwayland)
        args.Add("--xwayland");
    // The pointers lead into args' strings, so nothing may be added to args between here and
    // execvp.
    char** argv = args.Build();
    const std::string display = "DISPLAY=" + x.DisplayName();
    const std::string runtime = "XDG_RUNTIME_DIR=" + runtimeDir;
    // Taken before the fork so that the child can tell whether its parent died before prctl took
    // effect; in that case no death signal would come.
    pid_t parent = getpid();
    pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(1);
        int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(devNull, 2);
        // putenv keeps the pointer instead of copying, so both strings are built before the fork
        // and live until execvp.
        putenv(const_cast<char*>(display.c_str()));
        putenv(const_cast<char*>(runtime.c_str()));
        unsetenv("WAYLAND_DISPLAY");
        execvp(argv[0], argv);
        // Reached only if execvp failed; the parent's wait loop then sees the child end and
        // reports it. _exit skips the exit handlers and stream buffers inherited from the test
        // process.
        _exit(127);
    }
    if (pid < 0) {
        error = "fork failed";
        return false;
    }
    Clock::time_point deadline = Clock::now() + WESTON_START_TIMEOUT;
    while (Clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            // waitpid has reaped the child, so its number may be reused; -1 keeps Stop from
            // signalling a stranger.
            pid = -1;
            error = "weston ended at its start (see " + logPath + ")";
            return false;
        }
        if (Installed(runtimeDir + "/" + socket) &&
            FindViewableWindow(x.Connection(), DefaultRootWindow(x.Connection()), WESTON_OUTPUT_TITLE) != 0)
            return true;
        SleepFor(Ms(50));
    }
    error = "weston did not show its output within 20 s (see " + logPath + ")";
    Stop();
    return false;
}

// May be called repeatedly, and after a failed Start: each half runs only if there is a process or
// a directory to clear. It can block for about five seconds before resorting to SIGKILL.
void NestedWeston::Stop()
{
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        Clock::time_point deadline = Clock::now() + Seconds(5);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (Clock::now() >= deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                break;
            }
            SleepFor(Ms(20));
        }
        pid = -1;
    }
    if (!runtimeDir.empty()) {
        // The error_code overload reports failure without throwing, which matters because the
        // destructor calls Stop.
        std::error_code ignored;
        fs::remove_all(runtimeDir, ignored);
        runtimeDir.clear();
    }
}

std::vector<std::string> NestedWeston::GameEnvironment() const
{
    // The bare "DISPLAY" is the form that ExecArgs::Override treats as a removal.
    return {"WAYLAND_DISPLAY=" + socket, "XDG_RUNTIME_DIR=" + runtimeDir, "DISPLAY"};
}

std::string NestedWeston::XwaylandDisplay() const
{
    if (!config.xwayland)
        return "";
    const std::string logPath = ArtifactDir() + "/weston-" + std::to_string(getpid()) + ".log";
    std::ifstream log(logPath);
    std::string line, display;
    std::regex listening("xserver listening on display (:[0-9]+)");
    std::smatch m;
    // The last match wins, and the result stays empty until weston has logged such a line. A line
    // ending in "display :1" gives ":1".
    while (std::getline(log, line))
        if (std::regex_search(line, m, listening))
            display = m[1];
    return display;
}

void UseNestedDesktop(GameOptions& options, const NestedWeston& weston)
{
    options.display = false;
    options.hostWindowTitle = WESTON_OUTPUT_TITLE;
    for (const std::string& e : weston.GameEnvironment())
        options.environment.push_back(e);
}

bool FindPicture(const Image& shot, int width, int height, const std::function<bool(const Image&, int, int)>& at,
                 int* x, int* y)
{
    // Scans row by row and stops at the first match, leaving x and y untouched if there is none.
    // For an 800 x 600 picture in a 1024 x 768 grab, ox runs to 224 and oy to 168; a picture
    // larger than the grab is never tried.
    for (int oy = 0; oy + height <= shot.Height(); ++oy)
        for (int ox = 0; ox + width <= shot.Width(); ++ox)
            if (at(shot, ox, oy)) {
                *x = ox;
                *y = oy;
                return true;
            }
    return false;
}

bool WindowTitledOn(const std::string& displayName, const std::string& title)
{
    Display* display = XOpenDisplay(displayName.c_str());
    if (!display)
        return false;
    bool found = FindViewableWindow(display, DefaultRootWindow(display), title) != 0;
    XCloseDisplay(display);
    return found;
}

void MovePointerOffOutput()
{
    Display* display = XServer::Shared().Connection();
    if (!display)
        return;
    const XServerConfig& c = XServer::Shared().Config();
    XWarpPointer(display, 0, DefaultRootWindow(display), 0, 0, 0, 0, c.width - 1, c.height - 1);
    // Waits until the X server has handled the warp, though not until weston has redrawn.
    XSync(display, False);
}

// The result is always r.w x r.h; where r reaches beyond the grab, pixels keep the value a new
// Image gives them.
Image Cut(const Image& shot, Rect r)
{
    Image out(r.w, r.h);
    for (int y = 0; y < r.h; ++y)
        for (int x = 0; x < r.w; ++x)
            if (shot.Contains(r.x + x, r.y + y))
                out.Set(x, y, shot.At(r.x + x, r.y + y));
    return out;
}

}  // namespace e2e
