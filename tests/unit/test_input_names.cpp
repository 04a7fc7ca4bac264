// The names of every input: the settings file's names as SDL gives them, the
// way back from a name to the code, and the names the screens show.
#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "engine/text.h"
#include "platform/input_names.h"
#include "platform/keys.h"

namespace {

std::string Lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

TEST(InputNames, EveryCodeRoundTripsThroughItsSettingsName)
{
    std::set<std::string> seen;
    for (int i = 0; i < InputCodeCount(); ++i) {
        int vk = InputCodeAt(i);
        std::string name = InputSettingsName(vk);
        SCOPED_TRACE(vk);
        ASSERT_FALSE(name.empty());
        EXPECT_TRUE(seen.insert(Lowered(name)).second) << name << " names two codes";
        EXPECT_EQ(InputFromSettingsName(name), vk) << name;
        EXPECT_EQ(InputFromSettingsName(Lowered(name)), vk) << "letter case aside: " << name;
    }
    for (int vk = FIRST_PAD_KEY; vk <= LAST_PAD_KEY; ++vk)
        EXPECT_FALSE(InputSettingsName(vk).empty()) << "pad code " << vk;
}

// Every key the key layer reads, from SDL's own list of keys, has a name.
TEST(InputNames, EveryKeyTheGameReadsHasANameOfEachKind)
{
    int named = 0;
    for (int scancode = 1; scancode < SDL_NUM_SCANCODES; ++scancode) {
        const char* scancodeName = SDL_GetScancodeName(static_cast<SDL_Scancode>(scancode));
        if (!*scancodeName)
            continue;
        int vk = VirtualKeyForKey(SDL_GetKeyFromName(scancodeName), scancode);
        if (!vk)
            continue;
        ++named;
        EXPECT_FALSE(InputSettingsName(vk).empty()) << scancodeName;
        EXPECT_STRNE(InputScreenName(vk), "") << scancodeName;
    }
    EXPECT_GT(named, 90);
    EXPECT_EQ(InputSettingsName(0), "");
    EXPECT_STREQ(InputScreenName(VKEY_BUTTON_SOUTH - 1), "");
}

TEST(InputNames, NamesAsSdlGivesThemAndAsTheScreensShowThem)
{
    struct Case {
        int vk;
        const char* settings;
        const char* shown;
    };
    const Case cases[] = {
        {VKEY_LEFT, "Left", "LEFT"},
        {VKEY_ENTER, "Return", "ENTER"},
        {VKEY_ESCAPE, "Escape", "ESCAPE"},
        {VKEY_A, "A", "A"},
        {VKEY_7, "7", "7"},
        {VKEY_F5, "F5", "F5"},
        {VKEY_SHIFT, "Left Shift", "SHIFT"},
        {VKEY_PAD_1, "Keypad 1", "KEYPAD 1"},
        {VKEY_SEMICOLON, ";", "SEMICOLON"},
        {VKEY_STOP, ".", "FULL STOP"},
        {VKEY_BUTTON_SOUTH, "Pad a", "A BUTTON"},
        {VKEY_BUTTON_EAST, "Pad b", "B BUTTON"},
        {VKEY_BUTTON_START, "Pad start", "START"},
        {VKEY_BUTTON_LEFT_SHOULDER, "Pad leftshoulder", "LB"},
        {VKEY_BUTTON_DPAD_UP, "Pad dpup", "D-PAD UP"},
        {VKEY_BUTTON_RIGHT_TRIGGER, "Pad righttrigger", "RT"},
        {VKEY_STICK_UP, "Pad -lefty", "STICK UP"},
        {VKEY_STICK_RIGHT, "Pad +leftx", "STICK RIGHT"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InputSettingsName(c.vk), c.settings);
        EXPECT_STREQ(InputScreenName(c.vk), c.shown);
    }
}

TEST(InputNames, OtherNamesOfKeysAndUnknownNames)
{
    struct Case {
        const char* name;
        int vk;
    };
    const Case cases[] = {
        {"Right Shift", VKEY_SHIFT},  // SDL's names of the keys that share a code
        {"Right Ctrl", VKEY_CONTROL},
        {"Keypad Enter", VKEY_ENTER},
        {"RETURN", VKEY_ENTER},
        {"pad A", VKEY_BUTTON_SOUTH},
        {"Caps Lock", 0},  // a key the game does not read
        {"Pad", 0},
        {"Pad z", 0},
        {"Pad lefty", 0},  // a whole stick axis is no input
        {"", 0},
        {"Nonsense", 0},
        {"Left ", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputFromSettingsName(c.name), c.vk) << '"' << c.name << '"';
}

// The screens write names with the font's glyphs (capitals, digits, signs)
// in the tutorial's key column.
TEST(InputNames, ScreenNamesAreShortCapitalsOfTheFont)
{
    std::set<std::string> seen;
    for (int i = 0; i < InputCodeCount(); ++i) {
        std::string shown = InputScreenName(InputCodeAt(i));
        SCOPED_TRACE(shown);
        EXPECT_FALSE(shown.empty());
        EXPECT_LE(shown.size(), 13u);
        EXPECT_TRUE(seen.insert(shown).second) << "two codes show alike";
        for (char c : shown) {
            EXPECT_GE(c, GLYPH_FIRST);
            EXPECT_LE(c, GLYPH_LAST);
            EXPECT_FALSE(std::islower(static_cast<unsigned char>(c)));
        }
    }
}
