// Object queries: users by name, distances, the row blocks of bag and warehouse, guild founding, the
// elemental resistance roll and whether an object may be hit now.
#include "world_objects_fixture.h"

#include "platform/crt_random.h"
#include "world/events/siege/castle_siege.h"
#include "world/base/config_ardo.h"
#include "world/objects/object_queries.h"
#include "world/data/user_data.h"
#include "world/data/skills/buff_slot.h"

#include <gtest/gtest.h>

namespace
{
class ObjectQueriesTest : public WorldObjectsTest
{
protected:
    // The castle gate operated as its lever operates it: through the siege's record of the gate.
    static void OperateGate(OBJECT_DATA& gate, int open)
    {
        constexpr int kKey = 0x77;
        _CS_NPC_DATA record;
        record.bNPC_USED = 1;
        record.iNPC_NUM = 277;
        record.iNPC_OBJECT = gate.m_Index;
        record.iNPC_STAGE = 2;
        record.iNPC_KEY = kKey;
        gate.CsNpcType = 1;
        g_CastleSiege.NpcRecords = {record};
        ASSERT_EQ(g_CastleSiege.OperateGate(gate.m_Index, kKey, open), 1);
    }
};
} // namespace

TEST_F(ObjectQueriesTest, OnlyPlayingUsersAreFoundByTheirExactName)
{
    User(kFirstUser, "Alice", 0, 10, 10);
    OBJECT_DATA& loading = User(kFirstUser + 1, "Bob", 0, 10, 10);
    loading.Connected = PLAYER_LOGGED;
    OBJECT_DATA& monster = Monster(1, 5, 0, 10, 10);
    std::strcpy(monster.Name, "Goblin");
    const struct
    {
        const char* name;
        int index;
    } cases[] = {{"Alice", kFirstUser}, {"alice", -1}, {"Bob", -1}, {"Goblin", -1}, {nullptr, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(gObjFindUserIndexByName(c.name), c.index) << (c.name ? c.name : "null");
    EXPECT_EQ(gObjNameMatches("Alice", kFirstUser), 1);
    EXPECT_EQ(gObjNameMatches("Alice", kFirstUser + 1), 0);
    EXPECT_EQ(gObjNameMatches("Alice", kTotal), 0);
    EXPECT_TRUE(Logged("error : index error !! user 6007"));
}

TEST_F(ObjectQueriesTest, DistancesAreWholeCellsCutTowardZero)
{
    OBJECT_DATA& a = User(kFirstUser, "a", 0, 10, 10);
    OBJECT_DATA& b = User(kFirstUser + 1, "b", 0, 10, 10);
    const struct
    {
        int x;
        int y;
        int distance;
    } cases[] = {{10, 10, 0}, {11, 11, 1}, {11, 12, 2}, {13, 14, 5}, {0, 10, 10}};
    for (const auto& c : cases)
    {
        Place(b, 0, c.x, c.y);
        EXPECT_EQ(gObjCalDistance(&a, &b), c.distance) << c.x << "," << c.y;
    }
    EXPECT_EQ(gObjCalDistance(&a, nullptr), 0);
}

TEST_F(ObjectQueriesTest, TheTargetCellDistanceIgnoresTheCellsStoodOn)
{
    OBJECT_DATA& a = User(kFirstUser, "a", 0, 10, 10);
    OBJECT_DATA& b = User(kFirstUser + 1, "b", 0, 10, 10);
    Place(b, 0, 13, 14);
    EXPECT_EQ(gObjCalcDistance(&a, &b), 5);
    b.X = 40; // walking: only the target cell counts
    EXPECT_EQ(gObjCalcDistance(&a, &b), 5);
    b.TX = a.TX;
    b.TY = a.TY;
    EXPECT_EQ(gObjCalcDistance(&a, &b), 0);
    EXPECT_EQ(gObjCalcDistance(nullptr, &b), 0);
}

TEST_F(ObjectQueriesTest, BagRowsFollowTheOpenedBandsAndWarehouseRowsTheirBlocks)
{
    OBJECT_DATA& u = User(kFirstUser, "a", 0, 10, 10);
    u.InventoryExpansion = 1;
    const struct
    {
        int row;
        int height;
        int fits;
    } bag[] = {{8, 1, 1}, {12, 1, -1}, {25, 2, 1}, {7, 2, 0}, {-1, 1, 0}, {11, 2, 0}, {27, 2, 0}};
    for (const auto& c : bag)
        EXPECT_EQ(gObjCheckInventoryRowSpan(kFirstUser, c.row, c.height), c.fits) << c.row << " " << c.height;
    EXPECT_EQ(CheckInventoryExtendedRow(7, 27, 28), 1);
    EXPECT_EQ(CheckInventoryExtendedRow(8, 0, 28), 0);
    EXPECT_EQ(CheckInventoryExtendedRow(0, 28, 28), 0);
    EXPECT_EQ(CheckInventoryExtendedRow(0, 10, 10), 0) << "below the limit too";

    u.WarehouseExpansion = 0;
    EXPECT_EQ(gObjCheckWarehouseRowSpan(kFirstUser, 14, 1), 1);
    EXPECT_EQ(gObjCheckWarehouseRowSpan(kFirstUser, 15, 1), 0);
    u.WarehouseExpansion = 1;
    EXPECT_EQ(gObjCheckWarehouseRowSpan(kFirstUser, 15, 2), 1);
    EXPECT_EQ(gObjCheckWarehouseRowSpan(kFirstUser, 14, 2), 0) << "across the two blocks";
    EXPECT_EQ(gObjCheckWarehouseRowSpan(kTotal, 0, 1), 0);
}

TEST_F(ObjectQueriesTest, FoundingAGuildAsksLevelResetsAndGrandResets)
{
    OBJECT_DATA& u = User(kFirstUser, "a", 0, 10, 10);
    const auto saved = std::make_tuple(gConfigArdo.GuildCreateLevel, gConfigArdo.GuildCreateReset,
                                       gConfigArdo.GuildCreateGrandReset);
    gConfigArdo.GuildCreateLevel = 100;
    gConfigArdo.GuildCreateReset = 2;
    gConfigArdo.GuildCreateGrandReset = 1;
    const struct
    {
        int level;
        int resets;
        int grand;
        int can;
    } cases[] = {{100, 2, 1, 1}, {99, 2, 1, 0}, {100, 1, 1, 0}, {100, 2, 0, 0}};
    for (const auto& c : cases)
    {
        u.Level = static_cast<int16_t>(c.level);
        u.lpUserData->Resets = c.resets;
        u.GrandResets = c.grand;
        EXPECT_EQ(gObjCanCreateGuild(&u), c.can) << c.level << " " << c.resets << " " << c.grand;
    }
    std::tie(gConfigArdo.GuildCreateLevel, gConfigArdo.GuildCreateReset, gConfigArdo.GuildCreateGrandReset) = saved;
}

TEST_F(ObjectQueriesTest, ResistanceResistsWithAChanceOfROverRPlusOne)
{
    OBJECT_DATA& m = Monster(1, 5, 0, 10, 10);
    m.Resistance[2] = 3;
    platform::srand(11);
    int resisted = 0;
    for (int i = 0; i < 4000; ++i)
        resisted += gObjRollResistance(&m, 2);
    EXPECT_NEAR(resisted, 3000, 120) << "three times in four";
    m.Resistance[2] = 255;
    EXPECT_EQ(gObjRollResistance(&m, 2), 1);
    m.Resistance[2] = 0;
    EXPECT_EQ(gObjRollResistance(&m, 2), 0);
}

TEST_F(ObjectQueriesTest, BuffElevenRaisesTheLightningResistanceByHalfHeldToTheByte)
{
    OBJECT_DATA& m = Monster(1, 5, 0, 10, 10);
    m.Buffs[0].BuffIndex = 11;
    m.BuffCount = 1;
    // 171 raised by half would wrap to 0 and never resist; held at 255 the roll resists 255 times in 256.
    m.Resistance[2] = 171;
    platform::srand(5);
    int resisted = 0;
    for (int i = 0; i < 2560; ++i)
        resisted += gObjRollResistance(&m, 2);
    EXPECT_GT(resisted, 2500);
    m.Resistance[1] = 1;
    platform::srand(5);
    resisted = 0;
    for (int i = 0; i < 2000; ++i)
        resisted += gObjRollResistance(&m, 1);
    EXPECT_NEAR(resisted, 1000, 100) << "other elements keep their value";
}

TEST_F(ObjectQueriesTest, AttackableTargetsByAttributeClassSiegeAndSafeZone)
{
    ASSERT_TRUE(TerrainFile().Fill(20, 20, 22, 22, MAP_ATTR_SAFE).LoadInto(MapC[0], dir_, 0, "safe.att"));
    const uint8_t savedBlock = gConfigArdo.EnableAttackBlockInSafeZone;
    const struct
    {
        const char* name;
        int cls;
        int attribute;
        int x;
        int serverType;
        int siegeState;
        int gateOpen; // the gate operated open (1), closed (0), or not at all (-1)
        uint8_t block;
        int attackable;
    } cases[] = {
        {"a monster", 5, 0, 10, 0, 0, -1, 1, 1},
        {"attribute 55", 5, 55, 10, 0, 0, -1, 1, 0},
        {"a siege weapon", 221, 0, 10, 0, 0, -1, 1, 0},
        {"a guard", 247, 0, 10, 0, 0, -1, 1, 0},
        {"in a safe zone with the block", 5, 0, 21, 0, 0, -1, 1, 0},
        {"in a safe zone without it", 5, 0, 21, 0, 0, -1, 0, 1},
        {"a castle gate outside the siege", 277, 0, 10, 1, 0, -1, 1, 0},
        {"a castle gate in the siege", 277, 0, 10, 1, 7, -1, 1, 1},
        {"a closed castle gate in the siege", 277, 0, 10, 1, 7, 0, 1, 1},
        {"an opened castle gate in the siege", 277, 0, 10, 1, 7, 1, 1, 0},
        {"an opened castle gate on another server", 277, 0, 10, 0, 0, 1, 1, 1},
    };
    for (const auto& c : cases)
    {
        OBJECT_DATA& m = Monster(1, c.cls, 0, c.x, c.x);
        m.Attribute = static_cast<int16_t>(c.attribute);
        if (c.gateOpen >= 0)
            OperateGate(m, c.gateOpen);
        gConfigread.ServerType = c.serverType;
        g_CastleSiege.State = c.siegeState;
        gConfigArdo.EnableAttackBlockInSafeZone = c.block;
        EXPECT_EQ(gObjIsAttackableTarget(&m), c.attackable) << c.name;
    }
    OBJECT_DATA& m = Monster(1, 5, 0, 10, 10);
    gConfigread.ServerType = 0;
    m.Teleport = 1;
    EXPECT_EQ(gObjIsAttackableTarget(&m), 0) << "while teleporting";
    m.Teleport = 0;
    m.STATE = OBJ_STATE_DYING;
    EXPECT_EQ(gObjIsAttackableTarget(&m), 0) << "not present";
    g_CastleSiege.State = 0;
    g_CastleSiege.NpcRecords.clear();
    gConfigArdo.EnableAttackBlockInSafeZone = savedBlock;
}
