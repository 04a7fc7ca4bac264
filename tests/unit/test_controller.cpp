// Game controllers through SDL's own game controller layer: virtual pads
// (SDL_JoystickAttachVirtualEx with the game controller layout) that SDL maps
// and turns into controller events, read by the key layer's pass as keys are.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/controller.h"
#include "platform/keys.h"
#include "support/virtual_pad.h"
#include "platform/window.h"

namespace {

// Log lines of the controller layer, gathered by Capture and searched by Logged. The vector is
// shared by every test here and outlives each of them, so SetUp empties it before installing the
// listener, and a test that wants only the lines of its next step clears it again.
std::vector<std::string> LoggedLines;

// Copies the text into a string of its own, so the lines can still be searched after the layer's
// buffer has gone.
void Capture(const char* line) { LoggedLines.push_back(line); }

// Matches on the start of a line only, so a test can leave out a tail it does not care about:
// "Game controller opened: Swapped pad" is found whatever follows the name. A logged line shorter
// than the text asked for does not match.
bool Logged(const std::string& start)
{
    for (const std::string& line : LoggedLines)
        if (line.compare(0, start.size(), start) == 0)
            return true;
    return false;
}

// The window's key path, with SDL's controller layer started and no window:
// BeginKeyPass then reads the controllers' events alone.
class ControllerTest : public ::testing::Test {
protected:
    // The controllers are reset before the listener goes in, so closing what an earlier test left
    // cannot reach this test's log. The window keys are chosen and old presses dropped before the
    // layer starts, so a test begins with nothing held and the keyboard as the last device.
    void SetUp() override
    {
        LoggedLines.clear();
        ResetControllers();
        SetControllerLogListener(Capture);
        UseWindowKeys();
        InstallFocusTracking();
        DropKeyPresses();
        ResetLastInputDevice();
        // A fatal failure here makes GoogleTest skip the test body, but TearDown still runs and
        // puts the key layer back.
        ASSERT_TRUE(StartControllers()) << SDL_GetError();
    }
    // The key source, the focus and the last device belong to the whole process, so they go back
    // to scripted keys, focused and keyboard for the tests of other fixtures. The focus is set
    // here too because a test may stop at a failed assertion while it is away.
    void TearDown() override
    {
        ResetControllers();
        ReleaseWindowKeys();
        DropKeyPresses();
        SetWindowFocused(true);
        UseScriptedKeys();
        ResetLastInputDevice();
    }

    // A pad plugged in and opened by the controller layer.
    std::unique_ptr<VirtualPad> PlugIn(const char* name = "Vantrell test pad")
    {
        // Counted relative to the pads already open, so the helper also serves for a second pad.
        int before = OpenControllerCount();
        auto pad = std::make_unique<VirtualPad>(name);
        // A pad is opened by an input pass, not by being attached. This uses up a pass, so
        // whatever a test presses afterwards is seen first by the test's own BeginInputPass.
        BeginInputPass();
        EXPECT_EQ(OpenControllerCount(), before + 1);
        return pad;
    }

    // Compares the whole value, so a state with any bit besides 0x8000 set would not count as
    // held.
    static bool Held(int vk) { return PlatformKeyState(vk) == 0x8000; }
};

// Sums the presses of every code from FIRST_PAD_KEY to LAST_PAD_KEY, both included. Subtracting
// one code's KeyPresses from it leaves the presses of all the others, which is how the tests
// notice a stray code.
int PadPressesThisPass()
{
    int count = 0;
    for (int vk = FIRST_PAD_KEY; vk <= LAST_PAD_KEY; ++vk)
        count += KeyPresses(vk);
    return count;
}

// Pairs a button as SDL names it with the one key code its press must give.
struct ButtonCase {
    int button;  // SDL_GameControllerButton
    int vk;
};
const ButtonCase BUTTONS[] = {
    {SDL_CONTROLLER_BUTTON_A, VKEY_BUTTON_SOUTH},
    {SDL_CONTROLLER_BUTTON_B, VKEY_BUTTON_EAST},
    {SDL_CONTROLLER_BUTTON_X, VKEY_BUTTON_WEST},
    {SDL_CONTROLLER_BUTTON_Y, VKEY_BUTTON_NORTH},
    {SDL_CONTROLLER_BUTTON_BACK, VKEY_BUTTON_BACK},
    {SDL_CONTROLLER_BUTTON_GUIDE, VKEY_BUTTON_GUIDE},
    {SDL_CONTROLLER_BUTTON_START, VKEY_BUTTON_START},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, VKEY_BUTTON_LEFT_STICK},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, VKEY_BUTTON_RIGHT_STICK},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, VKEY_BUTTON_LEFT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, VKEY_BUTTON_RIGHT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, VKEY_BUTTON_DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, VKEY_BUTTON_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, VKEY_BUTTON_DPAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, VKEY_BUTTON_DPAD_RIGHT},
};

}  // namespace

TEST_F(ControllerTest, AButtonTappedWithinOnePassIsOnePressAndHeldForThatPass)
{
    auto pad = PlugIn();
    for (const ButtonCase& c : BUTTONS) {
        SCOPED_TRACE(c.button);
        // Down and up are both queued before the pass, so a layer that looked only at the button's
        // final state would miss the tap.
        pad->Button(c.button, true);
        pad->Button(c.button, false);
        BeginInputPass();
        EXPECT_EQ(KeyPresses(c.vk), 1);
        EXPECT_EQ(PadPressesThisPass(), 1) << "no other code";
        EXPECT_TRUE(Held(c.vk));
        // The pass also keeps its presses as a list, which must hold this one code and nothing
        // else.
        ASSERT_EQ(PassPressCount(), 1);
        EXPECT_EQ(PassPressAt(0), c.vk);
        BeginInputPass();
        EXPECT_EQ(KeyPresses(c.vk), 0);
        // SDL itself holds a guide button tapped quicker than its shortest
        // guide press (250 ms) for that long.
        if (c.button != SDL_CONTROLLER_BUTTON_GUIDE) {
            EXPECT_FALSE(Held(c.vk));
        }
    }
}

TEST_F(ControllerTest, AButtonHeldStaysHeldWithoutPressingAgain)
{
    auto pad = PlugIn();
    pad->Button(SDL_CONTROLLER_BUTTON_START, true);
    BeginInputPass();
    EXPECT_EQ(KeyPresses(VKEY_BUTTON_START), 1);
    // The press was counted in the pass above; these three bring no new event, so only the held
    // state may last.
    for (int pass = 0; pass < 3; ++pass) {
        BeginInputPass();
        EXPECT_TRUE(Held(VKEY_BUTTON_START));
        EXPECT_EQ(KeyPresses(VKEY_BUTTON_START), 0);
    }
    pad->Button(SDL_CONTROLLER_BUTTON_START, false);
    BeginInputPass();
    EXPECT_FALSE(Held(VKEY_BUTTON_START));
}

namespace {

// Values of one axis, one pass each, and what the code of a direction did.
struct AnalogCase {
    // Printed by SCOPED_TRACE to tell which case failed.
    const char* what;
    int axis;
    bool trigger;  // values on the trigger's scale (0 to 32767)
    std::vector<int> values;
    // The code the case watches; presses and heldAtEnd are about this one alone.
    int vk;
    int presses;  // over all the passes
    bool heldAtEnd;
    // Catches an input that also presses a neighbour, such as the opposite direction of the same
    // axis.
    int otherPresses;  // presses of every other pad code
};

// The values bracket the thresholds. On the stick 16000 presses nothing and 17000 does; once
// pushed, 11500 still holds and 2000 lets go, so 20000, 12000, 17000, 11500, 30000, 12000 is one
// press. On a trigger 12000 does not press and 20000 does. Going from -32768 straight to 32767
// presses left once and releases it, and the one other press is the right direction.
const AnalogCase ANALOG_CASES[] = {
    {"noise around rest", SDL_CONTROLLER_AXIS_LEFTY, false, {3000, -3000, 8000, -8000, 12000, -12000, 16000, -16000, 0},
     VKEY_STICK_UP, 0, false, 0},
    {"pushed up past the threshold", SDL_CONTROLLER_AXIS_LEFTY, false, {-20000}, VKEY_STICK_UP, 1, true, 0},
    {"pushed down", SDL_CONTROLLER_AXIS_LEFTY, false, {32767}, VKEY_STICK_DOWN, 1, true, 0},
    {"pushed left", SDL_CONTROLLER_AXIS_LEFTX, false, {-32768}, VKEY_STICK_LEFT, 1, true, 0},
    {"pushed right", SDL_CONTROLLER_AXIS_LEFTX, false, {17000}, VKEY_STICK_RIGHT, 1, true, 0},
    {"wobbling between the thresholds once pushed", SDL_CONTROLLER_AXIS_LEFTX, false,
     {20000, 12000, 17000, 11500, 30000, 12000}, VKEY_STICK_RIGHT, 1, true, 0},
    {"back to rest lets go", SDL_CONTROLLER_AXIS_LEFTX, false, {20000, 2000}, VKEY_STICK_RIGHT, 1, false, 0},
    {"pushed twice", SDL_CONTROLLER_AXIS_LEFTX, false, {20000, 0, 20000}, VKEY_STICK_RIGHT, 2, true, 0},
    {"from full left to full right", SDL_CONTROLLER_AXIS_LEFTX, false, {-32768, 32767}, VKEY_STICK_LEFT, 1,
     false, 1},
    {"the right stick presses nothing", SDL_CONTROLLER_AXIS_RIGHTX, false, {32767, -32768}, VKEY_STICK_RIGHT,
     0, false, 0},
    {"a trigger pulled half way", SDL_CONTROLLER_AXIS_TRIGGERLEFT, true, {20000}, VKEY_BUTTON_LEFT_TRIGGER, 1,
     true, 0},
    {"a trigger touched lightly", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, true, {6000, 12000, 3000},
     VKEY_BUTTON_RIGHT_TRIGGER, 0, false, 0},
    {"a trigger let go", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, true, {32767, 12000, 1000}, VKEY_BUTTON_RIGHT_TRIGGER,
     1, false, 0},
};

}  // namespace

TEST_F(ControllerTest, StickAndTriggersPressPastTheThresholdWithHysteresis)
{
    for (const AnalogCase& c : ANALOG_CASES) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh pad, so a stick left pushed by one case cannot count as already
        // held in the next.
        auto pad = PlugIn();
        int presses = 0, others = 0;
        for (int value : c.values) {
            if (c.trigger)
                pad->Trigger(c.axis, value);
            else
                pad->Axis(c.axis, value);
            // One pass for each value, because KeyPresses covers a single pass and has to be added
            // up as the values go by.
            BeginInputPass();
            presses += KeyPresses(c.vk);
            others += PadPressesThisPass() - KeyPresses(c.vk);
        }
        // A code pressed in a pass counts as held for that pass even if it was let go at once, so
        // the held state is read after a pass without new input.
        BeginInputPass();
        EXPECT_EQ(presses, c.presses);
        EXPECT_EQ(Held(c.vk), c.heldAtEnd);
        EXPECT_EQ(others, c.otherPresses);
        // The pad must be closed by a pass before the next case, since PlugIn expects the count of
        // open pads to rise by exactly one.
        pad->Unplug();
        BeginInputPass();
    }
}

TEST_F(ControllerTest, AnInputOffItsRestAtThePlugInPressesNothingUntilItRests)
{
    // Made directly rather than with PlugIn, whose pass would open the pad while its stick was
    // still at rest.
    VirtualPad pad;
    // (SDL's virtual pad reports a trigger only from its first update after
    // the plug-in on, so the stick stands for every analog input here: they
    // share one rule.)
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    BeginInputPass();  // opened now, the stick already to the left
    ASSERT_EQ(OpenControllerCount(), 1);
    // Both this value and the next lie well past the press threshold, yet neither may press, since
    // the stick has not been at rest since the pad was opened.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -25000);
    BeginInputPass();
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    BeginInputPass();
    EXPECT_EQ(KeyPresses(VKEY_STICK_LEFT), 0);
    EXPECT_FALSE(Held(VKEY_STICK_LEFT));
    EXPECT_EQ(LastInputDevice(), INPUT_KEYBOARD);

    // Rest and push arrive in the same pass and are taken in order, so passing through rest is
    // enough; no pass has to end there.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
    BeginInputPass();
    EXPECT_EQ(KeyPresses(VKEY_STICK_LEFT), 1) << "pushed again from rest";
    EXPECT_EQ(LastInputDevice(), INPUT_CONTROLLER);
}

TEST_F(ControllerTest, AnUnpluggedPadLetsGoAndAPadPluggedInAgainPlays)
{
    auto pad = PlugIn();
    ASSERT_TRUE(Logged("Game controller opened: Vantrell test pad (1 open)"));
    pad->Button(SDL_CONTROLLER_BUTTON_A, true);
    pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    BeginInputPass();
    // The second pass has no new press, so the codes are held by their state and not merely by the
    // press of that pass.
    BeginInputPass();
    ASSERT_TRUE(Held(VKEY_BUTTON_SOUTH));
    ASSERT_TRUE(Held(VKEY_STICK_UP));

    // The pad goes away with A and the stick still down and sends no release, so the layer itself
    // must let go of both.
    pad->Unplug();
    BeginInputPass();
    EXPECT_EQ(OpenControllerCount(), 0);
    EXPECT_FALSE(Held(VKEY_BUTTON_SOUTH));
    EXPECT_FALSE(Held(VKEY_STICK_UP));
    EXPECT_TRUE(Logged("Game controller closed: Vantrell test pad (0 open)"));

    // The new pad has the same name as the old one. Its A button must give a fresh press, with
    // nothing left over from the first pad.
    pad = PlugIn();
    pad->Button(SDL_CONTROLLER_BUTTON_A, true);
    BeginInputPass();
    EXPECT_EQ(KeyPresses(VKEY_BUTTON_SOUTH), 1);
    EXPECT_TRUE(Held(VKEY_BUTTON_SOUTH));
}

TEST_F(ControllerTest, TwoPadsMerge)
{
    auto first = PlugIn("first pad");
    auto second = PlugIn("second pad");
    ASSERT_FALSE(LoggedLines.empty());
    EXPECT_NE(LoggedLines.back().find("(2 open)"), std::string::npos) << LoggedLines.back();

    first->Button(SDL_CONTROLLER_BUTTON_B, true);
    second->Button(SDL_CONTROLLER_BUTTON_B, true);
    second->Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    BeginInputPass();
    // Presses are added over the pads while the held state is shared: two presses of B make 2, but
    // the code is let go only when no pad holds it any more.
    EXPECT_EQ(KeyPresses(VKEY_BUTTON_EAST), 2) << "each pad's press counts";
    EXPECT_EQ(KeyPresses(VKEY_STICK_RIGHT), 1);

    first->Button(SDL_CONTROLLER_BUTTON_B, false);
    BeginInputPass();
    EXPECT_TRUE(Held(VKEY_BUTTON_EAST)) << "the second pad still holds it";
    // Takes away the last holder of B and the only pushed stick, so both codes must drop.
    second->Unplug();
    BeginInputPass();
    EXPECT_FALSE(Held(VKEY_BUTTON_EAST));
    EXPECT_FALSE(Held(VKEY_STICK_RIGHT));

    first->Button(SDL_CONTROLLER_BUTTON_Y, true);
    BeginInputPass();
    EXPECT_EQ(KeyPresses(VKEY_BUTTON_NORTH), 1) << "the first pad plays on";
}

TEST_F(ControllerTest, LosingTheFocusLetsGoOfThePads)
{
    auto pad = PlugIn();
    pad->Button(SDL_CONTROLLER_BUTTON_X, true);
    BeginInputPass();
    ASSERT_TRUE(Held(VKEY_BUTTON_WEST));
    // The focus goes and returns between two passes, so the release has to happen at the change
    // itself; a pass that only looked at the current focus would see no difference.
    SetWindowFocused(false);
    SetWindowFocused(true);
    BeginInputPass();
    EXPECT_FALSE(Held(VKEY_BUTTON_WEST)) << "held when the focus went: released";
    // The pad still has X down, so it must go up first for the next down to be a new press.
    pad->Button(SDL_CONTROLLER_BUTTON_X, false);
    pad->Button(SDL_CONTROLLER_BUTTON_X, true);
    BeginInputPass();
    EXPECT_EQ(KeyPresses(VKEY_BUTTON_WEST), 1);
    EXPECT_TRUE(Held(VKEY_BUTTON_WEST));
}

TEST_F(ControllerTest, TheLastDeviceChangesOnlyOnARealPress)
{
    auto pad = PlugIn();
    // One thing done to the pad or the keyboard, and the device expected after the pass that
    // follows it.
    struct Step {
        const char* what;
        std::function<void()> act;
        InputDevice after;
    };
    // The steps build on each other and must stay in this order. The stick at 25000 changes
    // nothing only because 20000 pushed it earlier: it is still held, so the keyboard stays the
    // last device. Releases, small movements and the right stick change nothing either.
    const Step steps[] = {
        {"at the start", [] {}, INPUT_KEYBOARD},
        {"a button", [&] { pad->Button(SDL_CONTROLLER_BUTTON_A, true); }, INPUT_CONTROLLER},
        {"a key", [] { NoteKeyPressed(SDL_SCANCODE_RETURN, VKEY_ENTER); }, INPUT_KEYBOARD},
        {"the button let go", [&] { pad->Button(SDL_CONTROLLER_BUTTON_A, false); }, INPUT_KEYBOARD},
        {"stick noise", [&] { pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, 12000); }, INPUT_KEYBOARD},
        {"the right stick", [&] { pad->Axis(SDL_CONTROLLER_AXIS_RIGHTY, 32767); }, INPUT_KEYBOARD},
        {"a trigger touched", [&] { pad->Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 9000); }, INPUT_KEYBOARD},
        {"the stick pushed", [&] { pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, 20000); }, INPUT_CONTROLLER},
        {"the key let go", [] { NoteKeyReleased(SDL_SCANCODE_RETURN); }, INPUT_CONTROLLER},
        {"another key", [] { NoteKeyPressed(SDL_SCANCODE_LEFT, VKEY_LEFT); }, INPUT_KEYBOARD},
        {"the stick held", [&] { pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, 25000); }, INPUT_KEYBOARD},
        {"the stick back", [&] { pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, 0); }, INPUT_KEYBOARD},
        {"a trigger pulled", [&] { pad->Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767); }, INPUT_CONTROLLER},
    };
    for (const Step& step : steps) {
        step.act();
        BeginInputPass();
        EXPECT_EQ(LastInputDevice(), step.after) << step.what;
    }
    ResetLastInputDevice();
    EXPECT_EQ(LastInputDevice(), INPUT_KEYBOARD);
}

// Neither opening a pad whose stick is already at 32767 nor moving it to 30000 counts as a press,
// so the device must not switch to the controller.
TEST_F(ControllerTest, AnotherPadPluggedInOffCentreLeavesTheDeviceAsItWas)
{
    NoteKeyPressed(SDL_SCANCODE_SPACE, VKEY_SPACE);
    BeginInputPass();
    VirtualPad pad;
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    BeginInputPass();
    ASSERT_EQ(OpenControllerCount(), 1);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    BeginInputPass();
    EXPECT_EQ(LastInputDevice(), INPUT_KEYBOARD);
    NoteKeyReleased(SDL_SCANCODE_SPACE);
}

// SDL reads the player's SDL_GAMECONTROLLERCONFIG when the layer starts: a
// mapping there that swaps the south and east buttons of the pad wins over
// the one SDL would make.
TEST_F(ControllerTest, TheEnvironmentsMappingIsUsed)
{
    // A mapping line is looked up by GUID, so the test relies on the pad plugged in later having
    // the same one as this short-lived pad.
    std::string guid = VirtualPad().Guid();
    ResetControllers();
    // A mapping gives the GUID, a name and then the bindings. The virtual pad's A is raw button 0,
    // which b:b0 turns into the east button; the name given here is also the one logged at the
    // opening.
    std::string mapping = guid + ",Swapped pad,a:b1,b:b0,leftx:a0,lefty:a1,";
    setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1);
    SetControllerLogListener(Capture);
    bool started = StartControllers();
    // Unset before the assertion, so a failed start cannot leave the mapping in the environment
    // for later tests.
    unsetenv("SDL_GAMECONTROLLERCONFIG");
    ASSERT_TRUE(started);
    auto pad = PlugIn();
    EXPECT_TRUE(Logged("Game controller opened: Swapped pad"));
    pad->Button(SDL_CONTROLLER_BUTTON_A, true);
    BeginInputPass();
    EXPECT_EQ(KeyPresses(VKEY_BUTTON_EAST), 1);
    EXPECT_EQ(KeyPresses(VKEY_BUTTON_SOUTH), 0);
}

namespace {

// Makes a new, empty folder. mkdtemp fills in the X's in place, which is why the path is a
// writable array and not a literal; the result is copied into the string before the array goes. An
// empty string means the folder could not be made.
std::string TempFolder()
{
    char path[] = "/tmp/vantrell-pads-XXXXXX";
    const char* made = mkdtemp(path);
    return made ? made : "";
}

}  // namespace

TEST_F(ControllerTest, TheMappingsFileOfTheSettingsFolderIsUsed)
{
    std::string guid = VirtualPad().Guid();
    ResetControllers();
    SetControllerLogListener(Capture);
    std::string folder = TempFolder();
    ASSERT_FALSE(folder.empty());
    std::string file = folder + "/gamecontrollerdb.txt";

    // No file: nothing to say.
    EXPECT_EQ(LoadControllerMappings(folder), 0) << "not started yet";
    ASSERT_TRUE(StartControllers());
    EXPECT_EQ(LoadControllerMappings(folder), 0);
    EXPECT_TRUE(LoggedLines.empty());

    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the file is loaded. The comment line does not count as a mapping, and x:b0 makes the pad's
    // raw button 0 the west button.
    std::ofstream(file) << "# a comment\n"
                        << guid << ",Mapped from the file,a:b2,x:b0,leftx:a0,lefty:a1,platform:Linux,\n";
    EXPECT_EQ(LoadControllerMappings(folder), 1);
    EXPECT_TRUE(Logged("Game controller mappings: 1 added from " + file));
    auto pad = PlugIn();
    EXPECT_TRUE(Logged("Game controller opened: Mapped from the file"));
    pad->Button(SDL_CONTROLLER_BUTTON_A, true);
    BeginInputPass();
    EXPECT_EQ(KeyPresses(VKEY_BUTTON_WEST), 1);
    pad->Unplug();
    BeginInputPass();

    // The file is read again at the next start.
    ResetControllers();
    SetControllerLogListener(Capture);
    LoggedLines.clear();
    // Loaded before the start this time, with the log just emptied: the mappings must have been
    // added by the time the layer has started.
    LoadControllerMappings(folder);
    ASSERT_TRUE(StartControllers());
    EXPECT_TRUE(Logged("Game controller mappings: 1 added from " + file));

    // What is no file is said so and never read: SDL would take a folder
    // for a file of endless size, and wait on a named pipe for ever.
    unlink(file.c_str());
    mkdir(file.c_str(), 0700);
    LoggedLines.clear();
    // -1 says that something is there but was not read, unlike 0 for a missing file or one that
    // adds nothing.
    EXPECT_EQ(LoadControllerMappings(folder), -1);
    EXPECT_TRUE(Logged("Game controller mappings of " + file + " not read: not a regular file"));
    rmdir(file.c_str());
    // Asserted, because without the pipe the path would be missing and the next check would not
    // test a pipe at all.
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(LoadControllerMappings(folder), -1);
    unlink(file.c_str());

    // A file of lines SDL cannot take adds nothing, and says so.
    std::ofstream(file) << "not a mapping\n";
    LoggedLines.clear();
    // Returns 0 like a missing file, but a file that was read is logged, where a missing one logs
    // nothing.
    EXPECT_EQ(LoadControllerMappings(folder), 0);
    EXPECT_TRUE(Logged("Game controller mappings: 0 added from " + file));
    unlink(file.c_str());
    rmdir(folder.c_str());
}

// Pad codes act as keys in the key layer itself: scripted, scheduled, held by
// several pads, let go by slot.
TEST_F(ControllerTest, PadCodesAreKeysOfTheKeyLayer)
{
    // Slots 2 and 3 are used without any pad plugged in, so this tests the key layer's own record
    // of who holds what.
    NotePadPressed(2, VKEY_BUTTON_START);
    NotePadPressed(3, VKEY_BUTTON_START);
    NotePadPressed(3, VKEY_BUTTON_START);  // reported twice: held once
    NotePadPressed(3, VKEY_A);             // not a pad code
    // Slots count from 0, so the limit itself is the first number out of range.
    NotePadPressed(PAD_SLOT_LIMIT, VKEY_BUTTON_BACK);  // no such slot
    BeginInputPass();
    // One press for each of the two slots; the repeated report from slot 3 adds none.
    EXPECT_EQ(KeyPresses(VKEY_BUTTON_START), 2);
    EXPECT_EQ(KeyPresses(VKEY_A), 0);
    EXPECT_FALSE(Held(VKEY_BUTTON_BACK));
    // Lets go of slot 2 alone. Slot 3 still holds Start, so the code stays down until that slot is
    // released too.
    ReleasePadKeys(2);
    BeginInputPass();
    EXPECT_TRUE(Held(VKEY_BUTTON_START));
    ReleasePadKeys(3);
    BeginInputPass();
    EXPECT_FALSE(Held(VKEY_BUTTON_START));
    NoteKeyPressed(SDL_SCANCODE_A, VKEY_BUTTON_SOUTH);  // a key never stands for a pad code
    EXPECT_FALSE(Held(VKEY_BUTTON_SOUTH));

    UseScriptedKeys();
    // With the clock stopped at 1000, the trigger scheduled for 1500 cannot come due in the first
    // pass.
    UseManualClock(1000, 0);
    PressKey(VKEY_STICK_LEFT);
    ScheduleKey(VKEY_BUTTON_RIGHT_TRIGGER, true, 1500);
    BeginInputPass();
    EXPECT_EQ(KeyPresses(VKEY_STICK_LEFT), 1);
    EXPECT_TRUE(Held(VKEY_STICK_LEFT));
    // A scripted pad code counts as controller input just as a real pad's press does.
    EXPECT_EQ(LastInputDevice(), INPUT_CONTROLLER);
    EXPECT_FALSE(Held(VKEY_BUTTON_RIGHT_TRIGGER));
    // Set to exactly the scheduled time, which is already enough for the key to go down.
    SetManualClock(1500);
    BeginInputPass();
    EXPECT_EQ(KeyPresses(VKEY_BUTTON_RIGHT_TRIGGER), 1);
    EXPECT_TRUE(Held(VKEY_BUTTON_RIGHT_TRIGGER));
    ReleaseKey(VKEY_STICK_LEFT);
    BeginInputPass();
    EXPECT_FALSE(Held(VKEY_STICK_LEFT));
    ReleaseAllKeys();
    // TearDown does not restore the clock, so the test has to do it.
    UseSystemClock();
}
