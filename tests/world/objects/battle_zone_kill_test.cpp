// A player's kill of a player as the factions see it through his death: in a battle zone the killer takes
// the victim's contribution points and the kill log names the zone; elsewhere the points stay.
#include "death_fixture.h"

#include "world/objects/death_penalty.h"
#include "world/social/gens_system.h"

#include <gtest/gtest.h>

namespace
{
class BattleZoneKillTest : public DeathFixture
{
protected:
    static constexpr int kAlice = kFirstUser;
    static constexpr int kBob = kFirstUser + 1;

    void SetUp() override
    {
        DeathFixture::SetUp();
        savedZones_ = g_GensSystem.BattleZoneMaps;
        gConfigread.NonPK = 0;
    }
    void TearDown() override
    {
        g_GensSystem.BattleZoneMaps = savedZones_;
        DeathFixture::TearDown();
    }
    static void Faction(OBJECT_DATA& o, int influence, int points)
    {
        USER_DATA& u = *o.lpUserData;
        u.GensInfluence = influence;
        u.GensRegistered = 1;
        u.ContributePoint = points;
        u.GensClass = 10;
    }

    std::map<int, GensBattleZoneMap> savedZones_;
};
} // namespace

TEST_F(BattleZoneKillTest, TheKillerTakesContributionPointsOnlyInABattleZone)
{
    const struct Row
    {
        const char* name;
        bool battleZone;
        int alicePoints, bobPoints;
        const char* logEnd;
    } rows[] = {
        {"a battle zone", true, 103, 97, "GensWar:1)"},
        {"an open map", false, 100, 100, "GensWar:0)"},
    };
    for (const Row& r : rows)
    {
        g_GensSystem.BattleZoneMaps.clear();
        if (r.battleZone)
            g_GensSystem.BattleZoneMaps[0] = GensBattleZoneMap{};
        OBJECT_DATA& alice = Player(kAlice, "alice", 80);
        OBJECT_DATA& bob = Player(kBob, "bob", 50);
        Faction(alice, 1, 100);
        Faction(bob, 2, 100);
        log_->Clear();
        gObjUserDie(&bob, &alice);
        EXPECT_EQ(alice.lpUserData->ContributePoint, r.alicePoints) << r.name;
        EXPECT_EQ(bob.lpUserData->ContributePoint, r.bobPoints) << r.name;
        EXPECT_TRUE(Logged(std::string("Murderer:[alice][alice], Dead State (Duel:0, GuildWar:0, SeldDefense:0, ") +
                           r.logEnd))
            << r.name;
    }
}
