// The operator's disconnection of offline traders and offline levellers: each command takes only the users in
// its own mode, and a user in both modes stays.
#include "tests/world/protocol/protocol_fixture.h"

#include "world/objects/offline_disconnect.h"

namespace
{
class OfflineDisconnectTest : public ProtocolFixture
{
protected:
    OBJECT_DATA& Offline(int index, int trade, int level)
    {
        Connect(index);
        OBJECT_DATA& o = gObj[index];
        o.Connected = PLAYER_PLAYING;
        o.OffTrade = trade;
        o.OffLevel = level;
        return o;
    }
};
} // namespace

TEST_F(OfflineDisconnectTest, EachCommandTakesOnlyUsersInItsOwnMode)
{
    const struct
    {
        const char* name;
        void (*command)();
        int trade;
        int level;
        bool removed;
    } cases[] = {
        {"trader by the traders' command", gObjDisconnectOffTraders, 1, 0, true},
        {"leveller by the traders' command", gObjDisconnectOffTraders, 0, 1, false},
        {"both modes by the traders' command", gObjDisconnectOffTraders, 1, 1, false},
        {"leveller by the levellers' command", gObjDisconnectOffLevelers, 0, 1, true},
        {"trader by the levellers' command", gObjDisconnectOffLevelers, 1, 0, false},
        {"both modes by the levellers' command", gObjDisconnectOffLevelers, 1, 1, false},
    };
    for (const auto& c : cases)
    {
        SetUp();
        OBJECT_DATA& o = Offline(kFirstUser, c.trade, c.level);
        Offline(kFirstUser + 1, 0, 0); // an ordinary player stays whatever runs
        c.command();
        EXPECT_EQ(o.Connected == PLAYER_EMPTY, c.removed) << c.name;
        EXPECT_EQ(gObj[kFirstUser + 1].Connected, PLAYER_PLAYING) << c.name;
        if (c.removed)
        {
            EXPECT_EQ(c.trade == 1 ? o.OffTrade : o.OffLevel, 0) << c.name;
        }
        TearDown();
    }
    SetUp();
}
