// The NPC talk handlers: the devil square NPC by ticket and state, the guild master's refusals in their order,
// the fixed shop's list and talk target, the castle NPCs only on a castle-siege server, and the crown, its
// switches and the siege weapons during the battle.
#include "tests/support/temp_dir.h"
#include "world/events/instanced/devil_square.h"
#include "world/events/siege/castle_siege.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/data/user_data.h"
#include "world/handlers/client/npc_talk.h"
#include "world/social/guild_class.h"

#include "../objects/inventory_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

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

TEST_F(NpcHandlersTest, TheOutlawWarningTellsTheTimeLeftByKillCountAndScoldsOnTheSecondTalk)
{
    OBJECT_DATA& npc = Monster(1, 254, 0, 10, 11, OBJ_NPC);
    PKSettings& pk = gConfigread;
    const PKSettings saved = pk;
    pk.OutlawTime[0] = 60;
    pk.OutlawTime[1] = 120;
    pk.OutlawTime[2] = 180;
    pk.OutlawTimePerKill = 50;
    pk.OutlawWarningSilent = false;
    TempDir files;
    files.Write("LangBase.xml", "<LanguageSystem DefaultLang=\"0\"><Lang ID=\"0\" Enable=\"true\" "
                                "FileName=\"Texts.xml\" /></LanguageSystem>");
    files.Write("Texts.xml", "<Language><Message><Msg ID=\"16\" Text=\"left %d\" /></Message></Language>");
    gLanguage.LoadFrom(files.File("LangBase.xml"), files.File(""));
    const auto said = [&] {
        const auto chats = FramesTo(user_->m_Index, 0xC1, 0x01);
        return chats.empty() ? std::string() : std::string(reinterpret_cast<const char*>(chats.back().data()) + 5);
    };
    struct Case
    {
        int kills;
        int pkTime;
        const char* text;
    } cases[] = {
        {1, 10, "left 50"}, {2, 0, "left 120"}, {3, 30, "left 150"}, {5, 0, "left 280"},
    };
    user_->PkLevel = 5;
    for (const Case& c : cases)
    {
        ClearSent();
        npc.OutlawWarnedUser = -1;
        user_->PkCount = c.kills;
        user_->PkTime = c.pkTime;
        EXPECT_EQ(NpcTalk(&npc, user_), 1);
        EXPECT_EQ(said(), c.text) << c.kills << " kills";
    }
    ClearSent();
    EXPECT_EQ(NpcTalk(&npc, user_), 1) << "the second talk in a row";
    EXPECT_NE(said().find("left"), 0u) << "a scolding, not the time";
    EXPECT_EQ(npc.OutlawWarnedUser, -1) << "the speaker is forgotten";

    user_->PkLevel = 3;
    ClearSent();
    EXPECT_EQ(NpcTalk(&npc, user_), 0) << "no outlaw: nothing said";
    EXPECT_EQ(said(), "");
    pk = saved;
    gLanguage.LoadFrom(files.Write("NoLang.xml", "<LanguageSystem DefaultLang=\"0\" />"), files.File(""));
}

TEST_F(NpcHandlersTest, TheJewelMixAndLuckyCoinNpcsOpenTheirWindowsByTheirSwitches)
{
    OBJECT_DATA& jewels = Monster(1, 256, 0, 10, 11, OBJ_NPC);
    gConfigArdo.EnableChaosMachine = 1;
    EXPECT_EQ(NpcTalk(&jewels, user_), 1);
    EXPECT_EQ(FramesTo(user_->m_Index, 0xC3, 0x30).at(0)[3], 0x09);
    EXPECT_EQ(user_->m_IfState.type, 12u) << "the state the bundling requests need";

    OBJECT_DATA& coins = Monster(2, 478, 0, 10, 11, OBJ_NPC);
    struct Case
    {
        uint8_t on;
        bool window;
    } cases[] = {{1, true}, {0, false}};
    for (const Case& c : cases)
    {
        ClearSent();
        user_->m_IfState.use = 0;
        gConfigArdo.LuckyCoinEventOn = c.on;
        EXPECT_EQ(NpcTalk(&coins, user_), 0);
        EXPECT_EQ(FramesTo(user_->m_Index, 0xC3, 0x30).size(), c.window ? 1u : 0u);
        if (c.window)
            EXPECT_EQ(FramesTo(user_->m_Index, 0xC3, 0x30)[0][3], 0x32);
        else
            EXPECT_EQ(FramesTo(user_->m_Index, 0xC1, 0x0D).size(), 1u) << "the event-off notice";
    }
    gConfigArdo.LuckyCoinEventOn = 1;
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

// Three attackers of one side on the castle map during the battle; the guild's master talks to the crown.
class CrownTalkTest : public NpcHandlersTest
{
protected:
    void SetUp() override
    {
        NpcHandlersTest::SetUp();
        gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE;
        g_CastleSiege.State = 7;
        g_CastleSiege.CrownOpen = 0;
        g_CastleSiege.CrownRegistrant = -1;
        g_CastleSiege.SwitchHolder[0] = g_CastleSiege.SwitchHolder[1] = -1;
        guild_.Number = 7;
        std::strcpy(guild_.Name, "Wolves");
        crown_ = &Monster(1, 216, 30, 100, 100, OBJ_NPC);
        switch1_ = &Monster(2, 217, 30, 90, 100, OBJ_NPC);
        switch2_ = &Monster(3, 218, 30, 110, 100, OBJ_NPC);
        Attacker(*user_, 101, 101);
        user_->lpUserData->GuildStatus = 128;
        pusher1_ = &Attacker(User(kFirstUser + 1, "push1", 30, 91, 101), 91, 101);
        pusher2_ = &Attacker(User(kFirstUser + 2, "push2", 30, 109, 99), 109, 99);
    }
    void TearDown() override
    {
        g_CastleSiege.State = 0;
        g_CastleSiege.CrownOpen = 0;
        g_CastleSiege.CrownRegistrant = -1;
        g_CastleSiege.SwitchHolder[0] = g_CastleSiege.SwitchHolder[1] = -1;
        NpcHandlersTest::TearDown();
    }
    OBJECT_DATA& Attacker(OBJECT_DATA& o, int x, int y)
    {
        o.Connected = PLAYER_PLAYING;
        o.MapNumber = 30;
        o.X = static_cast<int16_t>(x);
        o.Y = static_cast<int16_t>(y);
        o.CastleSide = 2;
        o.CastleInvolved = 1;
        o.m_IfState.use = 0;
        o.lpUserData->lpGuild = &guild_;
        std::strcpy(o.lpUserData->GuildName, guild_.Name);
        return o;
    }
    GUILD_DATA guild_;
    OBJECT_DATA* crown_ = nullptr;
    OBJECT_DATA* switch1_ = nullptr;
    OBJECT_DATA* switch2_ = nullptr;
    OBJECT_DATA* pusher1_ = nullptr;
    OBJECT_DATA* pusher2_ = nullptr;
};

TEST_F(CrownTalkTest, BothSwitchesHeldByOneSideLetTheMasterRegisterAtTheCrown)
{
    EXPECT_EQ(NpcTalk(switch1_, pusher1_), 1);
    const int16_t sw = static_cast<int16_t>(switch1_->m_Index);
    EXPECT_EQ(FramesTo(pusher1_->m_Index, 0xC1, 0xB2).at(0),
              (std::vector<uint8_t>{0xC1, 0x09, 0xB2, 0x14, static_cast<uint8_t>(sw >> 8), static_cast<uint8_t>(sw),
                                    0xFF, 0xFF, 0x01}));
    ClearSent();
    EXPECT_EQ(NpcTalk(switch1_, pusher2_), 1) << "pusher2 stands 19 cells away: out of reach";
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(NpcTalk(switch2_, pusher2_), 1);
    EXPECT_EQ(g_CastleSiege.SwitchHolder[0], pusher1_->m_Index);
    EXPECT_EQ(g_CastleSiege.SwitchHolder[1], pusher2_->m_Index);

    ClearSent();
    EXPECT_EQ(NpcTalk(crown_, user_), 1);
    EXPECT_TRUE(Sent().empty()) << "the crown is not open yet";

    g_CastleSiege.CrownOpen = 1;
    EXPECT_EQ(NpcTalk(crown_, user_), 1);
    EXPECT_EQ(g_CastleSiege.CrownRegistrant, user_->m_Index);
    EXPECT_EQ(g_CastleSiege.CrownCellX, 101);
    const auto access = FramesTo(user_->m_Index, 0xC1, 0xB2);
    ASSERT_FALSE(access.empty());
    EXPECT_EQ(access[0][3], 0x15);
    EXPECT_EQ(access[0][4], 0) << "registration started";
    const auto mark = FramesTo(pusher1_->m_Index, 0xC1, 0xB2);
    ASSERT_FALSE(mark.empty());
    EXPECT_EQ(mark.back(), (std::vector<uint8_t>{0xC1, 0x0D, 0xB2, 0x18, 0, 'W', 'o', 'l', 'v', 'e', 's', 0, 0}))
        << "the guild's name to everyone on the castle map";

    ClearSent();
    EXPECT_EQ(NpcTalk(crown_, pusher1_), 1);
    EXPECT_TRUE(Sent().empty()) << "pusher1 is no guild master";
    pusher1_->lpUserData->GuildStatus = 128;
    pusher1_->X = 99;
    pusher1_->Y = 99;
    EXPECT_EQ(NpcTalk(crown_, pusher1_), 1);
    EXPECT_EQ(FramesTo(pusher1_->m_Index, 0xC1, 0xB2).at(0)[4], 3) << "another user is registering";
}

TEST_F(CrownTalkTest, TheCrownRefusesUsersFarAwayOnEitherSideAndMixedSwitchHolders)
{
    g_CastleSiege.CrownOpen = 1;
    g_CastleSiege.SwitchHolder[0] = pusher1_->m_Index;
    g_CastleSiege.SwitchHolder[1] = pusher2_->m_Index;
    user_->X = 40;
    EXPECT_EQ(NpcTalk(crown_, user_), 1);
    EXPECT_EQ(g_CastleSiege.CrownRegistrant, -1) << "60 cells before the crown is not within reach";

    user_->X = 101;
    pusher2_->CastleSide = 3;
    EXPECT_EQ(NpcTalk(crown_, user_), 1);
    EXPECT_EQ(g_CastleSiege.CrownRegistrant, -1);
    EXPECT_EQ(FramesTo(user_->m_Index, 0xC1, 0xB2).at(0)[4], 4) << "a switch held by another side";
}

TEST_F(CrownTalkTest, ASiegeWeaponTakesItsOperatorAndOpensItsWindow)
{
    struct Case
    {
        int weaponClass;
        uint8_t kind;
        uint32_t interfaceType;
    } cases[] = {{221, 1, 15}, {222, 2, 16}};
    for (const Case& c : cases)
    {
        ClearSent();
        user_->m_IfState.use = 0;
        OBJECT_DATA& weapon = Monster(4, c.weaponClass, 30, 100, 100, OBJ_NPC);
        EXPECT_EQ(NpcTalk(&weapon, user_), 1);
        EXPECT_EQ(weapon.SiegeWeaponUser, user_->m_Index);
        EXPECT_EQ(weapon.SiegeWeaponUserState, 2);
        EXPECT_EQ(FramesTo(user_->m_Index, 0xC1, 0xB7).at(0),
                  (std::vector<uint8_t>{0xC1, 0x08, 0xB7, 0x00, 0x01, c.kind, 0x00, 0x04}));
        EXPECT_EQ(user_->m_IfState.type, c.interfaceType);
    }
}
} // namespace
