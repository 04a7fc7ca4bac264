/*
 * Builds a private working directory for one game process, starts the process in it with its
 * output piped back, and cleans everything up afterwards. Start runs PrepareWorkDir and then
 * Launch, which forks the game and hands the read ends of two pipes to a reader thread. That
 * thread and the test's thread share the output buffers under outputMutex, plus two atomic flags;
 * process state such as pid and exited has no lock and is left to the test's thread. Waiting
 * methods poll both sides through Running and readerDone. The fixture at the end saves artifacts
 * before it destroys a game, because destruction deletes the working directory.
 */
#include "harness.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "harness_internal.h"
#include "support/basics.h"

extern char** environ;

namespace fs = std::filesystem;

namespace e2e {

namespace {

// An open that fails sets the stream's fail state, which turns the write into a no-op, so this one
// result covers a missing folder or a refused path too.
bool WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

std::string ProcessStatusText(int status)
{
    if (WIFEXITED(status))
        return "exited with code " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return std::string("killed by signal ") + strsignal(WTERMSIG(status));
    return "stopped";
}

}  // namespace

int64_t MsBetween(Clock::time_point from, Clock::time_point to)
{
    // The cast truncates towards zero, so 1.9 ms counts as 1.
    return std::chrono::duration_cast<Ms>(to - from).count();
}

std::string GameDir() { return VANTRELL_GAME_DIR; }
std::string SourceDir() { return VANTRELL_SOURCE_DIR; }
// Takes the folder beside the game directory: /b/game gives /b/e2e-artifacts. That holds only
// while GameDir() has no trailing slash, since parent_path() of "/b/game/" is "/b/game".
std::string ArtifactDir() { return (fs::path(GameDir()).parent_path() / "e2e-artifacts").string(); }

// ---------------------------------------------------------------------------
// Game: working directory and process
// ---------------------------------------------------------------------------

Game::Game(GameOptions opts) : options(std::move(opts))
{
    if (options.executable.empty())
        options.executable = GameDir() + "/vantrell";
}

Game::~Game()
{
    // The order matters. Killing the process normally brings the pipes to end of file, and
    // stopReading ends the reader even if some descendant still holds a pipe open. The join must
    // come before the members go away, as destroying a joinable std::thread terminates the
    // program.
    ReleaseAllKeys();
    Kill();
    stopReading = true;
    if (reader.joinable())
        reader.join();
    if (!workDir.empty()) {
        std::error_code ec;
        fs::remove_all(workDir, ec);
    }
}

bool Game::PrepareWorkDir()
{
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array. The
    // directory is created with mode 0700, which is why the unprivileged case opens it up further
    // down.
    char pattern[] = "/tmp/vantrell-e2e-XXXXXX";
    if (!mkdtemp(pattern)) {
        failure = std::string("mkdtemp: ") + strerror(errno);
        return false;
    }
    workDir = pattern;
    std::error_code ec;
    // The unprivileged user may not reach the build tree (a clone under a
    // private home directory): it gets copies instead of links.
    bool copyFiles = options.unprivileged;

    if (options.dataFolders) {
        for (const char* folder : {"images", "sounds", "DAT", "icons"}) {
            fs::path source = fs::path(GameDir()) / folder;
            fs::path target = fs::path(workDir) / folder;
            fs::create_directory(target, ec);
            // A folder the game directory lacks still exists in the working directory, only empty.
            if (!fs::is_directory(source, ec))
                continue;
            for (const fs::directory_entry& entry : fs::directory_iterator(source, ec)) {
                if (!entry.is_regular_file(ec))
                    continue;
                // Only the regular files directly in each folder are taken, not subfolders. A link
                // stores the path as given, so GameDir() has to be absolute for links to resolve
                // from inside the working directory. Errors on single files are ignored.
                if (copyFiles)
                    fs::copy_file(entry.path(), target / entry.path().filename(), ec);
                else
                    fs::create_symlink(entry.path(), target / entry.path().filename(), ec);
            }
        }
    }
    if (copyFiles) {
        fs::path copy = fs::path(workDir) / fs::path(options.executable).filename();
        if (!fs::copy_file(options.executable, copy, ec)) {
            failure = "cannot copy " + options.executable + ": " + ec.message();
            return false;
        }
        // Launch executes whatever options.executable names, so from here on it must be the copy
        // that the unprivileged user can reach.
        options.executable = copy.string();
    }
    // Removal comes before writing, so a path listed in both removeFiles and files ends up present
    // with the given bytes.
    for (const std::string& rel : options.removeFiles)
        fs::remove(fs::path(workDir) / rel, ec);
    for (const auto& [rel, bytes] : options.files) {
        fs::path path = fs::path(workDir) / rel;
        fs::create_directories(path.parent_path(), ec);
        // The path may be a symlink into the built game's data. Opening it for writing would
        // follow the link and overwrite the real file, so the link is removed first.
        fs::remove(path, ec);
        if (!WriteWholeFile(path.string(), bytes)) {
            failure = "cannot write " + path.string();
            return false;
        }
    }

    // Runs before the permission pass below, so directories made by the callback are opened to the
    // unprivileged user as well.
    if (options.prepare && !options.prepare(workDir)) {
        failure = "preparing the working directory failed";
        return false;
    }

    if (options.unprivileged) {
        // Readable for everyone; owned by nobody only when it may write.
        struct passwd* user = getpwnam("nobody");
        if (!user) {
            failure = "no user nobody";
            return false;
        }
        // chmod follows symlinks, so links to directories are skipped to keep modes outside the
        // working directory unchanged. Files keep the mode they already have.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(workDir, ec)) {
            if (entry.is_directory(ec) && !entry.is_symlink(ec))
                chmod(entry.path().c_str(), 0755);
        }
        chmod(workDir.c_str(), 0755);
        if (options.workDirWritable) {
            // Only the top directory changes owner: the game can create and delete entries there,
            // while the folders and files inside keep theirs.
            if (chown(workDir.c_str(), user->pw_uid, user->pw_gid) != 0) {
                failure = std::string("chown: ") + strerror(errno);
                return false;
            }
        }
    } else if (!options.workDirWritable) {
        failure = "a working directory the game cannot write needs unprivileged = true (root ignores write bits)";
        return false;
    }
    return true;
}

bool Game::Start()
{
    // pid keeps its value after the process ends, so a Game object runs one process in its
    // lifetime; a second run needs a new object.
    if (pid > 0) {
        failure = "already started";
        return false;
    }
    if (options.display && !XServer::Shared().Running()) {
        failure = "no X server: " + XServer::Shared().Error();
        return false;
    }
    if (!PrepareWorkDir())
        return false;
    return Launch();
}

bool Game::Launch()
{
    uid_t uid = 0;
    gid_t gid = 0;
    if (options.unprivileged) {
        // The result is used unchecked because PrepareWorkDir has already failed the start when
        // this user does not exist.
        struct passwd* user = getpwnam("nobody");
        uid = user->pw_uid;
        gid = user->pw_gid;
    }

    // Arguments and environment are completed before the fork. Reader threads of other games may
    // be running, and the child of a multithreaded process may only call async-signal-safe
    // functions until exec, which rules out allocating memory.
    ExecArgs argv;
    argv.Add(options.executable);
    for (const std::string& a : options.arguments)
        argv.Add(a);
    ExecArgs envp;
    for (char** e = environ; *e; ++e) {
        // The compared lengths include the '=', so a variable whose name merely begins with
        // DISPLAY is still passed on.
        if (std::strncmp(*e, "DISPLAY=", 8) != 0 && std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0)
            envp.Add(*e);
    }
    if (options.display)
        envp.Add("DISPLAY=" + XServer::Shared().DisplayName());
    // The settings of a run stay in its working directory (a test writes
    // config/vantrell/settings.ini there), never in the tester's own.
    envp.Add("XDG_CONFIG_HOME=" + workDir + "/config");
    for (const std::string& e : options.environment)
        envp.Override(e);
    char** argvArray = argv.Build();
    char** envArray = envp.Build();

    int out[2], err[2];
    // Close-on-exec keeps these descriptors out of other games started by this process; an
    // inherited write end would hold back end of file here. The dup2 copies in the child do not
    // carry the flag, so the game keeps its own output.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        failure = std::string("pipe: ") + strerror(errno);
        return false;
    }
    int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
    const char* dir = workDir.c_str();
    bool dropPrivileges = options.unprivileged;
    pid_t parent = getpid();

    startTime = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        // A process group of its own lets Kill reach whatever the game has started as well.
        setpgid(0, 0);
        dup2(devNull, 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        if (chdir(dir) != 0)
            _exit(126);
        // Groups and gid go first, because after setuid the process no longer has the privilege to
        // change them. A failure here or in chdir shows up as exit code 126 of a game that Launch
        // reported as started.
        if (dropPrivileges && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
            _exit(126);
        // After the credential change, which clears it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come. The child has
        // then been given another parent, which this comparison detects.
        if (getppid() != parent)
            _exit(1);
        // The directory has already changed, so a relative executable path is resolved against the
        // working directory. execve returns only on failure.
        execve(argvArray[0], argvArray, envArray);
        const char message[] = "e2e harness: exec failed\n";
        ssize_t ignored = write(2, message, sizeof message - 1);
        (void)ignored;
        // _exit skips exit handlers and the flushing of stdio buffers inherited from the test
        // process, which would otherwise print their contents twice.
        _exit(127);
    }
    // While the parent held a write end, the reader would not see end of file after the game
    // exits.
    close(out[1]);
    close(err[1]);
    close(devNull);
    if (child < 0) {
        close(out[0]);
        close(err[0]);
        failure = std::string("fork: ") + strerror(errno);
        return false;
    }
    pid = child;
    setpgid(child, child);  // also from here, so a kill of the group never misses
    // The reader thread takes over both read ends and closes them itself.
    reader = std::thread(&Game::ReadOutput, this, out[0], err[0]);
    return true;
}

// Reads both pipes until both reach end of file (the process and anything it
// started have gone) or the game object is being destroyed.
void Game::ReadOutput(int outFd, int errFd)
{
    // Slot 0 is standard output and slot 1 standard error. A closed pipe is marked with fd -1,
    // which poll ignores.
    pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
    int openPipes = 2;
    char buffer[4096];
    while (openPipes > 0 && !stopReading) {
        // The 50 ms limit bounds how long a silent game can delay noticing stopReading.
        if (poll(fds, 2, 50) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            // When the last writer has gone, poll may report only POLLHUP; the read must still
            // happen to get its 0 and close the slot.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --openPipes;
                continue;
            }
            // The stamp is the time of reading, not of writing, and lines that arrive in one chunk
            // share it.
            Clock::time_point now = Clock::now();
            std::lock_guard<std::mutex> lock(outputMutex);
            if (i == 1) {
                stderrText.append(buffer, static_cast<size_t>(n));
                continue;
            }
            stdoutPartial.append(buffer, static_cast<size_t>(n));
            size_t end;
            // A chunk may hold several lines or part of one. For "ab\r\ncd" followed by "e\n", the
            // first pass stores "ab" and keeps "cd"; the second stores "cde" with the later time.
            while ((end = stdoutPartial.find('\n')) != std::string::npos) {
                std::string line = stdoutPartial.substr(0, end);
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                stdoutLines.push_back({line, now});
                stdoutPartial.erase(0, end + 1);
            }
        }
    }
    for (pollfd& p : fds) {
        if (p.fd >= 0)
            close(p.fd);
    }
    std::lock_guard<std::mutex> lock(outputMutex);
    // Output that ends without a newline becomes a line only here. readerDone is set after that,
    // so whoever sees it true can count on stdoutLines being complete.
    if (!stdoutPartial.empty()) {
        stdoutLines.push_back({stdoutPartial, Clock::now()});
        stdoutPartial.clear();
    }
    readerDone = true;
}

std::vector<std::string> Game::StdoutLines() const
{
    std::lock_guard<std::mutex> lock(outputMutex);
    std::vector<std::string> lines;
    for (const OutputLine& l : stdoutLines)
        lines.push_back(l.text);
    return lines;
}

std::vector<OutputLine> Game::StdoutTimed() const
{
    std::lock_guard<std::mutex> lock(outputMutex);
    return stdoutLines;
}

std::string Game::StderrText() const
{
    std::lock_guard<std::mutex> lock(outputMutex);
    return stderrText;
}

bool Game::WaitForLine(const std::function<bool(const std::string&)>& matches, Ms timeout, OutputLine* found,
                       size_t from, size_t* index)
{
    // Whether this is the last round is decided before the scan, so lines that came in just before
    // the deadline or the exit are still examined, and a timeout of 0 gives exactly one scan. The
    // predicate runs with outputMutex held and must not call StdoutLines or the other locking
    // readers. To find the next occurrence, pass the returned index plus 1 as from.
    Clock::time_point deadline = Clock::now() + timeout;
    for (;;) {
        // Once the process has gone and its pipes are drained no line can come.
        bool final = Clock::now() >= deadline || (!Running() && readerDone);
        {
            std::lock_guard<std::mutex> lock(outputMutex);
            for (size_t i = from; i < stdoutLines.size(); ++i) {
                if (matches(stdoutLines[i].text)) {
                    if (found)
                        *found = stdoutLines[i];
                    if (index)
                        *index = i;
                    return true;
                }
            }
        }
        if (final)
            return false;
        SleepFor(POLL_INTERVAL);
    }
}

bool Game::WaitForStdoutLine(const std::string& text, Ms timeout, OutputLine* found, size_t from, size_t* index)
{
    return WaitForLine([&](const std::string& line) { return line == text; }, timeout, found, from, index);
}

bool Game::WaitForStdoutMatch(const std::regex& pattern, Ms timeout, OutputLine* found, size_t from, size_t* index)
{
    // regex_match has to cover the whole line; a pattern for part of a line needs .* around it.
    return WaitForLine([&](const std::string& line) { return std::regex_match(line, pattern); }, timeout, found, from,
                       index);
}

// ---------------------------------------------------------------------------
// Game: log file and process state
// ---------------------------------------------------------------------------

std::string Game::LogPath() const { return workDir + "/vantrell.log"; }

bool Game::LogExists() const
{
    std::error_code ec;
    return !workDir.empty() && fs::exists(LogPath(), ec);
}

std::vector<std::string> Game::LogLines() const
{
    std::vector<std::string> lines;
    std::istringstream in(ReadFile(LogPath()));
    std::string line;
    // A last line without a line end is returned too, so while the game is still writing it may be
    // incomplete.
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

void Game::Reap(int status)
{
    // Once this is set, Running stops calling waitpid, and Signal and Kill leave the pid alone;
    // the system may reuse it after reaping. A death by SIGKILL (9) gives exit code 137.
    exited = true;
    exitStatusText = ProcessStatusText(status);
    if (WIFEXITED(status))
        exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        exitCode = 128 + WTERMSIG(status);
}

bool Game::Running()
{
    if (pid <= 0 || exited)
        return false;
    int status = 0;
    // WNOHANG makes this return 0 at once while the game runs. When it has ended, the same call
    // collects its status, so asking is also what records the exit.
    if (waitpid(pid, &status, WNOHANG) == pid)
        Reap(status);
    return !exited;
}

bool Game::WaitForExit(Ms timeout, int* code)
{
    Clock::time_point deadline = Clock::now() + timeout;
    while (Running()) {
        if (Clock::now() >= deadline) {
            failure = "the process did not exit within " + std::to_string(timeout.count()) + " ms and was killed";
            Kill();
            return false;
        }
        SleepFor(POLL_INTERVAL);
    }
    if (pid <= 0)
        return false;
    // Let the reader take the last output from the pipes.
    Clock::time_point drainDeadline = Clock::now() + Ms(2000);
    // The wait is limited because a descendant of the game can keep a pipe open after the game
    // itself has gone; the exit still counts as a success then.
    while (!readerDone && Clock::now() < drainDeadline)
        SleepFor(POLL_INTERVAL);
    if (code)
        *code = exitCode;
    return true;
}

bool Game::Signal(int sig)
{
    // Running may reap the process at this point. If it does not, the pid still belongs to the
    // game, even as a zombie, so the signal cannot hit an unrelated process.
    if (pid <= 0 || !Running())
        return false;
    return kill(pid, sig) == 0;
}

void Game::Kill()
{
    if (pid <= 0 || !Running())
        return;
    // The negative pid addresses the whole group; the second call covers the case where the group
    // was not set up. The blocking wait that follows can be relied on to end, since SIGKILL cannot
    // be caught or ignored.
    kill(-pid, SIGKILL);
    kill(pid, SIGKILL);
    int status = 0;
    if (waitpid(pid, &status, 0) == pid)
        Reap(status);
    window = 0;
}

std::string Game::Describe()
{
    std::ostringstream text;
    text << "\n--- game " << options.executable << " (pid " << pid << ") ";
    if (pid <= 0)
        text << "not started";
    else if (Running())
        text << "running";
    else
        text << exitStatusText;
    text << "\nworking directory: " << workDir << "\n";
    if (!failure.empty())
        text << "harness: " << failure << "\n";
    std::vector<OutputLine> lines = StdoutTimed();
    // With 100 lines this starts at 60; with 12 it starts at 0. The size test also prevents the
    // unsigned subtraction from wrapping.
    size_t first = lines.size() > 40 ? lines.size() - 40 : 0;
    text << "standard output (" << lines.size() << " lines, last " << lines.size() - first << ", ms since start):\n";
    for (size_t i = first; i < lines.size(); ++i)
        text << "  [" << MsBetween(startTime, lines[i].at) << "] " << lines[i].text << "\n";
    std::string err = StderrText();
    if (err.size() > 2000)
        err = "..." + err.substr(err.size() - 2000);
    text << "standard error:\n" << err << "\n---";
    return text.str();
}

void Game::SaveArtifacts(const std::string& dir)
{
    std::error_code ec;
    fs::create_directories(dir, ec);
    // A game that has ended or has no window cannot be grabbed, so the picture from its last
    // earlier grab is saved, if there is one.
    if (Running() && window)
        Grab();
    if (!lastGrab.Empty())
        lastGrab.SavePng(dir + "/screen.png");
    std::ostringstream out;
    for (const OutputLine& line : StdoutTimed())
        out << "[" << MsBetween(startTime, line.at) << "] " << line.text << "\n";
    WriteWholeFile(dir + "/stdout.txt", out.str());
    WriteWholeFile(dir + "/stderr.txt", StderrText());
    WriteWholeFile(dir + "/describe.txt", Describe());
    if (LogExists())
        fs::copy_file(LogPath(), dir + "/vantrell.log", fs::copy_options::overwrite_existing, ec);
}

// ---------------------------------------------------------------------------
// Fixture
// ---------------------------------------------------------------------------

void GameTest::Launch(GameOptions options)
{
    // The options are moved away here, so the check below reads them back from the game. Assigning
    // also destroys any game launched earlier in the test, along with its working directory.
    game = std::make_unique<Game>(std::move(options));
    if (game->Options().display) {
        ASSERT_TRUE(XServer::Shared().Running()) << "no X server: " << XServer::Shared().Error();
    }
    ASSERT_TRUE(game->Start()) << game->Describe();
}

void GameTest::TearDown()
{
    // Saving comes before the reset at the end, while a running game still has its window and its
    // log file still exists.
    if (game && HasFailure()) {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string dir = ArtifactDir() + "/" + info->test_suite_name() + "." + info->name();
        game->SaveArtifacts(dir);
        std::cout << "e2e artifacts of the failed test: " << dir << std::endl;
    }
    // Handled apart from the block above because a test may have moved its only games into
    // otherGames and left game empty.
    if (!otherGames.empty() && HasFailure()) {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string dir = ArtifactDir() + "/" + info->test_suite_name() + "." + info->name();
        // Folder numbers follow the position in the vector: index 0 goes to game-1, and an empty
        // slot leaves a gap instead of shifting the later ones.
        for (size_t i = 0; i < otherGames.size(); ++i)
            if (otherGames[i])
                otherGames[i]->SaveArtifacts(dir + "/game-" + std::to_string(i + 1));
        std::cout << "e2e artifacts of the failed test's other games: " << dir << "/game-*" << std::endl;
    }
    otherGames.clear();
    game.reset();
}

}  // namespace e2e
