// The guild registry in memory: keys, members, the lookup by number and the relationship table.
#include "storage/services/guild_registry.h"
#include "storage_test_support.h"

#include <gtest/gtest.h>

TEST(GuildRegistry, TheLookupByNumberGivesTheFirstGuildInNameOrderAsAWalkWould)
{
    LogCapture log;
    KsGuildRegistry r;
    ASSERT_EQ(r.AddGuild("Wolves", "Halvard", 7, nullptr, 0, nullptr, 0), 1);
    ASSERT_EQ(r.AddGuild("Bears", "Brannoc", 7, nullptr, 0, nullptr, 0), 1);
    ASSERT_EQ(r.AddGuild("Ravens", "Cadell", 9, nullptr, 0, nullptr, 0), 1);
    EXPECT_EQ(r.AddGuild("Wolves", "Dunmore", 8, nullptr, 0, nullptr, 0), 0);
    auto walk = [&](int32_t number) {
        const KsGuildInfo* first = nullptr;
        r.ForEachGuild([&](KsGuildInfo& g) {
            if (!first && g.Number == number)
                first = &g;
        });
        return first;
    };
    for (int32_t number : {7, 8, 9})
        EXPECT_EQ(r.FindGuildByNumber(number), walk(number)) << number;
    EXPECT_STREQ(r.FindGuildByNumber(7)->Name, "Bears");
    r.DeleteGuild("Bears");
    EXPECT_STREQ(r.FindGuildByNumber(7)->Name, "Wolves");
    r.DeleteGuild("Wolves");
    EXPECT_EQ(r.FindGuildByNumber(7), nullptr);
    // Relationship entries outlive their guilds.
    EXPECT_NE(r.RelationShip(7), nullptr);
    EXPECT_TRUE(log.Has("[AddGuild] Guild [Ravens][9] Create Guild Master: [Cadell]"));
}

TEST(GuildRegistry, MembersAreKeyedByTheirFirstTenCharactersAndTheMasterComesFirst)
{
    KsGuildRegistry r;
    r.AddGuild("WolvesOfTheNorth", "Halvard", 1, nullptr, 0, nullptr, 0);
    KsGuildInfo* g = r.FindGuild("WolvesOf");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Members.size(), 1u);
    EXPECT_EQ(r.FindMember("WolvesOf", "Halvard")->Status, KS_GUILD_MASTER_STATUS);
    EXPECT_EQ(r.AddGuildMember("WolvesOf", "Halvard", 0, 1), 0);
    EXPECT_EQ(r.AddGuildMember("Ghosts", "Brannoc", 0, 1), 0);
    EXPECT_EQ(r.AddGuildMember("WolvesOf", "BrannocTheBold", 0, 3), 1);
    KsGuildMember* m = r.FindMemberByNumber(1, "BrannocThe");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->ServerCode, 3);
    EXPECT_EQ(m->Index, -1);
    EXPECT_TRUE(r.SetMemberOffline("WolvesOf", "BrannocThe"));
    EXPECT_EQ(m->ServerCode, KS_MEMBER_NOT_PLAYING);
    EXPECT_FALSE(r.SetMemberOffline("WolvesOf", "Nobody"));

    EXPECT_TRUE(r.TakeMemberListTurn("WolvesOf"));
    EXPECT_FALSE(r.TakeMemberListTurn("WolvesOf"));
    r.ClearMemberListSent();
    EXPECT_TRUE(r.TakeMemberListTurn("WolvesOf"));
}

TEST(GuildRegistry, UnionsAppendToTheMastersListAndRefuseThemselvesAndUnknownMasters)
{
    LogCapture log;
    KsGuildRegistry r;
    r.AddGuild("Wolves", "Halvard", 1, nullptr, 0, nullptr, 0);
    r.AddGuild("Bears", "Brannoc", 2, nullptr, 0, nullptr, 0);
    EXPECT_EQ(r.AddUnion(2, 1), 1);
    EXPECT_EQ(r.AddUnion(1, 1), 0);
    EXPECT_EQ(r.AddUnion(2, 0), 0);
    EXPECT_FALSE(log.Has("[AddUnion] FAILED - ReqGuild: [2], TargGuild: [0]"));
    EXPECT_EQ(r.AddUnion(2, 5), 0);
    EXPECT_TRUE(log.Has("[AddUnion] FAILED - ReqGuild: [2], TargGuild: [5]"));
    EXPECT_EQ(*r.RelationShip(1), (std::vector<int32_t>{1, 2}));
    EXPECT_FALSE(r.RemoveFromUnion(1, 3));
    EXPECT_TRUE(r.RemoveFromUnion(1, 2));
    EXPECT_EQ(*r.RelationShip(1), (std::vector<int32_t>{1}));
    EXPECT_EQ(r.CreateRelationShipData(1), 0);
}
