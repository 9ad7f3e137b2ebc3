// The devil square battle's entry requests: the refusals of C1 DD 01 in their order, the inactive battle, the
// party that is not five strong and the cancel that reaches every member.
#include "tests/world/objects/world_objects_fixture.h"
#include "world/events/instanced/devil_square_battle.h"
#include "world/wire/client/party.h"

namespace
{
class DevilSquareBattleTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        Reset();
        gParty.ClearForTest();
    }
    void TearDown() override
    {
        Reset();
        gParty.ClearForTest();
        WorldObjectsTest::TearDown();
    }
    static void Reset()
    {
        g_DevilSquareBattle.Active = 0;
        g_DevilSquareBattle.Rooms = {};
        g_DevilSquareBattle.MinLevel = {};
        g_DevilSquareBattle.MaxLevel = {};
    }
    static void Ask(int index, int32_t room)
    {
        uint8_t frame[8] = {0xC1, 0x08, 0xDD, 0x01};
        std::memcpy(frame + 4, &room, 4);
        CGReqEnterDSN(frame, sizeof(frame), index);
    }
    static void Accept(int index, bool accept)
    {
        const uint8_t frame[5] = {0xC1, 0x05, 0xDD, 0x02, static_cast<uint8_t>(accept ? 1 : 0)};
        CGReqAcceptEnterDSN(frame, sizeof(frame), index);
    }
    static std::vector<uint8_t> Answer(uint8_t sub, uint8_t code, const char* name = "")
    {
        std::vector<uint8_t> f = {0xC1, 0x10, 0xDD, sub, code};
        f.resize(16, 0);
        std::memcpy(f.data() + 5, name, std::strlen(name));
        return f;
    }
};

TEST_F(DevilSquareBattleTest, TheEntryRequestRefusesInItsOrder)
{
    struct Case
    {
        const char* name;
        int32_t room;
        bool open;
        bool alreadyIn;
        int pk;
        int users;
        bool inDuel;
        uint8_t code;
    };
    const Case cases[] = {
        {"no room is open", 0, false, false, 0, 0, false, 8},
        {"a room outside the four", 7, true, false, 0, 0, false, 8},
        {"already in the room, before any other check", 0, false, true, 6, 20, false, 20},
        {"a murderer", 0, true, false, 5, 0, false, 12},
        {"a full room", 0, true, false, 0, 20, false, 27},
        {"a condition: in a duel", 0, true, false, 0, 0, true, 15},
        {"a condition: PK level 4", 0, true, false, 4, 0, false, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Reset();
        ClearSent();
        OBJECT_DATA& u = User(kFirstUser, "Ayla", 0, 10, 10);
        u.PkLevel = static_cast<uint8_t>(c.pk);
        u.DuelPartner = c.inDuel ? kFirstUser + 1 : -1;
        DSN_ROOM& r = g_DevilSquareBattle.Rooms[0];
        r.Open = c.open ? 1 : 0;
        r.UserCount = c.users;
        if (c.alreadyIn)
            r.Users[3].Index = kFirstUser;
        Ask(kFirstUser, c.room);
        std::vector<uint8_t> expected = {0xC1, 0x10, 0xDD, 0x01, c.code};
        expected.resize(16, 0);
        EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0xDD), (std::vector<std::vector<uint8_t>>{expected}));
    }
    // Every check passed: no answer, the entry goes on with the agreement.
    Reset();
    ClearSent();
    User(kFirstUser, "Ayla", 0, 10, 10);
    g_DevilSquareBattle.Rooms[1].Open = 1;
    Ask(kFirstUser, 1);
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC1, 0xDD).empty());
}

TEST_F(DevilSquareBattleTest, AnInactiveBattleTakesNobodyAndASoloEntrantIsMovedOut)
{
    OBJECT_DATA& u = User(kFirstUser, "Ayla", 0, 10, 10);
    EXPECT_EQ(g_DevilSquareBattle.Enter_DSN(kFirstUser, 0, 0), -1);
    EXPECT_TRUE(Logged("[DSN] Enter Error: DSN is not active"));
    EXPECT_EQ(g_DevilSquareBattle.Rooms[0].UserCount, 0);
    EXPECT_EQ(u.DsnIndex, -1);

    // A solo entrant listed by room 2 accepts: the inactive battle refuses, his record is cleared.
    g_DevilSquareBattle.Rooms[2].Parties[4].Members[0] = kFirstUser;
    Accept(kFirstUser, true);
    EXPECT_EQ(g_DevilSquareBattle.Rooms[2].Parties[4].Members[0], -1);
    EXPECT_TRUE(Logged("[DSN][CGReqAcceptEnterDSN][Ayla][Ayla] Enter Error mapnumber:0, RoomIndex ==> 2"));

    // Active: he enters, is told so and counted.
    g_DevilSquareBattle.Active = 1;
    g_DevilSquareBattle.Rooms[2].Parties[4].Members[0] = kFirstUser;
    ClearSent();
    Accept(kFirstUser, true);
    EXPECT_EQ(g_DevilSquareBattle.Rooms[2].UserCount, 1);
    EXPECT_EQ(g_DevilSquareBattle.Rooms[2].Parties[4].bEntered, 1);
    EXPECT_EQ(u.DsnIndex, 0);
    EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0xDD),
              (std::vector<std::vector<uint8_t>>{{0xC1, 0x05, 0xDD, 0x04, 0}, Answer(0x02, 0, "Ayla")}));
    EXPECT_EQ(g_DevilSquareBattle.Enter_DSN(kFirstUser, 4, 2), -5);
}

TEST_F(DevilSquareBattleTest, APartyOfFourNeverEntersAndACancelReachesEveryMember)
{
    for (int i = 0; i < 4; ++i)
        User(kFirstUser + i, ("M" + std::to_string(i)).c_str(), 79, 10, 10);
    gParty.SetMembersForTest(0, {kFirstUser, kFirstUser + 1, kFirstUser + 2, kFirstUser + 3, -1});
    for (int i = 0; i < 4; ++i)
        gObj[kFirstUser + i].PartyNumber = 0;
    g_DevilSquareBattle.Active = 1;
    DSN_PARTY_SLOT& slot = g_DevilSquareBattle.Rooms[1].Parties[0];
    slot.PartyNumber = 0;
    slot.Members = {kFirstUser, kFirstUser + 1, kFirstUser + 2, kFirstUser + 3, -1};

    Accept(kFirstUser, true);
    EXPECT_EQ(g_DevilSquareBattle.Rooms[1].UserCount, 0);
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC1, 0xDD).empty());
    EXPECT_EQ(gParty.Get(0)->AuthDSN[0], 1);

    Accept(kFirstUser + 2, false);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(FramesTo(kFirstUser + i, 0xC1, 0xDD), (std::vector<std::vector<uint8_t>>{Answer(0x02, 24, "M2")}))
            << i;
    EXPECT_EQ(gParty.Get(0)->AuthDSN[0], 0);
    EXPECT_EQ(slot.PartyNumber, -1);
}
} // namespace
