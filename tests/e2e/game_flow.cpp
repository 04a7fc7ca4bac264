#include "game_flow.h"

#include <X11/keysym.h>

#include <algorithm>
#include <regex>
#include <thread>

#include "title_menu.h"

namespace e2e {

namespace {

// The warning a picture freed after the graphics library went down writes;
// the ordered shutdown frees every loaded picture before that.
const std::string LATE_RELEASE = "ClientGraphic::Release() called after Allegro shutdown";

int CountContaining(const std::vector<std::string>& lines, const std::string& needle)
{
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(needle) != std::string::npos;
    }));
}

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

// The speed gauge down the left edge is the view's signature: twelve bars,
// 10 x 3 pixels at (1, 600 - 5i), each with a black 2-pixel gap below it. No
// picture screen (title, consoles) has that exact stripe pattern, and the
// character sheet is black there. A background star may cover a gap, so two
// bars may miss.
bool SpaceViewShown(const Image& screen)
{
    if (screen.Width() != 800 || screen.Height() != 600)
        return false;
    int bars = 0;
    for (int i = 1; i <= 12; ++i) {
        int top = 600 - 5 * i;
        bool lit = !screen.AllBlack({1, top, 10, 3});
        bool gap = screen.AllBlack({1, top + 3, 10, 2});
        bars += lit && gap ? 1 : 0;
    }
    return bars >= 10;
}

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
    EXPECT_EQ(CountContaining(out, LATE_RELEASE), 0) << "standard output:\n" << Listing(out);
    EXPECT_EQ(std::vector<std::string>(first, out.end()), expected) << "standard output:\n" << Listing(out);

    static const std::regex logFormat(R"(Client: \[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] (.*))");
    std::vector<std::string> messages;
    for (const std::string& line : game.LogLines()) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, logFormat)) << "log line not in the log format: \"" << line << "\"";
        messages.push_back(m[1]);
    }
    EXPECT_EQ(CountContaining(messages, LATE_RELEASE), 0) << "log:\n" << Listing(messages);
    std::vector<std::string> expectedLog = {"Shutting down sound system: FMOD"};
    ASSERT_GE(messages.size(), expectedLog.size()) << "log:\n" << Listing(messages);
    EXPECT_EQ(std::vector<std::string>(messages.end() - static_cast<std::ptrdiff_t>(expectedLog.size()),
                                       messages.end()),
              expectedLog)
        << "log:\n"
        << Listing(messages);
}

}  // namespace e2e
