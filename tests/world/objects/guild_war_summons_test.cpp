// The guild war score, the end of a war, the union marks, summoned monsters and buff fields.
#include "world_objects_fixture.h"

#include "world/objects/guild_war_summons.h"
#include "world/data/user_data.h"
#include "world/social/guild_class.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class GuildWarTest : public WorldObjectsTest
{
protected:
    void SetUp() override
    {
        WorldObjectsTest::SetUp();
        Guild(red_, 1, "Red", "master");
        Guild(blue_, 2, "Blue", "boss");
        red_.WarState = blue_.WarState = 1;
        red_.TargetGuild = &blue_;
        blue_.TargetGuild = &red_;
        std::strcpy(red_.TargetGuildName, "Blue");
        std::strcpy(blue_.TargetGuildName, "Red");
    }

    static void Guild(GUILD_DATA& g, int number, const char* name, const char* master)
    {
        g.Number = number;
        std::strcpy(g.Name, name);
        std::strcpy(g.MemberName[0], master);
    }

    OBJECT_DATA& Member(int index, const char* name, GUILD_DATA& guild, int slot)
    {
        OBJECT_DATA& u = User(index, name, 0, 10, 10);
        u.lpUserData->lpGuild = &guild;
        u.lpUserData->GuildNumber = guild.Number;
        guild.Use[slot] = 1;
        guild.MemberIndex[slot] = static_cast<int16_t>(index);
        u.GuildWarMark = 1;
        return u;
    }

    GUILD_DATA red_;
    GUILD_DATA blue_;
};
} // namespace

TEST_F(GuildWarTest, TheWarIsWonAtTwentyWithMorePointsForAClearWin)
{
    const struct
    {
        int before;
        int points;
        int enemy;
        int decided;
        int total;
    } cases[] = {{18, 1, 0, 0, 0}, {19, 1, 5, 1, 1}, {19, 2, 0, 1, 3}, {19, 2, 10, 1, 2}, {19, 2, 11, 1, 1}};
    for (const auto& c : cases)
    {
        red_.PlayScore = static_cast<uint8_t>(c.before);
        blue_.PlayScore = static_cast<uint8_t>(c.enemy);
        red_.TotalScore = 0;
        EXPECT_EQ(gObjAddGuildWarScore(&red_, &blue_, c.points), c.decided) << c.before << "+" << c.points;
        EXPECT_EQ(red_.TotalScore, c.total) << c.before << "+" << c.points;
        if (c.decided)
        {
            EXPECT_EQ(std::make_pair(red_.PlayScore, blue_.PlayScore), std::make_pair(uint8_t{0}, uint8_t{0}));
        }
    }
    EXPECT_TRUE(Logged("Red ( 19 ) VS Blue ( 0 )"));
    red_.WarType = 1;
    red_.PlayScore = 90;
    EXPECT_EQ(gObjAddGuildWarScore(&red_, &blue_, 9), 0) << "a soccer war goes to 100";
}

TEST_F(GuildWarTest, KillingTheEnemyMasterCountsTwoAndTheWinnersAreTold)
{
    OBJECT_DATA& killer = Member(kFirstUser, "hunter", red_, 1);
    OBJECT_DATA& master = Member(kFirstUser + 1, "boss", blue_, 0);
    OBJECT_DATA& other = Member(kFirstUser + 2, "other", blue_, 1);
    EXPECT_EQ(gObjIsGuildWarOpponent(&killer, &master), 1);
    EXPECT_EQ(gObjIsGuildWarOpponent(&killer, &killer), 0);
    EXPECT_EQ(gObjGuildWarKillScore(&killer, &master), 1);
    EXPECT_EQ(red_.PlayScore, 2);
    EXPECT_EQ(gObjGuildWarKillScore(&killer, &other), 1);
    EXPECT_EQ(red_.PlayScore, 3);
    red_.PlayScore = 19;
    ClearSent();
    EXPECT_EQ(gObjGuildWarKillScore(&killer, &other), 1);
    EXPECT_EQ(killer.GuildWarMark, 0);
    EXPECT_EQ(other.GuildWarMark, 0);
    for (const int to : {kFirstUser, kFirstUser + 1, kFirstUser + 2})
        EXPECT_EQ(FramesTo(to, 0xC1, 0x0D).size(), 1u) << to << ": every playing user hears of the war's end";
}

TEST_F(GuildWarTest, AMasterLeavingEndsTheWarForBothGuilds)
{
    OBJECT_DATA& master = Member(kFirstUser, "master", red_, 0);
    Member(kFirstUser + 1, "soldier", red_, 1);
    EXPECT_EQ(gObjGuildWarMasterLeave(kFirstUser + 1), 0) << "not the master";
    EXPECT_EQ(gObjGuildWarMasterLeave(master.m_Index), 1);
    EXPECT_EQ(red_.WarState, 0);
    EXPECT_EQ(red_.TargetGuild, nullptr);
    EXPECT_EQ(blue_.WarState, 0) << "the enemy is not left at war without a partner";
    EXPECT_EQ(blue_.TargetGuild, nullptr);
    gObjGuildWarEnd(&master, 1, 0);
    EXPECT_TRUE(Logged("error-L3 : user"));
}

TEST_F(GuildWarTest, UnionMarksGoToTheUserAndToViewersOutsideHisUnion)
{
    OBJECT_DATA& a = Member(kFirstUser, "a", red_, 1);
    OBJECT_DATA& b = Member(kFirstUser + 1, "b", blue_, 1);
    a.SightList[0] = {VIEWPORT_KNOWN, static_cast<int16_t>(b.m_Index), OBJ_USER};
    a.WatcherList[0] = {VIEWPORT_KNOWN, static_cast<int16_t>(b.m_Index), OBJ_USER};
    ClearSent();
    gObjSendUnionInfoOfVisible(&a);
    const auto visible = FramesTo(kFirstUser, 0xC2, 0x67);
    ASSERT_EQ(visible.size(), 1u);
    ASSERT_EQ(visible[0].size(), 25u);
    EXPECT_EQ(std::vector<uint8_t>(visible[0].begin(), visible[0].begin() + 13),
              (std::vector<uint8_t>{0xC2, 0, 25, 0x67, 1, 0, static_cast<uint8_t>(b.m_Index), 0, 0, 2, 0, 0, 0}));
    ClearSent();
    gObjSendUnionInfoToViewers(&a);
    for (const int to : {kFirstUser, kFirstUser + 1})
    {
        const auto frames = FramesTo(to, 0xC2, 0x67);
        ASSERT_EQ(frames.size(), 1u) << to;
        EXPECT_EQ(frames[0].size(), 29u);
        EXPECT_EQ(frames[0][6], static_cast<uint8_t>(a.m_Index));
    }
    b.lpUserData->lpGuild = nullptr;
    b.lpUserData->GuildNumber = 0;
    ClearSent();
    gObjSendUnionInfoOfVisible(&a);
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC2, 0x67).empty()) << "no records, no message";
}

TEST_F(GuildWarTest, AUnionChangeIsShownOnceToAPlayingUser)
{
    OBJECT_DATA& a = Member(kFirstUser, "a", red_, 1);
    red_.RelationVersion = 3;
    ClearSent();
    gObjCheckUnionChange(kFirstUser);
    EXPECT_EQ(a.lpUserData->GuildRelationVersion, 3);
    EXPECT_EQ(FramesTo(kFirstUser, 0xC2, 0x67).size(), 1u);
    ClearSent();
    gObjCheckUnionChange(kFirstUser);
    EXPECT_TRUE(FramesTo(kFirstUser, 0xC2, 0x67).empty());
}

TEST_F(GuildWarTest, ASummonedMonsterLinkedBackIsDeletedAndABuffFieldFreesItsOwner)
{
    OBJECT_DATA& u = User(kFirstUser, "caller", 0, 10, 10);
    OBJECT_DATA& pet = Monster(kMonsters, 400, 0, 11, 10);
    u.SummonIndex = pet.m_Index;
    pet.SummonIndex = kFirstUser + 1; // linked to another user
    gObjRemoveSummonedMonster(kFirstUser);
    EXPECT_EQ(pet.Connected, PLAYER_PLAYING);
    EXPECT_TRUE(Logged("[Summon Monster] [caller][caller] Try to Kill Summoned Monster"));
    pet.SummonIndex = kFirstUser;
    gObjRemoveSummonedMonster(kFirstUser);
    EXPECT_EQ(u.SummonIndex, -1);
    EXPECT_EQ(pet.Connected, PLAYER_EMPTY);
    EXPECT_TRUE(Logged("Finished to Kill Summoned Monster (SummonIndex:" + std::to_string(kMonsters) + ")"));

    OBJECT_DATA& field = Monster(kMonsters + 1, 500, 0, 12, 10);
    field.Attribute = 65;
    field.BuffFieldOwner = kFirstUser;
    u.BuffFieldIndex = field.m_Index;
    gObjRemoveBuffField(field.m_Index);
    EXPECT_EQ(field.Attribute, 0);
    EXPECT_EQ(field.Connected, PLAYER_EMPTY);
    EXPECT_EQ(u.BuffFieldIndex, -1) << "the owner no longer names the slot";
    EXPECT_TRUE(Logged("[BuffField] [caller][caller] Try to Remove Buff Field  - Finished to Remove Buff Field"));
}
