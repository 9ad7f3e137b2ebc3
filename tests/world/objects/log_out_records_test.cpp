// What a character's leaving the world frees of the social records: his chat block list's record, and the
// duel request that waits for his answer.
#include "tests/world/objects/object_table_fixture.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_table.h"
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
        EXPECT_EQ(gObjAdd(40 + index, "10.0.0.9", index), index);
        std::strcpy(gObj[index].AccountID, name);
        EXPECT_EQ(gObjAcceptAccountAuth(index, name, 11, 22, "12345678901234567890"), 1);
        gObj[index].Connected = PLAYER_PLAYING;
        std::strcpy(gObj[index].Name, name);
        return gObj[index];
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
