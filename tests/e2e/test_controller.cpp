// A game controller the real game meets as a player's: a pad made by the
// kernel's uinput, which SDL finds as it finds a pad plugged in. The game
// opens a pad present at its start, opens one plugged in while it runs and
// closes one unplugged, each with its line.
//
// Needs /dev/uinput (the uinput module, and the right to write it); the test
// is skipped with the reason where it cannot be opened.
#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>

#include "game_flow.h"
#include "harness.h"
#include "title_menu.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const Ms START_TIMEOUT = Seconds(30);
const Ms STEP_TIMEOUT = Seconds(10);

// A pad with the buttons, sticks, triggers and d-pad of the common
// controllers, which SDL maps by itself from the events it offers.
class UinputPad {
public:
    explicit UinputPad(const std::string& name)
    {
        fd = open("/dev/uinput", O_WRONLY | O_NONBLOCK);
        if (fd < 0) {
            error = std::string("/dev/uinput cannot be opened: ") + std::strerror(errno);
            return;
        }
        const int keys[] = {BTN_SOUTH, BTN_EAST, BTN_NORTH, BTN_WEST, BTN_TL, BTN_TR,
                            BTN_SELECT, BTN_START, BTN_MODE, BTN_THUMBL, BTN_THUMBR};
        bool ok = ioctl(fd, UI_SET_EVBIT, EV_KEY) == 0 && ioctl(fd, UI_SET_EVBIT, EV_ABS) == 0 &&
                  ioctl(fd, UI_SET_EVBIT, EV_SYN) == 0;
        for (int key : keys)
            ok = ok && ioctl(fd, UI_SET_KEYBIT, key) == 0;
        ok = ok && Axis(ABS_X, -32768, 32767) && Axis(ABS_Y, -32768, 32767) && Axis(ABS_RX, -32768, 32767) &&
             Axis(ABS_RY, -32768, 32767) && Axis(ABS_Z, 0, 255) && Axis(ABS_RZ, 0, 255) &&
             Axis(ABS_HAT0X, -1, 1) && Axis(ABS_HAT0Y, -1, 1);
        uinput_setup setup{};
        setup.id.bustype = BUS_USB;
        setup.id.vendor = 0x7e57;
        setup.id.product = 0x0002;
        setup.id.version = 1;
        std::snprintf(setup.name, sizeof setup.name, "%s", name.c_str());
        ok = ok && ioctl(fd, UI_DEV_SETUP, &setup) == 0 && ioctl(fd, UI_DEV_CREATE) == 0;
        if (!ok) {
            error = std::string("the uinput pad cannot be made: ") + std::strerror(errno);
            close(fd);
            fd = -1;
        }
    }
    ~UinputPad() { Unplug(); }
    UinputPad(const UinputPad&) = delete;
    UinputPad& operator=(const UinputPad&) = delete;

    bool Made() const { return fd >= 0; }

    // The pad's event device in /dev/input, as SDL opens it; empty when the
    // kernel names none.
    std::string EventNode() const
    {
        char sysname[64] = {};
        if (fd < 0 || ioctl(fd, UI_GET_SYSNAME(sizeof sysname), sysname) < 0)
            return {};
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(fs::path("/sys/devices/virtual/input") / sysname, ec))
            if (entry.path().filename().string().rfind("event", 0) == 0)
                return "/dev/input/" + entry.path().filename().string();
        return {};
    }
    // Waits for the event device to show in /dev/input (made by devtmpfs or
    // udev); false when it does not in time.
    bool WaitForEventNode(Ms timeout) const
    {
        auto deadline = Clock::now() + timeout;
        do {
            std::string node = EventNode();
            std::error_code ec;
            if (!node.empty() && fs::exists(node, ec))
                return true;
            std::this_thread::sleep_for(Ms(20));
        } while (Clock::now() < deadline);
        return false;
    }
    const std::string& Error() const { return error; }

    // One input event and the report that ends it: a button (EV_KEY) down
    // or up, the d-pad's hat (EV_ABS ABS_HAT0X or ABS_HAT0Y) at -1, 0 or 1.
    void Send(int type, int code, int value)
    {
        Emit(type, code, value);
        Emit(EV_SYN, SYN_REPORT, 0);
    }
    // A press held a tenth of a second, as a hand does.
    void TapButton(int code)
    {
        Send(EV_KEY, code, 1);
        std::this_thread::sleep_for(Ms(100));
        Send(EV_KEY, code, 0);
    }
    void TapHat(int axis, int value)
    {
        Send(EV_ABS, axis, value);
        std::this_thread::sleep_for(Ms(100));
        Send(EV_ABS, axis, 0);
    }

    void Unplug()
    {
        if (fd < 0)
            return;
        ioctl(fd, UI_DEV_DESTROY);
        close(fd);
        fd = -1;
    }

private:
    void Emit(int type, int code, int value)
    {
        input_event event{};
        event.type = static_cast<__u16>(type);
        event.code = static_cast<__u16>(code);
        event.value = value;
        if (fd >= 0 && write(fd, &event, sizeof event) != static_cast<ssize_t>(sizeof event))
            ADD_FAILURE() << "the uinput event was not written: " << std::strerror(errno);
    }

    bool Axis(int code, int minimum, int maximum)
    {
        uinput_abs_setup abs{};
        abs.code = static_cast<__u16>(code);
        abs.absinfo.minimum = minimum;
        abs.absinfo.maximum = maximum;
        return ioctl(fd, UI_SET_ABSBIT, code) == 0 && ioctl(fd, UI_ABS_SETUP, &abs) == 0;
    }

    int fd = -1;
    std::string error;
};

class ControllerTest : public GameTest {};

TEST_F(ControllerTest, TheGameOpensPadsThatComeAndClosesPadsThatGo)
{
    auto first = std::make_unique<UinputPad>("Vantrell uinput pad");
    if (!first->Made())
        GTEST_SKIP() << first->Error();
    if (!first->WaitForEventNode(Seconds(5)))
        GTEST_SKIP() << "the uinput pad was made, but no event device for it appeared in /dev/input ("
                     << first->EventNode() << "): no program here could read it";

    ASSERT_NO_FATAL_FAILURE(Launch());
    ASSERT_TRUE(game->WaitForWindow(START_TIMEOUT)) << game->Describe();
    size_t at = 0;
    ASSERT_TRUE(game->WaitForStdoutMatch(std::regex("Game controller opened: .* \\(1 open\\)"), START_TIMEOUT,
                                         nullptr, 0, &at))
        << "the pad present at the start\n" << game->Describe();

    UinputPad second("Vantrell second uinput pad");
    ASSERT_TRUE(second.Made()) << second.Error();
    ASSERT_TRUE(game->WaitForStdoutMatch(std::regex("Game controller opened: .* \\(2 open\\)"), STEP_TIMEOUT,
                                         nullptr, at + 1, &at))
        << "a pad plugged in while the game runs\n" << game->Describe();

    first->Unplug();
    ASSERT_TRUE(game->WaitForStdoutMatch(std::regex("Game controller closed: .* \\(1 open\\)"), STEP_TIMEOUT,
                                         nullptr, at + 1, &at))
        << "a pad unplugged\n" << game->Describe();
    EXPECT_TRUE(game->Running()) << game->Describe();
}

// The title menu played from a uinput pad: the d-pad's down and up move the
// highlight, the south button on START NEW GAME starts the game.
class ControllerMenuTest : public TitleMenuTest {};

TEST_F(ControllerMenuTest, AUinputPadMovesTheTitleMenuAndStartsAGame)
{
    UinputPad pad("Vantrell uinput pad");
    if (!pad.Made())
        GTEST_SKIP() << pad.Error();
    if (!pad.WaitForEventNode(Seconds(5)))
        GTEST_SKIP() << "the uinput pad was made, but no event device for it appeared in /dev/input ("
                     << pad.EventNode() << "): no program here could read it";
    ASSERT_NO_FATAL_FAILURE(LaunchToMenu());
    ASSERT_TRUE(game->WaitForStdoutMatch(std::regex("Game controller opened: .* \\(1 open\\)"), START_TIMEOUT))
        << game->Describe();
    auto selected = [this](int item) { return [this, item](const Image& s) { return ShownMenuSelection(s, font) == item; }; };
    pad.TapHat(ABS_HAT0Y, 1);
    ASSERT_TRUE(game->WaitForScreen(selected(MENU_LOAD_SAVED_GAME), STEP_TIMEOUT))
        << "the d-pad's down did not move the highlight" << game->Describe();
    pad.TapHat(ABS_HAT0Y, -1);
    ASSERT_TRUE(game->WaitForScreen(selected(MENU_START_NEW_GAME), STEP_TIMEOUT))
        << "the d-pad's up did not move the highlight" << game->Describe();
    pad.TapButton(BTN_SOUTH);
    ASSERT_TRUE(game->WaitForScreen(SpaceViewShown, START_TIMEOUT))
        << "the south button did not start the game" << game->Describe();
}

}  // namespace
}  // namespace e2e
