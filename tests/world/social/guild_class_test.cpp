// The guild registry: records in a list and two maps, member slots and their counts.
#include "world/social/guild_class.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class GuildRegistryTest : public ::testing::Test
{
protected:
    void TearDown() override { registry_.Clear(); }
    CGuildClass registry_;
};
} // namespace

TEST_F(GuildRegistryTest, AKnownNameGivesTheSameRecordUnchanged)
{
    GUILD_DATA* first = registry_.AddGuild(7, "Wardens", nullptr, "Aldric", 40);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(registry_.AddGuild(9, "Wardens", nullptr, "Other", 1), first);
    EXPECT_EQ(first->Number, 7);
    EXPECT_EQ(first->TotalScore, 40);
    EXPECT_STREQ(first->MemberName[0], "Aldric");
    EXPECT_EQ(registry_.FindGuildByNumber(7), first);
    EXPECT_EQ(registry_.FindGuildByNumber(9), nullptr);
    EXPECT_EQ(registry_.FindGuildByName("wardens"), nullptr) << "names are case-sensitive";
}

TEST_F(GuildRegistryTest, AFullGuildRefusesAMemberAndKeepsItsCounts)
{
    registry_.AddGuild(1, "Full", nullptr, "Master", 0);
    ASSERT_NE(registry_.AddMember("Full", "Master", 12, 0, 128, 0), nullptr);
    for (int i = 1; i < MAX_GUILD_MEMBER; ++i)
        ASSERT_NE(registry_.AddMember("Full", ("M" + std::to_string(i)).c_str(), -1, 0, 0, 255), nullptr) << i;
    GUILD_DATA* guild = registry_.FindGuildByName("Full");
    EXPECT_EQ(guild->MemberCount, MAX_GUILD_MEMBER);
    EXPECT_EQ(guild->OnlineCount, 1) << "only the master has an index here";
    EXPECT_EQ(registry_.AddMember("Full", "Late", -1, 0, 0, 255), nullptr);
    EXPECT_EQ(registry_.AddMember("Full", "M3", -1, 0, 0, 255), nullptr) << "listed already";
    EXPECT_EQ(guild->MemberCount, MAX_GUILD_MEMBER);
    EXPECT_EQ(registry_.AddMember("Nowhere", "Late", -1, 0, 0, 255), nullptr);
}

TEST_F(GuildRegistryTest, StatusesOfUnknownMembersAndUnsetSlotsAreMinusOne)
{
    registry_.AddGuild(1, "Wardens", nullptr, "Aldric", 0);
    registry_.AddMember("Wardens", "Corvin", -1, 0, 32, 1);
    EXPECT_EQ(registry_.GetGuildMemberStatus("Wardens", "Corvin"), 32);
    EXPECT_EQ(registry_.GetGuildMemberStatus("Wardens", "Stranger"), -1);
    EXPECT_EQ(registry_.GetGuildMemberStatus("Nobody", "Corvin"), -1);
    // A member logged in here without a listing gets a slot, and the call still answers 0.
    GUILD_DATA* guild = registry_.FindGuildByName("Wardens");
    EXPECT_EQ(registry_.ConnectMember(guild, "Wardens", "Brenna", 20, 3), 0);
    EXPECT_EQ(registry_.GetGuildMemberStatus("Wardens", "Brenna"), -1);
    EXPECT_EQ(registry_.ConnectMember(guild, "Wardens", "Corvin", 21, 3), 1);
    EXPECT_EQ(guild->OnlineCount, 1) << "a listed member's connect does not recount";
}

TEST_F(GuildRegistryTest, DeletingMovesTheListEndsToTheNeighbours)
{
    for (int i = 1; i <= 3; ++i)
        registry_.AddGuild(i, ("G" + std::to_string(i)).c_str(), nullptr, "Master", 0);
    EXPECT_EQ(registry_.DelGuild("G1"), 1);
    EXPECT_STREQ(registry_.Head()->Name, "G2");
    EXPECT_EQ(registry_.Head()->Prev, nullptr);
    EXPECT_EQ(registry_.DelGuild("G3"), 1);
    EXPECT_EQ(registry_.Head()->Next, nullptr);
    EXPECT_EQ(registry_.DelGuild("G3"), 0);
    EXPECT_EQ(registry_.DelGuild("G2"), 1);
    EXPECT_EQ(registry_.Head(), nullptr);
    EXPECT_EQ(registry_.FindGuildByNumber(2), nullptr);
}
