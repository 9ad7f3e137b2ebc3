// A guild dissolved while one of its members counts down to his log-out: nobody here keeps the freed record.
// This file also runs under AddressSanitizer (tests/fuzz/CMakeLists.txt), where a read of the freed record
// by the member's leaving stops the run.
#include "tests/world/protocol/protocol_fixture.h"
#include "world/handlers/links/guild_answers.h"
#include "world/social/guild_class.h"
#include "world/data/social/guild_union.h"

namespace
{
class GuildDissolutionTest : public ProtocolFixture
{
protected:
    void TearDown() override
    {
        gGuildClass.Clear();
        UnionManager.DelAllUnion();
        ProtocolFixture::TearDown();
    }
    // A member of the guild in play here, linked to its record.
    void Member(GUILD_DATA& guild, int index, const char* name)
    {
        gGuildClass.AddMember(guild.Name, name, index, 0, 0, 0);
        Playing(index, name);
        USER_DATA& user = *gObj[index].lpUserData;
        user.lpGuild = &guild;
        user.GuildNumber = guild.Number;
        user.GuildStatus = 0;
    }
    // The destroy answer (C1 31) of the extended storage service, the master asking here.
    static Bytes Destroyed(int master, const std::string& guild, const std::string& masterName)
    {
        Bytes f = C1Frame(0x31, 26);
        f[3] = 1;
        f[4] = 1;
        f[5] = static_cast<uint8_t>(master >> 8);
        f[6] = static_cast<uint8_t>(master);
        std::copy(guild.begin(), guild.end(), f.begin() + 7);
        std::copy(masterName.begin(), masterName.end(), f.begin() + 16);
        return f;
    }
};
} // namespace

TEST_F(GuildDissolutionTest, AMemberInHisLogOutCountdownIsUnlinkedAndLeavesWithoutTheFreedRecord)
{
    GUILD_DATA* guild = gGuildClass.AddGuild(5, "Wardens", nullptr, "Aldric", 0);
    ASSERT_NE(guild, nullptr);
    const int master = kFirstUser;
    const int closing = kFirstUser + 1;
    Member(*guild, master, "Aldric");
    Member(*guild, closing, "Corvin");
    gObj[closing].CloseCount = 3;

    const Bytes f = Destroyed(master, "Wardens", "Aldric");
    QuorinAnsGuildDestroy(f.data(), static_cast<int>(f.size()));
    EXPECT_EQ(gGuildClass.FindGuildByName("Wardens"), nullptr);
    for (const int index : {master, closing})
    {
        SCOPED_TRACE(index);
        const USER_DATA& user = *gObj[index].lpUserData;
        EXPECT_EQ(user.lpGuild, nullptr);
        EXPECT_EQ(user.GuildNumber, 0);
        EXPECT_EQ(user.GuildStatus, -1);
    }
    // Only the members in play are told; the one counting down is unlinked silently.
    EXPECT_EQ(SentTo(master, 0x53).size(), 2u); // the master's own answer and the member's
    EXPECT_TRUE(SentTo(closing, 0x53).empty());

    // His countdown ends: leaving tells the services he had no guild, reading nothing that was freed.
    ASSERT_EQ(gObjLeaveGame(closing), 1);
    EXPECT_TRUE(Logged("Character closed"));
}
