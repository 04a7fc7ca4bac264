// The message list (50 entries, newest first), the computer log of the
// player's own ship and the sender pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "engine/game_clock.h"
#include "space/messages.h"
#include "space/star_system.h"
#include "support/game_world.h"

namespace {

// Posts messages and checks where each one ends up. PostMessage takes a text, a sender and a
// colour: texts from SENDER_PLAYER_SHIP go to ComputerLog, the other senders used here to the
// linked MessageList. The two stores are separate, so an own-ship message leaves MessageCount and
// LastMessageTime as they were. Both are global state, and the fixture loads a star system before
// each test because the log depends on PlayerShip and its computer.
class MessagesTest : public GameWorldTest {
protected:
    void SetUp() override
    {
        GameWorldTest::SetUp();
        LoadStarSystem();
    }
};

// Walks from the head along next, so the texts come out newest first; an empty list gives an empty
// vector.
std::vector<std::string> ListTexts()
{
    std::vector<std::string> texts;
    for (MessageNode* m = MessageList; m; m = m->next)
        texts.push_back(m->text);
    return texts;
}

}  // namespace

TEST_F(MessagesTest, TheFiftyFirstMessageDropsTheOldest)
{
    for (int i = 1; i <= 51; ++i) {
        // The clock moves before each post, so the final stamp can match only the last one.
        GameClock.now += 10;
        PostMessage("POST " + std::to_string(i), 0, i % 7);
    }
    std::vector<std::string> texts = ListTexts();
    ASSERT_EQ(texts.size(), 50u);
    EXPECT_EQ(MessageCount, 50);
    EXPECT_EQ(texts.front(), "POST 51");
    EXPECT_EQ(texts.back(), "POST 2");
    EXPECT_EQ(MessageList->colour, 51 % 7);
    EXPECT_EQ(LastMessageTime, GameClock.now) << "stamped with the play clock of the last post";
}

TEST_F(MessagesTest, OwnShipMessagesGoToTheComputerLogOnlyWhileTheComputerWorks)
{
    PostMessage("FROM CREW", 4, 1);
    int64_t stamp = LastMessageTime;
    AdvanceManualClock(500);

    PlayerShip->systems[SYSTEM_COMPUTER] = 5;  // exactly half of 10 still works
    PostMessage("WEAPON READY", SENDER_PLAYER_SHIP, 3);
    EXPECT_EQ(ComputerLog[0], "WEAPON READY");
    EXPECT_EQ(MessageCount, 1);
    EXPECT_EQ(LastMessageTime, stamp);

    // One point under half: 4 of 10 loses the message altogether, and it does not fall back to the
    // list.
    PlayerShip->systems[SYSTEM_COMPUTER] = 4;
    PostMessage("LOST", SENDER_PLAYER_SHIP, 3);
    EXPECT_EQ(ComputerLog[0], "WEAPON READY");
    EXPECT_EQ(ComputerLog[1], "");
    EXPECT_EQ(MessageCount, 1);
    EXPECT_EQ(ListTexts(), std::vector<std::string>{"FROM CREW"});
}

TEST_F(MessagesTest, SevenOwnShipMessagesLeaveTheLastSixNewestFirst)
{
    for (int i = 1; i <= 7; ++i)
        PostMessage("LINE " + std::to_string(i), SENDER_PLAYER_SHIP, 3);
    for (int line = 0; line < COMPUTER_LOG_LINES; ++line)
        EXPECT_EQ(ComputerLog[line], "LINE " + std::to_string(7 - line));
    EXPECT_EQ(MessageList, nullptr);
}

TEST_F(MessagesTest, WithoutAPlayerShipOwnShipMessagesAreDropped)
{
    // Undoes the fixture's load, leaving no ship whose computer could take the message.
    ResetStarSystem();
    PostMessage("NOBODY HOME", SENDER_PLAYER_SHIP, 3);
    EXPECT_EQ(ComputerLog[0], "");
    EXPECT_EQ(MessageCount, 0);
}

TEST_F(MessagesTest, SenderPictures)
{
    struct Case {
        int32_t sender;
        SheetRect rect;
    };
    // Left edges are multiples of 59 plus 1, but not in sender order: sender 5 is at 1, sender 7
    // at 60. An all-zero rectangle means no picture, also for -1.
    const Case cases[] = {
        {0, {414, 1, 472, 76}},  {1, {532, 1, 590, 76}},  {2, {0, 0, 0, 0}},     {3, {237, 1, 295, 76}},
        {4, {119, 1, 177, 76}},  {5, {1, 1, 59, 76}},     {6, {296, 1, 354, 76}}, {7, {60, 1, 118, 76}},
        {8, {178, 1, 236, 76}},  {9, {0, 0, 0, 0}},       {22, {355, 1, 413, 76}}, {25, {0, 0, 0, 0}},
        {-1, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SheetRect r = SenderPicture(c.sender);
        EXPECT_EQ(r.left, c.rect.left) << "sender " << c.sender;
        EXPECT_EQ(r.top, c.rect.top) << "sender " << c.sender;
        EXPECT_EQ(r.right, c.rect.right) << "sender " << c.sender;
        EXPECT_EQ(r.bottom, c.rect.bottom) << "sender " << c.sender;
    }
    PostMessage("NO PICTURE", 2, 0);
    EXPECT_EQ(ListTexts().front(), "NO PICTURE") << "a sender without a picture is still listed";
}

TEST_F(MessagesTest, ResetEmptiesListAndLog)
{
    // One message for each store, so the reset has both to empty.
    PostMessage("A", 0, 0);
    PostMessage("B", SENDER_PLAYER_SHIP, 0);
    ResetMessages();
    EXPECT_EQ(MessageList, nullptr);
    EXPECT_EQ(MessageCount, 0);
    EXPECT_EQ(LastMessageTime, 0);
    EXPECT_EQ(ComputerLog[0], "");
}
