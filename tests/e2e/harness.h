// End-to-end test harness: the real game binary in a real X server.
//
// What it does
//   * XServer (xserver.cpp): one Xvfb per test process (24-bit, 1024x768, no
//     TCP), started on the first free display from :90 on when a test first
//     needs it, stopped when the process ends; it also dies with the process.
//     A test may ask for another screen size, a window manager (openbox) and
//     a keyboard layout (UseXServer); the server is then started afresh with
//     them, and again with the defaults for the next test that needs those.
//     RestartSharedXServer ends it under a running game, as a logout does.
//   * Game (harness.cpp): starts the game (by default VANTRELL_GAME_DIR/vantrell)
//     in a fresh temporary working directory holding images/, sounds/ and DAT/
//     as folders of symlinks to the built game's data (copies when run as
//     `nobody`), with XDG_CONFIG_HOME pointing at its config/ folder, so the
//     game's settings file is the test's own. Before the start a test may replace or drop single files,
//     leave the data folders out, run without a display, or run as `nobody` in
//     a working directory it cannot write. Standard output and standard error
//     are read by a thread into time-stamped lines; the log file and the exit
//     code are at hand.
//   * Window (game_window.cpp): the window titled "Vantrell " is found by
//     walking the window tree (the one the game's process made, so several
//     games may share the server) and given the keyboard focus (Xvfb has no
//     window manager); keys are real X key events sent through XTest; the 800x600
//     picture (or a small region of it) is read with XGetImage.
//   * Every wait polls with a deadline and returns false on timeout or when
//     the process has ended; nothing sleeps for a fixed time but a key hold.
//   * GameTest, the GoogleTest fixture, kills the game after each test (SIGKILL:
//     Allegro's own signal handlers would run its exit code) and, when the test
//     failed, saves the last screenshot (PNG), standard output, standard error
//     and the log in <build>/e2e-artifacts/<Suite>.<Test>/. A test that runs
//     several games at once keeps the others in otherGames (their artifacts go
//     into game-1, game-2 ... there).
//   * screen_text.h tells exactly which pixels DrawText leaves for a string in
//     a colour variant, so tests read text and colours off the screen;
//     title_menu.h reads and drives the title menu (ChooseTitleMenuItem gets a
//     test past it into the game).
//
// How a test uses it
//
//   class MyScreenTest : public GameTest {};
//   TEST_F(MyScreenTest, Something) {
//       GameOptions options;
//       Image sheet = FontSheetFor(options);     // the sheet the game will draw with
//       ASSERT_NO_FATAL_FAILURE(Launch(options));
//       ASSERT_TRUE(game->WaitForWindow(Seconds(30))) << game->Describe();
//       ASSERT_TRUE(ChooseTitleMenuItem(*game, sheet, MENU_START_NEW_GAME, Seconds(10)))
//           << game->Describe();
//       ASSERT_TRUE(game->WaitForScreen([&](const Image& s) { return ...; }, Seconds(10)))
//           << game->Describe();
//       game->Tap(XK_Escape);                    // press, hold 60 ms, release
//       int code = -1;
//       ASSERT_TRUE(game->WaitForExit(Seconds(30), &code)) << game->Describe();
//       EXPECT_EQ(code, 0);
//   }
//
// Key timing: the game polls the held state of keys once per frame, so a key
// pressed and released between two polls is not seen (more likely on a busy
// machine). The title menu busy-waits 201 ms after Up, Down and Enter, and
// other screens debounce keys against a shared stamp: a second tap must come
// after the game has acted on the first. Wait for the screen to show a key's
// effect before the next tap. A tap is never repeated: a key press the game
// drops is a fault of the game, so a helper waits until the screen shows the
// game ready for the key, taps once, and fails when the effect does not show
// (see MoveMenuSelection and TapUntilScreen).
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

// Xlib's own header defines macros (None, Bool, Status) that clash with
// GoogleTest, so only the harness's X sources include it, after GoogleTest.
struct _XDisplay;

namespace e2e {

using XWindow = unsigned long;  // an X window id

using Clock = std::chrono::steady_clock;
using Ms = std::chrono::milliseconds;
inline Ms Seconds(int s) { return Ms(s * 1000); }
// Milliseconds between two steady-clock moments.
int64_t MsBetween(Clock::time_point from, Clock::time_point to);

// Directories fixed at build time, and where failed tests leave their files.
std::string GameDir();
std::string SourceDir();
std::string ArtifactDir();  // <build>/e2e-artifacts

// ---------------------------------------------------------------------------
// Pictures
// ---------------------------------------------------------------------------

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};
std::string ToString(Rgb c);
inline bool IsBlack(Rgb c) { return c.r == 0 && c.g == 0 && c.b == 0; }

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// An RGB picture: screenshots, font sheets, fixture pictures.
class Image {
public:
    Image() = default;
    Image(int width, int height, Rgb fill = {});
    int Width() const { return width; }
    int Height() const { return height; }
    bool Empty() const { return width == 0 || height == 0; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    void Set(int x, int y, Rgb c) { pixels[static_cast<size_t>(y) * width + x] = c; }

    // Pixels of the rectangle (clipped to the picture) for which pred holds.
    int CountIf(Rect r, const std::function<bool(Rgb)>& pred) const;
    bool AllBlack(Rect r) const;
    bool AllBlack() const { return AllBlack({0, 0, width, height}); }

    bool SavePng(const std::string& path) const;
    bool SavePpm(const std::string& path) const;

private:
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
};

// Uncompressed BMP files (8-bit paletted, 24-bit, 32-bit; bottom-up or
// top-down). False for anything else.
bool DecodeBmp(const std::string& bytes, Image* out);
bool LoadBmp(const std::string& path, Image* out);
// A 24-bit bottom-up BMP of the picture (the game decodes by signature).
std::string EncodeBmp(const Image& image);

// ---------------------------------------------------------------------------
// X server
// ---------------------------------------------------------------------------

// What the shared server runs with.
struct XServerConfig {
    int width = 1024;
    int height = 768;
    bool windowManager = false;  // openbox runs on the display
    std::string keyboardLayout;  // setxkbmap -layout; empty keeps the server's (us)
    bool operator==(const XServerConfig& o) const
    {
        return width == o.width && height == o.height && windowManager == o.windowManager &&
               keyboardLayout == o.keyboardLayout;
    }
};

class XServer {
public:
    // The process-wide server; started on first use with the configuration of
    // the last UseXServer (the defaults at first). Check Running().
    static XServer& Shared();
    const XServerConfig& Config() const { return config; }

    bool Running() const { return connection != nullptr; }
    const std::string& Error() const { return error; }
    const std::string& DisplayName() const { return displayName; }
    // The harness's own connection, used for window lookup, keys and grabs.
    _XDisplay* Connection() const { return connection; }
    void Stop();

    ~XServer();

private:
    explicit XServer(XServerConfig c) : config(std::move(c)) {}
    void Start();
    bool TryDisplay(int number);
    bool StartWindowManager();
    bool SetKeyboardLayout();

    XServerConfig config;
    pid_t pid = -1;
    pid_t windowManagerPid = -1;
    std::string displayName;
    _XDisplay* connection = nullptr;
    std::string error;
};

// Makes the shared server one of this configuration, restarting it when the
// running one differs. Games started before keep their old connection.
XServer& UseXServer(const XServerConfig& config);

// Ends the shared server under whatever runs on it, as a logout does
// (SIGTERM), and starts a fresh one of the same configuration for the tests
// that follow; a game started before keeps its dead connection.
void RestartSharedXServer();

// ---------------------------------------------------------------------------
// The game process
// ---------------------------------------------------------------------------

struct GameOptions {
    // The program and its arguments; the default is the built game.
    std::string executable;  // empty = GameDir() + "/vantrell"
    std::vector<std::string> arguments;
    std::string windowTitle = "Vantrell ";

    bool dataFolders = true;  // provide images/, sounds/ and DAT/ of the game dir
    bool display = true;      // false: DISPLAY is not set for the game
    // Run as `nobody` (the tests run as root, which ignores write bits). The
    // executable and the data are then copied into the working directory, as
    // nobody may not be able to reach the build tree.
    bool unprivileged = false;
    // With unprivileged: whether `nobody` may write the working directory.
    bool workDirWritable = true;

    // Files written into the working directory before the start, by path
    // relative to it (parent folders are made). They replace linked data.
    std::map<std::string, std::string> files;
    // Linked data files left out, by path relative to the working directory.
    std::vector<std::string> removeFiles;
    // Runs last in preparing the working directory (its path is passed), for
    // what files cannot express: directories or named pipes in place of data
    // files. False fails the start.
    std::function<bool(const std::string& workDir)> prepare;
    // The game's environment beyond the harness's own: "NAME=value" sets,
    // a bare "NAME" removes (applied last, after DISPLAY and XDG_CONFIG_HOME).
    std::vector<std::string> environment;
    // When set, the window that WaitForWindow finds, focuses, sends keys to
    // and grabs is the one of this title on the shared server (a nested
    // compositor's output window, in which the game's own window shows),
    // whether or not the game is given DISPLAY.
    std::string hostWindowTitle;
};

struct OutputLine {
    std::string text;  // without the line end (a trailing CR is dropped too)
    Clock::time_point at;
};

class Game {
public:
    explicit Game(GameOptions options = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Prepares the working directory and starts the process. False with
    // Describe() explaining why.
    bool Start();
    const std::string& WorkDir() const { return workDir; }
    const GameOptions& Options() const { return options; }
    Clock::time_point StartTime() const { return startTime; }

    // --- output ------------------------------------------------------------
    std::vector<std::string> StdoutLines() const;
    std::vector<OutputLine> StdoutTimed() const;
    std::string StderrText() const;
    // Waits for a complete line equal to text (or matching pattern) at index
    // from or later; found and index (optional) receive the line and where
    // it stands.
    bool WaitForStdoutLine(const std::string& text, Ms timeout, OutputLine* found = nullptr,
                           size_t from = 0, size_t* index = nullptr);
    bool WaitForStdoutMatch(const std::regex& pattern, Ms timeout, OutputLine* found = nullptr,
                            size_t from = 0, size_t* index = nullptr);

    // --- log file in the working directory ----------------------------------
    bool LogExists() const;
    std::vector<std::string> LogLines() const;  // line ends (LF or CR LF) removed

    // --- process -------------------------------------------------------------
    bool Running();
    // Waits for the process to end. On timeout the process is killed with
    // SIGKILL and false is returned. exitCode receives the exit code, or
    // 128 + the signal when it died of a signal.
    bool WaitForExit(Ms timeout, int* exitCode = nullptr);
    void Kill();
    // Sends sig to the game process alone (not its group). False when it has
    // ended.
    bool Signal(int sig);
    pid_t Pid() const { return pid; }
    // Exit state, working directory, the last lines of output: for messages.
    std::string Describe();

    // --- window and keys ---------------------------------------------------------
    // Waits for the window with the title, then gives it the keyboard focus.
    bool WaitForWindow(Ms timeout);
    XWindow GameWindow() const { return window; }
    // Moves the focus away and back to the window, so the game sees a fresh
    // focus-in event. False when there is no window.
    bool Focus();
    // Puts the window above every other window (several games may share the
    // server, and a grab reads whatever covers the window). Keeps the focus.
    bool Raise();
    void Press(unsigned long keysym);
    void Release(unsigned long keysym);
    void ReleaseAllKeys();
    void Tap(unsigned long keysym, Ms hold = Ms(60));
    // Press and release in one request, nothing between them: as xdotool,
    // on-screen keyboards and remote desktops send a key.
    void TapAtOnce(unsigned long keysym);
    void Hold(unsigned long keysym, Ms hold);

    // --- screen --------------------------------------------------------------
    // The window's picture, or an empty image when it cannot be read. With a
    // region only that part is read (much faster); the image still has the
    // window's size, black outside the region, so screen coordinates hold.
    Image Grab();
    Image Grab(Rect region);
    // The window's size as the X server has it now, without reading a pixel;
    // false when it is not viewable. A grab, even of a small region, makes an
    // image as large as the window: seconds for a window of 32767 x 32767.
    bool WindowSize(int* width, int* height);
    // Grabs until pred holds (true) or the deadline passes or the process ends
    // (false). last (optional) receives the final grab.
    bool WaitForScreen(const std::function<bool(const Image&)>& pred, Ms timeout, Image* last = nullptr);
    bool WaitForScreen(Rect region, const std::function<bool(const Image&)>& pred, Ms timeout,
                       Image* last = nullptr);
    // Grabs again and again until the moment `until` has passed, with one grab
    // at or after it: true when pred held for every grab, false at the first
    // grab for which it does not or when the process ends. last (optional)
    // receives the final grab. A screen that must stay as it is is watched
    // with this, never left alone for a fixed sleep.
    bool ScreenStaysUntil(const std::function<bool(const Image&)>& pred, Clock::time_point until,
                          Image* last = nullptr);
    const Image& LastGrab() const { return lastGrab; }

    // For timing what the screen shows: polls a (small) region without pause
    // until pred holds. The change became visible after lastMissStart (the
    // start of the last grab that did not show it; only when missed is true)
    // and before firstHitEnd (the end of the first grab that did).
    struct ScreenChange {
        bool seen = false;
        bool missed = false;
        Clock::time_point lastMissStart, firstHitEnd;
        Image hit;
    };
    ScreenChange WatchScreen(Rect region, const std::function<bool(const Image&)>& pred, Ms timeout);

    // Writes screen.png, stdout.txt, stderr.txt and vantrell.log into dir.
    void SaveArtifacts(const std::string& dir);

private:
    bool PrepareWorkDir();
    bool Launch();
    void ReadOutput(int outFd, int errFd);
    bool WaitForLine(const std::function<bool(const std::string&)>& matches, Ms timeout, OutputLine* found,
                     size_t from, size_t* index);
    std::string LogPath() const;
    void Reap(int status);
    XWindow FindWindowByTitle();
    unsigned KeyCode(unsigned long keysym);

    GameOptions options;
    std::string workDir;
    std::string failure;
    Clock::time_point startTime;
    pid_t pid = -1;
    bool exited = false;
    int exitCode = -1;
    std::string exitStatusText;

    mutable std::mutex outputMutex;
    std::vector<OutputLine> stdoutLines;
    std::string stdoutPartial;
    std::string stderrText;
    std::thread reader;
    std::atomic<bool> stopReading{false};
    std::atomic<bool> readerDone{false};

    XWindow window = 0;
    std::vector<unsigned> heldKeys;
    Image lastGrab;
};

// ---------------------------------------------------------------------------
// GoogleTest fixture
// ---------------------------------------------------------------------------

class GameTest : public ::testing::Test {
protected:
    // Starts a game into `game`; a failed start is a fatal failure, so call
    // it as ASSERT_NO_FATAL_FAILURE(Launch(options)).
    void Launch(GameOptions options = {});
    void TearDown() override;

    std::unique_ptr<Game> game;
    // Games a test keeps running beside `game` (several at once on the shared
    // server: a test moves each into here once it has driven it with keys).
    // Killed after the test like `game`; when the test failed their artifacts
    // are saved too, in game-1, game-2 ... of the test's artifact folder.
    std::vector<std::unique_ptr<Game>> otherGames;
};

}  // namespace e2e
