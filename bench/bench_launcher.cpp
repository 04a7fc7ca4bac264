// What the launcher adds to the start of the installed game: its set-up of
// the user's working directory, run as the real script (a shell process), on
// a first start (nothing there yet) and on a later one (links in place).
// Wall time, as the work is in another process.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A prefix laid out like an installation, its data folders linked to the
// built game's.
struct FakeInstallation {
    fs::path root;
    std::string launcher;

    FakeInstallation()
    {
        root = fs::temp_directory_path() / ("vantrell-bench-" + std::to_string(getpid()));
        fs::create_directories(root / "bin");
        fs::create_directories(root / "share/games/vantrell");
        launcher = (root / "bin/vantrell").string();
        fs::copy_file(VANTRELL_SOURCE_DIR "/scripts/vantrell-launcher", launcher, fs::copy_options::overwrite_existing);
        for (const char* folder : {"images", "sounds", "DAT"})
            fs::create_directory_symlink(fs::path(VANTRELL_GAME_DIR) / folder, root / "share/games/vantrell" / folder);
    }
    ~FakeInstallation()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

bool RunSetUp(const FakeInstallation& install, const std::string& home)
{
    std::string homeVar = "HOME=" + home;
    char* const argv[] = {const_cast<char*>(install.launcher.c_str()), const_cast<char*>("--set-up-only"), nullptr};
    char* const envp[] = {const_cast<char*>(homeVar.c_str()), const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, install.launcher.c_str(), nullptr, nullptr, argv, envp) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_LauncherSetUpFirstStart(benchmark::State& state)
{
    FakeInstallation install;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::string home = (install.root / ("home" + std::to_string(n++))).string();
        state.ResumeTiming();
        if (!RunSetUp(install, home))
            state.SkipWithError("launcher set-up failed");
    }
}
BENCHMARK(BM_LauncherSetUpFirstStart)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LauncherSetUpLaterStart(benchmark::State& state)
{
    FakeInstallation install;
    std::string home = (install.root / "home").string();
    RunSetUp(install, home);
    for (auto _ : state)
        if (!RunSetUp(install, home))
            state.SkipWithError("launcher set-up failed");
}
BENCHMARK(BM_LauncherSetUpLaterStart)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
