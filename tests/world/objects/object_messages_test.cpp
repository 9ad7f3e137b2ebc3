// The two message queues of an object: order, due times, the rules of a full queue and what the tick
// delivers to whom.
#include "world_objects_fixture.h"

#include "world/objects/object_messages.h"
#include "world/objects/object_tick.h"

#include <gtest/gtest.h>

namespace
{
class ObjectMessagesTest : public WorldObjectsTest
{
protected:
    OBJECT_MESSAGE* Queue(int index) { return gObjMessages[index]; }
    OBJECT_MESSAGE* Delayed(int index) { return gObjDelayedMessages[index]; }
    int Used(const OBJECT_MESSAGE* q, int n)
    {
        int used = 0;
        for (int i = 0; i < n; ++i)
            used += q[i].Code >= 0 ? 1 : 0;
        return used;
    }
    // Twenty waiting messages with the given code, due in a minute.
    void Fill(int index, int code)
    {
        for (int i = 0; i < MAX_OBJECT_MESSAGE; ++i)
            gObjQueueMessage(&gObj[index], code, kFirstUser, 60000, i);
    }
};
} // namespace

TEST_F(ObjectMessagesTest, EntriesAreTakenInOrderWithTheirDueTimes)
{
    OBJECT_DATA& user = User(kFirstUser, "alice", 0, 100, 100);
    gObjQueueMessage(&user, 13, kFirstUser + 1, 100, 7);
    gObjQueueMessage(&user, 14, kFirstUser + 1, -50, 8);
    const OBJECT_MESSAGE* q = Queue(kFirstUser);
    EXPECT_EQ(q[0].Code, 13);
    EXPECT_EQ(q[0].Sender, kFirstUser + 1);
    EXPECT_EQ(q[0].Due, now_ + 100);
    EXPECT_EQ(q[0].SubCode, 7);
    EXPECT_EQ(q[1].Code, 14);
    EXPECT_EQ(q[1].Due, now_ - 50);
    EXPECT_EQ(q[2].Code, -1);
}

TEST_F(ObjectMessagesTest, DueMessagesRunStrictlyAfterTheirTime)
{
    OBJECT_DATA& user = User(kFirstUser, "alice", 0, 100, 100);
    user.MaxLife = 100;
    user.Life = 10;
    gObjQueueMessage(&user, 13, kFirstUser, 0, 0);
    gObjProcessMessages(&user); // the same tick: not strictly before now
    EXPECT_EQ(user.Life, 10);
    Advance(1);
    gObjProcessMessages(&user);
    EXPECT_EQ(user.Life, 100);
    EXPECT_EQ(Queue(kFirstUser)[0].Code, -1);
}

TEST_F(ObjectMessagesTest, RefillMessagesSetTheirFigure)
{
    OBJECT_DATA& user = User(kFirstUser, "alice", 0, 100, 100);
    user.MaxLife = 100;
    user.AddLife = 20;
    user.MaxMana = 50;
    user.AddMana = 5;
    user.MaxShield = 30;
    user.AddShield = 3;
    struct Case
    {
        int code;
        int sub;
        double life, mana;
        int shield;
    };
    const Case cases[] = {
        {13, 0, 120, 1, 1},
        {14, 0, 10, 55, 1},
        {15, 0, 10, 1, 33},
        {16, 25, 35, 1, 1},
        {16, 500, 120, 1, 1}, // capped at full life
    };
    for (const Case& c : cases)
    {
        user.Life = 10;
        user.Mana = 1;
        user.Shield = 1;
        gObjUserMessageProc(&user, c.code, kFirstUser, c.sub);
        EXPECT_EQ(user.Life, c.life) << c.code;
        EXPECT_EQ(user.Mana, c.mana) << c.code;
        EXPECT_EQ(user.Shield, c.shield) << c.code;
    }
}

TEST_F(ObjectMessagesTest, BadSendersAreLoggedAndDropped)
{
    OBJECT_DATA& user = User(kFirstUser, "alice", 0, 100, 100);
    user.MaxLife = 100;
    user.Life = 1;
    gObjUserMessageProc(&user, 13, kTotal, 0);
    EXPECT_EQ(user.Life, 1);
    EXPECT_TRUE(Logged("error : user 6592"));
    gObjUserMessageProc(nullptr, 13, 0, 0);
    EXPECT_TRUE(Logged("error : user 6586"));
    gObjDelayedMessageProc(&user, 50, -1, 274, 0);
    EXPECT_TRUE(Logged("error : user 6720"));
}

TEST_F(ObjectMessagesTest, FullQueueReplacesAPushBackAndIsDueAtOnce)
{
    OBJECT_DATA& user = User(kFirstUser, "alice", 0, 100, 100);
    Fill(kFirstUser, 13);
    Queue(kFirstUser)[4].Code = 6;
    gObjQueueMessage(&user, 14, kFirstUser + 1, 60000, 99);
    EXPECT_EQ(Queue(kFirstUser)[4].Code, 14);
    EXPECT_EQ(Queue(kFirstUser)[4].Due, now_);
    EXPECT_EQ(Queue(kFirstUser)[4].SubCode, 99);
    // Without a push-back a user's queue takes nothing more.
    gObjQueueMessage(&user, 1, kFirstUser + 1, 0, 0);
    for (int i = 0; i < MAX_OBJECT_MESSAGE; ++i)
        EXPECT_NE(Queue(kFirstUser)[i].Code, 1);
}

TEST_F(ObjectMessagesTest, FullMonsterQueueTakesOnlyItsDeathInTheLastEntry)
{
    OBJECT_DATA& wolf = Monster(0, 10, 0, 100, 100);
    Fill(0, 20);
    gObjQueueMessage(&wolf, 10, kFirstUser, 0, 0);
    EXPECT_EQ(Used(Queue(0), MAX_OBJECT_MESSAGE), MAX_OBJECT_MESSAGE);
    for (int i = 0; i < MAX_OBJECT_MESSAGE; ++i)
        EXPECT_EQ(Queue(0)[i].Code, 20) << "code 10 is lost";
    gObjQueueMessage(&wolf, 1, kFirstUser, 800, 0);
    EXPECT_EQ(Queue(0)[19].Code, 1);
    EXPECT_EQ(Queue(0)[19].Due, now_);
}

TEST_F(ObjectMessagesTest, CoreMagriffiMessagesOverwriteTheFirstNonDeathEntryAndAreLogged)
{
    OBJECT_DATA& boss = Monster(0, 716, 0, 100, 100);
    Fill(0, 1);
    Queue(0)[3].Code = 20;
    gObjQueueMessage(&boss, 67, kFirstUser, 1000, 0);
    EXPECT_EQ(Queue(0)[3].Code, 67);
    EXPECT_TRUE(Logged("[COREMAGRIFFI][MSG_IN] (0)(716)(3: 67)"));
}

TEST_F(ObjectMessagesTest, KillAndDeathMessages)
{
    OBJECT_DATA& user = User(kFirstUser, "alice", 0, 100, 100);
    gObjQueueKillMessage(&user, 2);
    EXPECT_EQ(Queue(kFirstUser)[0].Code, 3);
    EXPECT_EQ(Queue(kFirstUser)[0].Due, now_);
    gObjSetDeathMessage(&user, 3, 5);
    EXPECT_EQ(Queue(kFirstUser)[5].Code, 1);
    EXPECT_EQ(Queue(kFirstUser)[5].Sender, 3);
    gObjSetDeathMessage(&user, 3, MAX_OBJECT_MESSAGE); // outside the queue: nothing
    Fill(kFirstUser, 13);
    Queue(kFirstUser)[7].Code = 2;
    gObjQueueKillMessage(&user, 2);
    EXPECT_EQ(Queue(kFirstUser)[7].Code, 3);
}

TEST_F(ObjectMessagesTest, DelayedQueueFullIsLoggedOncePerObject)
{
    OBJECT_DATA& user = User(kFirstUser, "alice", 0, 100, 100);
    for (int i = 0; i < MAX_OBJECT_DELAYED_MESSAGE; ++i)
        gObjQueueDelayedMessage(&user, 50, 1, 500, 274, i);
    EXPECT_EQ(Used(Delayed(kFirstUser), MAX_OBJECT_DELAYED_MESSAGE), MAX_OBJECT_DELAYED_MESSAGE);
    EXPECT_EQ(Delayed(kFirstUser)[99].Parameter, 99);
    gObjQueueDelayedMessage(&user, 51, 1, 500, 0, 0);
    gObjQueueDelayedMessage(&user, 51, 1, 500, 0, 0);
    EXPECT_EQ(LoggedCount("delayed queue full"), 1);
    // Room again, then full again: one more line.
    Delayed(kFirstUser)[10].Code = -1;
    gObjQueueDelayedMessage(&user, 51, 1, 500, 0, 0);
    gObjQueueDelayedMessage(&user, 51, 1, 500, 0, 0);
    EXPECT_EQ(LoggedCount("delayed queue full"), 2);
}

TEST_F(ObjectMessagesTest, TickDeliversDelayedMessagesOnlyToPlayingObjects)
{
    OBJECT_DATA& user = User(kFirstUser, "alice", 0, 100, 100);
    OBJECT_DATA& waiting = User(kFirstUser + 1, "bob", 0, 100, 100);
    waiting.Connected = PLAYER_LOGGED;
    gObjQueueDelayedMessage(&user, 63, 1, 0, 0, 0);
    gObjQueueDelayedMessage(&waiting, 63, 1, 0, 0, 0);
    gObjQueueDelayedMessage(&user, 63, 1, 5000, 0, 0);
    Advance(500);
    gObjTick();
    EXPECT_EQ(Delayed(kFirstUser)[0].Code, -1);
    EXPECT_EQ(Delayed(kFirstUser)[1].Code, 63) << "not due yet";
    EXPECT_EQ(Delayed(kFirstUser + 1)[0].Code, 63) << "the account is not playing";
}

TEST_F(ObjectMessagesTest, TickRunsImmediateMessagesOfEveryKindOfSlot)
{
    OBJECT_DATA& user = User(kFirstUser, "alice", 0, 100, 100);
    OBJECT_DATA& logged = User(kFirstUser + 1, "bob", 0, 100, 100);
    logged.Connected = PLAYER_LOGGED;
    OBJECT_DATA& aiMonster = Monster(0, 10, 0, 100, 100);
    aiMonster.CurrentAI = 1;
    OBJECT_DATA& plain = Monster(1, 10, 0, 100, 100);
    for (OBJECT_DATA* o : {&user, &logged, &aiMonster, &plain})
        gObjQueueMessage(o, 20, kFirstUser, 0, 0);
    Advance(500);
    gObjTick();
    EXPECT_EQ(Queue(kFirstUser)[0].Code, -1);
    EXPECT_EQ(Queue(kFirstUser + 1)[0].Code, -1);
    EXPECT_EQ(Queue(1)[0].Code, -1) << "through the monster's action tick";
    EXPECT_EQ(Queue(0)[0].Code, 20) << "a monster driven by an AI unit is left to its AI";
}
