// Companions: the three data files, the option of an equipped companion and its conditions, the period
// lists, the inventory actions and the life loss.
#include "world/economy/pexi_actions.h"
#include "world/economy/pexi_system.h"

#include "storage/core/pexi_period_messages.h"
#include "world/economy/economy_storage_answers.h"
#include "world/wire/client/pexi_messages.h"
#include "world/wire/links/chat_relay_requests.h"

#include "../objects/inventory_fixture.h"
#include "platform/local_time.h"
#include "world/data/items/box_grid.h"
#include "world/data/items/item_attribute.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
constexpr int kFox = 16 * 512 + 1;   // rank 1, option 4, map condition
constexpr int kHawk = 16 * 512 + 2;  // rank 2, option 50, evolves to kPrime
constexpr int kPrime = 16 * 512 + 3;
constexpr int kStone = 16 * 512 + 4;

std::string Info(const std::string& rows)
{
    return "<PexiSystem>" + rows + "</PexiSystem>";
}

std::string Row(int id, int index, int optionIndex, int addType = 2, int addValue = 3, int rank = 1,
                const char* end = "2099-12-31", int evolutionCat = -1, int evolutionIndex = 0)
{
    return "<Pexi ID=\"" + std::to_string(id) + "\" ItemCat=\"16\" ItemIndex=\"" + std::to_string(index) +
           "\" Rank=\"" + std::to_string(rank) + "\" OptionIndex=\"" + std::to_string(optionIndex) +
           "\" AddOptionType=\"" + std::to_string(addType) + "\" AddOptionValue=\"" + std::to_string(addValue) +
           "\" SkillDelayTime=\"1000\" OptionStartDate=\"2020-1-1\" OptionEndDate=\"" + end +
           "\" EvolutionItemCat=\"" + std::to_string(evolutionCat) + "\" EvolutionItemIndex=\"" +
           std::to_string(evolutionIndex) + "\"/>";
}

std::string Option(int index, int type, int conditionType, int v1 = 0, int v2 = 0)
{
    return "<Option Index=\"" + std::to_string(index) + "\" Type=\"" + std::to_string(type) +
           "\" Value0=\"7\" Value1=\"8\" Value2=\"9\" Value3=\"10\" Value4=\"11\" Value5=\"12\" ConditionType=\"" +
           std::to_string(conditionType) + "\" ConditionValue1=\"" + std::to_string(v1) + "\" ConditionValue2=\"" +
           std::to_string(v2) + "\"/>";
}

class PexiTest : public PlayerInventoryTest
{
protected:
    void SetUp() override
    {
        PlayerInventoryTest::SetUp();
        for (auto [code, kindB] : {std::pair{kFox, 63}, std::pair{kHawk, 64}, std::pair{kPrime, 65},
                                   std::pair{kStone, 0}, std::pair{PEXI_ENERGY_ITEM, 1}})
        {
            saved_.emplace_back(code, ItemAttribute[code]);
            ItemAttribute[code].Loaded = 1;
            ItemAttribute[code].KindA = code == PEXI_ENERGY_ITEM ? 0 : 12;
            ItemAttribute[code].KindB = static_cast<uint8_t>(kindB);
        }
        LoadInfo(Info(Row(0, 1, 0) + Row(1, 2, 1, 1, 2, 2, "2099-12-31", 16, 3) + Row(2, 3, 2)));
        LoadOptions(Info(Option(0, 4, 1, 0) + Option(1, 50, 2, 1, 400) + Option(2, 52, 5, 3)));
        LoadExchange("<PexiSystem><EnergyConvertSettings StoneOfEvolutionPoint=\"30\">"
                     "<Pexi Rank=\"1\" RankPoint=\"3\" Level=\"0\" LevelPoint=\"5\"/>"
                     "<Pexi Rank=\"2\" RankPoint=\"4\" Level=\"1\" LevelPoint=\"6\"/>"
                     "</EnergyConvertSettings></PexiSystem>");
        gConfigread.PlayerCount = kPlayers;
        g_PexiSystem.AllocUserTable();
        user_ = &Player("tamer");
        user_->pPexiInventory = user_->PexiInventory1;
        for (int slot = 0; slot < PEXI_INVENTORY_SIZE; ++slot)
            user_->pPexiInventory[slot].Clear();
        user_->PexiInventoryLoaded = 1;
        ClearSent();
    }
    void TearDown() override
    {
        for (auto& [code, attribute] : saved_)
            ItemAttribute[code] = attribute;
        LoadInfo("<PexiSystem/>");
        PlayerInventoryTest::TearDown();
    }
    void LoadInfo(const std::string& xml) { g_PexiSystem.LoadInfo(dir_.Write("PexiInfo.xml", xml)); }
    void LoadOptions(const std::string& xml) { g_PexiSystem.LoadOption(dir_.Write("PexiOption.xml", xml)); }
    void LoadExchange(const std::string& xml) { g_PexiSystem.LoadExchange(dir_.Write("PexiExchange.xml", xml)); }
    CItem& Companion(int slot, int code, int level = 0, float life = 255, int rank = 0)
    {
        CItem& item = user_->pPexiInventory[slot];
        item.Clear();
        item.m_Code = static_cast<int16_t>(code);
        item.m_Level = static_cast<int16_t>(level);
        item.m_Durability = life;
        item.m_SocketBonus = static_cast<uint8_t>(rank);
        return item;
    }
    void Equip(int slot, int code, int level = 0)
    {
        Companion(slot, code, level);
        g_PexiSystem.EquipPexi(user_->m_Index, slot, 2);
    }
    int Query(int query)
    {
        int value = -1;
        g_PexiSystem.GetEquipOptionValue(user_, value, query);
        return value;
    }

    std::vector<std::pair<int, ITEM_ATTRIBUTE>> saved_;
    OBJECT_DATA* user_ = nullptr;
};

TEST_F(PexiTest, InfoRowsTakeTheirOptionsAndDatesAndStopAtAnInvalidId)
{
    const CPexiInfo* fox = g_PexiSystem.FindPexiInfo(kFox);
    ASSERT_NE(fox, nullptr);
    EXPECT_EQ(fox->OptionType, 4);
    EXPECT_EQ(fox->Values[5], 12);
    EXPECT_EQ(g_PexiSystem.GetEvolvedPexiCode(kHawk), kPrime);
    EXPECT_EQ(g_PexiSystem.GetBasePexiCode(kPrime), kHawk);
    EXPECT_EQ(g_PexiSystem.GetPexiRank(kHawk), 2);
    EXPECT_EQ(g_PexiSystem.GetEvolvedPexiCode(kStone), 0);
    // no file gives a period
    EXPECT_FALSE(g_PexiSystem.IsSetPeriodPexi(kFox));
    EXPECT_EQ(g_PexiSystem.GetPexiPeriodSeconds(kFox), 0);

    // ID 512 stops the load; the rows before it stay, the rows after it are never read.
    LoadInfo(Info(Row(0, 1, 0) + "<Pexi ID=\"512\" ItemCat=\"16\" ItemIndex=\"2\"/>" + Row(2, 3, 2)));
    EXPECT_TRUE(Logged("[PexiSystem][LoadScriptPexiSystemInfo] Invalid Index"));
    EXPECT_NE(g_PexiSystem.FindPexiInfo(kFox), nullptr);
    EXPECT_EQ(g_PexiSystem.FindPexiInfo(kPrime), nullptr);
}

TEST_F(PexiTest, OptionIndexAbsentTakesRowZeroAndAnInvalidOptionIndexCopiesNothing)
{
    LoadInfo(Info("<Pexi ID=\"5\" ItemCat=\"16\" ItemIndex=\"1\"/>" + Row(6, 2, -1)));
    LoadOptions(Info(Option(0, 9, 1)));
    EXPECT_EQ(g_PexiSystem.FindPexiInfo(kFox)->OptionIndex, 0);
    EXPECT_EQ(g_PexiSystem.FindPexiInfo(kFox)->OptionType, 9);
    EXPECT_EQ(g_PexiSystem.FindPexiInfo(kHawk)->OptionIndex, -1);
    EXPECT_NE(g_PexiSystem.FindPexiInfo(kHawk)->OptionType, 9);

    LoadInfo(Info(Row(0, 1, 0)));
    LoadOptions(Info(Option(74, 9, 1)));
    EXPECT_TRUE(Logged("[PexiSystem][LoadScriptPexiSystemOption] Invalid Index"));
    // the info load kept the earlier option fields; the refused load copied nothing over them
    EXPECT_EQ(g_PexiSystem.FindPexiInfo(kFox)->OptionType, 9);
}

TEST_F(PexiTest, OptionPeriodEndsAtMidnightUtcOfItsEndDate)
{
    const int64_t end = PexiDate("2020-1-31");
    EXPECT_EQ(end, 1580428800); // 2020-01-31 00:00:00 UTC
    EXPECT_EQ(PexiDate("not a date"), 0);
    platform::SetTimeForTest(end);
    EXPECT_FALSE(CPexiSystem::IsPexiOptionDateOver(PexiDate("2020-1-1"), end));
    platform::SetTimeForTest(end + 1);
    EXPECT_TRUE(CPexiSystem::IsPexiOptionDateOver(PexiDate("2020-1-1"), end));
    platform::SetTimeForTest(std::nullopt);
}

TEST_F(PexiTest, ExchangeBagsAreFoundByTheirPlaceAndTablesStopAtTheirSize)
{
    std::string bags;
    for (int i = 0; i < 21; ++i)
        bags += "<Bag Index=\"" + std::to_string(90 + i) + "\" ItemCat=\"16\" ItemIndex=\"" + std::to_string(i) + "\"/>";
    LoadExchange("<PexiSystem><RequiredItemsExchange><Item Cat=\"16\" Index=\"240\" InventoryCheck=\"22\" "
                 "ItemCount=\"2\" ItemBagIndex=\"1\"/></RequiredItemsExchange><BagListSettings>" +
                 bags + "</BagListSettings></PexiSystem>");
    EXPECT_EQ(g_PexiSystem.BagRow(g_PexiSystem.ExchangeRow(0).ItemBagIndex).ItemIndex, 1);
    EXPECT_EQ(g_PexiSystem.BagRow(1).Index, 91);
    EXPECT_TRUE(Logged("Exceed max entries (BagListSettings)"));
    // the energy section was absent: its table stays as it was
    EXPECT_EQ(g_PexiSystem.StoneOfEvolutionPoint(), 30);
}

TEST_F(PexiTest, EquippedOptionCountsByCondition_Slot_LifeAndExpiry)
{
    struct Case
    {
        const char* what;
        int slot;
        int map;
        float life;
        bool expired;
        int addType;
        int expected;
    };
    const Case cases[] = {
        {"slot 0, boosted by add 3", 0, 0, 255, false, 2, 7 + 3},
        {"slot 1 halves the value", 1, 0, 255, false, 2, 3 + 3},
        {"expired: the plain value", 0, 0, 255, true, 1, 7},
        {"multiplied while not expired", 0, 0, 255, false, 1, 7 * 3},
        {"no life, no option", 0, 0, 0, false, 2, 0},
        {"condition map 0 does not hold on map 2", 0, 2, 255, false, 2, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoadInfo(Info(Row(0, 1, 0, c.addType, 3)));
        LoadOptions(Info(Option(0, 4, 1, 0)));
        for (int slot = 0; slot < 2; ++slot)
            g_PexiSystem.ClearUserPexiEffect(user_, slot);
        user_->MapNumber = static_cast<uint16_t>(c.map);
        CItem& fox = Companion(c.slot, kFox);
        g_PexiSystem.EquipPexi(user_->m_Index, c.slot, 2);
        fox.m_Durability = c.life;
        if (c.expired)
            fox.m_SocketBonus |= PEXI_EXPIRED_MARK;
        EXPECT_EQ(Query(1), c.expected);
        fox.Clear();
    }
}

TEST_F(PexiTest, ConditionTypeZeroNeverCountsAndWeekdayBitsPickTheirDays)
{
    LoadOptions(Info(Option(0, 4, 0)));
    Equip(0, kFox);
    EXPECT_EQ(Query(1), 0);

    // 0x41: Saturday and Sunday. 2026-12-27 is a Sunday, 2026-12-28 a Monday (noon UTC).
    LoadOptions(Info(Option(0, 4, 4, 0x41)));
    for (auto [day, holds] : {std::pair{1798372800, 1}, std::pair{1798459200, 0}})
    {
        platform::SetTimeForTest(day);
        g_PexiSystem.ClearUserPexiEffect(user_, 0);
        user_->pPexiInventory[0].Clear();
        Equip(0, kFox);
        EXPECT_EQ(user_->CompanionOptions[0].Condition, holds) << day;
    }
    platform::SetTimeForTest(std::nullopt);
}

TEST_F(PexiTest, MovingTheCompanionToTheOtherSlotCarriesItsKillProgress)
{
    LoadInfo(Info(Row(0, 1, 0)));
    LoadOptions(Info(Option(0, 4, 5, 3)));
    user_->PexiConditionLoaded = 1;
    Equip(0, kFox);
    g_PexiSystem.CountMonsterKill(user_, 10);
    g_PexiSystem.CountMonsterKill(user_, 10);
    EXPECT_EQ(user_->CompanionOptions[0].Progress, 2);
    user_->pPexiInventory[1] = user_->pPexiInventory[0];
    user_->pPexiInventory[0].Clear();
    EXPECT_EQ(g_PexiSystem.EquipPexi(user_->m_Index, 1, 0), 0);
    // the item move reports the move a second time: the progress stays
    EXPECT_EQ(g_PexiSystem.EquipPexi(user_->m_Index, 1, 0), 0);
    EXPECT_EQ(user_->CompanionOptions[1].Progress, 2);
    EXPECT_EQ(user_->CompanionOptions[0].Info, nullptr);
    g_PexiSystem.CountMonsterKill(user_, 10);
    EXPECT_EQ(user_->CompanionOptions[1].Condition, 1);
    EXPECT_EQ(Query(1), 7 / 2 + 3); // slot 1: half the value, and the add-option
}

TEST_F(PexiTest, LevelUpStopsAtRankPlusOneAndEnergyFollowsTheTable)
{
    CPexiActions actions;
    Companion(2, kHawk, 1, 255, 2);
    Companion(3, kHawk, 1, 255, 2);
    EXPECT_TRUE(actions.PexiLevelUp(*user_, 3, 2));
    EXPECT_TRUE(actions.PexiLevelUp(*user_, 3, 2));
    EXPECT_EQ(user_->pPexiInventory[2].m_Level, 3);
    EXPECT_FALSE(actions.PexiLevelUp(*user_, 3, 2));
    EXPECT_FALSE(actions.PexiLevelUp(*user_, 0, 2)); // equipped slots are not part of the bag

    struct Case
    {
        int level, rank, before;
        bool charged;
        int after;
    };
    // level 0, rank 1: (3 + 1) x 5 x 3 = 60; level 1, rank 2: 6 x 4 = 24 ... a stone gives 30.
    const Case cases[] = {{0, 1, 0, false, 60}, {0, 1, 59, false, 119}, {0, 1, 60, true, 0}, {1, 2, 95, false, 119}};
    for (const Case& c : cases)
    {
        Companion(4, kFox, c.level, 255, c.rank);
        CItem& vessel = Companion(5, PEXI_ENERGY_ITEM, 0, static_cast<float>(c.before));
        EXPECT_TRUE(actions.PexiEnergyGenerator(*user_, 4, 5));
        if (c.charged)
            EXPECT_FALSE(vessel.IsItem());
        else
            EXPECT_EQ(static_cast<int>(vessel.m_Durability), c.after);
    }
}

TEST_F(PexiTest, LifeJewelAndActionRequestsAreRefusedOnEquippedSlots)
{
    CPexiActions actions;
    Companion(0, kFox, 0, 100);
    Put(*user_, 12, 7184);
    EXPECT_FALSE(actions.PexiLifeGem(*user_, 12, 0));
    const uint8_t same[7] = {0xC1, 7, 0x4E, 0x08, 5, 5, 1};
    CGPexiItemUseRecv(same, sizeof(same), user_->m_Index);
    const auto answers = FramesTo(user_->m_Index, 0xC1, 0x4E);
    ASSERT_FALSE(answers.empty());
    EXPECT_EQ(answers.back(), (std::vector<uint8_t>{0xC1, 6, 0x4E, 0x08, 1, 1}));
    const uint8_t shortFrame[5] = {0xC1, 5, 0x4E, 0x08, 5};
    CGPexiItemUseRecv(shortFrame, sizeof(shortFrame), user_->m_Index);
    EXPECT_TRUE(Logged("item use request of 5 bytes refused"));
}

TEST_F(PexiTest, PeriodListsBelongToTheirOwnerAndRunOut)
{
    std::vector<OBJECT_DATA*> users;
    for (int i = 0; i < kPlayers; ++i)
    {
        OBJECT_DATA& u = User(kFirstUser + i, ("u" + std::to_string(i)).c_str(), 0, 10, 10);
        u.DBNumber = 100 + i;
        g_PexiSystem.TakePeriodList(&u);
        EXPECT_GE(u.CompanionPeriodIndex, 0);
        users.push_back(&u);
    }
    OBJECT_DATA& late = Monster(0, 1, 0, 1, 1);
    g_PexiSystem.TakePeriodList(&late);
    EXPECT_EQ(late.CompanionPeriodIndex, -1);
    // a new character in the slot has another key: the old list is not his
    users[0]->DBNumber = 999;
    EXPECT_EQ(g_PexiSystem.UserPeriodList(users[0]), nullptr);
    users[0]->DBNumber = 100;
    g_PexiSystem.AddPexiItemPeriod(users[0], kFox, 77, 12345);
    ASSERT_NE(g_PexiSystem.UserPeriodList(users[0]), nullptr);
    EXPECT_EQ(g_PexiSystem.UserPeriodList(users[0])->Entries[0].Expiry, 12345);
    EXPECT_TRUE(g_PexiSystem.ClearPexiPeriodEntry(users[0], kFox, 77));
    EXPECT_FALSE(g_PexiSystem.ClearPexiPeriodEntry(users[0], kFox, 77));
    for (OBJECT_DATA* u : users)
        g_PexiSystem.ReleasePeriodList(u);
}

// A stored period record that matches no companion is deleted under the code it is stored with and the list asked
// again, once: when the record comes back all the same it is left out with a line, and the load goes on to the
// condition progress instead of asking and answering for as long as the character plays.
TEST_F(PexiTest, AStaleRecordIsDeletedAsStoredAndTheListAskedAgainOnlyOnce)
{
    constexpr uint16_t kStoredUnderThirteen = 13 * 512 + 239; // read as 16 * 512 + 239
    std::vector<std::vector<uint8_t>> storage;
    SetChatRelayObserverForTest([&](int, const uint8_t* f, int n) { storage.emplace_back(f, f + n); });
    user_->DBNumber = 100;
    g_PexiSystem.TakePeriodList(user_);
    std::vector<uint8_t> answer(sizeof(KsPexiMsg::DGPeriodsHead) + 2 * sizeof(KsPexiMsg::PeriodRecord), 0);
    KsPexiMsg::DGPeriodsHead head{};
    head.h.set(0x4E, 0x20, static_cast<uint16_t>(answer.size()));
    head.result = 1;
    head.index = static_cast<int16_t>(user_->m_Index);
    head.count = 2;
    std::memcpy(answer.data(), &head, sizeof(head));
    const KsPexiMsg::PeriodRecord records[2] = {{kStoredUnderThirteen, {}, 0x7201, 0},
                                                {static_cast<uint16_t>(kFox), {}, 0x7202, 0}};
    std::memcpy(answer.data() + sizeof(head), records, sizeof(records));
    // The storage requests are C1 frames: the sub at 3.
    const auto sent = [&](uint8_t sub) {
        std::vector<std::vector<uint8_t>> out;
        for (const auto& f : storage)
            if (f[2] == 0x4E && f[3] == sub)
                out.push_back(f);
        return out;
    };

    DGAnsPexiPeriodItemInfo(answer.data(), static_cast<int>(answer.size()));
    const auto deletes = sent(PexiMsg::kPeriodDelete);
    ASSERT_EQ(deletes.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        PexiMsg::GDPeriodDelete d{};
        std::memcpy(&d, deletes[i].data(), sizeof(d));
        EXPECT_EQ(d.code, records[i].itemCode) << "the code as stored";
        EXPECT_EQ(d.serial, records[i].serial);
    }
    EXPECT_EQ(sent(PexiMsg::kPeriodList).size(), 1u) << "asked again";
    EXPECT_TRUE(sent(0x24).empty());

    storage.clear();
    DGAnsPexiPeriodItemInfo(answer.data(), static_cast<int>(answer.size()));
    EXPECT_TRUE(sent(PexiMsg::kPeriodDelete).empty());
    EXPECT_TRUE(sent(PexiMsg::kPeriodList).empty()) << "not asked a third time";
    EXPECT_EQ(sent(0x24).size(), 1u) << "the condition progress follows";
    EXPECT_EQ(LoggedCount("still stored after its delete: left out"), 2);
    EXPECT_EQ(FramesTo(user_->m_Index, 0xC2, 0x4E).size(), 1u) << "the period list reaches the client";

    SetChatRelayObserverForTest({});
    g_PexiSystem.ReleasePeriodList(user_);
}

TEST_F(PexiTest, SaveBeforeTheLoadSendsNothing)
{
    user_->PexiInventoryLoaded = 0;
    user_->Connected = PLAYER_PLAYING;
    GDReqSavePexiInvenItem(user_);
    EXPECT_FALSE(Logged("Pexi Item Save Complete."));
}

TEST_F(PexiTest, ACompanionAtLifeBelowOneLosesItToZeroAndTheClientSeesZeroOnce)
{
    Companion(0, kFox, 0, 0.3f);
    g_PexiSystem.WearDownEquipped(user_, 10);
    g_PexiSystem.WearDownEquipped(user_, 10);
    EXPECT_EQ(user_->pPexiInventory[0].m_Durability, 0.0f);
    const auto frames = FramesTo(user_->m_Index, 0xC1, 0x4E);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0], (std::vector<uint8_t>{0xC1, 6, 0x4E, 0x03, 0, 0}));
}
} // namespace

namespace
{
// The exchange's reward comes back from the storage service after its request: its materials go only when the
// reward then has a place.
TEST_F(PexiTest, ExchangeRewardWithoutRoomKeepsTheMaterials)
{
    LoadExchange("<PexiSystem><RequiredItemsExchange><Item Cat=\"16\" Index=\"240\" InventoryCheck=\"22\" "
                 "ItemCount=\"2\" ItemBagIndex=\"0\"/></RequiredItemsExchange><BagListSettings><Bag Index=\"0\" "
                 "ItemCat=\"16\" ItemIndex=\"2\" InventoryCheck=\"22\"/></BagListSettings></PexiSystem>");
    user_->Connected = PLAYER_PLAYING;
    for (int slot = 2; slot < PEXI_INVENTORY_SIZE; ++slot)
        Companion(slot, slot < 4 ? PEXI_CHARGED_ENERGY_ITEM : kFox);
    CItem reward;
    reward.m_Code = static_cast<int16_t>(kHawk);
    reward.m_Durability = 255;
    ClearSent();
    EXPECT_EQ(g_PexiSystem.DGPexiExchangeInsertInven(user_->m_Index, reward, 0), GRID_NO_PLACE);
    EXPECT_EQ(user_->pPexiInventory[2].m_Code, PEXI_CHARGED_ENERGY_ITEM);
    EXPECT_EQ(user_->pPexiInventory[3].m_Code, PEXI_CHARGED_ENERGY_ITEM);
    EXPECT_EQ(FramesTo(user_->m_Index, 0xC1, 0x4E).back(), (std::vector<uint8_t>{0xC1, 5, 0x4E, 0x13, 2}));

    user_->pPexiInventory[50].Clear();
    // the materials go first, and the reward takes the first free slot
    EXPECT_EQ(g_PexiSystem.DGPexiExchangeInsertInven(user_->m_Index, reward, 0), 2);
    EXPECT_EQ(user_->pPexiInventory[2].m_Code, kHawk);
    EXPECT_FALSE(user_->pPexiInventory[3].IsItem());
    EXPECT_EQ(FramesTo(user_->m_Index, 0xC1, 0x4E).back(), (std::vector<uint8_t>{0xC1, 5, 0x4E, 0x13, 0}));
    // Each material taken is logged with all its options.
    EXPECT_EQ(LoggedCount("[PexiSystem][PexiExchange] Delete PexiInven Item [tamer][tamer] Delete Item Info - "
                          "Item:[,0,0,0,0] serial:[0][255] Ex:[0,0,0,0,0,0,0] Set[0] 380:[0] HO:[0,0] "
                          "SC[255,255,255,255,255] BonusOption[0]"),
              2);
}
} // namespace
