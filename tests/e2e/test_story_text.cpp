// T in the real game: the ship's story shows in the newest message's box at
// the top right, every word of it on the box's six lines, in the order
// written, and no line ends in the dots of a text cut short.
#include <X11/keysym.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_keys.h"
#include "game_flow.h"
#include "harness.h"
#include "screen_text.h"
#include "space/space_view.h"

namespace e2e {
namespace {

const Ms START_TIMEOUT = Seconds(30);
const Ms STEP_TIMEOUT = Seconds(10);
const Ms EXIT_TIMEOUT = Seconds(30);
constexpr int LINE_STEP = 13;
constexpr int BOX_LINES = 6;

std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Reads the text line by line off the box: each line holds the longest run
// of the next words that is shown exactly there. Returns how many words were
// read; lines receives the lines read.
size_t ReadBox(const Image& screen, const Image& sheet, const std::vector<std::string>& words, int colour,
               std::vector<std::string>* lines)
{
    const SheetRect& box = NEWEST_MESSAGE_BOX;
    size_t next = 0;
    for (int line = 0; line < BOX_LINES && next < words.size(); ++line) {
        int y = box.top + LINE_STEP * line;
        std::string run, best;
        size_t bestEnd = next;
        for (size_t w = next; w < words.size(); ++w) {
            run += (w == next ? "" : " ") + words[w];
            if (box.left + TextWidth(run) > box.right)
                break;
            if (TextShown(screen, sheet, run, box.left, y, colour)) {
                best = run;
                bestEnd = w + 1;
            }
        }
        if (bestEnd == next)
            break;
        lines->push_back(best);
        next = bestEnd;
    }
    return next;
}

class StoryTextTest : public GameTest {};

TEST_F(StoryTextTest, TShowsTheWholeStoryInTheMessageBox)
{
    GameOptions options;
    Image fontSheet = FontSheetFor(options);
    ASSERT_NO_FATAL_FAILURE(Launch(options));
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    ASSERT_TRUE(StartNewGame(*game, fontSheet, STEP_TIMEOUT)) << game->Describe();

    const std::vector<std::string> words = Words(BackgroundText());
    ASSERT_GT(words.size(), 10u);
    // The story comes in a random colour: the one whose first word is there.
    auto storyColour = [&](const Image& s) {
        for (int c = 0; c < FONT_VARIANTS; ++c)
            if (TextShown(s, fontSheet, words[0] + " " + words[1], NEWEST_MESSAGE_BOX.left, NEWEST_MESSAGE_BOX.top, c))
                return c;
        return -1;
    };
    Image shot;
    Clock::time_point seen;
    ASSERT_TRUE(TapUntilScreen(
        *game, XK_t, SpaceViewShown, [&](const Image& s) { return storyColour(s) >= 0 && SpaceViewShown(s); },
        Clock::now(), STEP_TIMEOUT, &shot, &seen))
        << game->Describe();
    if (const char* dir = std::getenv("VANTRELL_SCREENSHOT_DIR"))
        shot.SavePng(std::string(dir) + "/story-text.png");

    std::vector<std::string> lines;
    size_t read = ReadBox(shot, fontSheet, words, storyColour(shot), &lines);
    std::string shown;
    for (const std::string& l : lines)
        shown += "\n  " + l;
    EXPECT_EQ(read, words.size()) << "the box shows " << read << " of " << words.size() << " words:" << shown;
    EXPECT_LE(lines.size(), static_cast<size_t>(BOX_LINES));

    int code = -1;
    ASSERT_TRUE(QuitWithEscape(*game, seen + COMMAND_KEY_SETTLE, EXIT_TIMEOUT, &code)) << game->Describe();
    EXPECT_EQ(code, 0) << game->Describe();
}

}  // namespace
}  // namespace e2e
