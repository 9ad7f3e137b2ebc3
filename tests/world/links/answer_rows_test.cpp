// The storage link's answer table against the one it replaced: every row keeps its codes, its length and its
// handler. The rows were taken from the table while its forwarding functions stood in it; a row that holds its
// target now names that target here.
#include "common/map_server_table.h"
#include "platform/console.h"
#include "tests/world/store_reset.h"
#include "world/base/config_read.h"
#include "world/crafting/lucky_item_system.h"
#include "world/crafting/pentagram_jewel_answers.h"
#include "world/economy/economy_storage_answers.h"
#include "world/economy/mine_system.h"
#include "world/economy/multi_warehouse.h"
#include "world/economy/personal_store.h"
#include "world/economy/play_time_event.h"
#include "world/economy/restore_item.h"
#include "world/events/instanced/chaos_castle_final.h"
#include "world/events/instanced/devil_square_final.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/events/siege/acheron_guardian.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/siege/unity_battle_field.h"
#include "world/events/world/bomb_hunt.h"
#include "world/events/world/vyr_rummy.h"
#include "world/items/period_item.h"
#include "world/handlers/links/account_values.h"
#include "world/handlers/links/arca_battle_answers.h"
#include "world/handlers/links/castle_siege_answers.h"
#include "world/handlers/links/channel_relay_answers.h"
#include "world/handlers/links/chaos_castle_final_answers.h"
#include "world/handlers/links/character_answers.h"
#include "world/handlers/links/crywolf_answers.h"
#include "world/handlers/links/dsf_answers.h"
#include "world/handlers/links/event_feature_answers.h"
#include "world/handlers/links/event_inventory_answers.h"
#include "world/handlers/links/item_create_answer.h"
#include "world/handlers/links/ks_protocol_core.h"
#include "world/handlers/links/legacy_event_relay.h"
#include "world/handlers/links/map_server_move_save.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/handlers/links/pet_items.h"
#include "world/handlers/links/pet_option_answers.h"
#include "world/handlers/links/service_links.h"
#include "world/handlers/links/warehouse_answers.h"
#include "world/monsters/evolution_monster_mng.h"
#include "world/handlers/client/castle_siege_answers_send.h"
#include "world/quests/custom_quest.h"
#include "world/quests/quest_storage_answers.h"
#include "world/objects/period_buffs.h"
#include "world/social/block_chat_user.h"
#include "world/social/guild_class.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
struct AnswerRowBefore
{
    uint8_t head;
    SubAt at;
    uint8_t subLow;
    uint8_t subHigh;
    int minSize;
    const char* name;
    bool family;
    LinkHandler handler; // the target; null with no name of its own: the frame is dropped
    const char* own;     // a handler the table's file keeps to itself
};

const AnswerRowBefore kBefore[] = {
    {0x00, SubAt::None, 0x00, 0x00, 4, "server log-in answer", false, nullptr, "KsServerLoginAnswer"},
    {0x01, SubAt::None, 0x00, 0x00, 4, "DGAnsCharList", false, DGAnsCharList, nullptr},
    {0x04, SubAt::None, 0x00, 0x00, 56, "DGAnsCharCreate", false, DGAnsCharCreate, nullptr},
    {0x05, SubAt::None, 0x00, 0x00, 17, "DGAnsCharDelete", false, DGAnsCharDelete, nullptr},
    {0x06, SubAt::None, 0x00, 0x00, 4, "JGGetCharacterInfo", false, JGGetCharacterInfo, nullptr},
    {0x08, SubAt::None, 0x00, 0x00, 4, "DGGetWarehouseList", false, DGGetWarehouseList, nullptr},
    {0x0C, SubAt::None, 0x00, 0x00, 22, "DGCharMoveSaveResult", false, DGCharMoveSaveResult, nullptr},
    {0x0D, SubAt::None, 0x00, 0x00, 20, "DGSavesConfirmed", false, DGSavesConfirmed, nullptr},
    {0x0F, SubAt::Byte3, 0x00, 0x00, 4, "DGAnsGiftItemUseCount", false, DGAnsGiftItemUseCount, nullptr},
    {0x0F, SubAt::Byte3, 0x02, 0x02, 4, "DGAnsEvoCommand", false, DGAnsEvoCommand, nullptr},
    {0x10, SubAt::None, 0x00, 0x00, 16, "DGAnsWarehouseNotFound", false, DGAnsWarehouseNotFound, nullptr},
    {0x14, SubAt::None, 0x00, 0x00, 3, "DGQuestMonKillInfoRecv", false, DGQuestMonKillInfoRecv, nullptr},
    {0x17, SubAt::None, 0x00, 0x00, 3, "DGAnsVyrHelperData", false, DGAnsVyrHelperData, nullptr},
    {0x18, SubAt::ByFrame, 0x00, 0x00, 4, "DGCashShopPointRecv", false, DGCashShopPointRecv, nullptr},
    {0x18, SubAt::ByFrame, 0x01, 0x01, 4, "DGCashShopItemBuyRecv", false, DGCashShopItemBuyRecv, nullptr},
    {0x18, SubAt::ByFrame, 0x02, 0x02, 4, "DGCashShopItemGiftRecv", false, DGCashShopItemGiftRecv, nullptr},
    {0x18, SubAt::ByFrame, 0x03, 0x03, 4, "DGCashShopItemNumRecv", false, DGCashShopItemNumRecv, nullptr},
    {0x18, SubAt::ByFrame, 0x04, 0x04, 4, "DGCashShopItemUseRecv", false, DGCashShopItemUseRecv, nullptr},
    {0x18, SubAt::ByFrame, 0x05, 0x05, 4, "DGCashShopPeriodicItemRecv", false, DGCashShopPeriodicItemRecv, nullptr},
    {0x18, SubAt::ByFrame, 0x06, 0x06, 4, "DGCashShopRecievePointRecv", false, DGCashShopRecievePointRecv, nullptr},
    {0x1A, SubAt::ByFrame, 0x00, 0x00, 4, "DGLuckyCoinCountRecv", false, DGLuckyCoinCountRecv, nullptr},
    {0x1A, SubAt::ByFrame, 0x01, 0x01, 4, "DGLuckyCoinRegisterRecv", false, DGLuckyCoinRegisterRecv, nullptr},
    {0x1A, SubAt::ByFrame, 0x02, 0x02, 4, "DGLuckyCoinExchangeRecv", false, DGLuckyCoinExchangeRecv, nullptr},
    {0x3E, SubAt::Byte3, 0x00, 0x00, 12, "evolving-monster best score", false, nullptr, "EvoMonsterBestScore"},
    {0x4C, SubAt::Byte3, 0x00, 0x00, 4, "CMineSystem::DGAnsModifyUPTUserInfo",
     false, AnswerToMember<g_MineSystem, &CMineSystem::DGAnsModifyUPTUserInfo>, nullptr},
    {0x4C, SubAt::Byte3, 0x01, 0x01, 24, "CMineSystem::GiveRewardItemToUPTUser",
     false, nullptr, "MineUnfinishedReward"},
    {0x4E, SubAt::Byte3, 0x21, 0x22, 4, "companion answers not used", false, nullptr, nullptr},
    {0x4E, SubAt::Byte3, 0x24, 0x24, 4, "DGAnsPexiUseInfo", false, DGAnsPexiUseInfo, nullptr},
    {0x4E, SubAt::Byte4, 0x20, 0x20, 5, "DGAnsPexiPeriodItemInfo", false, DGAnsPexiPeriodItemInfo, nullptr},
    {0x4F, SubAt::C1Byte3, 0x01, 0x01, 4, "DGAnsVuziruvCaseAddItem", false, DGAnsVuziruvCaseAddItem, nullptr},
    {0x4F, SubAt::C1Byte3, 0x02, 0x02, 4, "DGAnsVuziruvCaseUseItem", false, DGAnsVuziruvCaseUseItem, nullptr},
    {0x4F, SubAt::C2Byte4, 0x00, 0x00, 5, "DGAnsVuziruvCaseList", false, DGAnsVuziruvCaseList, nullptr},
    {0x52, SubAt::None, 0x00, 0x00, 48, "ItemSerialCreateRecv", false, ItemSerialCreateRecv, nullptr},
    {0x56, SubAt::None, 0x00, 0x00, 20, "PetItemInfoRecv", false, PetItemInfoRecv, nullptr},
    {0x60, SubAt::None, 0x00, 0x00, 57, "DGOptionDataRecv", false, DGOptionDataRecv, nullptr},
    {0x6E, SubAt::C2Byte4, 0x00, 0x00, 284, "DG_ResLoadBlockChattingUser", false, DG_ResLoadBlockChattingUser, nullptr},
    {0x6F, SubAt::Byte4, 0x00, 0x00, 5, "DGAnsRestoreItemListInfo", false, DGAnsRestoreItemListInfo, nullptr},
    {0x79, SubAt::Byte3, 0x03, 0x03, 4, "DGResLoadPlayTimeEventInfo", false, nullptr, "PlayTimeEventInfo"},
    {0x80, SubAt::Byte3, 0x00, 0x1F, 4, "castle-siege answers", true, nullptr, "CastleSiegeAnswers"},
    {0x81, SubAt::None, 0x00, 0x00, 3, "VD_DGAnsCastleInitData", false, VD_DGAnsCastleInitData, nullptr},
    {0x82, SubAt::None, 0x00, 0x00, 10, "castle NPC information", false, nullptr, "CastleNpcInfo"},
    {0x83, SubAt::None, 0x00, 0x00, 3, "VD_DGAnsAllGuildMarkRegInfo", false, VD_DGAnsAllGuildMarkRegInfo, nullptr},
    {0x84, SubAt::None, 0x00, 0x00, 10, "first creation of the castle NPCs", false, nullptr, "CastleFirstCreateNpc"},
    {0x85, SubAt::None, 0x00, 0x00, 3, "VD_DGAnsCalcREgGuildList", false, VD_DGAnsCalcREgGuildList, nullptr},
    {0x86, SubAt::None, 0x00, 0x00, 16, "castle guild union information", false, nullptr, "CastleGuildUnionInfo"},
    {0x87, SubAt::None, 0x00, 0x00, 10, "castle total guild information saved",
     false, nullptr, "CastleSaveTotalGuildInfo"},
    {0x88, SubAt::None, 0x00, 0x00, 16, "castle total guild information loaded",
     false, nullptr, "CastleLoadTotalGuildInfo"},
    {0x89, SubAt::None, 0x00, 0x00, 10, "castle NPC update", false, nullptr, "CastleNpcUpdate"},
    {0xB0, SubAt::None, 0x00, 0x00, 40, "DGCrywolfSyncRecv", false, DGCrywolfSyncRecv, nullptr},
    {0xB1, SubAt::None, 0x00, 0x00, 12, "DGCrywolfInfoLoadRecv", false, DGCrywolfInfoLoadRecv, nullptr},
    {0xB8, SubAt::Byte3, 0x01, 0x01, 24, "custom-quest value", false, nullptr, "CustomQuestValue"},
    {0xBC, SubAt::ByFrame, 0x10, 0x10, 4, "DGAnsHuntingRecordInfo", false, DGAnsHuntingRecordInfo, nullptr},
    {0xBC, SubAt::ByFrame, 0x12, 0x12, 13, "DGAnsHuntingRecordInfoUserOpen",
     false, nullptr, "HuntingRecordInfoUserOpen"},
    {0xBC, SubAt::ByFrame, 0x14, 0x14, 4, "DGAnsHuntingRecordInfo_Current",
     false, DGAnsHuntingRecordInfo_Current, nullptr},
    {0xBD, SubAt::Byte3, 0x02, 0x02, 33, "KsAnsBloodCastleEnterCount", false, KsAnsBloodCastleEnterCount, nullptr},
    {0xBE, SubAt::Byte3, 0x00, 0xFF, 4, "KsEventRelayCore", false, nullptr, "LegacyEvents"},
    {0xC2, SubAt::None, 0x00, 0x00, 126, "DGWhisperOtherChannelRecv", false, DGWhisperOtherChannelRecv, nullptr},
    {0xC3, SubAt::Byte3, 0x01, 0x01, 6, "server count of the map-server group", false, nullptr, "GroupServerCount"},
    {0xC3, SubAt::Byte3, 0x03, 0x03, 9, "DGWhisperResponseRecv", false, DGWhisperResponseRecv, nullptr},
    {0xC3, SubAt::Byte3, 0x04, 0x04, 15, "DGDisconnectOtherChannelRecv", false, DGDisconnectOtherChannelRecv, nullptr},
    {0xCF, SubAt::None, 0x00, 0x00, 17, "DGCharTransferResult", false, DGCharTransferResult, nullptr},
    {0xD0, SubAt::C1Byte3, 0x01, 0x01, 4, "CPeriodItemEx::DGAnsInsertPeriodItem",
     false, AnswerToMember<gPeriodItemEx, &CPeriodItemEx::InsertAnswer>, nullptr},
    {0xD0, SubAt::C1Byte3, 0x02, 0x02, 11, "period-item delete answer", false, nullptr, "PeriodItemDeleteAnswer"},
    {0xD0, SubAt::C1Byte3, 0x04, 0x04, 12, "end of the period-item list", false, nullptr, "PeriodItemListEnd"},
    {0xD0, SubAt::C1Byte3, 0x05, 0x05, 4, "CPeriodItemEx::DGAnsSelectPeriodItemList",
     false, AnswerToMember<gPeriodItemEx, &CPeriodItemEx::SelectItemList>, nullptr},
    {0xD0, SubAt::C2Byte4, 0x03, 0x03, 5, "CPeriodItemEx::DGAnsExpiredItemList",
     false, AnswerToMember<gPeriodItemEx, &CPeriodItemEx::SetExpiredItemList>, nullptr},
    {0xD1, SubAt::None, 0x00, 0x00, 32, "DGInGameShopPointRecv", false, DGInGameShopPointRecv, nullptr},
    {0xD4, SubAt::None, 0x00, 0x00, 3, "DGAnsLuckyItemList",
     false, AnswerToMember<g_LuckyItemSystem, &CLuckyItemSystem::DGAnsLuckyItemList>, nullptr},
    {0xE0, SubAt::None, 0x00, 0x00, 3, "DGAnsPentagramJewelList", false, DGAnsPentagramJewelList, nullptr},
    {0xE4, SubAt::Byte3, 0x03, 0x03, 4, "DGAnsPeriodBuffSelect", false, DGAnsPeriodBuffSelect, nullptr},
    {0xE5, SubAt::None, 0x00, 0x00, 8, "arca battle registered members", false, nullptr, "ArcaBattleRegisteredMembers"},
    {0xE6, SubAt::None, 0x00, 0x00, 3, "DGLoadEventInvenItem", false, DGLoadEventInvenItem, nullptr},
    {0xE8, SubAt::Byte3, 0x00, 0x00, 4, "CVyrRummyMng::DGAnsCardInfoLoad",
     false, AnswerToMember<g_VyrRummyMng, &CVyrRummyMng::DGAnsCardInfoLoad>, nullptr},
    {0xE8, SubAt::Byte3, 0x20, 0x20, 4, "CBombHuntMng::DGAnsBombHuntLoad",
     false, AnswerToMember<g_BombHuntMng, &CBombHuntMng::DGAnsBombHuntLoad>, nullptr},
    {0xE9, SubAt::None, 0x00, 0x00, 3, "DGAnsPShopItemValueInfo", false, DGAnsPShopItemValueInfo, nullptr},
    {0xEA, SubAt::ByFrame, 0x04, 0x04, 4, "DGAnsSwitchMultiWarehouse", false, DGAnsSwitchMultiWarehouse, nullptr},
    {0xEF, SubAt::Byte3, 0xFB, 0xFB, 4, "DGAnsEventMapEnterCount",
     false, AnswerToMember<g_EventMapPointIntegration, &EventMapPointIntegration::DGAnsEventMapEnterCount>, nullptr},
    {0xEF, SubAt::Byte3, 0xFE, 0xFE, 4, "DG_Ans_EventMapInfo",
     false, AnswerToMember<g_EventMapPointIntegration, &EventMapPointIntegration::DG_Ans_EventMapInfo>, nullptr},
    {0xF1, SubAt::None, 0x00, 0x00, 3, "DGLoadPexiInvenItem", false, DGLoadPexiInvenItem, nullptr},
    {0xF3, SubAt::Byte3, 0x01, 0x01, 13, "DGAnsUBFAccountUserInfo", false, DGAnsUBFAccountUserInfo, nullptr},
    {0xF3, SubAt::Byte3, 0x02, 0x02, 12, "UBFRegisterAccountUserResult", false, UBFRegisterAccountUserResult, nullptr},
    {0xF3, SubAt::Byte3, 0x03, 0x03, 10, "battlefield character copy", false, nullptr, "BattlefieldCharacterCopy"},
    {0xF3, SubAt::Byte3, 0x05, 0x05, 9, "DGAnsSetReceivedWinnerItem", false, DGAnsSetReceivedWinnerItem, nullptr},
    {0xF3, SubAt::Byte3, 0x06, 0x06, 19, "DGAnsUBFGetReward", false, DGAnsUBFGetReward, nullptr},
    {0xF3, SubAt::Byte3, 0x07, 0x07, 10, "DGAnsCancelUnityBattleField", false, nullptr, "BattlefieldCancel"},
    {0xF5, SubAt::None, 0x00, 0x00, 3, "DGAnsChaosCastleFinalRanking",
     false, AnswerToMember<g_ChaosCastleFinal, &ChaosCastleFinal::DGAnsChaosCastleFinalRanking>, nullptr},
    {0xF6, SubAt::None, 0x00, 0x00, 3, "DGAnsQuestExpUserInfo", false, DGAnsQuestExpUserInfo, nullptr},
    {0xF8, SubAt::None, 0x00, 0x00, 4, "arca battle answers", true, nullptr, "ArcaBattleAnswers"},
    {0xF9, SubAt::Byte3, 0x01, 0x01, 20, "DGAns_ChaosCastle_KillPoint_Result",
     false, DGAns_ChaosCastle_KillPoint_Result, nullptr},
    {0xF9, SubAt::Byte3, 0xA3, 0xA3, 12, "DGAns_GetCCFPermission", false, DGAns_GetCCFPermission, nullptr},
    {0xF9, SubAt::Byte3, 0xA4, 0xA4, 12, "DGAnsCCFStageNotice", false, DGAnsCCFStageNotice, nullptr},
    {0xFD, SubAt::C1Byte3, 0x00, 0x00, 10, "DG_DSF_CanPartyEnter", false, DG_DSF_CanPartyEnter, nullptr},
    {0xFD, SubAt::C1Byte3, 0x03, 0x03, 5, "devil square final stages", false, nullptr, "DevilSquareFinalStages"},
    {0xFD, SubAt::C1Byte3, 0x07, 0x07, 9, "DG_DSF_GetReward", false, DG_DSF_GetReward, nullptr},
    {0xFD, SubAt::C2Byte4, 0x05, 0x05, 7, "DGAnsDSFGoFinalParty", false, DGAnsDSFGoFinalParty, nullptr},
    {0xFF, SubAt::None, 0x00, 0x00, 3, "diagnostic", false, nullptr, "Diagnostic"},
};
} // namespace

TEST(AnswerRowsTest, EveryStorageAnswerRowKeepsItsCodesLengthAndHandler)
{
    const std::span<const LinkRoute> table = KsAnswerRoutes();
    ASSERT_EQ(table.size(), std::size(kBefore));
    std::set<LinkHandler> targets;
    for (const AnswerRowBefore& before : kBefore)
        if (before.handler != nullptr)
            targets.insert(before.handler);
    std::map<std::string, LinkHandler> own;
    for (size_t i = 0; i < table.size(); ++i)
    {
        const LinkRoute& row = table[i];
        const AnswerRowBefore& before = kBefore[i];
        SCOPED_TRACE(before.name);
        EXPECT_EQ(row.head, before.head);
        EXPECT_EQ(row.at, before.at);
        EXPECT_EQ(row.subLow, before.subLow);
        EXPECT_EQ(row.subHigh, before.subHigh);
        EXPECT_EQ(row.minSize, before.minSize);
        EXPECT_STREQ(row.name, before.name);
        EXPECT_EQ(row.family, before.family);
        if (before.own == nullptr)
        {
            EXPECT_EQ(row.handler, before.handler);
            continue;
        }
        ASSERT_NE(row.handler, nullptr);
        EXPECT_EQ(targets.count(row.handler), 0u) << before.own;
        EXPECT_TRUE(own.emplace(before.own, row.handler).second) << before.own << " stands in one row";
    }
    std::set<LinkHandler> distinct;
    for (const auto& [name, handler] : own)
        EXPECT_TRUE(distinct.insert(handler).second) << name << " is a handler of its own";
}

// The rows of the castle-siege and obelisk-war families that hold their targets: the family's own table
// routes the frame to that target.
TEST(AnswerRowsTest, TheFamiliesRowsReachTheTargetsTheyHold)
{
    const int savedType = gConfigread.ServerType;
    gConfigread.ServerType = SERVER_TYPE_CASTLE_SIEGE; // the castle answers are read on the castle world
    platform::SetConsoleSink([](COLORREF, std::string_view) {});
    const int16_t group = static_cast<int16_t>(g_MapServerManager.GetMapSvrGroup());
    const struct
    {
        uint8_t head;
        uint8_t sub;
        LinkHandler target;
    } cases[] = {
        {0x80, 0x0E, AnswerCallsMember<g_CastleSiege, &CCastleSiege::ClearSiegeGuildLists>},
        {0xF8, 0x44, AnswerToMember<g_ArcaBattle, &CArcaBattle::NotifyCancelLessGuildMember>},
        {0xF8, 0x48, AnswerCallsMember<g_ArcaBattle, &CArcaBattle::RemoveAllRewardGuildBuff>},
        {0xF8, 0x4C, AnswerToMember<g_ArcaBattle, &CArcaBattle::DGAnsRewardGuildList>},
        {0xF8, 0x4E, AnswerToMember<g_ArcaBattle, &CArcaBattle::DGAnsMarkReg>},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << int(c.head) << " " << int(c.sub));
        std::vector<uint8_t> frame(32, 0);
        frame[0] = 0xC1;
        frame[1] = static_cast<uint8_t>(frame.size());
        frame[2] = c.head;
        frame[3] = c.sub;
        std::memcpy(&frame[8], &group, sizeof(group));
        LinkHandler reached = nullptr;
        SetLinkRouteProbe([&](std::string_view, const LinkRoute& route) {
            reached = route.handler;
            return true;
        });
        KsProtocolCore(c.head, frame.data(), static_cast<int>(frame.size()));
        SetLinkRouteProbe({});
        EXPECT_EQ(reached, c.target);
    }
    platform::SetConsoleSink({});
    gConfigread.ServerType = savedType;
}

namespace
{
struct Answered
{
    const uint8_t* frame = nullptr;
    int size = -1;
    int calls = 0;
    void Frame(const uint8_t* f, int s)
    {
        frame = f;
        size = s;
        ++calls;
    }
    void SizeOnly(const uint8_t* f, size_t s)
    {
        Frame(f, static_cast<int>(s));
    }
    void Set() { ++calls; }
};
Answered gAnswered;
} // namespace

TEST(AnswerRowsTest, ARowsTargetGetsTheFrameAndItsSizeOrIsOnlySetOff)
{
    const uint8_t frame[5] = {0xC1, 5, 0xF8, 0x48, 0};
    const struct
    {
        const char* name;
        LinkHandler handler;
        bool frameSeen;
    } cases[] = {
        {"a method of the frame", AnswerToMember<gAnswered, &Answered::Frame>, true},
        {"a method of the frame and an unsigned size", AnswerToMember<gAnswered, &Answered::SizeOnly>, true},
        {"a method set off by the answer", AnswerCallsMember<gAnswered, &Answered::Set>, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        gAnswered = Answered{};
        c.handler(frame, sizeof(frame));
        EXPECT_EQ(gAnswered.calls, 1);
        EXPECT_EQ(gAnswered.frame, c.frameSeen ? frame : nullptr);
        EXPECT_EQ(gAnswered.size, c.frameSeen ? 5 : -1);
    }
}
