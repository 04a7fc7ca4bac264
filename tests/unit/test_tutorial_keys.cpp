// Every key a tutorial page lists does something on the screen it is listed
// for. The pages list the same tables the screens poll; this walks every page,
// every list and every key code of it, brings the game to that screen in a
// state where the key has something to do, and runs one real main-loop pass
// with the key held and one without, from the same saved state, the same
// clock and the same random seed. The whole game state after the two passes
// (the saved-game payload, the game and return state, the quit request) must
// differ.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/command_keys.h"
#include "app/main_loop.h"
#include "app/screens.h"
#include "app/tutorial_pages.h"
#include "consoles/comms_console.h"
#include "consoles/manual_console.h"
#include "consoles/navigation_console.h"
#include "consoles/status_console.h"
#include "consoles/weapons_console.h"
#include "crew/crew.h"
#include "deckmap/crew_movement.h"
#include "engine/game_clock.h"
#include "platform/clock.h"
#include "platform/keys.h"
#include "platform/window.h"
#include "play/game_state.h"
#include "play/save_game.h"
#include "screens/tutorial.h"
#include "space/messages.h"
#include "space/space_keys.h"
#include "space/star_system.h"
#include "space/weapons.h"
#include "support/game_world.h"
#include "support/menu_driver.h"
#include "support/route_driver.h"

namespace fs = std::filesystem;

namespace {

struct Snapshot {
    std::vector<uint8_t> payload;
    int gameState;
    int returnState;
    bool quit;

    bool operator==(const Snapshot& o) const
    {
        return payload == o.payload && gameState == o.gameState && returnState == o.returnState && quit == o.quit;
    }
};

Snapshot TakeSnapshot()
{
    return Snapshot{SaveGamePayload(), GameState, ReturnState, QuitRequested};
}

class TutorialKeysTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        std::error_code ec;
        fs::copy(fs::path(VANTRELL_GAME_DIR) / "DAT", "DAT", fs::copy_options::recursive, ec);
        if (ec)
            GTEST_SKIP() << "the game's data was not found in the built game directory";
        // Waits inside a pass (pause, the navigation console's typing) poll
        // the clock; one ms per read lets them end.
        SetManualClockStep(1);
        LoadWorld();
        PlayerShip->repairTime = START_MS + 3600000;  // no repair tick during the checks
    }

    // Seats a crew member at every console, directly: which seat a console
    // needs is the deck map's business, checked by its own tests.
    void SeatEveryOperator()
    {
        ConsoleSlot fields[] = {CONSOLE_STATUS, CONSOLE_COMMS, CONSOLE_NAVIGATION, CONSOLE_WEAPONS, CONSOLE_MANUAL};
        int slot = FIRST_CREW_SLOT;
        for (auto field : fields)
            PlayerShip->operators[field] = &Characters[slot++];
    }

    // A ship in the middle of everything: half a speed step, a heading no key
    // points at, a detector range that can widen and narrow, one weapon
    // armed and ready and the others not, seven messages on the second page.
    void SetUpBusyShip()
    {
        Ship* ship = PlayerShip;
        ship->speed = ship->targetSpeed = 2.5f;
        ship->heading = ship->desiredHeading = 10;
        ship->maxDetectorRange = 4;
        ship->detectorRange = 2;
        ship->weaponArmed[0] = 1;
        ship->weaponState[0] = WeaponReady;
        for (int i = 0; i < 7; ++i)
            PostMessage("A MESSAGE", 0, 0);
        MessageScroll = 2;
    }

    // The game state for list's screen, in which vk has something to do.
    void Prepare(const TutorialKeyList& list, int vk)
    {
        SeatEveryOperator();
        SetUpBusyShip();
        GameState = list.gameState;
        ReturnState = STATE_SPACE_VIEW;
        if (list.keys == DECK_KEYS)
            return PrepareDeckMap(vk);
        if (list.keys == STATUS_KEYS) {
            StatusCursor = 4;
            PlayerShip->systems[StatusCursor] = 1;  // damaged, so Enter can choose it
        } else if (list.keys == NAV_TYPING_KEYS) {
            NavTyping = true;
            NavInput = "AB";
        } else if (list.keys == MANUAL_KEYS) {
            ManualCursor = 2;
        } else if (list.keys == WEAPONS_CONSOLE_KEYS) {
            WeaponsCursor = 2;
        } else if (list.keys == COMMAND_KEYS && KeyHelpHas(COMMAND_KEYS[COMMAND_SPACE_VIEW], vk)) {
            SelectedCrewIndex = 0;  // 0 lets go of a selected crew member
        } else if (list.keys == COMMAND_KEYS) {
            SelectedCrewIndex = -1;
        }
    }

    // The first crew member selected on the deck map; for Space it stands on
    // the manual-control seat.
    void PrepareDeckMap(int vk)
    {
        GameState = STATE_SPACE_VIEW;
        RouteDriver driver;
        ASSERT_TRUE(driver.Select(0)) << driver.Failure();
        if (KeyHelpHas(DECK_KEYS[DECK_SIT_OR_OPEN], vk)) {
            const ConsoleSeat& seat = CONSOLE_SEATS[2];
            PlayerShip->operators[seat.slot] = nullptr;
            ASSERT_TRUE(driver.WalkToCell({seat.column, seat.row})) << driver.Failure();
        }
        driver.Idle(300);
        ASSERT_EQ(GameState, STATE_DECK_MAP);
    }

    // One pass from the saved state with vk held (none for 0).
    Snapshot PassFrom(const std::vector<uint8_t>& saved, uint32_t clock, int vk)
    {
        SetManualClock(clock);
        GameClock.now = clock;
        std::string why;
        EXPECT_TRUE(LoadGamePayload(saved, why)) << why;
        QuitRequested = false;
        GameClock.last = clock - 16;
        std::srand(7);
        if (vk)
            PressKey(vk);
        if (KeyHelpHas(COMMAND_KEYS[COMMAND_PAUSE], vk)) {
            // Let go, press again to end the pause, let go.
            ScheduleKey(vk, false, clock + 250);
            ScheduleKey(vk, true, clock + 400);
            ScheduleKey(vk, false, clock + 450);
        }
        RunMainLoopPass();
        Snapshot after = TakeSnapshot();
        ReleaseAllKeys();
        return after;
    }

    // Every code of a row: its run, its other keys and the pad's codes.
    static std::vector<int> Codes(const KeyHelp& key)
    {
        std::vector<int> codes;
        for (int vk = key.vk; vk != 0 && vk <= key.lastVk; ++vk)
            codes.push_back(vk);
        for (int other : key.otherVks)
            if (other != 0)
                codes.push_back(other);
        return codes;
    }

    // Holds each key code of the row on its screen; adds a failure naming
    // the key for every code that changes nothing.
    void ExpectHandled(const TutorialKeyList& list, const KeyHelp& key)
    {
        for (int vk : Codes(key)) {
            ResetGameTables();
            LoadWorld();
            PlayerShip->repairTime = START_MS + 3600000;
            Prepare(list, vk);
            if (HasFatalFailure())
                return;
            uint32_t clock = ManualClockValue() + 1000;
            SetManualClock(clock);
            GameClock.now = clock;
            // Still no repair in the pass, and no time after the moment of
            // saving, which a saved game never holds.
            PlayerShip->repairTime = clock;
            std::vector<uint8_t> saved = SaveGamePayload();
            Snapshot without = PassFrom(saved, clock, 0);
            Snapshot with = PassFrom(saved, clock, vk);
            EXPECT_FALSE(with == without) << "\"" << key.key << "\" (code " << vk << ") listed under \""
                                          << list.heading << "\" does nothing on that screen";
        }
    }
};

// The tutorial's own keys work while it shows: from page 2, key, Right,
// Escape ends on a different page than Right, Right, Escape (or leaves
// earlier, for Escape and for Enter on the last page).
int TutorialPageAfter(int vk)
{
    uint32_t t = ManualClockValue() + 10;
    auto tap = [&t](int key) {
        ScheduleKey(key, true, t);
        ScheduleKey(key, false, t + 40);
        t += 300;
    };
    tap(VKEY_RIGHT);
    if (vk)
        tap(vk);
    tap(VKEY_RIGHT);
    tap(VKEY_ESCAPE);
    EXPECT_EQ(ShowTutorial(), TUTORIAL_DONE);
    ReleaseAllKeys();
    return TutorialPageShown();
}

}  // namespace

TEST_F(TutorialKeysTest, EveryKeyAPageListsIsHandledOnItsScreen)
{
    int checked = 0;
    for (int p = 0; p < TutorialPageCount(); ++p) {
        const TutorialPage& page = TutorialPages()[p];
        for (int l = 0; l < page.listCount; ++l) {
            const TutorialKeyList& list = page.lists[l];
            for (int k = 0; k < list.count; ++k) {
                SCOPED_TRACE(std::string("page \"") + page.title + "\"");
                if (list.gameState == TUTORIAL_WINDOW_KEYS) {
                    // The window takes these before any screen: its own
                    // rule must take the key as listed, with Alt and not
                    // without (the e2e display test toggles it for real).
                    EXPECT_EQ(list.keys[k].vk, VKEY_ENTER);
                    EXPECT_TRUE(KeyTogglesFullscreen(SDL_SCANCODE_RETURN, KMOD_LALT));
                    EXPECT_TRUE(KeyTogglesFullscreen(SDL_SCANCODE_KP_ENTER, KMOD_RALT));
                    EXPECT_FALSE(KeyTogglesFullscreen(SDL_SCANCODE_RETURN, KMOD_NONE));
                    EXPECT_FALSE(KeyTogglesFullscreen(SDL_SCANCODE_SPACE, KMOD_LALT));
                } else if (list.gameState == 0) {
                    for (int vk : Codes(list.keys[k]))
                        EXPECT_NE(TutorialPageAfter(vk), TutorialPageAfter(0))
                            << "\"" << list.keys[k].key << "\" (code " << vk << ") does nothing in the tutorial";
                } else {
                    ExpectHandled(list, list.keys[k]);
                }
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
}

// The check above can fail: a key the game does not take on a screen, or
// takes on another one, is caught.
TEST_F(TutorialKeysTest, AKeyListedForTheWrongScreenIsCaught)
{
    const KeyHelp unknown[] = {OneKey(VKEY_F5, "F5", "NOTHING ON THE STATUS CONSOLE")};
    const TutorialKeyList wrong = {"SHIP STATUS CONSOLE", STATE_STATUS_CONSOLE, unknown, 1};
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        ExpectHandled(wrong, unknown[0]);
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_NE(std::string(failures.GetTestPartResult(0).message()).find("\"F5\""), std::string::npos);
}
