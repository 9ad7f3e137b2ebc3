// The dispatch table against the one it replaced: every head and sub code reaches the handler it reached before,
// behind the same guard and conditions. The rows were taken from the table while its forwarding functions stood
// in it; a row that holds its target now names that target here.
#include "world/wire/client/extended_character_messages.h"
#include "world/handlers/client/level_up_point_requests.h"
#include "world/crafting/lucky_item_system.h"
#include "world/economy/cash_shop_protocol.h"
#include "world/economy/hunting_record.h"
#include "world/economy/lucky_coin.h"
#include "world/economy/mine_system.h"
#include "world/economy/personal_store.h"
#include "world/economy/pexi_actions.h"
#include "world/economy/pexi_system.h"
#include "world/economy/play_guide.h"
#include "world/economy/restore_item.h"
#include "world/economy/ruud_store.h"
#include "world/economy/vuziruv_case.h"
#include "world/economy/vyr_helper.h"
#include "world/events/instanced/chaos_castle_final.h"
#include "world/events/siege/unity_battle_field.h"
#include "world/events/world/bomb_hunt.h"
#include "world/events/world/kanturu_users.h"
#include "world/events/world/vyr_rummy.h"
#include "world/handlers/links/character_answers.h"
#include "world/handlers/links/legacy_event_relay.h"
#include "world/handlers/client/client_handler_index.h"
#include "world/handlers/client/protocol_core.h"
#include "world/quests/quest_exp_prog_mng.h"
#include "world/quests/quest_info.h"
#include "world/skills/master_skill_tree.h"
#include "world/social/block_chat_user.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace
{
constexpr bool E = true;  // enciphered only
constexpr bool P = false; // plain frames are taken

struct RowBefore
{
    uint8_t head;
    int16_t sub;
    bool enciphered;
    uint32_t conditions;
    uint8_t byte4;
    const char* name;
    ClientHandler handler; // the target, or null for a handler the dispatcher keeps to itself
    const char* own;       // that handler's name: rows that shared one still share it
};

const RowBefore kBefore[] = {
    {0xF1, 0x01, E, ROW_ANY, 0, "CGLoginRecv", CGLoginRecv, nullptr},
    {0xF1, 0x02, E, ROW_ANY, 0, "CGUserSelCloseRecv", CGUserSelCloseRecv, nullptr},
    {0xF1, 0x03, E, ROW_ANY, 0, "CGClientHackCheckRecv", CGClientHackCheckRecv, nullptr},
    {0xF3, 0x00, P, ROW_ANY, 0, "DGCharListRequestSend", SenderTo<DGCharListRequestSend>, nullptr},
    {0xF3, 0x01, P, ROW_ANY, 0, "CGPCharacterCreate", CGPCharacterCreate, nullptr},
    {0xF3, 0x02, P, ROW_ANY, 0, "CGPCharDel", CGPCharDel, nullptr},
    {0xF3, 0x03, P, ROW_ANY, 0, "CGCharacterSelectRecv", CGCharacterSelectRecv, nullptr},
    {0xF3, 0x06, P, ROW_ANY, 0, "CGLevelUpPointAdd", CGLevelUpPointAdd, nullptr},
    {0xF3, 0x10, P, ROW_ANY, 0, "ignored", nullptr, "Ignore"},
    {0xF3, 0x12, P, ROW_ANY, 0, "map-data-loaded report", nullptr, "MapDataLoaded"},
    {0xF3, 0x15, P, ROW_ANY, 0, "name echo", nullptr, "NameEcho"},
    {0xF3, 0x21, P, ROW_ANY, 0, "CGEnableUsePolymorphSkinrRecv", CGEnableUsePolymorphSkinrRecv, nullptr},
    {0xF3, 0x26, P, ROW_PLAYING | ROW_NOT_CLOSING, 0, "battlefield value", nullptr, "BattlefieldValue"},
    {0xF3, 0x30, P, ROW_ANY, 0, "GCSkillKeyRecv", GCSkillKeyRecv, nullptr},
    {0xF3, 0x31, P, ROW_ANY, 0, "trap message", nullptr, "TrapMessage"},
    {0xF3, 0x52, P, ROW_ANY, 0, "CMasterLevelSkillTreeSystem::LearnMasterSkill", CGMasterSkillLearnRecv, nullptr},
    {0x00, ROW_NO_SUB, P, ROW_ANY, 0, "PChatProc", PChatProc, nullptr},
    {0x01, ROW_NO_SUB, P, ROW_PACKET_TIME, 0, "speech relay", CGObjectSpeechRelay, nullptr},
    {0x02, ROW_NO_SUB, P, ROW_ANY, 0, "CGChatWhisperRecv", CGChatWhisperRecv, nullptr},
    {0x03, ROW_NO_SUB, P, ROW_ANY, 0, "CGCheckSumExeRecv", CGCheckSumExeRecv, nullptr},
    {0x0E, ROW_NO_SUB, P, ROW_ANY, 0, "CGLiveClientRecv", CGLiveClientRecv, nullptr},
    {0x10, ROW_NO_SUB, P, ROW_ANY, 0, "CGPositionSetRecv", CGPositionSetRecv, nullptr},
    {0x18, ROW_NO_SUB, P, ROW_ANY, 0, "CGActionRecv", CGActionRecv, nullptr},
    {0x19, ROW_NO_SUB, E, ROW_ANY, 0, "CGMagicAttack", CGMagicAttack, nullptr},
    {0x1B, ROW_NO_SUB, P, ROW_ANY, 0, "CGMagicCancelRecv", CGMagicCancelRecv, nullptr},
    {0x1C, ROW_NO_SUB, E, ROW_ANY, 0, "CGTeleportRecv", CGTeleportRecv, nullptr},
    {0x1E, ROW_NO_SUB, E, ROW_ANY, 0, "CGDurationMagicRecv", CGDurationMagicRecv, nullptr},
    {0x22, ROW_NO_SUB, E, ROW_ANY, 0, "CGItemGetRequest", CGItemGetRequest, nullptr},
    {0x23, ROW_NO_SUB, P, ROW_ANY, 0, "CGItemDropRequest", CGItemDropRequest, nullptr},
    {0x24, ROW_NO_SUB, P, ROW_ANY, 0, "CGInventoryItemMoveRecv", CGInventoryItemMoveRecv, nullptr},
    {0x26, ROW_NO_SUB, P, ROW_USER, 0, "CGUseItemRecv", CGUseItemRecv, nullptr},
    {0x30, ROW_NO_SUB, E, ROW_ANY, 0, "CGTalkRequestRecv", CGTalkRequestRecv, nullptr},
    {0x31, ROW_NO_SUB, P, ROW_ANY, 0, "CGWindowCloseRecv", CGWindowCloseRecv, nullptr},
    {0x32, ROW_NO_SUB, E, ROW_ANY, 0, "CGBuyRequestRecv (a talk target of class 492: CMossMerchant::BuyGambleItem)",
     nullptr, "BuyOrGamble"},
    {0x33, ROW_NO_SUB, E, ROW_ANY, 0, "CGSellRequestRecv", CGSellRequestRecv, nullptr},
    {0x34, ROW_NO_SUB, P, ROW_ANY, 0, "CGItemRepairRecv", CGItemRepairRecv, nullptr},
    {0x35, ROW_NO_SUB, P, ROW_ANY, 0, "CGItemDecompositionRecv", CGItemDecompositionRecv, nullptr},
    {0x36, ROW_NO_SUB, E, ROW_ANY, 0, "CGTradeRequestSend", CGTradeRequestSend, nullptr},
    {0x37, ROW_NO_SUB, P, ROW_ANY, 0, "CGTradeResponseRecv", CGTradeResponseRecv, nullptr},
    {0x3A, ROW_NO_SUB, P, ROW_ANY, 0, "CGTradeMoneyRecv", CGTradeMoneyRecv, nullptr},
    {0x3C, ROW_NO_SUB, E, ROW_ANY, 0, "CGTradeOkButtonRecv", CGTradeOkButtonRecv, nullptr},
    {0x3D, ROW_NO_SUB, E, ROW_ANY, 0, "CGTradeCancelButtonRecv", CGTradeCancelButtonRecv, nullptr},
    {0x3E, ROW_NO_SUB, P, ROW_ANY, 0, "ignored", nullptr, "Ignore"},
    {0x3F, 0x01, P, ROW_ANY, 0, "CPersonalStore::SetItemPriceRecv", CPersonalStore::SetItemPriceRecv, nullptr},
    {0x3F, 0x02, P, ROW_ANY, 0, "CPersonalStore::OpenShopRecv", CPersonalStore::OpenShopRecv, nullptr},
    {0x3F, 0x03, P, ROW_ANY, 0, "CPersonalStore::CloseShop", SenderTo<CPersonalStore::CloseShop>, nullptr},
    {0x3F, 0x05, P, ROW_ANY, 0, "CPersonalStore::BuyListRecv", CPersonalStore::BuyListRecv, nullptr},
    {0x3F, 0x06, P, ROW_ANY, 0, "CPersonalStore::BuyItemRecv", CPersonalStore::BuyItemRecv, nullptr},
    {0x3F, 0x07, P, ROW_PLAYING, 0, "shop view close", SenderTo<CPersonalStore::StopViewing>, nullptr},
    {0x40, ROW_NO_SUB, E, ROW_ANY, 0, "CGPartyRequestRecv", CGPartyRequestRecv, nullptr},
    {0x41, ROW_NO_SUB, E, ROW_ANY, 0, "CGPartyRequestResultRecv", CGPartyRequestResultRecv, nullptr},
    {0x42, ROW_NO_SUB, P, ROW_ANY, 0, "GCPartyListSend", SenderTo<GCPartyListSend>, nullptr},
    {0x43, ROW_NO_SUB, P, ROW_USER | ROW_PACKET_TIME, 0, "CGPartyLeaveRecv", FrameTo<CGPartyLeaveRecv, true>, nullptr},
    {0x4A, ROW_NO_SUB, P, ROW_ANY, 0, "CGRageAttack", CGRageAttack, nullptr},
    {0x4B, ROW_NO_SUB, P, ROW_ANY, 0, "CGRageTargetListRecv", CGRageTargetListRecv, nullptr},
    {0x4C, 0x00, P, ROW_ANY, 0, "CMineSystem::CGReqMineTwinkle",
     FrameToMember<g_MineSystem, &CMineSystem::CGReqMineTwinkle>, nullptr},
    {0x4C, 0x01, P, ROW_ANY, 0, "CMineSystem::CGReqRewardMineTwinkle",
     FrameToMember<g_MineSystem, &CMineSystem::CGReqRewardMineTwinkle>, nullptr},
    {0x4C, 0x03, P, ROW_ANY, 0, "CMineSystem::CGReqTwinkleGone",
     FrameToMember<g_MineSystem, &CMineSystem::CGReqTwinkleGone>, nullptr},
    {0x4D, 0x00, P, ROW_ANY, 0, "CGEventItemGetRequest", CGEventItemGetRequest, nullptr},
    {0x4D, 0x01, P, ROW_ANY, 0, "CGEventItemDropRequest", CGEventItemDropRequest, nullptr},
    {0x4D, 0x0F, P, ROW_ANY, 0, "CGEventInventoryTimeRecv", CGEventInventoryTimeRecv, nullptr},
    {0x4D, 0x10, P, ROW_ANY, 0, "CVyrRummyMng::CGReqOpenGame", CGReqRummyOpenGame, nullptr},
    {0x4D, 0x11, P, ROW_ANY, 0, "CVyrRummyMng::CGReqRevealCard", CGReqRummyCardDraw, nullptr},
    {0x4D, 0x12, P, ROW_ANY, 0, "CVyrRummyMng::CGReqSlotCardMove", CGReqRummySlotCardMove, nullptr},
    {0x4D, 0x13, P, ROW_ANY, 0, "CVyrRummyMng::CGReqCardDel", CGReqRummyCardDump, nullptr},
    {0x4D, 0x14, P, ROW_ANY, 0, "CVyrRummyMng::CGReqCardMatch", CGReqRummyCardMatch, nullptr},
    {0x4D, 0x15, P, ROW_ANY, 0, "CVyrRummyMng::CGReqGameEnd", CGReqRummyGameEnd, nullptr},
    {0x4D, 0x19, P, ROW_ANY, 0, "CVyrRummyMng::CGReqCardMatch4Slot", CGReqRummyCardMatch4Slot, nullptr},
    {0x4D, 0x23, P, ROW_ANY, 0, "CBombHuntMng::CGReqBombHuntStart", CGReqBombHuntStart, nullptr},
    {0x4D, 0x24, P, ROW_ANY, 0, "CBombHuntMng::CGReqTileOpen", CGReqBombHuntTileOpen, nullptr},
    {0x4D, 0x25, P, ROW_ANY, 0, "CBombHuntMng::CGReqTileMark", CGReqBombHuntTileMark, nullptr},
    {0x4D, 0x27, P, ROW_ANY, 0, "CBombHuntMng::CGReqBombHuntOpen", CGReqBombHuntOpen, nullptr},
    {0x4D, 0x28, P, ROW_ANY, 0, "CBombHuntMng::CGReqBombHuntReward", CGReqBombHuntReward, nullptr},
    {0x4E, 0x00, E, ROW_ANY, 0, "CGPexiItemGetRequest", CGPexiItemGetRequest, nullptr},
    {0x4E, 0x08, P, ROW_ANY, 0, "CPexiSystem::CGPexiItemUseRecv", CGPexiItemUseRecv, nullptr},
    {0x4E, 0x09, E, ROW_ANY, 0, "CGPexiSellRequestRecv", CGPexiSellRequestRecv, nullptr},
    {0x4E, 0x11, P, ROW_ANY, 0, "CPexiSystem::CGReqShowPexi", CGReqShowPexi, nullptr},
    {0x4E, 0x13, P, ROW_ANY, 0, "CPexiSystem::CGPexiExchangeRecv", CGPexiExchangeRecv, nullptr},
    {0x4F, 0x02, P, ROW_PLAYING, 0, "CVuziruvCase::CGReqUseItem",
     FrameToMember<g_VuziruvCase, &CVuziruvCase::CGReqUseItem>, nullptr},
    {0x4F, 0x05, P, ROW_PLAYING, 0, "reward storage open",
     SenderToMember<g_VuziruvCase, &CVuziruvCase::CGReqOpen>, nullptr},
    {0x50, ROW_NO_SUB, P, ROW_ANY, 0, "CGGuildRequestRecv", CGGuildRequestRecv, nullptr},
    {0x51, ROW_NO_SUB, P, ROW_ANY, 0, "CGGuildRequestResultRecv", CGGuildRequestResultRecv, nullptr},
    {0x52, ROW_NO_SUB, P, ROW_ANY, 0, "GCGuildMemberListSend", SenderTo<GCGuildMemberListSend>, nullptr},
    {0x53, ROW_NO_SUB, P, ROW_ANY, 0, "CGGuildLeaveRecv", CGGuildLeaveRecv, nullptr},
    {0x54, ROW_NO_SUB, P, ROW_ANY, 0, "CGGuildMasterAnswerRecv", CGGuildMasterAnswerRecv, nullptr},
    {0x55, ROW_NO_SUB, P, ROW_ANY, 0, "CGGuildCreateRecv", CGGuildCreateRecv, nullptr},
    {0x57, ROW_NO_SUB, P, ROW_USER, 0, "guild creation window clear", nullptr, "GuildCreateWindowClear"},
    {0x59, ROW_NO_SUB, P, ROW_ANY, 0, "ignored", nullptr, "Ignore"},
    {0x61, ROW_NO_SUB, P, ROW_ANY, 0, "CGGuildWarRequestResultRecv", CGGuildWarRequestResultRecv, nullptr},
    {0x66, ROW_NO_SUB, P, ROW_ANY, 0, "CGGuildViewportInfoRecv", CGGuildViewportInfoRecv, nullptr},
    {0x6D, 0x00, P, ROW_ANY, 0, "CGZedorazadPlayGuideOptionButtonClickRecv",
     CGZedorazadPlayGuideOptionButtonClickRecv, nullptr},
    {0x6E, 0x01, P, ROW_PLAYING, 0, "CGReqBlockChatUserAdd", CGReqBlockChatUserAdd, nullptr},
    {0x6E, 0x02, P, ROW_PLAYING, 0, "CGReqBlockChatUserDel", CGReqBlockChatUserDel, nullptr},
    {0x6F, 0x00, P, ROW_ANY, 0, "CRestoreSoldItem::SendRestoreItemList", CGReqRestoreItemList, nullptr},
    {0x6F, 0x01, P, ROW_ANY, 0, "CRestoreSoldItem::CloseRestoreItemList", CGReqCloseRestoreItemList, nullptr},
    {0x6F, 0x02, P, ROW_ANY, 0, "CGReqRestoreItem", CGReqRestoreItem, nullptr},
    {0x70, 0x00, P, ROW_PLAYING, 0, "CLuckyItemManager::CGReqExchange", CGLuckyItemRecv, nullptr},
    {0x70, 0x01, P, ROW_PLAYING, 0, "CLuckyItemManager::CGReqSmelting", CGLuckyItemRecv, nullptr},
    {0x71, ROW_NO_SUB, P, ROW_ANY, 0, "ping answer", nullptr, "Ping"},
    {0x72, ROW_NO_SUB, E, ROW_ANY, 0, "CPacketCheckSum::Insert", nullptr, "PacketCheckSumInsert"},
    {0x76, 0x01, P, ROW_ANY, 0, "CNixiesLakeBossZone::EnterBossZone", CGNixiesEnterCheckRecv, nullptr},
    {0x76, 0x02, P, ROW_ANY, 0, "CNixiesLakeBossZone::ConfirmEnter", CGNixiesConfirmEnterRecv, nullptr},
    {0x76, 0x03, P, ROW_ANY, 0, "CNixiesLakeBossZone::AnswerEnterInvite", CGNixiesInviteAnswerRecv, nullptr},
    {0x76, 0x10, P, ROW_ANY, 0, "CNixiesLakeBoss::ApplyDebuffMovingSpeedDown", CGNixiesIceBreathHitRecv, nullptr},
    {0x78, ROW_NO_SUB, P, ROW_ANY, 0, "CSocketChaos::SocketMixRequest", CGSocketMixRecv, nullptr},
    {0x81, ROW_NO_SUB, P, ROW_ANY, 0, "CGWarehouseMoneyInOutRecv", CGWarehouseMoneyInOutRecv, nullptr},
    {0x82, ROW_NO_SUB, P, ROW_ANY, 0, "CGWarehouseUseEnd", CGWarehouseUseEnd, nullptr},
    {0x83, ROW_NO_SUB, P, ROW_ANY, 0, "CGWarehousePasswordRecv", CGWarehousePasswordRecv, nullptr},
    {0x86, ROW_NO_SUB, P, ROW_ANY, 0, "CGChaosMixRecv", CGChaosMixRecv, nullptr},
    {0x87, ROW_NO_SUB, P, ROW_ANY, 0, "CGChaosBoxCloseRecv", CGChaosBoxCloseRecv, nullptr},
    {0x88, ROW_NO_SUB, P, ROW_ANY, 0, "CGChaosMixMassCountCheck", CGChaosMixMassCountCheck, nullptr},
    {0x8E, 0x02, P, ROW_ANY, 0, "CGMoveCommandRecv", CGMoveCommandRecv, nullptr},
    {0x90, ROW_NO_SUB, P, ROW_ANY, 0, "CGDevilSquareEntryRecv", CGDevilSquareEntryRecv, nullptr},
    {0x91, ROW_NO_SUB, P, ROW_ANY, 0, "CGEventTimeQueryRecv", CGEventTimeQueryRecv, nullptr},
    {0x95, ROW_NO_SUB, P, ROW_ANY, 0, "CGEventChipRegisterRecv", CGEventChipRegisterRecv, nullptr},
    {0x96, ROW_NO_SUB, P, ROW_ANY, 0, "CGEventChipNumberRecv", CGEventChipNumberRecv, nullptr},
    {0x97, ROW_NO_SUB, P, ROW_ANY, 0, "CGEventChipCloseRecv", CGEventChipCloseRecv, nullptr},
    {0x98, ROW_NO_SUB, P, ROW_ANY, 0, "CGEventChipExchangeRecv", CGEventChipExchangeRecv, nullptr},
    {0x99, ROW_NO_SUB, P, ROW_ANY, 0, "CGCharacterTransferRecv", CGCharacterTransferRecv, nullptr},
    {0x9A, ROW_NO_SUB, P, ROW_ANY, 0, "CGBloodCastleEnterRecv", CGBloodCastleEnterRecv, nullptr},
    {0x9D, ROW_NO_SUB, P, ROW_ANY, 0, "CGLottoRegisterRecv", CGLottoRegisterRecv, nullptr},
    {0x9F, 0x02, P, ROW_ANY, 0, "GDReqBloodCastleEnterCount", GDReqBloodCastleEnterCount, nullptr},
    {0xA0, ROW_NO_SUB, P, ROW_ANY, 0, "CQuestInfo::GCQuestStateListSend", CGQuestStateListRecv, nullptr},
    {0xA2, ROW_NO_SUB, P, ROW_ANY, 0, "CQuestInfo::CGSetQuestStateRecv", CGQuestStateRecv, nullptr},
    {0xA7, ROW_NO_SUB, P, ROW_ANY, 0, "CGRavenCommandRecv", CGRavenCommandRecv, nullptr},
    {0xA9, ROW_NO_SUB, P, ROW_ANY, 0, "CGPetItemInfoRecv", CGPetItemInfoRecv, nullptr},
    {0xAA, 0x01, P, ROW_ANY, 0, "CGDuelRequestRecv", nullptr, "DuelRequest"},
    {0xAA, 0x02, P, ROW_ANY, 0, "CGDuelAnswerRecv", CGDuelAnswerRecv, nullptr},
    {0xAA, 0x03, P, ROW_ANY, 0, "CNewPVP::LeaveDuel", nullptr, "DuelLeave"},
    {0xAA, 0x07, P, ROW_ANY, 0, "CNewPVP::JoinChannel", nullptr, "DuelWatch"},
    {0xAA, 0x09, P, ROW_ANY, 0, "CNewPVP::LeaveChannel", nullptr, "DuelWatchEnd"},
    {0xAE, ROW_NO_SUB, P, ROW_ANY, 0, "VYRHelper::CGReqSaveData", VYRHelper::CGReqSaveData, nullptr},
    {0xAF, 0x01, P, ROW_ANY, 0, "CGChaosCastleEntryRecv", CGChaosCastleEntryRecv, nullptr},
    {0xAF, 0x02, P, ROW_ANY, 0, "CGChaosCastlePositionRecv", CGChaosCastlePositionRecv, nullptr},
    {0xAF, 0x03, P, ROW_PLAYING | ROW_BATTLEFIELD, 0, "CGBattleCoreInfoSend", nullptr, "BattlefieldWindowOpen"},
    {0xAF, 0x05, P, ROW_ANY, 0, "CGReqCCF_EnterCheck", CGReqCCF_EnterCheck, nullptr},
    {0xAF, 0x06, P, ROW_PLAYING, 0, "CGDoppelgangerPositionCheck", CGReqCCF_Position, nullptr},
    {0xAF, 0x07, P, ROW_ANY, 0, "CGReq_CCF_Ranking", CGReq_CCF_Ranking, nullptr},
    {0xAF, 0x08, P, ROW_USER | ROW_PAST_LOGIN, 0, "chaos castle survival mark", nullptr, "SurvivalWindowClose"},
    {0xB0, ROW_NO_SUB, E, ROW_ANY, 0, "CGTargetTeleportRecv", CGTargetTeleportRecv, nullptr},
    {0xB1, 0x01, E, ROW_ANY, 0, "CGMapServerAuthRecv", CGMapServerAuthRecv, nullptr},
    {0xB2, 0x00, P, ROW_ANY, 0, "castle state request", nullptr, "AskCastle 80 01"},
    {0xB2, 0x01, P, ROW_ANY, 0, "CGCastleSiegeRegisterRecv", CGCastleSiegeRegisterRecv, nullptr},
    {0xB2, 0x02, P, ROW_ANY, 0, "CGCastleSiegeGiveUpRecv", CGCastleSiegeGiveUpRecv, nullptr},
    {0xB2, 0x03, P, ROW_ANY, 0, "GDReqGuildMarkRegInfo", CGCastleGuildMarkRegInfoRecv, nullptr},
    {0xB2, 0x04, P, ROW_ANY, 0, "CGCastleMarkRegisterRecv", CGCastleMarkRegisterRecv, nullptr},
    {0xB2, 0x05, P, ROW_ANY, 0, "CGReqNpcBuy", CGReqNpcBuy, nullptr},
    {0xB2, 0x06, P, ROW_ANY, 0, "CGReqNpcRepair", CGReqNpcRepair, nullptr},
    {0xB2, 0x07, P, ROW_ANY, 0, "CGReqNpcUpgrade", CGReqNpcUpgrade, nullptr},
    {0xB2, 0x08, P, ROW_ANY, 0, "CGReqTaxMoneyInfo", CGReqTaxMoneyInfo, nullptr},
    {0xB2, 0x09, P, ROW_ANY, 0, "CGReqTaxRateChange", CGReqTaxRateChange, nullptr},
    {0xB2, 0x10, P, ROW_ANY, 0, "CGReqMoneyDrawOut", CGReqMoneyDrawOut, nullptr},
    {0xB2, 0x12, P, ROW_ANY, 0, "CGReqCsGateOperate", CGReqCsGateOperate, nullptr},
    {0xB2, 0x1B, P, ROW_ANY, 0, "CGCastleSideLeaderRecv", CGCastleSideLeaderRecv, nullptr},
    {0xB2, 0x1D, P, ROW_ANY, 0, "CGCastleSideCommandRecv", CGCastleSideCommandRecv, nullptr},
    {0xB2, 0x1F, P, ROW_ANY, 0, "CGCastleHuntZoneSwitchRecv", CGCastleHuntZoneSwitchRecv, nullptr},
    {0xB3, ROW_NO_SUB, P, ROW_ANY, 0, "CGReqNpcDbList", CGReqNpcDbList, nullptr},
    {0xB4, ROW_NO_SUB, P, ROW_ANY, 0, "castle guild list request", nullptr, "AskCastle 83 00"},
    {0xB5, ROW_NO_SUB, P, ROW_ANY, 0, "CGCastleGuildListRecv", CGCastleGuildListRecv, nullptr},
    {0xB7, 0x01, P, ROW_ANY, 0, "CGSiegeWeaponFireRecv", CGSiegeWeaponFireRecv, nullptr},
    {0xB7, 0x04, P, ROW_ANY, 0, "CGSiegeWeaponImpactRecv", CGSiegeWeaponImpactRecv, nullptr},
    {0xB9, 0x02, P, ROW_ANY, 0, "CGCastleOwnerMarkRecv", CGCastleOwnerMarkRecv, nullptr},
    {0xB9, 0x05, P, ROW_ANY, 0, "CGCastleHuntZoneEnterRecv", CGCastleHuntZoneEnterRecv, nullptr},
    {0xBC, 0x00, P, ROW_ANY, 0, "CJewelMixSystem::MixScalp / CJewelMixSystem::MixJewel", CGJewelMixRecv, nullptr},
    {0xBC, 0x01, P, ROW_ANY, 0, "CJewelMixSystem::UnMixJewel", CGJewelUnMixRecv, nullptr},
    {0xBD, 0x00, P, ROW_ANY, 0, "CGCrywolfStateRecv", CGCrywolfStateRecv, nullptr},
    {0xBD, 0x03, P, ROW_ANY, 0, "CGCrywolfAltarContractRecv", CGCrywolfAltarContractRecv, nullptr},
    {0xBD, 0x09, P, ROW_ANY, 0, "crywolf chaos rate", CGCrywolfChaosRateRecv, nullptr},
    {0xBF, 0x00, P, ROW_ANY, 0, "CGMatchingCancelNoticeRecv", CGMatchingCancelNoticeRecv, nullptr},
    {0xBF, 0x02, P, ROW_ANY, 0, "CGIllusionSkillRecv", CGIllusionSkillRecv, nullptr},
    {0xBF, 0x05, P, ROW_ANY, 0, "CGIllusionRewardBoxRecv", CGIllusionRewardBoxRecv, nullptr},
    {0xBF, 0x0B, P, ROW_ANY, 0, "CLuckyCoin::CGReqCount", FrameToMember<g_LuckyCoin, &CLuckyCoin::CGReqCount>, nullptr},
    {0xBF, 0x0C, P, ROW_ANY, 0, "CLuckyCoin::CGReqRegister",
     FrameToMember<g_LuckyCoin, &CLuckyCoin::CGReqRegister>, nullptr},
    {0xBF, 0x0D, P, ROW_ANY, 0, "CLuckyCoin::CGReqExchange",
     FrameToMember<g_LuckyCoin, &CLuckyCoin::CGReqExchange>, nullptr},
    {0xBF, 0x0E, P, ROW_ANY, 0, "CGDoppelgangerEnterRecv", nullptr, "DoppelgangerEntry"},
    {0xBF, 0x17, P, ROW_ANY, 0, "gObjMoveGate", nullptr, "LeaveThroughGate"},
    {0xBF, 0x20, P, ROW_ANY, 0, "CGInvenPetRecv", CGInvenPetRecv, nullptr},
    {0xBF, 0x51, P, ROW_ANY, 0, "VYRHelper::CGReqStartStop", VYRHelper::CGReqStartStop, nullptr},
    {0xBF, 0x6A, P, ROW_ANY, 0, "CGIllusionRelicActionRecv", CGIllusionRelicActionRecv, nullptr},
    {0xBF, 0x6B, P, ROW_ANY, 0, "CIllusionTempleProcess_Renewal::DropITR_RewardBox", CGIllusionRewardBoxRecv, nullptr},
    {0xBF, 0x70, P, ROW_ANY, 0, "CG_Req_Enter_ITR", CG_Req_Enter_ITR, nullptr},
    {0xBF, 0x71, P, ROW_ANY, 0, "CGReqAcceptEnterITR", CGReqAcceptEnterITR, nullptr},
    {0xC0, ROW_NO_SUB, P, ROW_ANY, 0, "CGFriendListRequest", CGFriendListRequest, nullptr},
    {0xC1, ROW_NO_SUB, P, ROW_ANY, 0, "CGFriendAddRequest", CGFriendAddRequest, nullptr},
    {0xC2, ROW_NO_SUB, P, ROW_ANY, 0, "CGWaitFriendAddRequest", CGWaitFriendAddRequest, nullptr},
    {0xC3, ROW_NO_SUB, P, ROW_ANY, 0, "CGFriendDelRequest", CGFriendDelRequest, nullptr},
    {0xC4, ROW_NO_SUB, P, ROW_ANY, 0, "CGFriendStateRequest", CGFriendStateRequest, nullptr},
    {0xC5, ROW_NO_SUB, P, ROW_ANY, 0, "CGFriendMailSend", CGFriendMailSend, nullptr},
    {0xC7, ROW_NO_SUB, P, ROW_ANY, 0, "CGFriendMailReadRequest", CGFriendMailReadRequest, nullptr},
    {0xC8, ROW_NO_SUB, P, ROW_ANY, 0, "CGFriendMailDeleteRequest", CGFriendMailDeleteRequest, nullptr},
    {0xC9, ROW_NO_SUB, P, ROW_ANY, 0, "CGFriendMailListRequest", CGFriendMailListRequest, nullptr},
    {0xCA, ROW_NO_SUB, P, ROW_ANY, 0, "CGChatRoomCreateRequest", CGChatRoomCreateRequest, nullptr},
    {0xCB, ROW_NO_SUB, P, ROW_ANY, 0, "CGChatRoomInviteRequest", CGChatRoomInviteRequest, nullptr},
    {0xCD, 0x01, P, ROW_USER | ROW_BYTE4, 0, "CUnityBattleField::GDReqUBFAccountUserInfo",
     SenderToMember<g_UnityBattleField, &CUnityBattleField::GDReqUBFAccountUserInfo, 0>, nullptr},
    {0xCD, 0x02, P, ROW_USER | ROW_BYTE4, 0, "GDReqJoinUnityBattleField", SenderTo<GDReqJoinUnityBattleField>, nullptr},
    {0xCD, 0x06, P, ROW_USER, 0, "GDReqUBFGetReward", nullptr, "BattlefieldReward"},
    {0xCD, 0x07, P, ROW_USER | ROW_BYTE4, 1, "CUnityBattleField::GDReqCancelUnityBattleField",
     SenderToMember<g_UnityBattleField, &CUnityBattleField::GDReqCancelUnityBattleField>, nullptr},
    {0xCD, 0x08, P, ROW_USER | ROW_BYTE4 | ROW_BATTLEFIELD, 1, "battlefield character copy",
     nullptr, "BattlefieldCopyRequest"},
    {0xD0, 0x00, P, ROW_ANY, 0, "CGReqPCBangCouponItem", nullptr, "UnsupportedRequest"},
    {0xD0, 0x03, P, ROW_ANY, 0, "CGReqWhiteAngelGetItem", nullptr, "UnsupportedRequest"},
    {0xD0, 0x05, P, ROW_ANY, 0, "CGReqBuyPCBangPointItem", nullptr, "UnsupportedRequest"},
    {0xD0, 0x06, P, ROW_ANY, 0, "CGReqPCBangPointShopOpen", nullptr, "UnsupportedRequest"},
    {0xD0, 0x07, P, ROW_PAST_LOGIN, 0, "CQuestInfo::CGQuestWarp407Recv", CGQuestWarpRecv, nullptr},
    {0xD0, 0x08, P, ROW_PAST_LOGIN, 0, "CQuestInfo::CGQuestWarp408Recv", CGQuestWarpRecv, nullptr},
    {0xD0, 0x0A, P, ROW_ANY, 0, "gObjMoveGate", nullptr, "MoveThroughGate22"},
    {0xD0, 0x10, P, ROW_ANY, 0, "GDReqXMasVisit", GDReqXMasVisit, nullptr},
    {0xD0, 0xF0, P, ROW_ANY, 0, "CRuudStore::BuyItem", CGReqRuudStoreBuyItem, nullptr},
    {0xD0, 0xF2, P, ROW_ANY, 0, "CGBoxOpenRecv", CGBoxOpenRecv, nullptr},
    {0xD1, 0x00, P, ROW_NOT_CASTLE_SIEGE, 0, "CKanturuEntranceNPC::SendEntranceInfo", CGReqKanturuStateInfo, nullptr},
    {0xD1, 0x01, P, ROW_PLAYING | ROW_NOT_CLOSING | ROW_NOT_CASTLE_SIEGE, 0, "CKanturuEntranceNPC::MoveToBattleZone",
     CGReqEnterKanturuBossMap, nullptr},
    {0xD2, 0x01, P, ROW_ANY, 0, "CGCashShopPointReq", CGCashShopPointReq, nullptr},
    {0xD2, 0x02, P, ROW_ANY, 0, "CGCashShopOpen", CGCashShopOpen, nullptr},
    {0xD2, 0x03, P, ROW_ANY, 0, "CGCashShopItemBuy", CGCashShopItemBuy, nullptr},
    {0xD2, 0x04, P, ROW_ANY, 0, "CGCashShopItemGift", CGCashShopItemGift, nullptr},
    {0xD2, 0x05, P, ROW_ANY, 0, "CGCashShopItemList", CGCashShopItemList, nullptr},
    {0xD2, 0x0B, P, ROW_ANY, 0, "CGCashShopItemUse", CGCashShopItemUse, nullptr},
    {0xD2, 0x0F, P, ROW_ANY, 0, "CGCashShopItemKind", CGCashShopItemKind, nullptr},
    {0xD3, ROW_NO_SUB, P, ROW_ANY, 0, "CGMultiSkillAttackRecv", CGMultiSkillAttackRecv, nullptr},
    {0xD7, ROW_NO_SUB, P, ROW_ANY, 0, "CGPathMoveRecv", CGPathMoveRecv, nullptr},
    {0xDB, 0x00, P, ROW_PLAYING | ROW_BATTLEFIELD, 0, "CGReqDSFSchedule", CGReqDSFSchedule, nullptr},
    {0xDB, 0x01, P, ROW_ANY, 0, "GDReqCanPartyEnter", CGReqDSFCanPartyEnter, nullptr},
    {0xDB, 0x02, P, ROW_ANY, 0, "CGReqAcceptEnterDSF", CGReqAcceptEnterDSF, nullptr},
    {0xDB, 0x03, P, ROW_ANY, 0, "CGReqDSFGoFinalParty", CGReqDSFGoFinalParty, nullptr},
    {0xDB, 0x09, P, ROW_PLAYING | ROW_NOT_CLOSING | ROW_BYTE4 | ROW_BATTLEFIELD, 4, "GDReqGetReward",
     GDReqGetReward, nullptr},
    {0xDD, 0x01, P, ROW_ANY, 0, "CGReqEnterDSN", CGReqEnterDSN, nullptr},
    {0xDD, 0x02, P, ROW_ANY, 0, "CGReqAcceptEnterDSN", CGReqAcceptEnterDSN, nullptr},
    {0xDF, ROW_NO_SUB, P, ROW_ANY, 0, "CGAttack", CGAttack, nullptr},
    {0xE1, ROW_NO_SUB, P, ROW_ANY, 0, "CGGuildMemberStatusRecv", CGGuildMemberStatusRecv, nullptr},
    {0xE2, ROW_NO_SUB, P, ROW_ANY, 0, "CGGuildTypeChangeRecv", CGGuildTypeChangeRecv, nullptr},
    {0xE5, ROW_NO_SUB, P, ROW_ANY, 0, "CGUnionRequestRecv", CGUnionRequestRecv, nullptr},
    {0xE6, ROW_NO_SUB, P, ROW_ANY, 0, "CGUnionAnswerRecv", CGUnionAnswerRecv, nullptr},
    {0xE7, 0x01, P, ROW_PLAYING | ROW_IN_PARTY, 0, "minimap party flag set", nullptr, "MinimapPartyFlagSet"},
    {0xE7, 0x02, P, ROW_PLAYING | ROW_IN_PARTY, 0, "minimap party flag clear", nullptr, "MinimapPartyFlagClear"},
    {0xE7, 0x03, P, ROW_PLAYING | ROW_IN_PARTY, 0, "CSendNPCInfo::SendTypeOneObjects, CSendNPCInfo::SendTypeTwoObjects",
     nullptr, "MinimapPartyObjects"},
    {0xE8, ROW_NO_SUB, P, ROW_ANY, 0, "CGItemSplitRecv", CGItemSplitRecv, nullptr},
    {0xE9, ROW_NO_SUB, P, ROW_ANY, 0, "CGUnionListRecv", CGUnionListRecv, nullptr},
    {0xEB, 0x01, P, ROW_ANY, 0, "CGUnionKickRecv", CGUnionKickRecv, nullptr},
    {0xEC, 0x00, P, ROW_ANY, 0, "CPentagramSystem::CGReqJewelIn", PentagramJewelInRecv, nullptr},
    {0xEC, 0x01, P, ROW_ANY, 0, "CGPentagramJewelOutRecv", CGPentagramJewelOutRecv, nullptr},
    {0xEC, 0x02, P, ROW_ANY, 0, "CGPentagramRefineRecv", CGPentagramRefineRecv, nullptr},
    {0xEC, 0x03, P, ROW_ANY, 0, "CGPentagramJewelUpgradeRecv", CGPentagramJewelUpgradeRecv, nullptr},
    {0xEC, 0x05, P, ROW_USER, 0, "CPentagramSystem::CGReqSlotOpen", PentagramSlotOpenRecv, nullptr},
    {0xEC, 0x27, P, ROW_ANY, 0, "GCSendAllItemInfo (GCCharacterWindowRefresh)",
     SenderTo<GCCharacterWindowRefresh>, nullptr},
    {0xEC, 0x31, P, ROW_ANY, 0, "CPersonalStore::SearchShopsRecv", CPersonalStore::SearchShopsRecv, nullptr},
    {0xEC, 0x33, P, ROW_ANY, 0, "personal-shop contact log", nullptr, "ShopContactLog"},
    {0xEC, 0x50, P, ROW_ANY, 0, "CHuntingRecord::CGReqWindow", CHuntingRecord::CGReqWindow, nullptr},
    {0xEC, 0x51, P, ROW_PLAYING, 0, "hunting record window close", nullptr, "HuntingRecordClose"},
    {0xEC, 0x52, P, ROW_ANY, 0, "CHuntingRecord::CGReqSetOpen", CHuntingRecord::CGReqSetOpen, nullptr},
    {0xEC, 0x54, P, ROW_ANY, 0, "CHuntingRecord::CGReqGetOpen", CHuntingRecord::CGReqGetOpen, nullptr},
    {0xED, 0x00, P, ROW_PLAYING, 0, "GDReqGuildMatchingList", CGGuildMatchingListRecv, nullptr},
    {0xED, 0x01, P, ROW_PLAYING, 0, "GDReqGuildMatchingListSearchWord", CGGuildMatchingSearchRecv, nullptr},
    {0xED, 0x02, P, ROW_ANY, 0, "CGGuildMatchingRegisterRecv", CGGuildMatchingRegisterRecv, nullptr},
    {0xED, 0x03, P, ROW_ANY, 0, "CGGuildMatchingDeleteRecv", CGGuildMatchingDeleteRecv, nullptr},
    {0xED, 0x04, P, ROW_ANY, 0, "CGGuildMatchingApplyRecv", CGGuildMatchingApplyRecv, nullptr},
    {0xED, 0x05, P, ROW_PLAYING, 0, "GDReqCancelJoinGuildMatching", CGGuildMatchingCancelJoinRecv, nullptr},
    {0xED, 0x06, P, ROW_ANY, 0, "CGGuildMatchingAcceptRecv", CGGuildMatchingAcceptRecv, nullptr},
    {0xED, 0x07, P, ROW_ANY, 0, "CGGuildMatchingWaitListRecv", CGGuildMatchingWaitListRecv, nullptr},
    {0xED, 0x08, P, ROW_ANY, 0, "CGGuildMatchingCancelRecv", CGGuildMatchingCancelRecv, nullptr},
    {0xEF, 0x00, P, ROW_ANY, 0, "CGPartyMatchingRegisterRecv", CGPartyMatchingRegisterRecv, nullptr},
    {0xEF, 0x01, P, ROW_ANY, 0, "CGPartyMatchingListRecv", CGPartyMatchingListRecv, nullptr},
    {0xEF, 0x02, P, ROW_ANY, 0, "CGPartyMatchingApplyRecv", CGPartyMatchingApplyRecv, nullptr},
    {0xEF, 0x03, P, ROW_PLAYING, 0, "GDReqJoinMemberStateList", CGPartyMatchingJoinStateRecv, nullptr},
    {0xEF, 0x04, P, ROW_PLAYING, 0, "GDReqJoinMemberStateListLeader", CGPartyMatchingApplicantsRecv, nullptr},
    {0xEF, 0x05, P, ROW_PLAYING, 0, "GDReqAcceptMemberJoin", CGPartyMatchingAcceptRecv, nullptr},
    {0xEF, 0x06, P, ROW_PLAYING, 0, "GDReqCancelPartyMatching", CGPartyMatchingCancelRecv, nullptr},
    {0xEF, 0x07, P, ROW_ANY, 0, "CGPartyMatchingRelayRecv", CGPartyMatchingRelayRecv, nullptr},
    {0xF6, 0x0A, P, ROW_ANY, 0, "CQuestExpProgMng::CGReqSelectEpisode", CGReqQuestExp, nullptr},
    {0xF6, 0x0B, P, ROW_ANY, 0, "CQuestExpProgMng::CGReqSelectStatement", CGReqQuestExp, nullptr},
    {0xF6, 0x0D, P, ROW_ANY, 0, "CQuestExpProgMng::CGReqQuestComplete", CGReqQuestExp, nullptr},
    {0xF6, 0x0F, P, ROW_ANY, 0, "CQuestExpProgMng::CGReqQuestGiveUp", CGReqQuestExp, nullptr},
    {0xF6, 0x10, P, ROW_PLAYING, 0, "CQuestExpProgMng::ChkEpisodeLimit, CQuestExpProgMng::CGReqQuestInfo",
     CGReqQuestExp, nullptr},
    {0xF6, 0x1A, P, ROW_PLAYING, 0, "CQuestExpProgMng::SendQuestProgList", CGReqQuestExp, nullptr},
    {0xF6, 0x1B, P, ROW_ANY, 0, "CQuestExpProgMng::CGReqQuestF61B", CGReqQuestExp, nullptr},
    {0xF6, 0x1C, P, ROW_PLAYING, 0, "CQuestInfo::CGThirdQuestKillCountRecv", CGThirdQuestKillCountRecv, nullptr},
    {0xF6, 0x21, P, ROW_PLAYING, 0, "ItemAndEvent", nullptr, "ItemAndEvent"},
    {0xF6, 0x30, P, ROW_ANY, 0, "CQuestExpProgMng::CGReqNpcTalkClick", CGReqQuestExp, nullptr},
    {0xF6, 0x31, P, ROW_PLAYING, 0, "CGReqShadowElfEnter", CGReqQuestExp, nullptr},
    {0xF7, 0x01, P, ROW_BYTE4, 1, "CImperialGuardian::CGEnterPortalRecv", nullptr, "ImperialGuardianEntry"},
    {0xF8, 0x01, P, ROW_ANY, 0, "CGGensJoinRecv", CGGensJoinRecv, nullptr},
    {0xF8, 0x03, P, ROW_ANY, 0, "CGGensLeaveRecv", CGGensLeaveRecv, nullptr},
    {0xF8, 0x09, P, ROW_PLAYING | ROW_NOT_CLOSING, 0, "GensSystem::CGReqGensRanking", nullptr, "GensRankingReward"},
    {0xF8, 0x0B, P, ROW_PLAYING | ROW_NOT_CLOSING, 0, "GensSystem::IsRegisteredGens, GensSystem::GDReqGensInfo",
     nullptr, "GensInfoRequest"},
    {0xF8, 0x20, P, ROW_ANY, 0, "CGArcaTicketEnterRecv", CGArcaTicketEnterRecv, nullptr},
    {0xF8, 0x30, P, ROW_ANY, 0, "CGArcaGuildJoinRecv", CGArcaGuildJoinRecv, nullptr},
    {0xF8, 0x32, P, ROW_ANY, 0, "CGArcaMemberJoinRecv", CGArcaMemberJoinRecv, nullptr},
    {0xF8, 0x34, P, ROW_ANY, 0, "CGArcaEnterRecv", CGArcaEnterRecv, nullptr},
    {0xF8, 0x36, P, ROW_ANY, 0, "CGArcaBootyMixOpenRecv", CGArcaBootyMixOpenRecv, nullptr},
    {0xF8, 0x3C, P, ROW_ANY, 0, "CGArcaBootyMixOpenRecv", CGArcaBootyMixOpenRecv, nullptr},
    {0xF8, 0x41, P, ROW_ANY, 0, "CGArcaMarkCountRecv", CGArcaMarkCountRecv, nullptr},
    {0xF8, 0x43, P, ROW_ANY, 0, "CArcaBattle::CGReqMarkReg", CGArcaMarkRegRecv, nullptr},
    {0xF8, 0x45, P, ROW_ANY, 0, "guild obelisk state request", nullptr, "GuildObeliskState"},
    {0xF8, 0x4B, P, ROW_ANY, 0, "CAcheronGuardianEvent::EnterEvent", CGAcheronEnterRecv, nullptr},
    {0xFA, 0x08, P, ROW_ANY, 0, "CGAntiHackReportRecv", CGAntiHackReportRecv, nullptr},
    {0xFA, 0x09, P, ROW_ANY, 0, "gObjCheckTransformRing, GDReqGuildMemberInfo",
     nullptr, "TransformRingAndGuildMemberInfo"},
    {0xFA, 0x0A, P, ROW_ANY, 0, "CGAntiHackBreachRecv", CGAntiHackBreachRecv, nullptr},
    {0xFA, 0x0D, P, ROW_ANY, 0, "CGClientFileCheckRecv", CGClientFileCheckRecv, nullptr},
    {0xFA, 0x11, P, ROW_ANY, 0, "CGRecvHeaderCheckRecv", CGRecvHeaderCheckRecv, nullptr},
    {0xFA, 0x15, P, ROW_ANY, 0, "CGHitHackReportRecv", CGHitHackReportRecv, nullptr},
    {0xFB, ROW_NO_SUB, P, ROW_PLAYING | ROW_NOT_CLOSING, 0, "GDReqClientDataSave", nullptr, "ClientDataSave"},
    {0xFC, ROW_NO_SUB, P, ROW_PLAYING | ROW_NOT_CLOSING, 0, "SNS data log", nullptr, "SnsLog"},
};

// The row a head and sub reached before, null for none: a head with sub codes takes only its listed subs.
const RowBefore* RowBeforeFor(uint8_t head, uint8_t sub)
{
    const RowBefore* whole = nullptr;
    bool hasSubs = false;
    for (const RowBefore& row : kBefore)
    {
        if (row.head != head)
            continue;
        if (row.sub == ROW_NO_SUB)
        {
            whole = &row;
            continue;
        }
        hasSubs = true;
        if (row.sub == sub)
            return &row;
    }
    return hasSubs ? nullptr : whole;
}
} // namespace

TEST(DispatchRowsTest, EveryRowKeepsItsHandlerGuardAndConditions)
{
    const std::span<const ClientPacketRow> table = ClientPacketTable();
    ASSERT_EQ(table.size(), std::size(kBefore));
    std::map<std::string, ClientHandler> own;
    std::set<ClientHandler> targets;
    for (const RowBefore& before : kBefore)
        if (before.handler != nullptr)
            targets.insert(before.handler);
    for (size_t i = 0; i < table.size(); ++i)
    {
        const ClientPacketRow& row = table[i];
        const RowBefore& before = kBefore[i];
        SCOPED_TRACE(before.name);
        EXPECT_EQ(row.head, before.head);
        EXPECT_EQ(row.sub, before.sub);
        EXPECT_EQ(row.enciphered, before.enciphered);
        EXPECT_EQ(row.conditions, before.conditions);
        EXPECT_EQ(row.byte4, before.byte4);
        EXPECT_STREQ(row.name, before.name);
        ASSERT_NE(row.handler, nullptr);
        if (before.handler != nullptr)
        {
            EXPECT_EQ(row.handler, before.handler);
            continue;
        }
        EXPECT_EQ(targets.count(row.handler), 0u) << "the dispatcher's own handler " << before.own;
        const auto at = own.emplace(before.own, row.handler).first;
        EXPECT_EQ(at->second, row.handler) << before.own << " is one handler";
    }
    std::set<ClientHandler> distinct;
    for (const auto& [name, handler] : own)
        EXPECT_TRUE(distinct.insert(handler).second) << name << " is a handler of its own";
}

TEST(DispatchRowsTest, EveryHeadAndSubCodeReachesTheRowItReachedBefore)
{
    const std::span<const ClientPacketRow> table = ClientPacketTable();
    ASSERT_EQ(table.size(), std::size(kBefore));
    for (int head = 0; head < 256; ++head)
    {
        for (int sub = 0; sub < 256; ++sub)
        {
            const RowBefore* before = RowBeforeFor(static_cast<uint8_t>(head), static_cast<uint8_t>(sub));
            const ClientPacketRow* row = FindClientPacketRow(static_cast<uint8_t>(head), static_cast<uint8_t>(sub));
            ASSERT_EQ(row == nullptr, before == nullptr) << std::hex << head << " " << sub;
            if (row != nullptr)
            {
                EXPECT_EQ(row - table.data(), before - kBefore) << std::hex << head << " " << sub;
            }
        }
    }
}

// The four forms a row's target takes: what the frame brought reaches it unchanged, with the constants after.
struct Target
{
    const uint8_t* packet = nullptr;
    int length = -1;
    int index = -1;
    int after = -1;
    void Frame(const uint8_t* p, int l, int i)
    {
        packet = p;
        length = l;
        index = i;
    }
    void Sender(int i, int a)
    {
        index = i;
        after = a;
    }
};
Target gTarget;
Target gFree;

void FreeSender(int i, int a)
{
    gFree.Sender(i, a);
}

void FreeFrame(const uint8_t* p, int l, int i, int a)
{
    gFree.Frame(p, l, i);
    gFree.after = a;
}

TEST(DispatchRowsTest, ARowsTargetGetsTheFrameOrTheSenderAsTheyCame)
{
    const uint8_t frame[4] = {0xC1, 4, 0x42, 0};
    const struct
    {
        const char* name;
        ClientHandler handler;
        const Target& reached;
        bool frameSeen;
        int after;
    } cases[] = {
        {"a function of the sender", SenderTo<FreeSender, 7>, gFree, false, 7},
        {"a method of the sender", SenderToMember<gTarget, &Target::Sender, 9>, gTarget, false, 9},
        {"a function of the frame", FrameTo<FreeFrame, 3>, gFree, true, 3},
        {"a method of the frame", FrameToMember<gTarget, &Target::Frame>, gTarget, true, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        gTarget = Target{};
        gFree = Target{};
        c.handler(frame, sizeof(frame), 11);
        EXPECT_EQ(c.reached.index, 11);
        EXPECT_EQ(c.reached.packet, c.frameSeen ? frame : nullptr);
        EXPECT_EQ(c.reached.length, c.frameSeen ? 4 : -1);
        EXPECT_EQ(c.reached.after, c.after);
    }
}
