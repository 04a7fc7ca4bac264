// The game as a player installs it: the launcher of an installed package,
// started as an ordinary user, reaches the title menu and quits with EXIT
// GAME, leaving its log in that user's own working directory and nothing in
// the installed tree. Runs only when the package round trip of the test
// command points it at an installation (VANTRELL_INSTALLED_LAUNCHER, and
// VANTRELL_INSTALLED_USER for the user to run it as).
#include <pwd.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

#include "harness.h"
#include "title_menu.h"
#include "screen_text.h"

namespace e2e {
namespace {

class InstalledGameTest : public GameTest {};

std::string EnvOrEmpty(const char* name)
{
    const char* v = std::getenv(name);
    return v ? v : "";
}

bool FileExists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

TEST_F(InstalledGameTest, LauncherStartsTheGameInTheUsersOwnDirectory)
{
    const std::string launcher = EnvOrEmpty("VANTRELL_INSTALLED_LAUNCHER");
    const std::string user = EnvOrEmpty("VANTRELL_INSTALLED_USER");
    if (launcher.empty() || user.empty())
        GTEST_SKIP() << "no installed game to test (set by the package round trip)";
    struct passwd* pw = getpwnam(user.c_str());
    ASSERT_NE(pw, nullptr) << "no user " << user;
    ASSERT_NE(pw->pw_uid, 0u) << "the installed game must be tried as an ordinary user";
    const std::string work = std::string(pw->pw_dir) + "/.local/share/vantrell";

    GameOptions options;
    Image sheet = FontSheetFor(options);
    options.executable = "/usr/sbin/runuser";
    options.arguments = {"-u", user, "--", launcher};
    options.dataFolders = false;
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(Seconds(30))) << game->Describe();
    ASSERT_TRUE(WaitForMenuSelection(*game, sheet, MENU_START_NEW_GAME, Seconds(20))) << game->Describe();
    ASSERT_TRUE(ChooseTitleMenuItem(*game, sheet, MENU_EXIT_GAME, Seconds(10))) << game->Describe();
    int code = -1;
    ASSERT_TRUE(game->WaitForExit(Seconds(30), &code)) << game->Describe();
    EXPECT_EQ(code, 0) << game->Describe();

    std::ifstream log(work + "/vantrell.log");
    ASSERT_TRUE(log.good()) << "no log in " << work;
    std::string first;
    std::getline(log, first);
    EXPECT_NE(first.find("Vantrell: Kestrune version 1.2"), std::string::npos) << first;
    EXPECT_TRUE(FileExists(work + "/images/Title.jpg")) << "the working directory does not reach the data";
}

}  // namespace
}  // namespace e2e
