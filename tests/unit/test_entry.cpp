// The title picture of the start-up sequence, on the manual clock.
#include <gtest/gtest.h>

#include <allegro.h>
#include <fcntl.h>
#include <unistd.h>

#include <pthread.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/entry.h"
#include "app/main_loop.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "platform/clock.h"
#include "platform/display_loss.h"
#include "platform/process.h"
#include "support/headless.h"

namespace {

bool TitlePictureGone() { return CurrentAppScreen != APP_TITLE_PICTURE; }

// The main loop's passes, paced as in the game, until the title picture has
// handed over to the menu.
void RunTitlePicture() { RunMainLoopUntil(TitlePictureGone); }

// One paced pass of the loop: the picture's end is seen within one.
constexpr uint32_t PASS_MS = 17;

}  // namespace

TEST(TitlePicture, ShownAtItsPlaceForMoreThanTwoSeconds)
{
    constexpr uint32_t START = 700000;
    StartHeadlessEngine(START, 1);
    Images[IMAGE_TITLE].Release();
    Images[IMAGE_TITLE].Attach(MakeBitmap(640, 480, 200, 10, 10));
    putpixel(BackBuffer->bitmap, 0, 0, makeacol32(1, 2, 3, 255));  // must be cleared

    HoldTitlePicture(PresentTitlePicture());

    BITMAP* frame = BackBuffer->bitmap;
    EXPECT_EQ(Pixel(frame, 80, 60), Rgba32(200, 10, 10, 255));
    EXPECT_EQ(Pixel(frame, 719, 539), Rgba32(200, 10, 10, 255));
    EXPECT_EQ(Pixel(frame, 79, 60), Rgba32(0, 0, 0, 255));
    EXPECT_EQ(Pixel(frame, 720, 539), Rgba32(0, 0, 0, 255));
    EXPECT_EQ(Pixel(frame, 0, 0), Rgba32(0, 0, 0, 255));
    // The picture hands over in the first pass more than 2000 ms after it
    // was presented.
    RunTitlePicture();
    uint32_t waited = ManualClockValue() - START;
    EXPECT_GE(waited, 2001u);
    EXPECT_LE(waited, 2001u + PASS_MS + 4);

    // The rest of the set was read while the picture showed.
    ReleaseImageSet();
    StopHeadlessEngine();
}

// The game starts its fonts and sound between showing the picture and
// holding it: that time is part of the two seconds, not added to them.
TEST(TitlePicture, TheTwoSecondsCountFromThePresentation)
{
    constexpr uint32_t START = 700000;
    constexpr uint32_t STARTING_SERVICES_MS = 400;
    StartHeadlessEngine(START, 1);
    Images[IMAGE_TITLE].Release();
    Images[IMAGE_TITLE].Attach(MakeBitmap(640, 480, 200, 10, 10));

    uint32_t presented = PresentTitlePicture();
    EXPECT_EQ(Pixel(BackBuffer->bitmap, 80, 60), Rgba32(200, 10, 10, 255));
    AdvanceManualClock(STARTING_SERVICES_MS);
    HoldTitlePicture(presented);
    RunTitlePicture();
    uint32_t held = ManualClockValue() - presented;
    EXPECT_GE(held, 2001u);
    EXPECT_LE(held, 2001u + PASS_MS + 4);

    ReleaseImageSet();
    StopHeadlessEngine();
}

TEST(TitlePicture, TheCloseButtonCutsItShort)
{
    StartHeadlessEngine(700000, 0);
    RequestClose();
    HoldTitlePicture(PresentTitlePicture());
    RunTitlePicture();
    EXPECT_LT(ManualClockValue() - 700000, 2001u);
    ClearCloseRequest();
    ReleaseImageSet();
    StopHeadlessEngine();
}

// The quit signals only set the request the close button sets, and name
// themselves; they are raised for real at this process.
TEST(QuitSignals, SetTheCloseRequestAndNameTheSignal)
{
    struct Case {
        int signal;
        const char* name;
    };
    const Case cases[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    InstallQuitSignals();
    for (const Case& c : cases) {
        ClearCloseRequest();
        ASSERT_EQ(raise(c.signal), 0);
        EXPECT_TRUE(CloseRequested()) << c.name;
        EXPECT_EQ(QuitSignal(), c.signal);
        EXPECT_STREQ(QuitSignalName(QuitSignal()), c.name);
    }
    ClearCloseRequest();
    for (const Case& c : cases)
        signal(c.signal, SIG_DFL);
}

// A logout sends SIGTERM and SIGHUP within a millisecond: further signals
// before the quit save has ended leave the game on its way to that save;
// after it, one ends the process at once, still with exit code 0.
TEST(QuitSignals, FurtherSignalsNeverCutTheQuitSaveShortAndHurryOnlyWhatFollows)
{
    EXPECT_EXIT(
        {
            InstallQuitSignals();
            raise(SIGTERM);
            raise(SIGHUP);
            raise(SIGTERM);
            raise(SIGINT);
            if (!CloseRequested() || QuitSignal() != SIGTERM || QuitSaveDone())
                std::_Exit(3);
            MarkQuitSaveDone();
            raise(SIGINT);
            std::_Exit(4);  // not reached: the signal after the save ends the process
        },
        testing::ExitedWithCode(0), "");
}

TEST(StandardDescriptors, ClosedOnesAreReopenedBeforeAnyFileIsOpened)
{
    // In a child: close standard output and error, reopen, then open a file;
    // it must not land on descriptor 1 or 2.
    EXPECT_EXIT(
        {
            close(1);
            close(2);
            ReopenClosedStandardDescriptors();
            int fd = open("/dev/null", O_RDONLY);
            std::_Exit(fd > 2 && fcntl(1, F_GETFD) != -1 && fcntl(2, F_GETFD) != -1 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(BrokenPipe, WritingToAPipeWithoutAReaderDoesNotEndTheProcess)
{
    EXPECT_EXIT(
        {
            IgnoreBrokenPipe();
            int ends[2];
            if (pipe(ends) != 0)
                std::_Exit(2);
            close(ends[0]);
            ssize_t n = write(ends[1], "x", 1);
            std::_Exit(n == -1 && errno == EPIPE ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Losing the display: Xlib calls the handler on whichever thread meets the
// dead connection, mostly Allegro's window thread while the game thread is
// in the middle of a frame. The game's ending (the save) must not run while
// the game thread changes the game: the game thread takes it on itself at
// its next drawing to the screen; the other thread runs it only when the game
// thread is stuck drawing (waiting on the dead connection) or never draws
// (a pause), after DISPLAY_LOSS_HANDOFF_MS. Each case runs in a child, as the
// ending exits the process.
namespace {

using SteadyClock = std::chrono::steady_clock;

std::atomic<bool> changingGame{false};
std::atomic<int64_t> lossAtMs{0};
pthread_t gameThreadId;

int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now().time_since_epoch()).count();
}

void SpinMs(double ms)
{
    SteadyClock::time_point until = SteadyClock::now() + std::chrono::microseconds(static_cast<int64_t>(ms * 1000));
    while (SteadyClock::now() < until) {
    }
}

// The game's ending in these children: says where and when it ran.
void ReportEnding()
{
    bool onGameThread = pthread_equal(pthread_self(), gameThreadId);
    std::fprintf(stderr, "ended on the %s thread after %lld ms%s\n", onGameThread ? "game" : "other",
                 static_cast<long long>(NowMs() - lossAtMs.load()), changingGame.load() ? " mid-change" : "");
}

void StartGameThread()
{
    gameThreadId = pthread_self();
    InstallDisplayLossHandler(ReportEnding);
}

// As Xlib on Allegro's window thread.
void LoseDisplayOnAnotherThread()
{
    lossAtMs.store(NowMs());
    std::thread([] { HandleDisplayLoss(); }).detach();
}

}  // namespace

TEST(DisplayLoss, TheGameIsEndedOnlyWhereItIsNotChanging)
{
    struct Case {
        const char* name;
        void (*gameThread)();  // loses the display in its own time
        const char* ending;  // what the child writes, as a regular expression
    };
    const Case cases[] = {
        // Mostly the game thread at its next drawing; the other thread when
        // it finds the game thread drawing. Never while the game changes.
        {"frames go on",
         [] {
             LoseDisplayOnAnotherThread();
             for (;;) {
                 changingGame = true;
                 SpinMs(2);
                 changingGame = false;
                 EnterScreenUpdate();
                 SpinMs(0.2);
                 LeaveScreenUpdate();
             }
         },
         "ended on the (game|other) thread after [0-9]+ ms\n"},
        {"the game thread is stuck drawing: the other thread ends it at once",
         [] {
             EnterScreenUpdate();
             LoseDisplayOnAnotherThread();
             for (;;)
                 pause();
         },
         "ended on the other thread after [0-9]{1,3} ms\n"},
        {"the game thread never draws (a pause): the other thread ends it after the hand-off time",
         [] {
             LoseDisplayOnAnotherThread();
             for (;;)
                 SleepMs(1);
         },
         "ended on the other thread after 2[0-9]{3} ms\n"},
        {"the game thread meets the lost display itself",
         [] {
             lossAtMs.store(NowMs());
             HandleDisplayLoss();
         },
         "ended on the game thread after [0-9]+ ms\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                StartGameThread();
                c.gameThread();
            },
            testing::ExitedWithCode(0), c.ending);
    }
}
