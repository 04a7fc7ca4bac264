// The title picture of the start-up sequence, on the manual clock.
#include <gtest/gtest.h>

#include <allegro.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "core/entry.h"
#include "engine/graphic.h"
#include "engine/images.h"
#include "platform/clock.h"
#include "platform/process.h"
#include "support/headless.h"

TEST(TitlePicture, ShownAtItsPlaceForMoreThanTwoSeconds)
{
    constexpr uint32_t START = 700000;
    StartHeadlessEngine(START, 1);
    Images[IMAGE_TITLE].Release();
    Images[IMAGE_TITLE].Attach(MakeBitmap(640, 480, 200, 10, 10));
    putpixel(BackBuffer->bitmap, 0, 0, makeacol32(1, 2, 3, 255));  // must be cleared

    ShowTitlePicture();

    BITMAP* frame = BackBuffer->bitmap;
    EXPECT_EQ(Pixel(frame, 80, 60), Rgba32(200, 10, 10, 255));
    EXPECT_EQ(Pixel(frame, 719, 539), Rgba32(200, 10, 10, 255));
    EXPECT_EQ(Pixel(frame, 79, 60), Rgba32(0, 0, 0, 255));
    EXPECT_EQ(Pixel(frame, 720, 539), Rgba32(0, 0, 0, 255));
    EXPECT_EQ(Pixel(frame, 0, 0), Rgba32(0, 0, 0, 255));
    // The wait ends at the first reading more than 2000 ms after its start.
    uint32_t waited = ManualClockValue() - START;
    EXPECT_GE(waited, 2001u);
    EXPECT_LE(waited, 2004u);

    Images[IMAGE_TITLE].Release();
    StopHeadlessEngine();
}

TEST(TitlePicture, TheCloseButtonCutsItShort)
{
    StartHeadlessEngine(700000, 0);
    RequestClose();
    ShowTitlePicture();
    EXPECT_LT(ManualClockValue() - 700000, 2001u);
    ClearCloseRequest();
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

TEST(QuitSignals, ASecondSignalEndsTheProcessAtOnce)
{
    EXPECT_EXIT(
        {
            InstallQuitSignals();
            raise(SIGTERM);
            raise(SIGTERM);
            std::exit(0);  // not reached
        },
        testing::KilledBySignal(SIGTERM), "");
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
