#include "game_flow.h"

#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <regex>
#include <thread>

#include "crew/crew.h"
#include "deckmap/crew_movement.h"
#include "deckmap/deck_map.h"
#include "engine/game_clock.h"
#include "engine/log.h"
#include "engine/save_io.h"
#include "play/game_state.h"
#include "play/new_game.h"
#include "play/save_game.h"
#include "space/star_system.h"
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

// Puts the crew member on his console's seat and sits him down; true when he
// is then that console's operator.
bool Seat(const Seating& s)
{
    const ConsoleSeat* seat = nullptr;
    for (const ConsoleSeat& c : CONSOLE_SEATS)
        if (c.slot == s.slot)
            seat = &c;
    // The game takes a crew selection only a short while after the last.
    GameClock.now = std::max(GameClock.now, CrewSelectTime + CREW_SELECT_DELAY_MS);
    CrewMember* member = RosterMember(s.rosterIndex);
    if (!seat || !member || !TakeCrewSelection(s.rosterIndex))
        return false;
    MakeCrewMapCurrent();
    member->x = seat->column * MAP_CELL_SIZE + MAP_CELL_SIZE / 2;
    member->y = seat->row * MAP_CELL_SIZE + MAP_CELL_SIZE / 2;
    SitOrOpenDoor(*member);
    return PlayerShip && PlayerShip->operators[s.slot] == member;
}

}  // namespace

std::string SeatedConsoleSave(const std::vector<Seating>& seated, int state)
{
    // The game reads its data from its own directory.
    char here[PATH_MAX];
    if (!getcwd(here, sizeof here) || chdir(GameDir().c_str()) != 0)
        return "";
    bool logging = LogEnabled;
    LogEnabled = false;
    FillDirectionTables();
    GameClock.now = GameClock.last = 10000000;
    SetUpNewGame();
    bool allSeated = true;
    for (const Seating& s : seated)
        allSeated = allSeated && Seat(s);
    std::string save;
    if (allSeated) {
        GameState = state;
        ReturnState = STATE_DECK_MAP;
        LastActionTime = GameClock.now;
        std::vector<uint8_t> bytes = FrameSavePayload(SaveGamePayload());
        save.assign(bytes.begin(), bytes.end());
    }
    DiscardGame();
    LogEnabled = logging;
    if (chdir(here) != 0)
        return "";
    return save;
}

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
