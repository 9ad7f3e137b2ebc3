// What a character's leaving the world frees of the social records: his chat block list's record, and the
// duel request that waits for his answer.
#include "tests/world/objects/object_table_fixture.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/social/block_chat_user.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
class LogOutRecordsTest : public SmallObjectTableTest<3, 2, 3>
{
protected:
    void SetUp() override
    {
        SmallObjectTableTest::SetUp();
        g_BlockChatUserSystem.Clear();
    }
    void TearDown() override
    {
        g_BlockChatUserSystem.Clear();
        SmallObjectTableTest::TearDown();
    }
    OBJECT_DATA& PlayingUser(int index, const char* name)
    {
        OBJECT_DATA& o = gObj[LoggedInUser(index, name)];
        o.Connected = PLAYER_PLAYING;
        std::strcpy(o.Name, name);
        return o;
    }
};
} // namespace

TEST_F(LogOutRecordsTest, LeavingTheWorldFreesTheChatBlockRecordAndEndsTheDuelRequestHeWasAsked)
{
    OBJECT_DATA& leaver = PlayingUser(kFirstUser, "Hero");
    OBJECT_DATA& asker = PlayingUser(kFirstUser + 1, "Rival");
    g_BlockChatUserSystem.AssignRecord(&leaver);
    leaver.DuelRequestedBy = asker.m_Index;
    asker.DuelRequestTarget = leaver.m_Index;
    ASSERT_NE(g_BlockChatUserSystem.RecordOf(leaver), nullptr);

    ASSERT_EQ(gObjLeaveGame(leaver.m_Index), 1);
    EXPECT_EQ(g_BlockChatUserSystem.RecordOf(leaver), nullptr);
    EXPECT_EQ(leaver.DuelRequestedBy, -1);
    EXPECT_EQ(asker.DuelRequestTarget, -1) << "the asker waits no longer";
}
