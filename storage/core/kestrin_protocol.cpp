#include "storage/core/kestrin_protocol.h"

#include "common/link_key.h"
#include "common/log.h"
#include "storage/core/arca_battle_messages.h"
#include "storage/core/battle_core_messages.h"
#include "storage/core/card_game_messages.h"
#include "storage/core/cash_shop_messages.h"
#include "storage/core/chat_block_messages.h"
#include "storage/core/channel_messages.h"
#include "storage/core/char_storage_messages.h"
#include "storage/core/crywolf_messages.h"
#include "storage/core/event_entry_messages.h"
#include "storage/core/event_map_messages.h"
#include "storage/core/hunting_record_messages.h"
#include "storage/core/event_score_messages.h"
#include "storage/core/item_serial.h"
#include "storage/core/item_box_messages.h"
#include "storage/core/item_serial_messages.h"
#include "storage/core/ks_peers.h"
#include "storage/core/ks_server_messages.h"
#include "storage/core/ks_settings.h"
#include "storage/core/labyrinth_messages.h"
#include "storage/core/legacy_event_messages.h"
#include "storage/core/mine_messages.h"
#include "storage/core/pentagram_messages.h"
#include "storage/core/period_item_messages.h"
#include "storage/core/pexi_period_messages.h"
#include "storage/core/pshop_value_messages.h"
#include "storage/core/quest_exp_messages.h"
#include "storage/core/quest_messages.h"
#include "storage/core/restore_item_messages.h"
#include "storage/core/save_owners.h"
#include "storage/core/tournament_final_messages.h"
#include "storage/core/warehouse_messages.h"

#include <algorithm>
#include <cstring>

CKestrinProtocol gKestrinProtocol;

namespace
{
constexpr COLORREF kGreen = RGB(0, 128, 0);

enum class KsDatabase
{
    Main,
    Accounts,
    Event,
    Ranking,
};

struct ConnectStep
{
    KsDatabase database;
    const char* failurePrefix; // before "[ERROR] - KESTRIN CANNOT CONNECT TO MSSQL"... or the whole family text
};

// The opening sequence: step n is kSteps[n - 1]. A failure logs the prefix and
// "- KESTRIN CANNOT CONNECT TO MSSQL"; the generic line is "[ERROR] - KESTRIN CANNOT CONNECT TO MSSQL".
constexpr ConnectStep kSteps[KS_STORAGE_CONNECTIONS] = {
    {KsDatabase::Main, nullptr},                                // 1 character load, save, inventory
    {KsDatabase::Main, "[MINI BOMB][ERROR] "},                  // 2
    {KsDatabase::Main, "[HUNTING RECORD][ERROR] "},             // 3
    {KsDatabase::Main, "[PEXI SYSTEM PERIOD][ERROR] "},         // 4
    {KsDatabase::Main, "[LUCKY COIN][ERROR] "},                 // 5
    {KsDatabase::Main, "[QUEST UTIL][ERROR] "},                 // 6
    {KsDatabase::Main, "[CUSTOM QUEST][ERROR] "},               // 7
    {KsDatabase::Main, "[GIFT ITEM][ERROR] "},                  // 8
    {KsDatabase::Main, "[GIFTITEM - 2][ERROR] "},               // 9
    {KsDatabase::Main, "[CHANGE CLASS][ERROR] "},               // 10
    {KsDatabase::Main, "[LABYRINTH OF DIMENSION][ERROR] "},     // 11
    {KsDatabase::Main, "[CASH SHOP][ERROR] "},                  // 12
    {KsDatabase::Main, "[EVENT MAP POINT INTEGRATION] "},       // 13
    {KsDatabase::Main, "[MULTI-WAREHOUSE] "},                   // 14
    {KsDatabase::Main, "[SNS-DATA] "},                          // 15
    {KsDatabase::Main, nullptr},                                // 16 character list, creation, deletion
    {KsDatabase::Main, nullptr},                                // 17 item count
    {KsDatabase::Main, nullptr},                                // 18 pet items
    {KsDatabase::Main, nullptr},                                // 19 castle siege
    {KsDatabase::Main, nullptr},                                // 20 crywolf
    {KsDatabase::Main, nullptr},                                // 21 arca battle
    {KsDatabase::Main, nullptr},                                // 22 pentagram jewels
    {KsDatabase::Event, nullptr},                               // 23 legacy event tables
    {KsDatabase::Ranking, nullptr},                             // 24 event scores
    {KsDatabase::Main, nullptr},                                // 25 cash-shop points
    {KsDatabase::Main, nullptr},                                // 26 time-limited items, timed buffs
    {KsDatabase::Main, nullptr},                                // 27 event chips, entry counts
    {KsDatabase::Main, nullptr},                                // 28 episode quests
    {KsDatabase::Main, nullptr},                                // 29 lucky items
    {KsDatabase::Main, "[CCFinal] [ERROR] "},                   // 30
    {KsDatabase::Main, "[VYRRUMMY] [ERROR] "},                  // 31
    {KsDatabase::Main, "[BOMB-HUNT] [ERROR] "},                 // 32
    {KsDatabase::Main, "[MINE] [ERROR] "},                      // 33
    {KsDatabase::Main, "[PShop] [ERROR] "},                     // 34
    {KsDatabase::Main, nullptr},                                // 35 event inventory
    {KsDatabase::Main, nullptr},                                // 36 companion inventory
    {KsDatabase::Main, nullptr},                                // 37 option data
    {KsDatabase::Main, nullptr},                                // 38 helper data
    {KsDatabase::Main, nullptr},                                // 39 restorable items
    {KsDatabase::Main, nullptr},                                // 40 reward storage
    {KsDatabase::Main, nullptr},                                // 41 cross-server battlefield
    {KsDatabase::Main, nullptr},                                // 42 devil square final
    {KsDatabase::Main, nullptr},                                // 43 evolving-monster scores
    {KsDatabase::Accounts, nullptr},                            // 44 account-state check
    {KsDatabase::Main, "[BLOCK CHAT USER] "},                   // 45
    {KsDatabase::Main, "[WAREHOUSE SYSTEM] "},                  // 46
    {KsDatabase::Main, "[AUTOMATIC QUERY] "},                   // 47
    {KsDatabase::Main, "[RANKING BLOODCASTLE] "},               // 48
    {KsDatabase::Main, "[PLAY TIME EVENT] "},                   // 49
};

using P = CKestrinProtocol;
using S = KsSubAt;
constexpr bool BC = true;

// The head/sub table of KestrinStorageProtocol, in head order. Rows without a handler belong to
// families that are not built yet.
const P::Row kRows[] = {
    {0x00, S::None, 0, 0, "CKestrinProtocol::KestrinLogin", KsServerMsg::kKeylessServerLoginSize, false,
     &P::KestrinLogin},
    {0x01, S::None, 0, 0, "CKestrinProtocol::JGPGetCharList", sizeof(KsCharacterMsg::GDCharList), false,
     &P::JGPGetCharList},
    {0x04, S::None, 0, 0, "CKestrinProtocol::JGCharacterCreateRequest", sizeof(KsCharacterMsg::GDCharCreate), false,
     &P::JGCharacterCreateRequest},
    {0x05, S::None, 0, 0, "CKestrinProtocol::JGCharDelRequest", sizeof(KsCharacterMsg::GDCharDelete), false,
     &P::JGCharDelRequest},
    {0x06, S::None, 0, 0, "CKestrinProtocol::JGGetCharacterInfo", sizeof(KsCharacterMsg::GDCharLoad), false,
     &P::JGGetCharacterInfo},
    {0x07, S::None, 0, 0, "CKestrinProtocol::SetCharacterInfo", sizeof(KsCharacterMsg::GDCharSave), false,
     &P::SetCharacterInfo},
    {0x08, S::None, 0, 0, "CKestrinProtocol::DGGetWarehouseList", sizeof(KsWarehouseMsg::GDWarehouseList), false,
     &P::DGGetWarehouseList},
    {0x09, S::None, 0, 0, "CKestrinProtocol::SetWarehouseList", sizeof(KsWarehouseMsg::DGWarehouseList), false,
     &P::SetWarehouseList},
    {0x0A, S::None, 0, 0, "CKestrinProtocol::SetCharacterPairInfo", sizeof(KsCharacterMsg::GDCharSavePair), false,
     &P::SetCharacterPairInfo},
    {0x0C, S::None, 0, 0, "CKestrinProtocol::SetCharacterMoveInfo", sizeof(KsCharacterMsg::GDCharMoveSave), false,
     &P::SetCharacterMoveInfo},
    {0x0D, S::None, 0, 0, "CKestrinProtocol::ConfirmSaves", sizeof(KsCharacterMsg::GDSavesConfirm), false,
     &P::ConfirmSaves},
    {0x0F, S::Byte3, 0x00, 0x00, "CKestrinProtocol::GDCommandGiftRecv", sizeof(KsGiftMsg::GDCommandCount), false,
     &P::GDCommandGiftRecv},
    {0x0F, S::Byte3, 0x02, 0x02, "CKestrinProtocol::GDCommandEvoRecv", sizeof(KsGiftMsg::GDCommandCount), false,
     &P::GDCommandEvoRecv},
    {0x0F, S::Byte3, 0x10, 0x10, "CKestrinProtocol::RunAutoQuery", sizeof(KsGiftMsg::GDAutoQuery), false,
     &P::RunAutoQuery},
    {0x0F, S::Byte3, 0x3D, 0x3D, "CKestrinProtocol::GDReqBloodCastleRankingSave",
     sizeof(KsEventMapMsg::GDBloodCastleScore), false, &P::GDReqBloodCastleRankingSave},
    {0x11, S::None, 0, 0, "CKestrinProtocol::SetInventoryInfo", sizeof(KsCharacterMsg::GDInventorySave), false,
     &P::SetInventoryInfo},
    {0x12, S::None, 0, 0, "CKestrinProtocol::SetWarehouseMoney", sizeof(KsWarehouseMsg::GDWarehouseMoney), false,
     &P::SetWarehouseMoney},
    {0x13, S::None, 0, 0, "CKestrinProtocol::DGSendQuestMonKillInfo", sizeof(KsQuestMsg::GDLoad), false,
     &P::DGSendQuestMonKillInfo},
    {0x14, S::None, 0, 0, "CKestrinProtocol::GDReqQuestInfoSave", sizeof(KsQuestMsg::QuestState), false,
     &P::GDReqQuestInfoSave},
    {0x17, S::None, 0, 0, "CKestrinProtocol::GDHelperDataRecv", sizeof(KsOptionDataMsg::HelperData), false,
     &P::GDHelperDataRecv},
    {0x18, S::Byte3Or4, 0x00, 0x00, "CKestrinProtocol::GDCashShopPointReq", sizeof(KsCashShopMsg::C1Account), false,
     &P::GDCashShopPointReq},
    {0x18, S::Byte3Or4, 0x01, 0x01, "CKestrinProtocol::GDCashShopItemBuyReq", 20 + KsCashShopMsg::kPurchaseSize, false,
     &P::GDCashShopItemBuyReq},
    {0x18, S::Byte3Or4, 0x02, 0x02, "CKestrinProtocol::GDCashShopItemGiftReq", KsCashShopMsg::kGiftRequestSize, false,
     &P::GDCashShopItemGiftReq},
    {0x18, S::Byte3Or4, 0x03, 0x03, "CKestrinProtocol::GDCashShopItemListReq", 25, false, &P::GDCashShopItemListReq},
    {0x18, S::Byte3Or4, 0x04, 0x04, "CKestrinProtocol::GDCashShopItemUseReq", 31, false, &P::GDCashShopItemUseReq},
    {0x18, S::Byte3Or4, 0x05, 0x05, "CKestrinProtocol::GDCashShopPeriodicItemReq",
     sizeof(KsCashShopMsg::DGPeriodicHead), false, &P::GDCashShopPeriodicItemReq},
    {0x18, S::Byte3Or4, 0x06, 0x06, "CKestrinProtocol::GDCashShopPointRefreshReq", 32, false,
     &P::GDCashShopPointRefreshReq},
    {0x18, S::Byte3Or4, 0x30, 0x30, "CKestrinProtocol::GDCashShopPointAdd", sizeof(KsCashShopMsg::GDPointChange),
     false, &P::GDCashShopPointAdd},
    {0x18, S::Byte3Or4, 0x31, 0x31, "CKestrinProtocol::GDCashShopPointSubtract", sizeof(KsCashShopMsg::GDPointChange),
     false, &P::GDCashShopPointSubtract},
    {0x18, S::Byte3Or4, 0x32, 0x32, "CKestrinProtocol::GDCashShopItemInsert", sizeof(KsCashShopMsg::GDItemInsert),
     false, &P::GDCashShopItemInsert},
    {0x18, S::Byte3Or4, 0x33, 0x33, "cash shop item delete (inline)", 4, false, &P::InlineStep},
    {0x18, S::Byte3Or4, 0x34, 0x34, "CKestrinProtocol::GDCashShopPeriodicItemSave",
     sizeof(KsCashShopMsg::DGPeriodicHead), false, &P::GDCashShopPeriodicItemSave},
    {0x1A, S::Byte3Or4, 0x00, 0x00, "CKestrinProtocol::GDReqLuckyCoinCount", sizeof(KsEventEntryMsg::GDCoins), false,
     &P::GDReqLuckyCoinCount},
    {0x1A, S::Byte3Or4, 0x01, 0x01, "CKestrinProtocol::GDReqLuckyCoinRegister", sizeof(KsEventEntryMsg::GDCoins) + 1,
     false, &P::GDReqLuckyCoinRegister},
    {0x1A, S::Byte3Or4, 0x02, 0x02, "CKestrinProtocol::GDReqLuckyCoinExchange", sizeof(KsEventEntryMsg::GDCoinChange),
     false, &P::GDReqLuckyCoinExchange},
    {0x1A, S::Byte3Or4, 0x30, 0x30, "CKestrinProtocol::GDReqLuckyCoinAdd", sizeof(KsEventEntryMsg::GDCoinChange), false,
     &P::GDReqLuckyCoinAdd},
    {0x1A, S::Byte3Or4, 0x31, 0x31, "CKestrinProtocol::GDReqLuckyCoinSubtract", sizeof(KsEventEntryMsg::GDCoinChange),
     false, &P::GDReqLuckyCoinSubtract},
    {0x1F, S::None, 0, 0, "CKestrinProtocol::GDHelperDataSave", sizeof(KsOptionDataMsg::HelperData), false,
     &P::GDHelperDataSave},
    {0x3E, S::Byte3, 0x00, 0x00, "CKestrinProtocol::GDReqEvoMonMaxScore", sizeof(KsEventEntryMsg::GDCharacter), false,
     &P::GDReqEvoMonMaxScore},
    {0x3E, S::Byte3, 0x01, 0x01, "CKestrinProtocol::GDReqEvoMonScoreSave", sizeof(KsEventEntryMsg::GDScoreSave), false,
     &P::GDReqEvoMonScoreSave},
    {0x4C, S::Byte3, 0x00, 0x00, "CKestrinProtocol::GDReqMineModifyUPTUserInfo", sizeof(KsMineMsg::GDModify), false,
     &P::GDReqMineModifyUPTUserInfo},
    {0x4C, S::Byte3, 0x01, 0x01, "CKestrinProtocol::GDReqMineCheckIsUPTWhenUserConnect", sizeof(KsMineMsg::GDCheck),
     false, &P::GDReqMineCheckIsUPTWhenUserConnect},
    {0x4E, S::Byte3, 0x00, 0x00, "CKestrinProtocol::GDReqPexiInvenSubEquipOpen", 4, false,
     &P::GDReqPexiInvenSubEquipOpen},
    {0x4E, S::Byte3, 0x20, 0x20, "CKestrinProtocol::GDReqPexiPeriodInfoSelect", sizeof(KsPexiMsg::GDCharacter), false,
     &P::GDReqPexiPeriodInfoSelect},
    {0x4E, S::Byte3, 0x21, 0x21, "CKestrinProtocol::GDReqPexiPeriodInfoInsert", sizeof(KsPexiMsg::GDPeriodInsert),
     false, &P::GDReqPexiPeriodInfoInsert},
    {0x4E, S::Byte3, 0x22, 0x22, "companion period update (inline)", sizeof(KsPexiMsg::GDPeriodUpdate), false,
     &P::GDReqPexiPeriodInfoUpdate},
    {0x4E, S::Byte3, 0x23, 0x23, "companion condition save (inline)", 4, false, &P::InlineStep},
    {0x4E, S::Byte3, 0x24, 0x24, "CKestrinProtocol::GDReqPexiConditonInfoLoad", sizeof(KsPexiMsg::GDCharacter), false,
     &P::GDReqPexiConditonInfoLoad},
    {0x4E, S::Byte3, 0x25, 0x25, "companion condition delete (inline)", 4, false, &P::InlineStep},
    {0x4F, S::Byte3, 0x00, 0x00, "CKestrinProtocol::GDReqVuziruvCaseItemList", sizeof(KsVuziruvCaseMsg::Prefix), false,
     &P::GDReqVuziruvCaseItemList},
    {0x4F, S::Byte3, 0x01, 0x01, "CKestrinProtocol::GDReqVuziruvCaseAddItem", sizeof(KsVuziruvCaseMsg::GDAdd), false,
     &P::GDReqVuziruvCaseAddItem},
    {0x4F, S::Byte3, 0x02, 0x02, "CKestrinProtocol::GDReqCheckUseItemVuziruvCase", sizeof(KsVuziruvCaseMsg::GDCheckUse),
     false, &P::GDReqCheckUseItemVuziruvCase},
    {0x4F, S::Byte3, 0x03, 0x03, "reward storage item delete (inline)", 4, false, &P::InlineStep},
    {0x52, S::None, 0, 0, "CKestrinProtocol::ItemSerialCreateRecv", sizeof(KsItemSerialMsg::GDItemSerial), false,
     &P::ItemSerialCreateRecv},
    {0x55, S::None, 0, 0, "CKestrinProtocol::PetItemSerialCreateRecv", sizeof(KsItemSerialMsg::GDItemSerial), false,
     &P::PetItemSerialCreateRecv},
    {0x56, S::None, 0, 0, "CKestrinProtocol::DGRecvPetItemInfo", sizeof(KsItemSerialMsg::GDPetItemInfoHead), false,
     &P::DGRecvPetItemInfo},
    {0x57, S::None, 0, 0, "CKestrinProtocol::SavePetItemInfo", sizeof(KsItemSerialMsg::GDPetItemSaveHead), false,
     &P::SavePetItemInfo},
    {0x60, S::None, 0, 0, "CKestrinProtocol::SaveOptionData", sizeof(KsOptionDataMsg::GDOptionSave), false,
     &P::SaveOptionData},
    {0x6E, S::Byte3, 0x00, 0x00, "CKestrinProtocol::GDReqLoadBlockChattingUser", KsChatBlockMsg::kLoadSize, BC,
     &P::GDReqLoadBlockChattingUser},
    {0x6E, S::Byte3, 0x01, 0x01, "KSDB_AddBlockChatUser", sizeof(KsChatBlockMsg::GDBlock), BC,
     &P::KSDB_AddBlockChatUser},
    {0x6E, S::Byte3, 0x02, 0x02, "KSDB_DelBlockChatUser", sizeof(KsChatBlockMsg::GDBlock), BC,
     &P::KSDB_DelBlockChatUser},
    {0x6F, S::Byte4, 0x00, 0x00, "CKestrinProtocol::GDReqSaveRestoreItemList", sizeof(KsRestoreItemMsg::GDSave), false,
     &P::GDReqSaveRestoreItemList},
    {0x6F, S::Byte4, 0x01, 0x01, "CKestrinProtocol::GDReqLoadRestoreItemList", sizeof(KsRestoreItemMsg::GDLoad), false,
     &P::GDReqLoadRestoreItemList},
    {0x77, S::Byte4, 0x00, 0x00, "CKestrinProtocol::GDReqLabyrinthInfo", sizeof(KsLabyrinthMsg::GDCharacter), false,
     &P::GDReqLabyrinthInfo},
    {0x77, S::Byte4, 0x01, 0x01, "SaveLabyrinthInfo", sizeof(KsLabyrinthMsg::GDState), false, &P::SaveLabyrinthInfo},
    {0x77, S::Byte4, 0x02, 0x02, "UpdateLabyrinthInfo", KsLabyrinthMsg::kUpdateSize, false, &P::UpdateLabyrinthInfo},
    {0x77, S::Byte4, 0x03, 0x03, "UpdateLabyrinthMission", sizeof(KsLabyrinthMsg::GDMission), false,
     &P::UpdateLabyrinthMission},
    {0x77, S::Byte4, 0x04, 0x04, "DeleteLabyrinthMission", sizeof(KsLabyrinthMsg::GDCharacter) - 5, false,
     &P::DeleteLabyrinthMission},
    {0x77, S::Byte4, 0x05, 0x05, "EndUpdateLabyrinthInfom", 37, false, &P::EndUpdateLabyrinthInfom},
    {0x77, S::Byte4, 0x06, 0x06, "UpdateLabyrinthRewardState", 34, false, &P::UpdateLabyrinthRewardState},
    {0x77, S::Byte4, 0x07, 0x07, "SaveLabyrinthClearLog", 36, false, &P::SaveLabyrinthClearLog},
    {0x79, S::Byte3, 0x03, 0x03, "CKestrinProtocol::GDReqLoadPlayTimeEventInfo", KsEventMapMsg::kPlayTimeLoadSize,
     false, &P::GDReqLoadPlayTimeEventInfo},
    {0x79, S::Byte3, 0x04, 0x04, "play-time event save (inline)", sizeof(KsEventMapMsg::PlayTime) - 3, false,
     &P::GDReqSavePlayTimeEventInfo},
    // castle siege: head 0x80 by sub code, then 0x81 and 0x83-0x89
    {0x80, S::Byte3, 0x01, 0x01, "CKestrinProtocol::VD_DGAnsOwnerGuildMaster", 12, false, &P::VD_DGAnsOwnerGuildMaster},
    {0x80, S::Byte3, 0x03, 0x03, "CKestrinProtocol::VD_DGAnsCastleNpcBuy", 44, false, &P::VD_DGAnsCastleNpcBuy},
    {0x80, S::Byte3, 0x04, 0x04, "CKestrinProtocol::VD_DGAnsCastleNpcRepair", 24, false, &P::VD_DGAnsCastleNpcRepair},
    {0x80, S::Byte3, 0x05, 0x05, "CKestrinProtocol::VD_DGAnsCastleNpcUpgrade", 32, false, &P::VD_DGAnsCastleNpcUpgrade},
    {0x80, S::Byte3, 0x06, 0x06, "CKestrinProtocol::VD_DGAnsTaxInfo", 12, false, &P::VD_DGAnsTaxInfo},
    {0x80, S::Byte3, 0x07, 0x07, "CKestrinProtocol::VD_DGAnsTaxRateChange", 20, false, &P::VD_DGAnsTaxRateChange},
    {0x80, S::Byte3, 0x08, 0x08, "CKestrinProtocol::VD_DGAnsCastleMoneyChange", 16, false, &P::VD_DGAnsCastleMoneyChange},
    {0x80, S::Byte3, 0x09, 0x09, "CKestrinProtocol::VD_DGAnsSiegeDateChange", 20, false, &P::VD_DGAnsSiegeDateChange},
    {0x80, S::Byte3, 0x0A, 0x0A, "CKestrinProtocol::VD_DGAnsGuildMarkRegInfo", 20, false, &P::VD_DGAnsGuildMarkRegInfo},
    {0x80, S::Byte3, 0x0B, 0x0B, "CKestrinProtocol::VD_DGAnsSiegeEndedChange", 12, false, &P::VD_DGAnsSiegeEndedChange},
    {0x80, S::Byte3, 0x0C, 0x0C, "CKestrinProtocol::VD_DGAnsCastleOwnerChange", 20, false, &P::VD_DGAnsCastleOwnerChange},
    {0x80, S::Byte3, 0x0D, 0x0D, "CKestrinProtocol::VD_DGAnsRegAttackGuild", 20, false, &P::VD_DGAnsRegAttackGuild},
    {0x80, S::Byte3, 0x0E, 0x0E, "CKestrinProtocol::VD_DGAnsRestartCastleState", 6, false, &P::VD_DGAnsRestartCastleState},
    {0x80, S::Byte3, 0x0F, 0x0F, "CKestrinProtocol::VD_DGAnsMapSvrMsgMultiCast", 134, false, &P::VD_DGAnsMapSvrMsgMultiCast},
    {0x80, S::Byte3, 0x10, 0x10, "CKestrinProtocol::VD_DGAnsRegGuildMark", 24, false, &P::VD_DGAnsRegGuildMark},
    {0x80, S::Byte3, 0x11, 0x11, "CKestrinProtocol::VD_DGAnsGuildMarkReset", 20, false, &P::VD_DGAnsGuildMarkReset},
    {0x80, S::Byte3, 0x12, 0x12, "CKestrinProtocol::VD_DGAnsGuildSetGiveUp", 24, false, &P::VD_DGAnsGuildSetGiveUp},
    {0x80, S::Byte3, 0x16, 0x16, "CKestrinProtocol::VD_DGAnsNpcRemove", 16, false, &P::VD_DGAnsNpcRemove},
    {0x80, S::Byte3, 0x17, 0x17, "CKestrinProtocol::VD_DGAnsCastleStateSync", 32, false, &P::VD_DGAnsCastleStateSync},
    {0x80, S::Byte3, 0x18, 0x18, "CKestrinProtocol::VD_DGAnsCastleTributeMoney", 12, false, &P::VD_DGAnsCastleTributeMoney},
    {0x80, S::Byte3, 0x19, 0x19, "CKestrinProtocol::VD_DGAnsResetCastleTaxInfo", 6, false, &P::VD_DGAnsResetCastleTaxInfo},
    {0x80, S::Byte3, 0x1A, 0x1A, "CKestrinProtocol::VD_DGAnsResetSiegeGuildInfo", 6, false, &P::VD_DGAnsResetSiegeGuildInfo},
    {0x80, S::Byte3, 0x1B, 0x1B, "CKestrinProtocol::VD_DGAnsResetRegSiegeInfo", 6, false, &P::VD_DGAnsResetRegSiegeInfo},
    {0x80, S::Byte3, 0x1F, 0x1F, "CKestrinProtocol::VD_DGAnsGlobalPostMultiCast", 160, false, &P::VD_DGAnsGlobalPostMultiCast},
    {0x81, S::None, 0, 0, "CKestrinProtocol::VD_DGAnsCastleInitData", 12, false, &P::VD_DGAnsCastleInitData},
    {0x83, S::None, 0, 0, "CKestrinProtocol::VD_DGAnsAllGuildMarkRegInfo", 12, false, &P::VD_DGAnsAllGuildMarkRegInfo},
    {0x84, S::None, 0, 0, "CKestrinProtocol::VD_DGAnsFirstCreateNPC", 12, false, &P::VD_DGAnsFirstCreateNPC},
    {0x85, S::None, 0, 0, "CKestrinProtocol::VD_DGAnsCalcRegGuildList", 6, false, &P::VD_DGAnsCalcRegGuildList},
    {0x86, S::None, 0, 0, "CKestrinProtocol::VD_DGAnsCsGulidUnionInfo", 12, false, &P::VD_DGAnsCsGulidUnionInfo},
    {0x87, S::None, 0, 0, "CKestrinProtocol::VD_DGAnsCsSaveTotalGuildInfo", 10, false, &P::VD_DGAnsCsSaveTotalGuildInfo},
    {0x88, S::None, 0, 0, "CKestrinProtocol::VD_DGAnsCsLoadTotalGuildInfo", 6, false, &P::VD_DGAnsCsLoadTotalGuildInfo},
    {0x89, S::None, 0, 0, "CKestrinProtocol::VD_DGAnsCastleNpcUpdate", 12, false, &P::VD_DGAnsCastleNpcUpdate},
    {0xB0, S::None, 0, 0, "CKestrinProtocol::DGAnsCrywolfSync", sizeof(KsCrywolfMsg::GDSync), false,
     &P::DGAnsCrywolfSync},
    {0xB1, S::None, 0, 0, "CKestrinProtocol::DGAnsCrywolfInfoLoad", sizeof(KsCrywolfMsg::GDInfoLoad), false,
     &P::DGAnsCrywolfInfoLoad},
    {0xB2, S::None, 0, 0, "CKestrinProtocol::DGAnsCrywolfInfoSave", sizeof(KsCrywolfMsg::GDInfoSave), false,
     &P::DGAnsCrywolfInfoSave},
    {0xB8, S::Byte3, 0x01, 0x01, "CKestrinProtocol::GDCustomQuestRecv", KsCustomQuestMsg::kLoadSize, false,
     &P::GDCustomQuestRecv},
    {0xB8, S::Byte3, 0x02, 0x02, "CKestrinProtocol::GDReqCustomQuestSave", sizeof(KsCustomQuestMsg::GDStep), false,
     &P::GDReqCustomQuestSave},
    {0xB8, S::Byte3, 0x03, 0x05, "custom quest and gift flag (inline)", 4, false, &P::InlineStep},
    {0xBC, S::Byte3Or4, 0x10, 0x10, "CKestrinProtocol::GDReqHuntingRecordInfo", sizeof(KsHuntingRecordMsg::GDInfo), BC,
     &P::GDReqHuntingRecordInfo},
    {0xBC, S::Byte3Or4, 0x11, 0x11, "HuntingRecordInfoSave", sizeof(KsHuntingRecordMsg::GDSaveHead), BC,
     &P::HuntingRecordInfoSave},
    {0xBC, S::Byte3Or4, 0x12, 0x12, "CKestrinProtocol::GDReqHuntingRecordInfoUserOpen",
     sizeof(KsHuntingRecordMsg::GDCharacter), BC, &P::GDReqHuntingRecordInfoUserOpen},
    {0xBC, S::Byte3Or4, 0x13, 0x13, "HuntingRecordInfoUserOpenSave", sizeof(KsHuntingRecordMsg::GDOpenSave), BC,
     &P::GDReqHuntingRecordInfoUserOpenSave},
    {0xBC, S::Byte3Or4, 0x14, 0x14, "CKestrinProtocol::GDReqHuntingRecordInfo_Current",
     sizeof(KsHuntingRecordMsg::GDDay) + 1, BC, &P::GDReqHuntingRecordInfo_Current},
    {0xBC, S::Byte3Or4, 0x15, 0x15, "CKestrinProtocol::GDReqHuntingRecordInfoDelete", sizeof(KsHuntingRecordMsg::GDDay),
     BC, &P::GDReqHuntingRecordInfoDelete},
    {0xBD, S::Byte3, 0x01, 0x01, "CKestrinProtocol::GDReqDevilSquareScoreSave",
     sizeof(KsEventScoreMsg::GDDevilSquareScore), false, &P::GDReqDevilSquareScoreSave},
    {0xBD, S::Byte3, 0x02, 0x02, "CKestrinProtocol::GDReqBloodCastleEnterCount",
     sizeof(KsEventScoreMsg::GDBloodCastleEnterCount), false, &P::GDReqBloodCastleEnterCount},
    {0xBD, S::Byte3, 0x03, 0x03, "CKestrinProtocol::GDReqBloodCastleScoreSave",
     sizeof(KsEventScoreMsg::GDBloodCastleScore), false, &P::GDReqBloodCastleScoreSave},
    {0xBD, S::Byte3, 0x04, 0x04, "CKestrinProtocol::GDReqIllusionTempleScoreSave",
     sizeof(KsEventScoreMsg::GDIllusionTempleScore), false, &P::GDReqIllusionTempleScoreSave},
    {0xBD, S::Byte3, 0x05, 0x05, "CKestrinProtocol::GDReqChaosCastleScoreSave",
     sizeof(KsEventScoreMsg::GDChaosCastleScore), false, &P::GDReqChaosCastleScoreSave},
    {0xBE, S::Byte3, 0x01, 0x01, "CKestrinProtocol::EGAnsEventChipInfo", sizeof(KsLegacyEventMsg::GDAccount), false,
     &P::EGAnsEventChipInfo},
    {0xBE, S::Byte3, 0x02, 0x02, "CKestrinProtocol::EGAnsRegEventChipInfo", sizeof(KsLegacyEventMsg::GDRegister), false,
     &P::EGAnsRegEventChipInfo},
    {0xBE, S::Byte3, 0x04, 0x04, "CKestrinProtocol::EGAnsResetEventChip", sizeof(KsLegacyEventMsg::GDAccount), false,
     &P::EGAnsResetEventChip},
    {0xBE, S::Byte3, 0x05, 0x05, "CKestrinProtocol::EGAnsEventStoneInfo", sizeof(KsLegacyEventMsg::GDAccount), false,
     &P::EGAnsEventStoneInfo},
    {0xBE, S::Byte3, 0x06, 0x06, "CKestrinProtocol::EGAnsRegEventStoneInfo", sizeof(KsLegacyEventMsg::GDRegister),
     false, &P::EGAnsRegEventStoneInfo},
    {0xBE, S::Byte3, 0x07, 0x07, "CKestrinProtocol::EGAnsDeleteStones", sizeof(KsLegacyEventMsg::GDDeleteStones), false,
     &P::EGAnsDeleteStones},
    {0xBE, S::Byte3, 0x08, 0x08, "CKestrinProtocol::EGAns2AnivRegSerial", sizeof(KsLegacyEventMsg::GDRegSerial), false,
     &P::EGAns2AnivRegSerial},
    {0xBE, S::Byte3, 0x09, 0x09, "CKestrinProtocol::EGAnsResetStoneInfo", sizeof(KsLegacyEventMsg::GDAccount), false,
     &P::EGAnsResetStoneInfo},
    {0xBE, S::Byte3, 0x15, 0x15, "CKestrinProtocol::EGAnsRegCCOfflineGift", sizeof(KsLegacyEventMsg::GDOfflineGift),
     false, &P::EGAnsRegCCOfflineGift},
    {0xBE, S::Byte3, 0x16, 0x16, "CKestrinProtocol::EGAnsRegDLOfflineGift", sizeof(KsLegacyEventMsg::GDOfflineGift),
     false, &P::EGAnsRegDLOfflineGift},
    {0xBE, S::Byte3, 0x17, 0x17, "CKestrinProtocol::EGAnsRegHTOfflineGift", sizeof(KsLegacyEventMsg::GDOfflineGift),
     false, &P::EGAnsRegHTOfflineGift},
    {0xBE, S::Byte3, 0x18, 0x18, "CKestrinProtocol::EGAnsRegLuckyCoin", sizeof(KsLegacyEventMsg::GDRegLuckyCoin), false,
     &P::EGAnsRegLuckyCoin},
    {0xBE, S::Byte3, 0x19, 0x19, "CKestrinProtocol::EGAnsLuckyCoinInfo", sizeof(KsLegacyEventMsg::GDAccount), false,
     &P::EGAnsLuckyCoinInfo},
    {0xBE, S::Byte3, 0x20, 0x20, "CKestrinProtocol::EGReqSantaCheck", sizeof(KsLegacyEventMsg::GDSanta), false,
     &P::EGReqSantaCheck},
    {0xBE, S::Byte3, 0x21, 0x21, "CKestrinProtocol::EGReqSantaGift", sizeof(KsLegacyEventMsg::GDSanta), false,
     &P::EGReqSantaGift},
    {0xC2, S::None, 0, 0, "CKestrinProtocol::GDReqWishperOtherChannel", sizeof(KsChannelMsg::Whisper), false,
     &P::GDReqWishperOtherChannel},
    {0xC3, S::Byte3, 0x00, 0x00, "CKestrinProtocol::GDReqMapSrvGroupServerCount", sizeof(KsChannelMsg::GDServerCount),
     false, &P::GDReqMapSrvGroupServerCount},
    {0xC3, S::Byte3, 0x02, 0x02, "CKestrinProtocol::DGWhisperResponseRecv", 4, false, &P::DGWhisperResponseRecv},
    {0xC3, S::Byte3, 0x04, 0x04, "CKestrinProtocol::GDDisconnectOtherChannel", sizeof(KsChannelMsg::Disconnect), false,
     &P::GDDisconnectOtherChannel},
    {0xCE, S::None, 0, 0, "CKestrinProtocol::GDDeleteTempUserInfo", sizeof(KsCharacterMsg::GDDeleteTempUser), false,
     &P::GDDeleteTempUserInfo},
    {0xCF, S::None, 0, 0, "character transfer", sizeof(PBMSG_HEAD), false, &P::CharacterTransferRecv},
    {0xD0, S::Byte3, 0x01, 0x01, "CKestrinProtocol::DGAnsPeriodItemExInsert", sizeof(KsPeriodItemMsg::GDInsert),
     false, &P::DGAnsPeriodItemExInsert},
    {0xD0, S::Byte3, 0x02, 0x02, "CKestrinProtocol::DGAnsPeriodItemExDelete", sizeof(KsPeriodItemMsg::GDDelete),
     false, &P::DGAnsPeriodItemExDelete},
    {0xD0, S::Byte3, 0x03, 0x03, "CKestrinProtocol::DGAnsPeriodItemExSelect", sizeof(KsPeriodItemMsg::GDList), false,
     &P::DGAnsPeriodItemExSelect},
    {0xD0, S::Byte3, 0x20, 0x20, "CKestrinProtocol::GDReqLuckyItemSelect", sizeof(KsPeriodItemMsg::GDLuckySelect),
     false, &P::GDReqLuckyItemSelect},
    {0xD0, S::Byte3, 0x22, 0x23, "lucky item insert and delete (inline)", 4, false, &P::InlineStep},
    {0xD0, S::Byte3, 0x24, 0x24, "CKestrinProtocol::GDReqLuckyItemInsertMany",
     sizeof(KsPeriodItemMsg::GDLuckyInsertManyHead), false, &P::GDReqLuckyItemInsertMany},
    {0xD1, S::None, 0, 0, "CKestrinProtocol::ReqInGameShopPoint", sizeof(KsCashShopMsg::C1Account), false,
     &P::ReqInGameShopPoint},
    {0xD4, S::None, 0, 0, "extended class", 18, false, &P::ExtClassRecv},
    {0xD7, S::None, 0, 0, "coin add (inline)", 3, BC, &P::InlineStep},
    {0xDA, S::None, 0, 0, "inventory and warehouse expansion", 16, false, &P::ExpansionRecv},
    {0xDF, S::None, 0, 0, "CKestrinProtocol::GDSNSDataSave", sizeof(KsOptionDataMsg::GDSnsSave), false,
     &P::GDSNSDataSave},
    {0xE0, S::None, 0, 0, "CKestrinProtocol::GDReqGetPentagramJewel", sizeof(KsPentagramMsg::GDList), false,
     &P::GDReqGetPentagramJewel},
    {0xE1, S::None, 0, 0, "CKestrinProtocol::GDReqSetPentagramJewel", sizeof(KsPentagramMsg::GDWriteHead), false,
     &P::GDReqSetPentagramJewel},
    {0xE2, S::None, 0, 0, "pentagram jewel delete (inline)", 3, false, &P::InlineStep},
    {0xE3, S::None, 0, 0, "CKestrinProtocol::GDReqInsertPentagramJewel", sizeof(KsPentagramMsg::GDWriteOne), false,
     &P::GDReqInsertPentagramJewel},
    {0xE4, S::Byte3, 0x01, 0x02, "period buff insert and delete (inline)", 4, false, &P::InlineStep},
    {0xE4, S::Byte3, 0x03, 0x03, "CKestrinProtocol::GDReqPeriodBuffSelect", 17, false, &P::GDReqPeriodBuffSelect},
    {0xE5, S::None, 0, 0, "CKestrinProtocol::GDReqArcaBattleAllJoinUser", sizeof(PBMSG_HEAD), false,
     &P::GDReqArcaBattleAllJoinUser},
    {0xE6, S::None, 0, 0, "CKestrinProtocol::GDReqLoadEventInvenItem", sizeof(KsItemBoxMsg::GDLoad), false,
     &P::GDReqLoadEventInvenItem},
    {0xE7, S::None, 0, 0, "event inventory save (inline)", 3, false, &P::EventInventorySave},
    {0xE8, S::Byte3, 0x00, 0x00, "CKestrinProtocol::GDReqCardInfo", sizeof(KsCardGameMsg::GDLoad), false,
     &P::GDReqCardInfo},
    {0xE8, S::Byte3, 0x01, 0x01, "CKestrinProtocol::GDReqCardInfoInsert", sizeof(KsCardGameMsg::GDStartHead), false,
     &P::GDReqCardInfoInsert},
    {0xE8, S::Byte3, 0x02, 0x02, "CKestrinProtocol::GDReqCardInfoUpdate", sizeof(KsCardGameMsg::GDUpdateHead), false,
     &P::GDReqCardInfoUpdate},
    {0xE8, S::Byte3, 0x03, 0x05, "card game update and delete (inline)", 4, false, &P::InlineStep},
    {0xE8, S::Byte3, 0x06, 0x06, "CKestrinProtocol::GDReqCardInfoUpdateAll", sizeof(KsCardGameMsg::GDUpdateAllHead),
     false, &P::GDReqCardInfoUpdateAll},
    {0xE8, S::Byte3, 0x07, 0x07, "card game log (inline)", 4, false, &P::InlineStep},
    {0xE8, S::Byte3, 0x20, 0x20, "CKestrinProtocol::GDReqBombHuntSelect", sizeof(KsBombHuntMsg::GDCharacter), BC,
     &P::GDReqBombHuntSelect},
    {0xE8, S::Byte3, 0x21, 0x21, "DBInsertBombHunt", sizeof(KsBombHuntMsg::GDSave), false, &P::DBInsertBombHunt},
    {0xE8, S::Byte3, 0x22, 0x22, "DBDeleteBombHunt", sizeof(KsBombHuntMsg::GDCharacter), false, &P::DBDeleteBombHunt},
    {0xE8, S::Byte3, 0x23, 0x23, "DBInsertBombHuntLog", 33, false, &P::DBInsertBombHuntLog},
    {0xE9, S::None, 0, 0, "CKestrinProtocol::GDReqPShopItemValue", sizeof(KsPShopValueMsg::GDLoad), false,
     &P::GDReqPShopItemValue},
    {0xEA, S::Byte3, 0x04, 0x04, "CKestrinProtocol::DBRecvVaultInfo", sizeof(KsOptionDataMsg::GDVaultNumber), false,
     &P::DBRecvVaultInfo},
    {0xEB, S::None, 0, 0, "CKestrinProtocol::GDReqPShopItemValueSave", sizeof(KsPShopValueMsg::GDSaveHead), false,
     &P::GDReqPShopItemValueSave},
    {0xEC, S::None, 0, 0, "personal-shop price delete (inline)", 3, false, &P::InlineStep},
    {0xED, S::None, 0, 0, "personal-shop item move (inline)", 3, false, &P::InlineStep},
    {0xEE, S::Byte3, 0x00, 0x00, "CKestrinProtocol::GDReqEventEntryCount", sizeof(KsEventEntryMsg::GDCharacter), false,
     &P::GDReqEventEntryCount},
    {0xEF, S::Byte3, 0x0A, 0x0A, "event-map entry reset (inline)", 4, false, &P::InlineStep},
    {0xEF, S::Byte3, 0xFB, 0xFB, "CKestrinProtocol::GD_Req_Get_EventMapEnterCount",
     sizeof(KsEventMapMsg::GDCountGet), false, &P::GD_Req_Get_EventMapEnterCount},
    {0xEF, S::Byte3, 0xFC, 0xFC, "CKestrinProtocol::GD_Req_Set_EventMapEnterCount",
     sizeof(KsEventMapMsg::GDCountSet), false, &P::GD_Req_Set_EventMapEnterCount},
    {0xEF, S::Byte3, 0xFE, 0xFE, "CKestrinProtocol::GD_ReqEventMapIntegration_AllNotify",
     sizeof(KsEventMapMsg::BattleNotice), false, &P::GD_ReqEventMapIntegration_AllNotify},
    {0xF1, S::None, 0, 0, "CKestrinProtocol::GDReqLoadPexiInvenItem", sizeof(KsItemBoxMsg::GDLoad), false,
     &P::GDReqLoadPexiInvenItem},
    {0xF2, S::None, 0, 0, "CKestrinProtocol::GDReqSavePexiInvenItem", sizeof(KsItemBoxMsg::GDPexiSave), false,
     &P::GDReqSavePexiInvenItem},
    {0xF3, S::Byte3, 0x01, 0x01, "CKestrinProtocol::GDReqUBFCheckIsJoinedUser", sizeof(KsBattleCoreMsg::GDCheckJoined),
     false, &P::GDReqUBFCheckIsJoinedUser},
    {0xF3, S::Byte3, 0x02, 0x02, "CKestrinProtocol::GDReqUBFJoinUser", sizeof(KsBattleCoreMsg::GDJoin), false,
     &P::GDReqUBFJoinUser},
    {0xF3, S::Byte3, 0x03, 0x03, "CKestrinProtocol::GDReqUBFCopyCharacter", sizeof(KsBattleCoreMsg::GDCopy), false,
     &P::GDReqUBFCopyCharacter},
    {0xF3, S::Byte3, 0x05, 0x05, "CKestrinProtocol::GDReqUBFSetGainReward", sizeof(KsBattleCoreMsg::GDSetGainReward),
     false, &P::GDReqUBFSetGainReward},
    {0xF3, S::Byte3, 0x06, 0x06, "CKestrinProtocol::GDReqUBFGetReward", sizeof(KsBattleCoreMsg::GDGetReward), false,
     &P::GDReqUBFGetReward},
    {0xF3, S::Byte3, 0x07, 0x07, "CKestrinProtocol::GDReqUBFCancelUser", sizeof(KsBattleCoreMsg::GDCancel), false,
     &P::GDReqUBFCancelUser},
    {0xF3, S::Byte3, 0x08, 0x08, "CKestrinProtocol::GDReqUBFGetRealName", sizeof(KsBattleCoreMsg::GDRealName), false,
     &P::GDReqUBFGetRealName},
    {0xF4, S::None, 0, 0, "CKestrinProtocol::GDReqCopyPetItemInfo", sizeof(KsBattleCoreMsg::GDCopyPetsHead), false,
     &P::GDReqCopyPetItemInfo},
    {0xF6, S::None, 0, 0, "CKestrinProtocol::GDReqQuestExpInfoSave", sizeof(KsQuestExpMsg::GDSaveHead), false,
     &P::GDReqQuestExpInfoSave},
    {0xF7, S::None, 0, 0, "CKestrinProtocol::GDReqQuestExpInfoLoad", sizeof(KsQuestExpMsg::GDLoad), false,
     &P::GDReqQuestExpInfoLoad},
    {0xF8, S::Byte3, 0x30, 0x30, "CKestrinProtocol::GDReqArcaBattleGuildJoin", sizeof(KsArcaBattleMsg::GDGuildJoin),
     false, &P::GDReqArcaBattleGuildJoin},
    {0xF8, S::Byte3, 0x32, 0x32, "CKestrinProtocol::GDReqArcaBattleGuildMemberJoin",
     sizeof(KsArcaBattleMsg::GDGuildJoin), false, &P::GDReqArcaBattleGuildMemberJoin},
    {0xF8, S::Byte3, 0x34, 0x34, "CKestrinProtocol::GDReqArcaBattleEnter", sizeof(KsArcaBattleMsg::GDEnter), false,
     &P::GDReqArcaBattleEnter},
    {0xF8, S::Byte3, 0x38, 0x38, "CKestrinProtocol::GDReqArcaBattleWinGuildInfoInsert",
     sizeof(KsArcaBattleMsg::GDWinnersHead), false, &P::GDReqArcaBattleWinGuildInfoInsert},
    {0xF8, S::Byte3, 0x39, 0x39, "CKestrinProtocol::GDReqArcaBattleWinGuildInfo", sizeof(PBMSG_HEAD2), false,
     &P::GDReqArcaBattleWinGuildInfo},
    {0xF8, S::Byte3, 0x3D, 0x3D, "arca battle info delete (inline)", 4, false, &P::InlineStep},
    {0xF8, S::Byte3, 0x3E, 0x3E, "CKestrinProtocol::GDReqArcaBattleProcMultiCast",
     sizeof(KsArcaBattleMsg::GDGroupState), false, &P::GDReqArcaBattleProcMultiCast},
    {0xF8, S::Byte3, 0x3F, 0x3F, "CKestrinProtocol::GDReqArcaBattleProcState", sizeof(PBMSG_HEAD2), false,
     &P::GDReqArcaBattleProcState},
    {0xF8, S::Byte3, 0x41, 0x41, "CKestrinProtocol::GDReqArcaBattleJoinMemberUnder", sizeof(KsArcaBattleMsg::GDGroup),
     false, &P::GDReqArcaBattleJoinMemberUnder},
    {0xF8, S::Byte3, 0x43, 0x43, "CKestrinProtocol::GDReqArcaBattleJoinMemberUnderReq",
     sizeof(KsArcaBattleMsg::GDMemberUnderReq), false, &P::GDReqArcaBattleJoinMemberUnderReq},
    {0xF8, S::Byte3, 0x45, 0x45, "CKestrinProtocol::GDReqArcaBattleRegisteredMemberCnt",
     sizeof(KsArcaBattleMsg::GDGuild), false, &P::GDReqArcaBattleRegisteredMemberCnt},
    {0xF8, S::Byte3, 0x47, 0x47, "CKestrinProtocol::GDReqRemoveAllGuildBuffMultiCast", sizeof(KsArcaBattleMsg::GDGroup),
     false, &P::GDReqRemoveAllGuildBuffMultiCast},
    {0xF8, S::Byte3, 0x4D, 0x4D, "CKestrinProtocol::GDReqArcaBattleMarkCnt", sizeof(KsArcaBattleMsg::GDGuild), false,
     &P::GDReqArcaBattleMarkCnt},
    {0xF8, S::Byte3, 0x4F, 0x4F, "CKestrinProtocol::GDReqArcaBattleMarkReg", sizeof(KsArcaBattleMsg::GDMarkReg), false,
     &P::GDReqArcaBattleMarkReg},
    {0xF8, S::Byte3, 0x51, 0x51, "CKestrinProtocol::GDReqArcaBattleMarkRank", sizeof(KsArcaBattleMsg::GDGuild), false,
     &P::GDReqArcaBattleMarkRank},
    {0xF8, S::Byte3, 0x53, 0x53, "arca battle mark delete (inline)", 4, false, &P::InlineStep},
    {0xF8, S::Byte3, 0x54, 0x54, "CKestrinProtocol::GDReqArcaBattleIsTopRank", sizeof(KsArcaBattleMsg::GDGuild), false,
     &P::GDReqArcaBattleIsTopRank},
    {0xF8, S::Byte3, 0x55, 0x55, "arca battle guild marks delete (inline)", 4, false, &P::InlineStep},
    {0xF8, S::Byte3, 0xF0, 0xF0, "CKestrinProtocol::GDReqAcheronGuardianProcMultiCast",
     sizeof(KsArcaBattleMsg::GDGroupState), false, &P::GDReqAcheronGuardianProcMultiCast},
    {0xF8, S::Byte3, 0xFD, 0xFD, "arca battle mark count (inline)", 4, false, &P::InlineStep},
    {0xF8, S::Byte3, 0xFE, 0xFE, "arca battle join reset (inline)", 4, false, &P::ArcaBattleJoinReset},
    {0xF8, S::Byte4Fallback, 0xFB, 0xFB, "CKestrinProtocol::GDReqArcaBattleAllGuildMarkCnt", sizeof(PWMSG_HEAD2), false,
     &P::GDReqArcaBattleAllGuildMarkCnt},
    {0xF9, S::Byte3, 0x02, 0x02, "battlefield chaos castle reward (inline)", 4, false, &P::InlineStep},
    {0xF9, S::Byte3, 0xA1, 0xA1, "chaos castle final save (inline)", 4, false, &P::InlineStep},
    {0xF9, S::Byte3, 0xA2, 0xA2, "CKestrinProtocol::GDReqChaosCastleFinalPermission",
     sizeof(KsTournamentFinalMsg::GDChaosPermission), false, &P::GDReqChaosCastleFinalPermission},
    {0xF9, S::Byte3, 0xA3, 0xA3, "CKestrinProtocol::GDReqChaosCastleFinalLoad",
     sizeof(KsTournamentFinalMsg::GDChaosRanking), false, &P::GDReqChaosCastleFinalLoad},
    {0xF9, S::Byte3, 0xA4, 0xA4, "chaos castle final renew (inline)", 4, false, &P::InlineStep},
    {0xF9, S::Byte3, 0xA5, 0xA5, "CKestrinProtocol::GDReqChaosCastleFinalSendMsgAllSvr",
     sizeof(KsTournamentFinalMsg::GDChaosNotice), false, &P::GDReqChaosCastleFinalSendMsgAllSvr},
    {0xF9, S::Byte3, 0xB0, 0xB0, "battlefield chaos castle final reward (inline)", 4, false, &P::InlineStep},
    {0xFA, S::None, 0, 0, "block codes", 16, false, &P::BlockCodeRecv},
    {0xFB, S::None, 0, 0, "CKestrinProtocol::GDReqSetSecurityCode", sizeof(KsChannelMsg::GDSecurityCode), false,
     &P::GDReqSetSecurityCode},
    {0xFC, S::None, 0, 0, "monster kill count (inline)", 3, false, &P::InlineStep},
    {0xFD, S::Byte3, 0x00, 0x00, "CKestrinProtocol::GDReqDSFCanPartyEnter",
     sizeof(KsTournamentFinalMsg::GDDevilCanEnter), false, &P::GDReqDSFCanPartyEnter},
    {0xFD, S::Byte3, 0x02, 0x02, "CKestrinProtocol::GDSaveDSFPartyPoint", sizeof(KsTournamentFinalMsg::GDDevilSave),
     false, &P::GDSaveDSFPartyPoint},
    {0xFD, S::Byte3, 0x03, 0x03, "CKestrinProtocol::GDReqDSFPartyRankRenew", sizeof(KsTournamentFinalMsg::GDDevilType),
     false, &P::GDReqDSFPartyRankRenew},
    {0xFD, S::Byte3, 0x05, 0x05, "CKestrinProtocol::GDReqDSFGoFinalParty", sizeof(KsTournamentFinalMsg::GDDevilType),
     false, &P::GDReqDSFGoFinalParty},
    {0xFD, S::Byte3, 0x06, 0x06, "CKestrinProtocol::GDReqSetDSFWinnerInformation",
     sizeof(KsTournamentFinalMsg::GDDevilWinner), false, &P::GDReqSetDSFWinnerInformation},
    {0xFD, S::Byte3, 0x07, 0x07, "CKestrinProtocol::GDReqDSFGetReward", sizeof(KsTournamentFinalMsg::GDDevilGetReward),
     false, &P::GDReqDSFGetReward},
    {0xFD, S::Byte3, 0x08, 0x08, "battlefield devil square final reward (inline)", 4, false, &P::InlineStep},
    {0xFE, S::None, 0, 0, "player-killer record (inline)", 3, false, &P::InlineStep},
};
static_assert(std::size(kRows) <= 512);

// The handlers that store what the frame carries without answering (the crywolf save answers,
// but what it stores is the world's state; the answer of a move's save reaches only the connection that asked).
const P::Handler kStoreHandlers[] = {
    &P::SetCharacterInfo,   &P::SetCharacterPairInfo,  &P::SetInventoryInfo,          &P::SetWarehouseList,
    &P::SetWarehouseMoney,  &P::SetCharacterMoveInfo,
    &P::RunAutoQuery,       &P::GDHelperDataSave,      &P::GDSNSDataSave,             &P::SaveOptionData,
    &P::SavePetItemInfo,    &P::DGAnsCrywolfInfoSave,  &P::InlineStep,                &P::GDReqPexiPeriodInfoUpdate,
    &P::EventInventorySave, &P::ArcaBattleJoinReset,   &P::GDReqSavePlayTimeEventInfo, &P::ExtClassRecv,
    &P::ExpansionRecv,      &P::BlockCodeRecv,         &P::GDReqHuntingRecordInfoUserOpenSave,
    &P::GDReqLuckyItemInsertMany, &P::GDReqDevilSquareScoreSave, &P::GDReqBloodCastleScoreSave,
    &P::GDReqIllusionTempleScoreSave, &P::GDReqChaosCastleScoreSave, &P::GDReqQuestExpInfoSave,
    &P::GDReqSetPentagramJewel, &P::GDReqInsertPentagramJewel, &P::GDSaveDSFPartyPoint,
    &P::GDReqSetDSFWinnerInformation, &P::GDReqCopyPetItemInfo, &P::GDReqSavePexiInvenItem,
    &P::GDReqCardInfoInsert, &P::GDReqCardInfoUpdate, &P::GDReqCardInfoUpdateAll, &P::GDReqPShopItemValueSave,
    &P::GDReqSaveRestoreItemList, &P::GDReqSetSecurityCode, &P::GDReqEvoMonScoreSave, &P::GDReqLuckyCoinAdd,
    &P::GDReqLuckyCoinSubtract, &P::DBInsertBombHunt, &P::DBDeleteBombHunt, &P::DBInsertBombHuntLog,
    &P::HuntingRecordInfoSave, &P::GDReqHuntingRecordInfoDelete, &P::GDReqPexiPeriodInfoInsert,
    &P::GDReqQuestInfoSave, &P::GDReqCustomQuestSave, &P::SaveLabyrinthInfo, &P::UpdateLabyrinthInfo,
    &P::UpdateLabyrinthMission, &P::DeleteLabyrinthMission, &P::EndUpdateLabyrinthInfom,
    &P::UpdateLabyrinthRewardState, &P::SaveLabyrinthClearLog, &P::GDCashShopPointAdd, &P::GDCashShopPointSubtract,
    &P::GDCashShopItemInsert, &P::GDCashShopPeriodicItemSave, &P::GD_Req_Set_EventMapEnterCount,
    &P::GDReqBloodCastleRankingSave, &P::KSDB_AddBlockChatUser, &P::KSDB_DelBlockChatUser,
};

}

int KsSubOffset(KsSubAt at, const uint8_t* frame)
{
    switch (at)
    {
    case KsSubAt::Byte3:
        return 3;
    case KsSubAt::Byte3Or4:
        return frame[0] == 0xC2 || frame[0] == 0xC4 ? 4 : 3;
    case KsSubAt::Byte4:
    case KsSubAt::Byte4Fallback:
        return 4;
    default:
        return -1;
    }
}

std::string KsTextAt(const uint8_t* frame, int size, int offset, int maxChars)
{
    if (!frame || offset < 0 || offset >= size)
        return {};
    size_t room = static_cast<size_t>(std::min(maxChars, size - offset));
    const char* p = reinterpret_cast<const char*>(frame + offset);
    return std::string(p, strnlen(p, room));
}

void KsRefuseShortFrame(const char* handler, uint8_t headCode, int size, int needed, int slot, const char* file,
                        int line)
{
    const char* base = std::strrchr(file, '/');
    gLog.LogAddColor(LOG_RED, "error-L2 : %s: frame 0x%02X of %d bytes is shorter than %d (slot %d) %s %d", handler,
                     headCode, size, needed, slot, base ? base + 1 : file, line);
}

CKestrinProtocol::CKestrinProtocol()
    : CKestrinProtocol(KsEnginePeers(), gKsSettings, gKsSqlTables, gItemSerial)
{
}

CKestrinProtocol::CKestrinProtocol(KsPeers& peers, const KsSettings& settings, const KsSqlTables& tables,
                                   CItemSerial& serials)
    : peers_(peers), settings_(settings), tables_(tables), serials_(serials)
{
    for (int step = 1; step <= KS_STORAGE_CONNECTIONS; ++step)
        queries_[static_cast<size_t>(step)] = std::make_unique<CQuery>();
}

CKestrinProtocol::~CKestrinProtocol() = default;

CQuery& CKestrinProtocol::Query(int step)
{
    if (step < 1 || step > KS_STORAGE_CONNECTIONS)
        step = 1;
    return *queries_[static_cast<size_t>(step)];
}

CriticalSection& CKestrinProtocol::ConnectionLock(int step)
{
    if (step < 1 || step > KS_STORAGE_CONNECTIONS)
        step = 1;
    return connectionLocks_[static_cast<size_t>(step)];
}

bool CKestrinProtocol::BattleCore() const
{
    return settings_.KSBattleCore.load() == 1;
}

int CKestrinProtocol::OpenConnection(int step)
{
    if (step < 1 || step > KS_STORAGE_CONNECTIONS)
        return 0;
    const ConnectStep& s = kSteps[step - 1];
    const std::string& db = s.database == KsDatabase::Accounts ? settings_.MeVyrOnlineDB
                            : s.database == KsDatabase::Event  ? settings_.EventDB
                            : s.database == KsDatabase::Ranking ? settings_.RankingDB
                                                                : settings_.VyrOnlineDB;
    if (Query(step).Connect(db.c_str(), settings_.User.c_str(), settings_.Pass.c_str()))
    {
        // The holders of characters come with the characters' connection.
        if (step == KS_CONN_CHARACTER && !holders_.Connect(db.c_str(), settings_.User.c_str(), settings_.Pass.c_str()))
            gLog.LogAddColor(LOG_RED, "[Kestrin] the holders of characters cannot be read: every load fails");
        return 1;
    }
    if (s.failurePrefix)
        gLog.LogAddColor(LOG_RED, "%s- KESTRIN CANNOT CONNECT TO MSSQL", s.failurePrefix);
    else
        gLog.LogAddColor(LOG_RED, "[ERROR] - KESTRIN CANNOT CONNECT TO MSSQL");
    return 0;
}

int CKestrinProtocol::Connect()
{
    if (settings_.UseKestrin.load() == 0)
        return 0;
    for (int step = 1; step <= KS_STORAGE_CONNECTIONS; ++step)
    {
        if (!OpenConnection(step))
            return 0;
        ++successCount_;
    }
    gLog.LogAddColor(kGreen, "[SUCCESS] - KESTRIN CONNECT MSSQL SUCCESS (COUNT: %d)", successCount_);

    CQuery& q = Query(KS_CONN_ITEM_COUNT);
    int32_t count = -1;
    if (q.ExecQuery("SELECT ItemCount FROM ValdorInfo WHERE Number = 0"))
    {
        SQLRETURN r = q.Fetch();
        if (r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO)
            count = q.GetInt("ItemCount");
    }
    q.Close();
    itemCount_.store(count);
    gLog.LogAdd("[Kestrin] ItemCount: %d ", count);
    // Before any save: a character without rows there holds no serial, and its empty save needs no statement.
    if (!serialHolders_.ReadHolderNames(Query(KS_CONN_CHARACTER)))
        gLog.LogAddColor(LOG_RED, "[Kestrin] the item serial holders could not be read: every first save claims");
    return 1;
}

std::span<const CKestrinProtocol::Row> CKestrinProtocol::Table()
{
    return kRows;
}

const CKestrinProtocol::Row* CKestrinProtocol::Route(uint8_t headCode, const uint8_t* frame, int size,
                                                     bool& subMissing)
{
    subMissing = false;
    if (!frame || size < 3)
        return nullptr;
    const Row* fallback = nullptr;
    for (const Row& row : kRows)
    {
        if (row.head != headCode)
            continue;
        if (row.at == KsSubAt::None)
            return &row;
        if (row.at == KsSubAt::Byte4Fallback)
        {
            fallback = &row;
            continue;
        }
        int at = KsSubOffset(row.at, frame);
        if (at >= size)
        {
            subMissing = true;
            continue;
        }
        if (frame[at] >= row.subLo && frame[at] <= row.subHi)
        {
            subMissing = false;
            return &row;
        }
    }
    if (fallback)
    {
        if (4 >= size)
        {
            subMissing = true;
            return nullptr;
        }
        if (frame[4] >= fallback->subLo && frame[4] <= fallback->subHi)
        {
            subMissing = false;
            return fallback;
        }
    }
    return nullptr;
}

bool CKestrinProtocol::StoresWithoutAnswer(uint8_t headCode, const uint8_t* frame, int size)
{
    bool subMissing = false;
    const Row* row = Route(headCode, frame, size, subMissing);
    if (!row || !row->run)
        return false;
    return std::find(std::begin(kStoreHandlers), std::end(kStoreHandlers), row->run) != std::end(kStoreHandlers);
}

void CKestrinProtocol::ProtocolCore(int slot, uint8_t headCode, const uint8_t* frame, int size)
{
    if (!frame || size < 3)
        return;
    bool subMissing = false;
    const Row* row = Route(headCode, frame, size, subMissing);
    if (!row)
    {
        if (subMissing)
            KsRefuseShortFrame("CKestrinProtocol::ProtocolCore", headCode, size, 5, slot, __FILE__, __LINE__);
        return;
    }
    // Every account and character is reachable from here: only a registered world server is served.
    const bool registered = peers_.Registered(slot);
    if (row->run != &P::KestrinLogin && !registered)
    {
        gLog.LogAddColor(LOG_RED, "[Kestrin] Head 0x%02X from slot %d (%s) dropped: the connection has not registered",
                         headCode, slot, peers_.Peer(slot).address.c_str());
        return;
    }
    // Its world server registered again since, on a newer connection: what is left of this one would run after
    // the newer one's saves.
    const uint64_t connection = peers_.Connection(slot);
    const KsRegistrations::Asker asker = registrations_.Of(slot, connection, registered);
    if (asker.standing == KsRegistrations::Standing::Fenced)
    {
        if (fencedLogged_.exchange(connection) != connection)
            gLog.LogAddColor(LOG_RED, "[Kestrin] Frames of slot %d dropped: its world server registered again on a "
                                      "newer connection",
                             slot);
        return;
    }
    if (row->battleCore && BattleCore())
        return;
    if (!row->run)
    {
        size_t index = static_cast<size_t>(row - kRows);
        if (!reported_[index].exchange(true))
        {
            if (row->at == KsSubAt::None)
                gLog.LogAddColor(LOG_ORANGE,
                                 "[Kestrin] Head 0x%02X (%s) is not served by this build: frame of %d bytes from "
                                 "slot %d dropped (logged once)",
                                 headCode, row->name, size, slot);
            else
                gLog.LogAddColor(LOG_ORANGE,
                                 "[Kestrin] Head 0x%02X sub 0x%02X-0x%02X (%s) is not served by this build: frame "
                                 "of %d bytes from slot %d dropped (logged once)",
                                 headCode, row->subLo, row->subHi, row->name, size, slot);
        }
        return;
    }
    if (size < row->minSize)
    {
        KsRefuseShortFrame(row->name, headCode, size, row->minSize, slot, __FILE__, __LINE__);
        return;
    }
    RunRow(*row, slot, headCode, frame, size, asker);
}

KsRegistrations::Asker CKestrinProtocol::AskerOf(int slot)
{
    return registrations_.Of(slot, peers_.Connection(slot), peers_.Registered(slot));
}

void CKestrinProtocol::RunRow(const Row& row, int slot, uint8_t headCode, const uint8_t* frame, int size,
                              const KsRegistrations::Asker& asker)
{
    const KsHeldSave* held = KsHeldSaveOf(headCode, frame, size);
    // The saves the last run left, or a table without registrations: no server to hold them against.
    if (!held || asker.standing != KsRegistrations::Standing::Current)
    {
        (this->*(row.run))(slot, frame, size);
        return;
    }
    const std::vector<KsSaveOwner> owners = KsSaveOwnersOf(*held, frame, size, holders_);
    const auto refused = holders_.RunUnlessHeldElsewhere(owners, asker.code,
                                                        [&] { (this->*(row.run))(slot, frame, size); });
    if (!refused)
        return;
    gLog.LogAddColor(LOG_RED, "[Kestrin] Valdor(%d) save 0x%02X of %s [%s] refused: Valdor(%d) loaded it since",
                     asker.code, headCode, refused->owner.account ? "account" : "character",
                     refused->owner.name.c_str(), refused->holder);
    // A move waits for its save's answer: it is called off.
    if (row.run == &P::SetCharacterMoveInfo)
        AnswerMoveSave(slot, frame, false);
}

void CKestrinProtocol::KestrinLogin(int slot, const uint8_t* frame, int size)
{
    KsServerMsg::GDServerLogin req{}; // a registration without the key leaves the key's field zero
    std::memcpy(&req, frame, std::min<size_t>(static_cast<size_t>(size), sizeof req));
    int16_t code = static_cast<int16_t>(req.serverCode);
    KsServerMsg::DGServerLoginResult answer{};
    answer.h.set(KsServerMsg::kServerLogin, sizeof answer);
    if (!LinkKeyMatches(req.linkKey, settings_.LinkKey))
    {
        gLog.LogAddColor(LOG_RED,
                         "[Kestrin] Valdor(%d) registration refused: the link key is missing or wrong (from %s, "
                         "slot %d)",
                         code, peers_.Peer(slot).address.c_str(), slot);
        peers_.Send(slot, reinterpret_cast<const uint8_t*>(&answer), sizeof answer, "CKestrinProtocol::KestrinLogin");
        return;
    }
    int group = peers_.ServerGroup(code);
    const std::string address = peers_.Peer(slot).address;
    // Before this one is served: the older connection of the code is closed and nothing more of it runs.
    if (const auto older = registrations_.Register(slot, peers_.Connection(slot), code))
    {
        const std::string from = peers_.Peer(older->slot).address;
        const bool open = peers_.RunFor(older->slot, older->connection, [&] {
            peers_.SetServerCode(older->slot, -1);
            peers_.SetServerGroup(older->slot, -1);
            peers_.Close(older->slot);
        });
        gLog.LogAddColor(LOG_RED, "[Kestrin] Valdor(%d) registers again (slot %d, from %s): its older connection "
                                  "(slot %d, from %s) is %s, and nothing more of it runs",
                         code, slot, address.c_str(), older->slot, open ? from.c_str() : "-",
                         open ? "closed" : "gone");
    }
    peers_.SetServerCode(slot, code);
    peers_.SetServerGroup(slot, static_cast<int16_t>(group));
    peers_.SetRegistered(slot);
    gLog.LogAdd("[Kestrin] Valdor(%d)(%d) connect", code, group);
    if (registrationListener_)
        registrationListener_(code, address);

    answer.result = 1;
    answer.itemCount = static_cast<uint32_t>(itemCount_.load());
    peers_.Send(slot, reinterpret_cast<const uint8_t*>(&answer), sizeof answer, "CKestrinProtocol::KestrinLogin");
}

void CKestrinProtocol::CharacterTransferRecv(int, const uint8_t*, int)
{
    gLog.LogAddColor(LOG_RED, "[VyrOnlineDB] Error Character Transfer is not longer avaible");
}

void CKestrinProtocol::ExtClassRecv(int, const uint8_t* frame, int size)
{
    std::string account = KsTextAt(frame, size, 6);
    CQuery& q = Query(KS_CONN_CASH_POINT);
    q.ExecQuery("UPDATE AccountCharacter SET ExtClass=%d WHERE Id='%s'", frame[17], account);
    q.Close();
}

void CKestrinProtocol::ExpansionRecv(int, const uint8_t* frame, int size)
{
    std::string name = KsTextAt(frame, size, 3);
    CQuery& q = Query(KS_CONN_ACCOUNT);
    if (frame[14] == 2)
        q.ExecQuery("UPDATE AccountCharacter SET WarehouseExpansion=%d WHERE Id='%s'", frame[15], name);
    else if (frame[14] == 1)
        q.ExecQuery("UPDATE Character SET InventoryExpansion=%d WHERE Name='%s'", frame[15], name);
    q.Close();
}

void CKestrinProtocol::BlockCodeRecv(int, const uint8_t* frame, int size)
{
    std::string name = KsTextAt(frame, size, 5);
    CQuery& q = Query(KS_CONN_ACCOUNT);
    if (frame[3] == 1)
        q.ExecQuery("UPDATE MEMB_INFO SET bloc_code=%d WHERE memb___id = '%s'", frame[4], name);
    else
        q.ExecQuery("UPDATE Character SET CtlCode=%d WHERE Name = '%s'", frame[4], name);
    q.Close();
}
