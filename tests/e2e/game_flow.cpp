#include "game_flow.h"

#include <X11/keysym.h>

#include <algorithm>
#include <regex>
#include <thread>

#include "title_menu.h"

namespace e2e {

namespace {

constexpr int STATIC_SURFACES = 36;  // 16 images, 7 + 2 ship frames, 11 crew frames

const std::string RELEASE_WARNING =
    "WARNING: ClientGraphic::Release() called after Allegro shutdown. It is possible that global script object are "
    "still referencing native graphics objects. Be sure to free all global objects in the onShutdown() function!";

void WaitUntil(Clock::time_point moment)
{
    if (Clock::now() < moment)
        std::this_thread::sleep_until(moment);
}

std::string Listing(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i)
        text += "  " + std::to_string(i) + ": " + lines[i] + "\n";
    return text;
}

}  // namespace

bool SpaceViewShown(const Image& screen) { return screen.AllBlack(); }

bool StartNewGame(Game& game, const Image& fontSheet, Ms timeout)
{
    return ChooseTitleMenuItem(game, fontSheet, MENU_START_NEW_GAME, timeout) &&
           game.WaitForScreen(SpaceViewShown, timeout);
}

bool TapUntilScreen(Game& game, unsigned long key, const std::function<bool(const Image&)>& before,
                    const std::function<bool(const Image&)>& after, Clock::time_point notBefore, Ms timeout,
                    Image* shot, Clock::time_point* seenAt)
{
    Image last;
    bool ready = game.WaitForScreen(before, timeout, &last);
    if (ready) {
        WaitUntil(notBefore);
        game.Tap(key);
    }
    bool shown = ready && game.WaitForScreen(after, timeout, &last);
    if (shot)
        *shot = last;
    if (shown && seenAt)
        *seenAt = Clock::now();
    return shown;
}

bool QuitWithEscape(Game& game, Clock::time_point notBefore, Ms timeout, int* exitCode)
{
    WaitUntil(notBefore);
    game.Tap(XK_Escape);
    return game.WaitForExit(timeout, exitCode);
}

void ExpectNormalShutdown(Game& game)
{
    std::vector<std::string> out = game.StdoutLines();
    auto first = std::find(out.begin(), out.end(), "Shutting down Allegro");
    ASSERT_NE(first, out.end()) << "no \"Shutting down Allegro\" on standard output\n" << Listing(out);
    std::vector<std::string> expected = {"Shutting down Allegro", "Shutting down sound system: FMOD",
                                         "Shutting down Allegro Input"};
    expected.insert(expected.end(), STATIC_SURFACES, RELEASE_WARNING);
    EXPECT_EQ(std::vector<std::string>(first, out.end()), expected) << "standard output:\n" << Listing(out);

    static const std::regex logFormat(R"(Client: \[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] (.*))");
    std::vector<std::string> messages;
    for (const std::string& line : game.LogLines()) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, logFormat)) << "log line not in the log format: \"" << line << "\"";
        messages.push_back(m[1]);
    }
    std::vector<std::string> expectedLog = {"Shutting down sound system: FMOD"};
    expectedLog.insert(expectedLog.end(), STATIC_SURFACES, RELEASE_WARNING);
    ASSERT_GE(messages.size(), expectedLog.size()) << "log:\n" << Listing(messages);
    EXPECT_EQ(std::vector<std::string>(messages.end() - static_cast<std::ptrdiff_t>(expectedLog.size()),
                                       messages.end()),
              expectedLog)
        << "log:\n"
        << Listing(messages);
}

}  // namespace e2e
