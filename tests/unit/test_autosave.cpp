// Autosave on real main-loop passes and the manual clock: a save after the
// interval of play that loads back to the moment it was made; none when off;
// a pause is not play; a failed write is logged once per attempt, keeps the
// older save and is tried again at the next interval; the newest payload is
// the one that lands, and the quit save is always the last one written.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/command_keys.h"
#include "app/main_loop.h"
#include "config/settings.h"
#include "engine/game_clock.h"
#include "engine/save_io.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "play/autosave.h"
#include "play/game_state.h"
#include "play/new_game.h"
#include "play/save_game.h"
#include "space/messages.h"
#include "space/star_system.h"
#include "support/game_world.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t MINUTE_MS = 60000;
// Passes of 200 ms keep these tests short; every step of the play clock
// counts whole.
constexpr uint32_t PASS_MS = 200;

class AutosaveTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        LoadWorld();
        GameState = STATE_SPACE_VIEW;
        ResetMainLoop();
        RunMainLoopPass();  // the first pass: its clock step is the title menu's
    }

    // Passes of PASS_MS until ms of play have been added.
    void Play(int64_t ms)
    {
        for (int64_t played = 0; played < ms; played += PASS_MS) {
            AdvanceManualClock(PASS_MS);
            RunMainLoopPass();
        }
    }

    // The saved game on the disk, loaded over the running one.
    LoadResult LoadFromDisk()
    {
        DiscardGame();
        return LoadSavedGame();
    }
};

}  // namespace

TEST_F(AutosaveTest, AfterTheIntervalOfPlayASaveExistsAndLoads)
{
    SetSetting(SETTING_AUTOSAVE, 1);
    Play(MINUTE_MS - PASS_MS);
    FinishSaveWrites();
    EXPECT_EQ(SaveWriterStatistics().handedOver, 0) << "a pass before the minute is up";
    EXPECT_FALSE(fs::exists(SaveFileName));

    PlayerShip->x = 4321.5;
    PlayerShip->heading = 77;
    Play(PASS_MS);
    const double x = PlayerShip->x;  // as the pass left it, when the payload was made
    const int heading = PlayerShip->heading;
    FinishSaveWrites();
    EXPECT_EQ(SaveWriterStatistics().written, 1);
    ASSERT_TRUE(fs::is_regular_file(SaveFileName));
    EXPECT_FALSE(fs::exists(std::string(SaveFileName) + ".tmp"));
    EXPECT_EQ(AutosavePlayTimeMs(), 0) << "the next interval starts at the save";

    ASSERT_EQ(LoadFromDisk(), LOAD_RESUMED);
    EXPECT_EQ(PlayerShip->x, x);
    EXPECT_EQ(PlayerShip->heading, heading);

    // The next one a whole interval later, not before.
    ResetMainLoop();
    RunMainLoopPass();
    Play(MINUTE_MS - PASS_MS);
    FinishSaveWrites();
    EXPECT_EQ(SaveWriterStatistics().handedOver, 0);
    Play(PASS_MS);
    FinishSaveWrites();
    EXPECT_EQ(SaveWriterStatistics().written, 1);
}

TEST_F(AutosaveTest, OffMeansNoSaveAndTheDefaultIsTwoMinutes)
{
    Play(3 * MINUTE_MS);
    FinishSaveWrites();
    EXPECT_EQ(SaveWriterStatistics().handedOver, 0);
    EXPECT_FALSE(fs::exists(SaveFileName));

    // Switched on, the first save is a whole interval away.
    SetSetting(SETTING_AUTOSAVE, SettingInfo(SETTING_AUTOSAVE).defaultValue);
    Play(2 * MINUTE_MS - PASS_MS);
    FinishSaveWrites();
    EXPECT_FALSE(fs::exists(SaveFileName));
    Play(PASS_MS);
    FinishSaveWrites();
    EXPECT_TRUE(fs::exists(SaveFileName));
}

// Every step of the play clock is play, however long; a pause of any
// length adds nothing, as the play clock stands still under it.
TEST_F(AutosaveTest, APauseIsNotPlayTime)
{
    SetSetting(SETTING_AUTOSAVE, 30);
    struct Step {
        uint32_t ms;
        int64_t counted;
    };
    const Step steps[] = {{16, 16}, {0, 0}, {250, 250}, {251, 251}, {17, 17}};
    for (const Step& s : steps) {
        int64_t before = AutosavePlayTimeMs();
        AdvanceManualClock(s.ms);
        RunMainLoopPass();
        EXPECT_EQ(AutosavePlayTimeMs() - before, s.counted) << "a pass of " << s.ms << " ms";
    }
    for (uint32_t pauseMs : {1000u, 10u * 60000u}) {
        int64_t before = AutosavePlayTimeMs();
        PressKey(VKEY_P);
        LastActionTime = 0;
        AdvanceManualClock(16);
        RunMainLoopPass();
        ReleaseKey(VKEY_P);
        ASSERT_TRUE(GamePaused());
        int64_t pausedAt = AutosavePlayTimeMs();
        AdvanceManualClock(pauseMs);
        RunMainLoopPass();
        PressKey(VKEY_P);
        AdvanceManualClock(16);
        RunMainLoopPass();
        ReleaseKey(VKEY_P);
        AdvanceManualClock(250);
        RunMainLoopPass();
        EXPECT_FALSE(GamePaused());
        AdvanceManualClock(16);
        RunMainLoopPass();
        EXPECT_EQ(pausedAt - before, 16) << "the pass that paused";
        EXPECT_EQ(AutosavePlayTimeMs() - pausedAt, 16) << "a pause of " << pauseMs << " ms counts nothing";
    }
}

TEST_F(AutosaveTest, AFailedWriteIsLoggedOncePerAttemptKeepsTheOlderSaveAndIsTriedAgain)
{
    PlayerShip->x = 111;
    ASSERT_TRUE(SaveGame());
    const std::string older = ReadFile(SaveFileName);
    // A directory with something in it at the temporary name: the write
    // fails, as in a folder that cannot be written (and for root too).
    fs::create_directories(std::string(SaveFileName) + ".tmp/kept");

    SetSetting(SETTING_AUTOSAVE, 1);
    PlayerShip->x = 222;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        Play(MINUTE_MS);
        FinishSaveWrites();
        EXPECT_EQ(SaveWriterStatistics().failed, attempt);
        EXPECT_EQ(CountLogLines("Warning: The game could not be autosaved: cannot remove the directory"), attempt)
            << "one line per attempt";
        EXPECT_EQ(ReadFile(SaveFileName), older) << "the older save stays as it was";
    }

    fs::remove_all(std::string(SaveFileName) + ".tmp");
    Play(MINUTE_MS);
    FinishSaveWrites();
    EXPECT_EQ(SaveWriterStatistics().written, 1);
    ASSERT_EQ(LoadFromDisk(), LOAD_RESUMED);
    EXPECT_NE(PlayerShip->x, 111) << "the save of the third interval replaced the older one";
}

// The writer holds one payload waiting at most: whatever it skips, the file
// ends as the last payload handed over.
TEST_F(AutosaveTest, TheNewestPayloadIsTheOneThatLands)
{
    const std::string path = fs::absolute(SaveFileName).string();
    std::vector<uint8_t> last;
    for (int i = 0; i < 40; ++i) {
        PlayerShip->x = 1000 + i;
        last = SaveGamePayload();
        HandSaveToWriter(SaveGamePayload(), path);
    }
    FinishSaveWrites();
    FileWriteCounts counts = SaveWriterStatistics();
    EXPECT_EQ(counts.handedOver, 40);
    EXPECT_EQ(counts.written + counts.replaced, 40);
    EXPECT_EQ(counts.failed, 0);
    std::vector<uint8_t> file;
    std::string why;
    bool missing = false;
    ASSERT_TRUE(ReadWholeFile(path, SAVE_HEADER_SIZE + SAVE_MAX_PAYLOAD, file, why, missing)) << why;
    EXPECT_EQ(file, FrameSavePayload(last));
}

// The quit save waits for an autosave in hand and drops one waiting, so the
// game as quit is what the file holds, however the two meet.
TEST_F(AutosaveTest, TheQuitSaveIsAlwaysTheLastWritten)
{
    const std::string path = fs::absolute(SaveFileName).string();
    for (int round = 0; round < 30; ++round) {
        PlayerShip->x = 500;
        HandSaveToWriter(SaveGamePayload(), path);
        HandSaveToWriter(SaveGamePayload(), path);
        PlayerShip->x = 600 + round;
        ASSERT_TRUE(SaveGame()) << "round " << round;
        ASSERT_EQ(LoadFromDisk(), LOAD_RESUMED) << "round " << round;
        ASSERT_EQ(PlayerShip->x, 600 + round) << "round " << round;
    }
    // Nor did the two writers meet at the temporary name.
    for (const char* line : {"Removed a stale", "could not be saved", "could not be autosaved"})
        EXPECT_EQ(CountLogLines(line), 0) << line;
}

// An autosave makes its payload in the buffer of one written before, longer
// or shorter than the game is now: the bytes are those of a payload made
// afresh, and the buffer's room is kept, not allocated again.
TEST_F(AutosaveTest, APayloadMadeInAHandedBackBufferIsTheFreshPayload)
{
    const std::string path = fs::absolute(SaveFileName).string();
    auto postMessages = [](int count) {
        ResetMessages();
        for (int i = 0; i < count; ++i)
            PostMessage("HOSTILE SHIP " + std::to_string(i) + " IS CLOSING IN", SENDER_HOSTILE_SHIP, 3);
    };
    postMessages(MESSAGE_LIST_LIMIT);
    HandGameToAutosaveWriter(path);
    FinishSaveWrites();
    const size_t longest = SaveGamePayload().size();

    for (int messages : {2, MESSAGE_LIST_LIMIT, 0, MESSAGE_LIST_LIMIT}) {
        SCOPED_TRACE(std::to_string(messages) + " messages");
        postMessages(messages);
        std::vector<uint8_t> buffer = TakeSaveBuffer();
        ASSERT_GE(buffer.capacity(), longest) << "the written payload's buffer was not handed back";
        const uint8_t* room = buffer.data();
        std::vector<uint8_t> payload = SaveGamePayload(std::move(buffer));
        const std::vector<uint8_t> fresh = SaveGamePayload();
        EXPECT_EQ(payload, fresh);
        EXPECT_EQ(payload.data(), room) << "the payload was not made in the buffer handed back";
        // Written, it comes back for the next round.
        HandSaveToWriter(std::move(payload), path);
        FinishSaveWrites();
        std::vector<uint8_t> file;
        std::string why;
        bool missing = false;
        ASSERT_TRUE(ReadWholeFile(path, SAVE_HEADER_SIZE + SAVE_MAX_PAYLOAD, file, why, missing)) << why;
        EXPECT_EQ(file, FrameSavePayload(fresh));
    }
    EXPECT_EQ(SaveWriterStatistics().failed, 0);
}
