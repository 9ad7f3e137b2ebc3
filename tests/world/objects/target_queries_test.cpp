// Cell, duel and target queries: short teleport targets, attack positions, random cells, the direction
// frustum, the duel pair, the kill counter, class vitality, the party's highest level and the siege weapons.
#include "world_objects_fixture.h"

#include "platform/crt_random.h"
#include "world/events/instanced/imperial_guardian.h"
#include "world/objects/attack_checks.h"
#include "world/objects/cell_queries.h"
#include "world/objects/move_checks.h"
#include "world/objects/siege_weapon_targets.h"
#include "world/objects/target_queries.h"
#include "world/wire/client/party.h"

#include <gtest/gtest.h>

namespace
{
class TargetQueriesTest : public WorldObjectsTest
{
protected:
    void SeeEachOther(OBJECT_DATA& a, OBJECT_DATA& b)
    {
        a.SightList[0] = {VIEWPORT_KNOWN, static_cast<int16_t>(b.m_Index), static_cast<uint8_t>(b.Type)};
        a.SightCount = 1;
    }
};
} // namespace

TEST_F(TargetQueriesTest, AShortTeleportNeedsAFreeCellNearbyAndAnUnsafeStart)
{
    ASSERT_TRUE(TerrainFile()
                    .Fill(20, 20, 22, 22, MAP_ATTR_SAFE)
                    .Set(53, 50, MAP_ATTR_WALL)
                    .LoadInto(MapC[0], dir_, 0, "cells.att"));
    OBJECT_DATA& u = User(kFirstUser, "a", 0, 50, 50);
    const struct
    {
        int fromX;
        int toX;
        int toY;
        int map;
        bool can;
    } cases[] = {{50, 52, 50, 0, true},  {50, 53, 50, 0, false}, {50, 59, 50, 0, false},
                 {21, 24, 21, 0, false}, {50, 52, 50, 70, false}};
    for (const auto& c : cases)
    {
        Place(u, c.map, c.fromX, c.fromX == 21 ? 21 : 50);
        EXPECT_EQ(gObjCanTeleportTo(kFirstUser, c.toX, c.toY), c.can) << c.fromX << "->" << c.toX << " map " << c.map;
    }
}

TEST_F(TargetQueriesTest, AttackPositionsRefuseCellsWithAnyBitButTheOccupiedOne)
{
    ASSERT_TRUE(TerrainFile().Fill(20, 20, 30, 30, MAP_ATTR_SAFE).LoadInto(MapC[0], dir_, 0, "safe.att"));
    OBJECT_DATA& a = User(kFirstUser, "a", 0, 50, 50);
    OBJECT_DATA& t = User(kFirstUser + 1, "t", 0, 51, 50);
    SeeEachOther(a, t);
    EXPECT_EQ(gObjValidateAttackPosition(kFirstUser, kFirstUser + 1), 0);
    MapC[0].SetOccupiedFlag(50, 50);
    EXPECT_EQ(gObjValidateAttackPosition(kFirstUser, kFirstUser + 1), 0) << "a cell only occupied is open";
    Place(t, 0, 25, 25);
    MapC[0].SetOccupiedFlag(25, 25);
    EXPECT_EQ(gObjValidateAttackPosition(kFirstUser, kFirstUser + 1), 5) << "a target standing in a safe zone";
    gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
    EXPECT_EQ(gObjValidateAttackPosition(kFirstUser, kFirstUser + 1), 0) << "the siege world skips the target cell";
    Place(a, 0, 26, 26);
    EXPECT_EQ(gObjValidateAttackPosition(kFirstUser, kFirstUser + 1), 6) << "but not the attacker's";
    gConfigread.ServerType = 0;
    Place(t, 1, 25, 25);
    EXPECT_EQ(gObjValidateAttackPosition(kFirstUser, kFirstUser + 1), 4);
    a.SightList[0] = {};
    EXPECT_EQ(gObjValidateAttackPosition(kFirstUser, kFirstUser + 1), 1);
}

TEST_F(TargetQueriesTest, RandomCellsDrawAroundTheStartAndKeepTheLastTry)
{
    ASSERT_TRUE(TerrainFile().Fill(0, 0, 254, 254, MAP_ATTR_WALL).Set(40, 40, MAP_ATTR_SAFE).LoadInto(MapC[0], dir_, 0,
                                                                                                     "walls.att"));
    uint8_t x = 40;
    uint8_t y = 40;
    EXPECT_EQ(GetRandomDropCell(0, x, y, 0, 0), 1) << "ranges 0 test the start cell; a safe cell takes items";
    EXPECT_EQ(GetRandomEmptyCell(0, x, y, 0, 0), 0) << "but is not empty";
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(uint8_t{40}, uint8_t{40}));
    x = 10;
    y = 10;
    platform::srand(3);
    EXPECT_EQ(GetRandomDropCell(0, x, y, 2, 2), 0);
    EXPECT_TRUE(x >= 8 && x <= 12 && y >= 8 && y <= 12) << int(x) << "," << int(y);
    x = 0;
    y = 255;
    GetRandomEmptyCell(0, x, y, 1, 1);
    EXPECT_TRUE((x == 0 || x == 1 || x == 255) && (y == 254 || y == 255 || y == 0)) << "wraps as a byte";
}

TEST_F(TargetQueriesTest, TheDirectionFrustumTurnsTheTrapezoidByTheAngle)
{
    OBJECT_DATA& u = User(kFirstUser, "a", 0, 100, 100);
    gObjSetDirectionFrustum(0, kFirstUser);
    EXPECT_EQ(std::vector<int>(u.DirFrustumX, u.DirFrustumX + 4), (std::vector<int>{94, 106, 101, 99}));
    EXPECT_EQ(std::vector<int>(u.DirFrustumY, u.DirFrustumY + 4), (std::vector<int>{106, 106, 100, 100}));
    // 180 degrees; sin in single precision is a hair off 0, so some corners truncate a cell toward the object.
    gObjSetDirectionFrustum(128, kFirstUser);
    EXPECT_EQ(std::vector<int>(u.DirFrustumX, u.DirFrustumX + 4), (std::vector<int>{106, 95, 99, 101}));
    EXPECT_EQ(std::vector<int>(u.DirFrustumY, u.DirFrustumY + 4), (std::vector<int>{95, 94, 100, 100}));
}

TEST_F(TargetQueriesTest, TheDuelPairIsTestedAndResetOnBothSides)
{
    OBJECT_DATA& a = User(kFirstUser, "a", 0, 10, 10);
    OBJECT_DATA& b = User(kFirstUser + 1, "b", 0, 10, 10);
    EXPECT_EQ(gObjIsInDuel(&a), 0);
    a.DuelPartner = b.m_Index;
    b.DuelPartner = a.m_Index;
    a.DuelRequestTarget = b.m_Index;
    b.DuelRequestedBy = a.m_Index;
    a.DuelScore = 7;
    a.DuelActivityTick = 99;
    EXPECT_EQ(gObjIsInDuel(&a), 1);
    EXPECT_EQ(gObjAreDuelPartners(&a, &b), 1);
    b.DuelPartner = -1;
    EXPECT_EQ(gObjAreDuelPartners(&a, &b), 0);
    b.DuelPartner = a.m_Index;
    gObjResetDuelPair(&a);
    EXPECT_EQ(std::make_tuple(a.DuelPartner, a.DuelRequestTarget, a.DuelScore, a.DuelActivityTick),
              std::make_tuple(-1, -1, uint8_t{0}, uint32_t{0}));
    EXPECT_EQ(std::make_tuple(b.DuelPartner, b.DuelRequestTarget, b.DuelRequestedBy), std::make_tuple(-1, -1, -1));
    a.DuelPartner = kTotal;
    gObjResetDuelPair(&a);
    EXPECT_EQ(a.DuelPartner, kTotal) << "a partner outside the table is left alone";
}

TEST_F(TargetQueriesTest, TheKillCounterStopsAt255AndIsAlwaysSent)
{
    OBJECT_DATA& u = User(kFirstUser, "a", 0, 10, 10);
    u.KillCounter = 254;
    for (const auto& [mode, expected] : std::vector<std::pair<int, int>>{{1, 255}, {1, 255}, {2, 255}, {0, 0}})
    {
        ClearSent();
        gObjSetKillCounter(kFirstUser, mode);
        EXPECT_EQ(u.KillCounter, expected) << mode;
        EXPECT_EQ(FramesTo(kFirstUser, 0xC1, 0xB8),
                  (std::vector<std::vector<uint8_t>>{{0xC1, 0x05, 0xB8, 0x01, static_cast<uint8_t>(expected)}}));
    }
}

TEST_F(TargetQueriesTest, ClassVitalityAndThePartysHighestLevel)
{
    OBJECT_DATA& u = User(kFirstUser, "a", 0, 10, 10);
    u.Vitality = 20;
    u.Level = 30;
    const struct
    {
        int cls;
        int value;
    } cases[] = {{1, 140}, {2, 130}, {0, 160}, {7, 160}, {5, 0}, {8, 0}};
    for (const auto& c : cases)
    {
        u.Class = static_cast<uint16_t>(c.cls);
        gObjRecalcClassVitalityValue(kFirstUser);
        EXPECT_EQ(u.ClassVitalityValue, c.value) << c.cls;
    }

    OBJECT_DATA& v = User(kFirstUser + 1, "b", 0, 10, 10);
    u.Level = 300;
    u.mLevel = 20;
    v.Level = 350;
    v.mLevel = 0;
    gParty.SetMembersForTest(4, {kFirstUser, kFirstUser + 1, -1, 1, -1});
    Monster(1, 5, 0, 10, 10).Level = 500;
    EXPECT_EQ(gObjGetPartyMaxLevel(4), 350) << "monsters do not count";
    gParty.SetMembersForTest(5, {-1, -1, -1, -1, -1});
    EXPECT_EQ(gObjGetPartyMaxLevel(5), -1);
    gParty.ClearForTest();
}

TEST_F(TargetQueriesTest, ASiegeWeaponTellsThoseNearItsTargetAndListsThemForItsUser)
{
    OBJECT_DATA& user = User(kFirstUser, "gunner", 0, 60, 60);
    OBJECT_DATA& near = User(kFirstUser + 1, "near", 0, 104, 96);
    near.Class = 2;
    near.CharSet[1] = 0xAB;
    OBJECT_DATA& monster = Monster(1, 300, 0, 100, 100);
    User(kFirstUser + 2, "far", 0, 107, 100);
    OBJECT_DATA& weapon = Monster(2, 221, 0, 50, 50, OBJ_NPC);
    ClearSent();
    gObjSendSiegeWeaponTargets(&user, &weapon, 100, 100);
    const std::vector<uint8_t> strike{0xC1, 0x07, 0xB7, 0x02, 1, 100, 100};
    EXPECT_EQ(FramesTo(kFirstUser + 1, 0xC1, 0xB7), std::vector<std::vector<uint8_t>>{strike});
    EXPECT_TRUE(FramesTo(kFirstUser + 2, 0xC1, 0xB7).empty());
    const auto lists = FramesTo(kFirstUser, 0xC2, 0x68);
    ASSERT_EQ(lists.size(), 1u);
    const std::vector<uint8_t>& list = lists[0];
    ASSERT_EQ(list.size(), 2u * 57 + 5);
    EXPECT_EQ(list[4], 2);
    // In index order: the monster first (kind 2, class high and low bytes), then the user (kind 1, class x 32).
    EXPECT_EQ(std::vector<uint8_t>(list.begin() + 5, list.begin() + 12),
              (std::vector<uint8_t>{2, 300 >> 8, 300 & 0xFF, static_cast<uint8_t>(monster.m_Index), 0, 100, 100}));
    EXPECT_EQ(std::vector<uint8_t>(list.begin() + 62, list.begin() + 70),
              (std::vector<uint8_t>{1, 64, 0, static_cast<uint8_t>(near.m_Index), 0, 104, 96, 0xAB}));
}

TEST_F(TargetQueriesTest, TheMostWoundedZoneMonsterIsOnlyAskedOfItsZone)
{
    OBJECT_DATA& healer = Monster(1, 520, 0, 10, 10);
    EXPECT_EQ(gObjFindMostWoundedZoneMonster(0, healer.m_Index), -1) << "a zone without monsters";
    EXPECT_EQ(gObjFindMostWoundedZoneMonster(0, kTotal), -1);
}
