// The episode quests: the table the scripts fill, the records' storage form and load answer, the progress of
// the asks from kills and talks, completion, rewards and the F6 messages.
#include "platform/crt_random.h"
#include "world/objects/exp_manager.h"
#include "world/data/items/item_attribute.h"
#include "world/items/trade_box.h"
#include "world/wire/item_create.h"
#include "world/quests/quest_script_binding.h"
#include "world/data/user_data.h"
#include "world/handlers/client/npc_talk.h"
#include "world/quests/quest_exp_prog_mng.h"
#include "world/wire/client/party.h"

#include "../objects/inventory_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kHound = 2;
constexpr int kScroll = 14 * 512 + 23;

QuestExpAsk KillAsk(int askIndex, int monster, int count)
{
    QuestExpAsk a;
    a.type = QUEST_ASK_MONSTER_KILL;
    a.askIndex = askIndex;
    a.fields[0] = count;
    a.fields[1] = monster;
    return a;
}

QuestExpAsk Ask(int type, int askIndex, int first = 0, int second = 0)
{
    QuestExpAsk a;
    a.type = type;
    a.askIndex = askIndex;
    a.fields[0] = first;
    a.fields[1] = second;
    return a;
}

QuestExpReward Zen(int amount)
{
    QuestExpReward r;
    r.type = QUEST_REWARD_ZEN;
    r.amount = amount;
    return r;
}

class EpisodeQuestTest : public PlayerInventoryTest
{
protected:
    void SetUp() override
    {
        PlayerInventoryTest::SetUp();
        g_QuestExpInfo.Clear();
        user_ = &Player("hero");
        user_->Type = OBJ_USER;
        monster_ = &Monster(0, kHound, 0, 11, 10);
    }
    void TearDown() override
    {
        g_QuestExpInfo.Clear();
        PlayerInventoryTest::TearDown();
    }
    UserQuestInfo& Record(int episode) { return user_->lpUserData->QuestInfo[episode]; }
    std::vector<std::vector<uint8_t>> Quest(uint8_t sub)
    {
        std::vector<std::vector<uint8_t>> out;
        for (auto& f : FramesTo(user_->m_Index, 0xC1, 0xF6))
            if (f.size() > 3 && f[3] == sub)
                out.push_back(f);
        return out;
    }
    // the load answer C2 F6 for the user with the given 40-byte records
    std::vector<uint8_t> LoadAnswer(const std::vector<std::array<uint8_t, 40>>& records, int count = -1)
    {
        std::vector<uint8_t> f(12, 0);
        const size_t size = 12 + 40 * records.size();
        f[0] = 0xC2;
        f[1] = static_cast<uint8_t>(size >> 8);
        f[2] = static_cast<uint8_t>(size);
        f[3] = 0xF6;
        f[4] = static_cast<uint8_t>(count >= 0 ? count : static_cast<int>(records.size()));
        const int32_t index = user_->m_Index;
        std::memcpy(f.data() + 8, &index, 4);
        for (const auto& r : records)
            f.insert(f.end(), r.begin(), r.end());
        return f;
    }
    static std::array<uint8_t, 40> StoredRecord(uint32_t id, std::array<uint8_t, 5> askIndex,
                                                std::array<uint8_t, 5> value, std::array<uint8_t, 5> done)
    {
        std::array<uint8_t, 40> r{};
        std::memcpy(r.data(), &id, 4);
        r[4] = 1;
        std::copy(askIndex.begin(), askIndex.end(), r.begin() + 6);
        std::copy(value.begin(), value.end(), r.begin() + 11);
        std::copy(done.begin(), done.end(), r.begin() + 16);
        return r;
    }

    OBJECT_DATA* user_ = nullptr;
    OBJECT_DATA* monster_ = nullptr;
};

TEST_F(EpisodeQuestTest, TheTableRefusesWhatItCannotHold)
{
    EXPECT_TRUE(g_QuestExpInfo.AddQuestExpAsk(KillAsk(1, kHound, 3), 1, 2));
    EXPECT_FALSE(g_QuestExpInfo.AddQuestExpAsk(KillAsk(5, kHound, 3), 1, 2));
    EXPECT_TRUE(Logged("[QuestExp] - Error - AskIndex Overflow iIndexID [5]"));
    // An unknown kind is refused at registration instead of leaving an empty entry behind.
    EXPECT_FALSE(g_QuestExpInfo.AddQuestExpAsk(Ask(3, 2), 1, 2));
    EXPECT_EQ(g_QuestExpInfo.GetQuestExpInfo(MakeQuestIndexID(1, 2))->asks.size(), 1u);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(g_QuestExpInfo.AddQuestExpReward(Zen(100 + i), 1, 2));
    EXPECT_FALSE(g_QuestExpInfo.AddQuestExpReward(Zen(999), 1, 2));
    EXPECT_TRUE(Logged("[QuestExp] - Error - RewardIndex Overflow m_iRewardID [5]"));
    const auto& rewards = g_QuestExpInfo.GetQuestExpInfo(MakeQuestIndexID(1, 2))->rewards;
    ASSERT_EQ(rewards.size(), 5u);
    EXPECT_EQ(rewards.at(3)->amount, 103) << "reward number n is index n - 1, in registration order";

    QuestExpDropItem drop;
    drop.episode = 1, drop.questSwitch = 2, drop.itemCode = 1;
    g_QuestExpInfo.AddQuestDropItem(drop);
    drop.itemCode = 2;
    g_QuestExpInfo.AddQuestDropItem(drop);
    EXPECT_EQ(g_QuestExpInfo.GetQuestDropItem(MakeQuestIndexID(1, 2))->itemCode, 2) << "the second drop stays";
}

TEST_F(EpisodeQuestTest, ScriptSettersReadTheirArgumentsAndConvertExperienceWithTheQuestRate)
{
    CLuaHost host(false);
    QuestExpLuaBind::Register(host.GetLua());
    lua_State* L = host.GetLua();
    const float saved = gExpManager.Quest;
    struct Case
    {
        float rate;
        int64_t stored;
    };
    for (const Case& c : {Case{1.5f, 1500}, Case{0.33f, 330}})
    {
        g_QuestExpInfo.Clear();
        gExpManager.Quest = c.rate;
        ASSERT_EQ(luaL_dostring(L, "local q = QuestExpLuaBind() q:SetQuestRewardExp(2, 4, 1000)"), LUA_OK);
        EXPECT_EQ(g_QuestExpInfo.GetQuestExpInfo(MakeQuestIndexID(2, 4))->rewards.at(0)->exp, c.stored) << c.rate;
    }
    gExpManager.Quest = saved;
    ASSERT_EQ(luaL_dostring(L, "local q = QuestExpLuaBind()\n"
                               "q:SetQuestRewardItem(3, 1, 14, 23, 2, 5, 1, 4)\n"
                               "q:SetQuestRewardItem(3, 1, 14, 23, 2, 5, 1, 4, 1)\n"
                               "q:SetQuestRewardItem(3, 1, 14, 23)\n"
                               "q:SetQuestMonsterKill(1, 3, 1, 2, 7)"),
              LUA_OK);
    const QuestExpQuestEntry* entry = g_QuestExpInfo.GetQuestExpInfo(MakeQuestIndexID(3, 1));
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(entry->rewards.size(), 2u) << "four arguments are refused, not filed as a blank reward";
    EXPECT_EQ(entry->rewards.at(0)->itemCode, kScroll);
    EXPECT_EQ(entry->rewards.at(0)->count, 4);
    EXPECT_EQ(entry->rewards.at(0)->countByDurability, 0);
    EXPECT_EQ(entry->rewards.at(1)->countByDurability, 1);
    EXPECT_EQ(g_QuestExpInfo.GetQuestExpInfo(MakeQuestIndexID(0, 0)), nullptr);
    EXPECT_EQ(entry->asks.at(1)->fields[0], 7);
    EXPECT_EQ(entry->asks.at(1)->fields[1], 2);
    ASSERT_EQ(luaL_dostring(L, "local q = QuestExpLuaBind() q:SetQuestNPCTeleportPosInfo(4, 0, 1, 1, 1)"), LUA_OK);
    EXPECT_TRUE(Logged("SetQuestNPCTeleportPosInfo spot [4]"));
}

TEST_F(EpisodeQuestTest, SettingAQuestFillsItsSlotsAndKillsAdvanceThemWithAProgressMessage)
{
    g_QuestExpInfo.AddQuestExpAsk(KillAsk(1, kHound, 2), 1, 2);
    g_QuestExpInfo.AddQuestExpAsk(Ask(QUEST_ASK_NPC_TALK, 2, 257), 1, 2);
    SetQuestSwitch(1, 2, user_->m_Index);
    UserQuestInfo& q = Record(1);
    EXPECT_EQ(q.askCount, 2);
    EXPECT_EQ(q.progState, 1);
    EXPECT_EQ(q.ask[1].type, QUEST_ASK_NPC_TALK);

    OBJECT_DATA& other = Monster(1, 3, 0, 12, 10);
    g_QuestExpProgMng.KillMonster(user_, &other);
    EXPECT_TRUE(Quest(0x06).empty()) << "a monster of another class sends nothing";
    for (int i = 0; i < 3; ++i)
        g_QuestExpProgMng.KillMonster(user_, monster_);
    const auto progress = Quest(0x06);
    ASSERT_EQ(progress.size(), 3u) << "a kill past the count still reports";
    const std::vector<uint8_t> expected = {0xC1, 0x0D, 0xF6, 0x06, 0x02, 0x00, 0x01, 0x00, 0x01, 2, 0, 0, 0};
    EXPECT_EQ(progress[2], expected);
    EXPECT_EQ(q.ask[0].done, 1);

    ClearSent();
    OBJECT_DATA& elder = Monster(2, 257, 0, 10, 11, OBJ_NPC);
    g_QuestExpProgMng.UpdateTargetAsk(QUEST_ASK_NPC_TALK, user_, &elder, user_->m_Index);
    ASSERT_EQ(Quest(0x06).size(), 1u);
    EXPECT_EQ(Quest(0x06)[0][8], 0x07) << "type 263 goes out as its low byte";
    EXPECT_TRUE(IsQuestComplete(1, user_->m_Index));
}

TEST_F(EpisodeQuestTest, PartyMembersWithinNineCellsShareTheKill)
{
    g_QuestExpInfo.AddQuestExpAsk(KillAsk(1, kHound, 5), 1, 2);
    OBJECT_DATA& near = User(kFirstUser + 1, "near", 0, 19, 10);
    OBJECT_DATA& far = User(kFirstUser + 2, "far", 0, 20, 10);
    for (OBJECT_DATA* o : {user_, &near, &far})
    {
        o->Type = OBJ_USER;
        SetQuestSwitch(1, 2, o->m_Index);
    }
    gParty.AllocPartyArray();
    const int party = gParty.CreateParty(user_->m_Index, 0, 1);
    ASSERT_GE(party, 0);
    gParty.AddMember(party, near.m_Index, 0, 1);
    gParty.AddMember(party, far.m_Index, 0, 1);
    user_->PartyNumber = near.PartyNumber = far.PartyNumber = party;
    g_QuestExpProgMng.KillMonster(user_, monster_);
    EXPECT_EQ(Record(1).ask[0].value, 1);
    EXPECT_EQ(near.lpUserData->QuestInfo[1].ask[0].value, 1) << "9 cells away";
    EXPECT_EQ(far.lpUserData->QuestInfo[1].ask[0].value, 0) << "10 cells away";
    user_->PartyNumber = near.PartyNumber = far.PartyNumber = -1;
    gParty.FreePartyArray();
}

TEST_F(EpisodeQuestTest, EventAsksAndTheProgressOnlyQuest)
{
    g_QuestExpInfo.AddQuestExpAsk(Ask(QUEST_ASK_DEVIL_POINT, 1, 10, 2), 2, 1);
    SetQuestSwitch(2, 1, user_->m_Index);
    Record(2).ask[0].value = 9;
    g_QuestExpProgMng.UpdateEventMapAsk(QUEST_ASK_DEVIL_POINT, user_, 1, 2);
    EXPECT_EQ(Record(2).ask[0].value, 11) << "the amount may pass the target";
    EXPECT_EQ(Record(2).ask[0].done, 1);

    g_QuestExpInfo.AddQuestExpAsk(Ask(QUEST_ASK_PROGRESS, 1), 3, 1);
    SetQuestSwitch(3, 1, user_->m_Index);
    EXPECT_EQ(Record(3).askCount, 0);
    EXPECT_FALSE(IsQuestComplete(3, user_->m_Index));
    EXPECT_TRUE(Logged("***HackUser***"));
}

TEST_F(EpisodeQuestTest, RewardsNeedRoomForTheirMoneyAndGiveEveryChosenReward)
{
    g_QuestExpInfo.AddQuestExpAsk(KillAsk(1, kHound, 1), 1, 2);
    g_QuestExpInfo.AddQuestExpReward(Zen(1'000'000'000), 1, 2);
    g_QuestExpInfo.AddQuestExpReward(Zen(1'000'000'000), 1, 2);
    SetQuestSwitch(1, 2, user_->m_Index);
    user_->Money = 1;
    EXPECT_EQ(g_QuestExpUserMng.GiveQuestReward(1, user_->m_Index), QUEST_REWARD_RESULT_MONEY)
        << "two rewards that together pass the money limit";
    EXPECT_EQ(user_->Money, 1);
    EXPECT_EQ(Record(1).askCount, 1) << "the quest stays for another try";
    ASSERT_EQ(Quest(0x0D).size(), 1u);
    EXPECT_EQ(Quest(0x0D)[0][8], 2);

    user_->Money = 0;
    ClearSent();
    EXPECT_EQ(g_QuestExpUserMng.GiveQuestReward(1, user_->m_Index), QUEST_REWARD_RESULT_GIVEN);
    EXPECT_EQ(user_->Money, 2'000'000'000);
    EXPECT_EQ(Record(1).askCount, 0);
    const std::vector<uint8_t> done = {0xC1, 0x0C, 0xF6, 0x0D, 0x02, 0x00, 0x01, 0x00, 1, 0, 0, 0};
    EXPECT_EQ(Quest(0x0D).back(), done);
}

TEST_F(EpisodeQuestTest, ErrtelRewardsGetTheirFirstSocketAndAnElementOfRankOne)
{
    const struct
    {
        int code;
        bool elemental;
    } cases[] = {{ItemCode(12, 144), true}, {ItemCode(12, 145), true}, {ItemCode(12, 221), true},
                 {ItemCode(12, 231), true}, {ItemCode(12, 241), true}, {ItemCode(12, 251), true},
                 {ItemCode(12, 261), true}, {ItemCode(12, 146), false}, {kScroll, false}};
    std::fill_n(user_->pInventoryMap, INVENTORY_MAP_SIZE, uint8_t{0xFF}); // an empty bag
    std::vector<ItemSerialRequest> made;
    SetItemCreateObserverForTest([&](const ItemSerialRequest& r) { made.push_back(r); });
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.code);
        g_QuestExpInfo.Clear();
        const ITEM_ATTRIBUTE kept = ItemAttribute[c.code];
        ItemAttribute[c.code].Loaded = 1;
        QuestExpReward r;
        r.type = QUEST_REWARD_ITEM;
        r.itemCode = c.code;
        r.count = 1;
        g_QuestExpInfo.AddQuestExpAsk(KillAsk(1, kHound, 1), 1, 2);
        g_QuestExpInfo.AddQuestExpReward(r, 1, 2);
        SetQuestSwitch(1, 2, user_->m_Index);
        made.clear();
        EXPECT_EQ(g_QuestExpUserMng.GiveQuestReward(1, user_->m_Index), QUEST_REWARD_RESULT_GIVEN);
        ItemAttribute[c.code] = kept;
        ASSERT_EQ(made.size(), 1u);
        const auto& item = made[0].item;
        EXPECT_EQ(item.itemCode, c.code);
        const std::vector<uint8_t> sockets(item.sockets, item.sockets + 5);
        if (c.elemental)
        {
            EXPECT_EQ(sockets, (std::vector<uint8_t>{1, 0xFF, 0xFF, 0xFF, 0xFF}));
            EXPECT_GE(item.mainAttribute, 0x11);
            EXPECT_LE(item.mainAttribute, 0x15);
        }
        else
        {
            EXPECT_EQ(sockets, (std::vector<uint8_t>(5, 0xFF)));
            EXPECT_EQ(item.mainAttribute, 0xFF);
        }
    }
    SetItemCreateObserverForTest({});
}

TEST_F(EpisodeQuestTest, AnItemArrivingByTradeShowsEveryQuestThatAsksForIt)
{
    const ITEM_ATTRIBUTE kept = ItemAttribute[kScroll];
    ItemAttribute[kScroll].Loaded = 1;
    ItemAttribute[kScroll].Width = ItemAttribute[kScroll].Height = 1;
    QuestExpAsk scroll = Ask(QUEST_ASK_GET_ITEM, 1, kScroll, 3);
    scroll.fields[2] = 2; // the level
    g_QuestExpInfo.AddQuestExpAsk(scroll, 1, 2);
    SetQuestSwitch(1, 2, user_->m_Index);
    std::fill_n(user_->pInventoryMap, INVENTORY_MAP_SIZE, uint8_t{0xFF}); // an empty bag
    OBJECT_DATA& trader = User(kFirstUser + 1, "trader", 0, 11, 10);
    user_->TargetNumber = static_cast<int16_t>(trader.m_Index);
    trader.TargetNumber = static_cast<int16_t>(user_->m_Index);
    const struct
    {
        int level;
        size_t shown;
    } cases[] = {{2, 1}, {3, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.level);
        trader.pTrade[0].Clear();
        trader.pTrade[0].m_Code = static_cast<int16_t>(kScroll);
        trader.pTrade[0].m_Level = static_cast<int16_t>(c.level);
        trader.pTrade[0].m_Durability = 1;
        ClearSent();
        EXPECT_EQ(gObjTradeTransferItems(user_->m_Index), 1);
        EXPECT_EQ(Quest(0x1B).size(), c.shown);
    }
    ItemAttribute[kScroll] = kept;
}

TEST_F(EpisodeQuestTest, RandomRewardPicks)
{
    struct Case
    {
        const char* name;
        int picks;
        std::vector<std::pair<int, int>> pairs; // reward index, rate
        std::vector<int> picked;                // per pair, -1 not taken
    };
    const Case cases[] = {
        {"the later qualifying pair wins", 1, {{0, 3000}, {1, 10000}}, {-1, 1}},
        {"two picks take both pairs", 2, {{2, 1}, {3, 1}}, {2, 3}},
        {"a rate of 0 is never taken: the fallback takes pair 0 again", 2, {{0, 5000}, {1, 0}}, {0, -1}},
    };
    for (const Case& c : cases)
    {
        QuestExpRewardKindRandom kind;
        kind.kind = 1;
        kind.picks = c.picks;
        kind.pairCount = static_cast<int>(c.pairs.size());
        for (size_t j = 0; j < c.pairs.size(); ++j)
            kind.rewardIndex[j] = c.pairs[j].first, kind.rate[j] = c.pairs[j].second;
        for (uint32_t seed : {1u, 77u, 4357u})
        {
            platform::srand(seed);
            int picked[MAX_QUEST_RANDOM_PAIR];
            QuestExpUserMng::PickRandomReward(kind, picked);
            for (size_t j = 0; j < c.picked.size(); ++j)
                EXPECT_EQ(picked[j], c.picked[j]) << c.name << " pair " << j << " seed " << seed;
        }
    }
    // Rewards no pair names are always given; of the listed ones only the taken.
    QuestExpRewardKindRandom kind;
    kind.rewardIndex[0] = 2, kind.rewardIndex[1] = 3;
    const int picked[MAX_QUEST_RANDOM_PAIR] = {2, -1, -1, -1, -1};
    EXPECT_TRUE(QuestExpUserMng::IsChosenReward(&kind, picked, 0));
    EXPECT_TRUE(QuestExpUserMng::IsChosenReward(&kind, picked, 2));
    EXPECT_FALSE(QuestExpUserMng::IsChosenReward(&kind, picked, 3));
}

TEST_F(EpisodeQuestTest, TheSaveKeepsEpisodesOneToTwentyFourWithOneByteValues)
{
    g_QuestExpInfo.AddQuestExpAsk(KillAsk(1, kHound, 400), 1, 2);
    EXPECT_TRUE(BuildQuestExpSaveMessage(user_->m_Index).empty()) << "no record in use: nothing is sent";
    Record(0) = UserQuestInfo{};
    Record(0).episode = 0, Record(0).questSwitch = 9;
    SetQuestSwitch(1, 2, user_->m_Index);
    Record(1).ask[0].value = 300;
    Record(24).episode = 24, Record(24).questSwitch = 1;
    const std::vector<uint8_t> m = BuildQuestExpSaveMessage(user_->m_Index);
    ASSERT_EQ(m.size(), 16u + 80u);
    EXPECT_EQ(m[0], 0xC2);
    EXPECT_EQ(m[2], 96);
    EXPECT_EQ(m[3], 0xF6);
    EXPECT_EQ(m[4], 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.data() + 5)), "hero");
    const uint8_t* r = m.data() + 16;
    EXPECT_EQ(r[0] | r[1] << 8 | r[2] << 16, 0x010002);
    EXPECT_EQ(r[6], 1) << "ask index";
    EXPECT_EQ(r[11], 255) << "300 is kept as the highest byte value, not wrapped to 44";
    EXPECT_EQ(r[16], 0);
    EXPECT_EQ(m[16 + 40 + 2], 24) << "episode 24 is saved";
}

TEST_F(EpisodeQuestTest, TheLoadAnswerRestoresSlotsAtTheirPositionsAndSkipsUnknownAsks)
{
    g_QuestExpInfo.AddQuestExpAsk(KillAsk(2, kHound, 5), 1, 2);
    g_QuestExpInfo.AddQuestExpAsk(KillAsk(3, 3, 5), 1, 2);
    user_->Connected = PLAYER_PLAYING;
    const auto answer = LoadAnswer({StoredRecord(MakeQuestIndexID(1, 2), {0, 2, 3, 0, 0}, {0, 4, 44, 0, 0}, {0, 0, 1, 0, 0}),
                                    StoredRecord(MakeQuestIndexID(2, 7), {9, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {0, 0, 0, 0, 0}),
                                    StoredRecord(MakeQuestIndexID(21, 1), {0, 0, 0, 0, 0}, {}, {})});
    g_QuestExpUserMng.DGAnsQuestExpInfoLoad(answer.data(), static_cast<int>(answer.size()));
    const UserQuestInfo& q = Record(1);
    EXPECT_EQ(q.askCount, 2);
    EXPECT_EQ(q.ask[0].askIndex, 0);
    EXPECT_EQ(q.ask[1].value, 4);
    EXPECT_EQ(q.ask[2].value, 44);
    EXPECT_EQ(q.ask[2].done, 1);
    EXPECT_EQ(Record(2).askCount, 0) << "the unknown ask loses its slot only";
    EXPECT_TRUE(Logged("pQuestExpAsk NULL"));
    EXPECT_EQ(Record(21).episode, 21) << "a later record still loads";
    EXPECT_EQ(user_->lpUserData->QuestDataLoaded, 1);
    ASSERT_EQ(Quest(0x20).size(), 1u);

    const auto again = LoadAnswer({});
    g_QuestExpUserMng.DGAnsQuestExpInfoLoad(again.data(), static_cast<int>(again.size()));
    EXPECT_EQ(Quest(0x20).size(), 1u) << "F6 20 goes out once";
}

TEST_F(EpisodeQuestTest, LoadAnswersThatAreCutShortOrTooLongAreRefusedWhole)
{
    user_->Connected = PLAYER_PLAYING;
    auto cut = LoadAnswer({StoredRecord(MakeQuestIndexID(1, 2), {}, {}, {})}, 2);
    g_QuestExpUserMng.DGAnsQuestExpInfoLoad(cut.data(), static_cast<int>(cut.size()));
    std::vector<std::array<uint8_t, 40>> many(25, StoredRecord(MakeQuestIndexID(1, 1), {}, {}, {}));
    auto tooMany = LoadAnswer(many);
    g_QuestExpUserMng.DGAnsQuestExpInfoLoad(tooMany.data(), static_cast<int>(tooMany.size()));
    g_QuestExpUserMng.DGAnsQuestExpInfoLoad(tooMany.data(), 7);
    EXPECT_EQ(Record(1).episode, 0);
    EXPECT_EQ(user_->lpUserData->QuestDataLoaded, 0);
    EXPECT_TRUE(Quest(0x20).empty());
}

TEST_F(EpisodeQuestTest, TheSharedQuestListFitsOneFrameAndIsEmptiedBySending)
{
    for (int i = 0; i < 70; ++i)
        g_QuestExpProgMng.AddQuestList(i % 25, 1 + i / 25);
    g_QuestExpProgMng.AddQuestList(1, 254);
    g_QuestExpProgMng.SendQuestList(user_->m_Index, 1);
    auto lists = Quest(0x03);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0][1], 8 + 4 * MAX_QUEST_LIST);
    EXPECT_EQ(lists[0][6], MAX_QUEST_LIST);
    g_QuestExpProgMng.SendQuestList(user_->m_Index, 1);
    lists = Quest(0x03);
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[1], (std::vector<uint8_t>{0xC1, 0x08, 0xF6, 0x03, 0, 0, 0, 0}));
}

TEST_F(EpisodeQuestTest, ShortRequestFramesAreRefusedBeforeTheirBodyIsRead)
{
    user_->Connected = PLAYER_PLAYING;
    const uint8_t info[] = {0xC1, 0x05, 0xF6, 0x1B, 0x01};
    CGReqQuestExp(info, sizeof info, user_->m_Index);
    EXPECT_TRUE(Logged("F6 1B frame of 5 bytes, 8 needed"));
    EXPECT_TRUE(Quest(0x1B).empty());
}

TEST_F(EpisodeQuestTest, TalkDispatch)
{
    OBJECT_DATA& guildNpc = Monster(1, 234, 0, 10, 11, OBJ_NPC);
    OBJECT_DATA& plain = Monster(2, 225, 0, 11, 11, OBJ_NPC);
    user_->Connected = PLAYER_PLAYING;
    user_->lpUserData->GuildNumber = 7;
    EXPECT_EQ(NpcTalk(&guildNpc, user_), 1);
    const auto notices = FramesTo(user_->m_Index, 0xC1, 0xF3);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], (std::vector<uint8_t>{0xC1, 0x07, 0xF3, 0x40, 0x06, 0x00, 0x00}));
    EXPECT_EQ(NpcTalk(&plain, user_), 0) << "a class without an entry goes on to the generic functions";
    EXPECT_TRUE(Logged("NpcTalk NPCNumber 225, [hero][hero]"));

    g_QuestExpInfo.AddQuestExpAsk(Ask(QUEST_ASK_NPC_TALK, 1, 225), 1, 2);
    SetQuestSwitch(1, 2, user_->m_Index);
    user_->m_IfState.use = 1;
    EXPECT_EQ(NpcTalk(&plain, user_), 1) << "a busy interface ends the talk";
    EXPECT_EQ(Record(1).ask[0].done, 0) << "and the talk ask is not advanced";
    user_->m_IfState.use = 0;
    NpcTalk(&plain, user_);
    EXPECT_EQ(Record(1).ask[0].done, 1);

    ClearSent();
    OBJECT_DATA& elder = Monster(3, 257, 0, 10, 9, OBJ_NPC);
    EXPECT_EQ(NpcTalk(&elder, user_), 1);
    const auto window = FramesTo(user_->m_Index, 0xC3, 0xF9);
    ASSERT_EQ(window.size(), 1u);
    EXPECT_EQ(window[0], (std::vector<uint8_t>{0xC3, 0x0C, 0xF9, 0x01, 0x01, 0x01, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(user_->TargetNpcNumber, elder.m_Index);
    EXPECT_EQ(user_->m_IfState.type, 33u);

    user_->m_IfState.use = 0;
    user_->MaxLife = 100, user_->AddLife = 20, user_->Life = 5;
    OBJECT_DATA& healer = Monster(3, 470, 0, 10, 9, OBJ_NPC);
    EXPECT_EQ(NpcTalk(&healer, user_), 1);
    EXPECT_EQ(user_->Life, 120.0) << "life becomes the maximum with its addition";
}
} // namespace
