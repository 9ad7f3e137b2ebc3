// The NPC talk handlers: the devil square NPC by ticket and state, the guild master's refusals in their order,
// the fixed shop's list and talk target, and the castle NPCs only on a castle-siege server.
#include "world/events/instanced/devil_square.h"
#include "world/events/siege/castle_siege.h"
#include "world/frame/config_ardo.h"
#include "world/frame/config_read.h"
#include "world/objects/user_data.h"
#include "world/quests/npc_talk.h"

#include "../objects/inventory_fixture.h"

#include <gtest/gtest.h>

namespace
{
class NpcHandlersTest : public PlayerInventoryTest
{
protected:
    void SetUp() override
    {
        PlayerInventoryTest::SetUp();
        user_ = &Player("hero");
        user_->Connected = PLAYER_PLAYING;
        user_->m_IfState.use = 0;
    }
    void TearDown() override
    {
        g_DevilSquare.State = 3;
        gConfigread.ServerType = SERVER_TYPE_NORMAL;
        PlayerInventoryTest::TearDown();
    }
    std::vector<std::vector<uint8_t>> Notices() { return FramesTo(user_->m_Index, 0xC1, 0xF3); }
    OBJECT_DATA* user_ = nullptr;
};

TEST_F(NpcHandlersTest, TheDevilSquareNpcAnswersByTicketAndState)
{
    OBJECT_DATA& npc = Monster(1, 237, 0, 10, 11, OBJ_NPC);
    struct Case
    {
        const char* what;
        int state;
        bool ticket;
        std::vector<uint8_t> notice; // empty: the window opens
    } cases[] = {
        {"no ticket", 1, false, {0xC1, 0x07, 0xF3, 0x40, 0x01, 0x02, 0x00}},
        {"a ticket while entry is closed", 0, true, {0xC1, 0x07, 0xF3, 0x40, 0x01, 0x03, 0x00}},
        {"a ticket while entry is open", 1, true, {}},
    };
    for (const Case& c : cases)
    {
        ClearSent();
        user_->m_IfState.use = 0;
        g_DevilSquare.State = c.state;
        user_->pInventory[30].Clear();
        if (c.ticket)
            Put(*user_, 30, 13 * 512 + 46);
        EXPECT_EQ(NpcTalk(&npc, user_), 1) << c.what;
        if (c.notice.empty())
        {
            EXPECT_EQ(FramesTo(user_->m_Index, 0xC3, 0x30).at(0)[3], 0x04) << c.what;
            EXPECT_EQ(user_->m_IfState.type, 12u) << c.what;
        }
        else
            EXPECT_EQ(Notices(), (std::vector<std::vector<uint8_t>>{c.notice})) << c.what;
    }
    ClearSent();
    g_DevilSquare.State = 3;
    EXPECT_EQ(NpcTalk(&npc, user_), 1);
    EXPECT_TRUE(Sent().empty()) << "switched off: nothing happens";
}

TEST_F(NpcHandlersTest, AGuildMasterHearsMessage48EvenWhenHeMeetsEveryRequirement)
{
    OBJECT_DATA& npc = Monster(1, 241, 0, 10, 11, OBJ_NPC);
    gConfigArdo.GuildCreate = 1;
    user_->lpUserData->GensInfluence = 1;
    user_->lpUserData->GuildNumber = 3;
    user_->Level = 400;
    EXPECT_EQ(NpcTalk(&npc, user_), 1);
    EXPECT_EQ(FramesTo(user_->m_Index, 0xC1, 0x54).size(), 0u);
    user_->lpUserData->GuildNumber = 0;
    EXPECT_EQ(NpcTalk(&npc, user_), 1);
    EXPECT_EQ(FramesTo(user_->m_Index, 0xC1, 0x54).size(), 1u) << "the guild creation window";
    EXPECT_EQ(user_->m_IfState.type, 5u);
    gConfigArdo.GuildCreate = 0;
}

TEST_F(NpcHandlersTest, TheFixedShopListsItsFiveItemsAndTargetsTheNpcObject)
{
    OBJECT_DATA& npc = Monster(4, 492, 0, 10, 11, OBJ_NPC);
    EXPECT_EQ(NpcTalk(&npc, user_), 1);
    EXPECT_EQ(FramesTo(user_->m_Index, 0xC3, 0x30).at(0), (std::vector<uint8_t>{0xC3, 0x06, 0x30, 0x00, 0x27, 0x00}));
    const auto lists = FramesTo(user_->m_Index, 0xC2, 0x31);
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0].size(), 71u);
    EXPECT_EQ(lists[0][5], 5);
    EXPECT_EQ(lists[0][6 + 13 * 4], 24) << "the fifth item at position 24";
    EXPECT_EQ(lists[0][7], 71) << "item 13,71 first";
    EXPECT_EQ(user_->TargetNpcNumber, npc.m_Index) << "an object index, not the class 492";
    EXPECT_EQ(user_->m_IfState.type, 3u);
}

TEST_F(NpcHandlersTest, CastleNpcsAnswerOnlyOnACastleSiegeServer)
{
    OBJECT_DATA& guard = Monster(1, 224, 0, 10, 11, OBJ_NPC);
    EXPECT_EQ(NpcTalk(&guard, user_), 1);
    EXPECT_TRUE(FramesTo(user_->m_Index, 0xC3, 0x30).empty()) << "an ordinary world: nothing happens";

    gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
    g_CastleSiege.State = 0;
    EXPECT_EQ(NpcTalk(&guard, user_), 1);
    EXPECT_EQ(FramesTo(user_->m_Index, 0xC3, 0x30).at(0)[3], 0x0D);
    EXPECT_EQ(user_->m_IfState.type, 12u);
}
} // namespace
