// The bytes of a saved game do not change with how the game writes them.
//
// Two files kept in the repository hold what earlier builds wrote: a saved
// game of format version 1 (console_operators.sav, also loaded by the
// saved-game fixture test) and the payload of a busy battle built here field
// by field, with every list of the save filled. Loading the first and saving
// it again gives its payload back byte for byte, with the sections added in
// versions 2 and 3 after it; the busy battle saves to the kept payload. A change to
// the order, the width or the encoding of any field shows here as the first
// byte that differs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "consoles/console_frame.h"
#include "consoles/navigation_console.h"
#include "consoles/weapons_console.h"
#include "crew/crew.h"
#include "deckmap/crew_movement.h"
#include "deckmap/deck_map.h"
#include "engine/game_clock.h"
#include "engine/save_io.h"
#include "play/game_state.h"
#include "play/save_game.h"
#include "space/damage.h"
#include "space/difficulty.h"
#include "space/messages.h"
#include "space/star_system.h"
#include "space/weapons.h"
#include "support/console_screen.h"

namespace fs = std::filesystem;

namespace {

const fs::path FIXTURES = fs::path(VANTRELL_SOURCE_DIR) / "tests" / "fixtures";
const fs::path OPERATORS_SAVE = FIXTURES / "console_operators.sav";
const fs::path BUSY_PAYLOAD = FIXTURES / "busy_battle.payload";

constexpr int64_t SAVED_AT = 5000000;

std::vector<uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

::testing::AssertionResult SameBytes(const std::vector<uint8_t>& kept, const std::vector<uint8_t>& written)
{
    if (kept == written)
        return ::testing::AssertionSuccess();
    size_t i = 0;
    while (i < kept.size() && i < written.size() && kept[i] == written[i])
        ++i;
    return ::testing::AssertionFailure() << "kept " << kept.size() << " bytes, written " << written.size()
                                         << ", first different byte at " << i;
}

class SaveBytesTest : public ConsoleTest {
protected:
    void SetUp() override
    {
        ConsoleTest::SetUp();
        if (IsSkipped())
            return;
        // A patrol of four around the player's start, the rest far away.
        std::ofstream ships("DAT/ships.dat");
        ships << "SCOUT 1900.0 9000.0\nLEADER 1600.0 8700.0\nPORT 1400.0 9300.0\nSTARBOARD 600.0 9250.0\n";
        for (int i = 4; i < HOSTILE_SHIP_COUNT; ++i)
            ships << "FAR " << 90000 + 1000 * i << ".0 90000.0\n";
        ships.close();
        ResetGameTables();
        std::srand(20261216);
        LoadWorld();
        ASSERT_NE(PlayerShip, nullptr);
        GameClock.now = SAVED_AT;
    }

    // Every list the save holds filled, every reference set, times spread
    // over the last moments: ships in each mode with targets and leaders,
    // bolts, beams and explosions, three crew seated at consoles, the doors
    // mid-cycle, messages and the computer log, a planet name typed.
    static void BuildBusyBattle()
    {
        const int32_t modes[] = {ModeAttacking, ModeEvading, ModeReturning, ModeBreakingUp, ModeIdle, ModeAttacking};
        Ship* hostiles[HOSTILE_SHIP_COUNT] = {};
        int n = 0;
        for (Ship* s = ShipList; s; s = s->next) {
            if (s == PlayerShip)
                continue;
            s->mode = modes[n % 6];
            s->modeTime = SAVED_AT - 300 * n;
            s->target = PlayerShip;
            s->leader = n > 0 ? hostiles[0] : nullptr;
            s->speed = 0.5f * n;
            s->heading = 30 * n;
            s->breakupTime = s->mode == ModeBreakingUp ? SAVED_AT - 700 : 0;
            hostiles[n++] = s;
        }
        ASSERT_EQ(n, HOSTILE_SHIP_COUNT);
        PlayerShip->weaponState[0] = WeaponFiring;
        PlayerShip->weaponState[1] = WeaponCharging;
        PlayerShip->weaponTime[1] = SAVED_AT - 1200;
        PlayerShip->weaponArmed[2] = 1;
        PlayerShip->banks[3] = FULL_BANK / 3;

        for (int i = 0; i < 12; ++i) {
            Bolt* b = new Bolt();
            b->x = PlayerShip->x - 380 + 38.5 * i;
            b->y = PlayerShip->y + 100 + (i % 5) * 30;
            b->speed = 6.25f;
            b->fireTime = SAVED_AT - 40 * i;
            b->state = 1;
            b->direction = (i * 18) % 360;
            b->target = PlayerShip;
            b->owner = hostiles[i % n];
            b->next = BoltList;
            BoltList = b;
        }
        for (int i = 0; i < 4; ++i) {
            Beam* b = new Beam();
            b->tailX = PlayerShip->x - 300 + 120 * i;
            b->tailY = PlayerShip->y - 280;
            b->headX = b->tailX + 60;
            b->headY = b->tailY + 20;
            b->speed = 10.0f;
            b->fireTime = SAVED_AT - 100 * i;
            b->state = BeamFlying;
            b->direction = 340;
            b->weapon = i % SHIP_WEAPON_COUNT;
            b->tailLessX = 1;
            b->owner = i == 0 ? PlayerShip : hostiles[i % n];
            b->next = BeamList;
            BeamList = b;
        }
        const int32_t sizes[3] = {EXPLOSION_SMALL, EXPLOSION_MEDIUM, EXPLOSION_LARGE};
        for (int i = 0; i < 9; ++i)
            AddExplosion(PlayerShip->x - 390 + 26 * i, PlayerShip->y - 150 + (i % 6) * 50, sizes[i % 3]);

        for (int i = 0; i < 3; ++i) {
            CrewMember* m = RosterMember(i);
            const ConsoleSeat& seat = CONSOLE_SEATS[i];
            for (MapNode* node = DeckMaps[MAP_SLOT_SHIP].nodes; node; node = node->next)
                if (node->kind == NodeSeat && node->column == seat.column && node->row == seat.row) {
                    node->state = 1;
                    m->seat = node;
                }
            ASSERT_NE(m->seat, nullptr) << "no seat at console " << i;
            m->posture = POSTURE_SEATED;
            m->x = seat.column * MAP_CELL_SIZE + 16;
            m->y = seat.row * MAP_CELL_SIZE + 16;
            PlayerShip->operators[seat.slot] = m;
            m->ship = PlayerShip;
        }
        int door = 0;
        for (MapNode* node = DeckMaps[MAP_SLOT_SHIP].nodes; node; node = node->next)
            if (node->kind == NodeDoor) {
                node->state = 1 + door % 8;
                node->triggerTime = SAVED_AT - 50 * (door++ % 7);
            }
        ASSERT_GT(door, 0);

        for (int i = 0; i < MESSAGE_LIST_LIMIT + COMPUTER_LOG_LINES; ++i) {
            PostMessage("HOSTILE SHIP " + std::to_string(i) + " IS CLOSING IN", SENDER_HOSTILE_SHIP, i % 7);
            PostMessage("HULL DAMAGE " + std::to_string(i), SENDER_PLAYER_SHIP, 3);
        }
        LastMessageTime = SAVED_AT - 20;
        WeaponsCursor = 2;
        NavTyping = true;
        NavInput = "EARTH";
        NavLastKey = 'H';
        NavLastKeyTime = SAVED_AT - 90;
        ConsoleButtonLit[1] = true;
        ConsoleButtonTime[1] = SAVED_AT - 60;
        GameState = STATE_DECK_MAP;
        LastActionTime = SAVED_AT - 400;
    }
};

// Not a check: writes the busy battle's payload from the running build when
// asked to, for a deliberate change of the format.
TEST_F(SaveBytesTest, WriteTheBusyPayloadWhenAsked)
{
    const char* out = std::getenv("VANTRELL_WRITE_PAYLOAD_FIXTURE");
    if (!out || !*out)
        GTEST_SKIP() << "set VANTRELL_WRITE_PAYLOAD_FIXTURE to write the busy battle's payload";
    ASSERT_NO_FATAL_FAILURE(BuildBusyBattle());
    const std::vector<uint8_t> payload = SaveGamePayload();
    std::ofstream file(out, std::ios::binary);
    file.write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
    ASSERT_TRUE(file.good());
}

TEST_F(SaveBytesTest, ABusyBattleSavesToTheKeptPayload)
{
    const std::vector<uint8_t> kept = ReadBytes(BUSY_PAYLOAD);
    ASSERT_FALSE(kept.empty()) << BUSY_PAYLOAD << " is missing";
    ASSERT_NO_FATAL_FAILURE(BuildBusyBattle());
    EXPECT_TRUE(SameBytes(kept, SaveGamePayload()));
    // Again, as an autosave every few minutes saves the same game again.
    EXPECT_TRUE(SameBytes(kept, SaveGamePayload()));

    // What it holds loads, and saves to the same bytes.
    std::string why;
    ASSERT_TRUE(LoadGamePayload(kept, why)) << why;
    EXPECT_TRUE(SameBytes(kept, SaveGamePayload()));
}

// The kept save is of format version 1, before the battle's counters: saved
// again it is the same payload with the counters' section after it, all 0,
// and the difficulty's, at the default level.
TEST_F(SaveBytesTest, AnEarlierBuildsSaveLoadsAndSavesBackToTheSameBytes)
{
    std::vector<uint8_t> payload;
    std::string why;
    uint32_t version = 0;
    ASSERT_TRUE(UnframeSavePayload(ReadBytes(OPERATORS_SAVE), payload, why, &version)) << OPERATORS_SAVE << ": " << why;
    ASSERT_EQ(version, 1u);
    std::error_code ec;
    fs::copy_file(OPERATORS_SAVE, SaveFileName, fs::copy_options::overwrite_existing, ec);
    ASSERT_FALSE(ec) << ec.message();
    ASSERT_EQ(LoadSavedGame(), LOAD_RESUMED);
    ASSERT_TRUE(SaveGame());

    const uint8_t counters[20] = {'T', 'A', 'L', 'Y'};
    payload.insert(payload.end(), std::begin(counters), std::end(counters));
    // Then the difficulty's section: an old save plays at the default level.
    const uint8_t difficulty[8] = {'D', 'I', 'F', 'F', DEFAULT_DIFFICULTY, 0, 0, 0};
    payload.insert(payload.end(), std::begin(difficulty), std::end(difficulty));
    EXPECT_TRUE(SameBytes(FrameSavePayload(payload), ReadBytes(SaveFileName)));
}

}  // namespace
