#pragma once
// The storage service (KestrinStorageProtocol, service type 2): its 49 database connections, the
// dispatch of every storage frame by head and sub code, the registration of world servers and
// the handlers of the character, item serial, warehouse, gift, option-data and crywolf families
// (one file per family). Every frame is checked against the length its handler reads before a
// field is read; a short frame is refused with an "error-L2" line.
#include "platform/critical_section.h"
#include "storage/core/item_serial_holders.h"
#include "storage/core/ks_registrations.h"
#include "storage/core/save_holders.h"
#include "storage/core/query.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

class CItemSerial;
class KsPeers;
struct KsPrepared;
struct KsSettings;
struct KsSqlTables;
namespace KsCharacterMsg
{
struct GDCharSave;
}

// The connections, numbered by their step of the opening sequence.
constexpr int KS_STORAGE_CONNECTIONS = 49;
constexpr int KS_CONN_CHARACTER = 1;        // character load, save and inventory save
constexpr int KS_CONN_GIFT_COUNT = 9;       // gift-command counter
constexpr int KS_CONN_CLASS_CHANGE = 10;    // class-change counter
constexpr int KS_CONN_WAREHOUSE_NUMBER = 14;
constexpr int KS_CONN_SNS = 15;
constexpr int KS_CONN_ACCOUNT = 16;         // character list, creation, deletion, account reads
constexpr int KS_CONN_ITEM_COUNT = 17;
constexpr int KS_CONN_PET_ITEM = 18;
constexpr int KS_CONN_CASTLE_SIEGE = 19;  // the castle of each server group
constexpr int KS_CONN_CRYWOLF = 20;
constexpr int KS_CONN_PERIOD = 26; // time-limited items and period buffs
constexpr int KS_CONN_LUCKY_ITEM = 29;
constexpr int KS_CONN_EVENT_SCORE = 24;     // on the ranking database
constexpr int KS_CONN_EVENT_CHIPS = 27;     // event chips, entry counts, kill counts
constexpr int KS_CONN_ARCA_BATTLE = 21;
constexpr int KS_CONN_QUEST_EXP = 28;       // queue 5
constexpr int KS_CONN_PENTAGRAM = 22;
constexpr int KS_CONN_CHAOS_CASTLE_FINAL = 30;
constexpr int KS_CONN_DEVIL_SQUARE_FINAL = 42;
constexpr int KS_CONN_EVENT_INVENTORY = 35;
constexpr int KS_CONN_PEXI_INVENTORY = 36;
constexpr int KS_CONN_CARD_GAME = 31;
constexpr int KS_CONN_MINE = 33;
constexpr int KS_CONN_PSHOP = 34;
constexpr int KS_CONN_RESTORE_ITEM = 39;
constexpr int KS_CONN_REWARD_STORAGE = 40;
constexpr int KS_CONN_EVO_MONSTER = 43;
constexpr int KS_CONN_LUCKY_COIN = 5;
constexpr int KS_CONN_EVENT_TABLES = 23;    // on the event database
constexpr int KS_CONN_CASH_POINT = 25;
constexpr int KS_CONN_OPTION_DATA = 37;
constexpr int KS_CONN_HELPER_DATA = 38;
constexpr int KS_CONN_BATTLE_CORE = 41;
constexpr int KS_CONN_WAREHOUSE = 46;
constexpr int KS_CONN_AUTO_QUERY = 47;

// Where a head's sub code stands.
enum class KsSubAt : uint8_t
{
    None,          // the head alone selects
    Byte3,         // byte 3 whatever the frame
    Byte3Or4,      // byte 3 of a C1 frame, byte 4 of a C2 frame
    Byte4,         // byte 4 whatever the frame
    Byte4Fallback, // byte 4, when no byte-3 row of the head matched
};
// The offset of a frame's sub code, -1 for a head alone.
int KsSubOffset(KsSubAt at, const uint8_t* frame);

class CKestrinProtocol
{
public:
    using Handler = void (CKestrinProtocol::*)(int slot, const uint8_t* frame, int size);

    struct Row
    {
        uint8_t head;
        KsSubAt at;
        uint8_t subLo;
        uint8_t subHi;
        const char* name;
        int minSize;     // bytes the handler reads (a list handler checks its entries itself)
        bool battleCore; // skipped by the storage server of the battlefield world (KSBattleCore 1)
        Handler run;     // null: not built yet (the frame is logged once and not answered)
    };

    // On the program's engine, settings, column names and item serials.
    CKestrinProtocol();
    CKestrinProtocol(KsPeers& peers, const KsSettings& settings, const KsSqlTables& tables, CItemSerial& serials);
    ~CKestrinProtocol();
    CKestrinProtocol(const CKestrinProtocol&) = delete;
    CKestrinProtocol& operator=(const CKestrinProtocol&) = delete;

    // Opens the storage service's connections in their order and reads the item count; 1 when all opened.
    int Connect();
    // Opens one connection of the sequence (1 to 49) on its database; 1 on success.
    int OpenConnection(int step);
    CQuery& Query(int step);
    CriticalSection& ConnectionLock(int step);

    // The protocol handler of storage-service connections (the five storage queues).
    void ProtocolCore(int slot, uint8_t headCode, const uint8_t* frame, int size);

    // The dispatch table; Route gives the row of a frame (null when its head or sub is not listed)
    // and sets subMissing when the frame ends before its sub code.
    static std::span<const Row> Table();
    static const Row* Route(uint8_t headCode, const uint8_t* frame, int size, bool& subMissing);
    // A frame that stores data and needs no answer still runs after its connection has closed: the
    // saves a world server sends just before it goes are kept.
    static bool StoresWithoutAnswer(uint8_t headCode, const uint8_t* frame, int size);
    // A character save's UPDATE, built ahead while the database runs the frames before it (the engine's
    // KsPrepareAhead): the head codes it is built for, and the building; null for any other frame.
    static bool BuildsAhead(uint8_t headCode);
    std::unique_ptr<KsPrepared> BuildAhead(uint8_t headCode, const uint8_t* frame, int size) const;

    int32_t ItemCount() const { return itemCount_.load(); }
    // Told of every world server's registration (code, address), after it is written into the slot.
    void SetRegistrationListener(std::function<void(int16_t code, const std::string& address)> listener)
    {
        registrationListener_ = std::move(listener);
    }

    // Registration (head 0x00).
    void KestrinLogin(int slot, const uint8_t* frame, int size);

    // Characters (char_storage.cpp).
    void JGPGetCharList(int slot, const uint8_t* frame, int size);
    void JGCharacterCreateRequest(int slot, const uint8_t* frame, int size);
    void JGCharDelRequest(int slot, const uint8_t* frame, int size);
    void JGGetCharacterInfo(int slot, const uint8_t* frame, int size);
    void SetCharacterInfo(int slot, const uint8_t* frame, int size);
    void SetCharacterPairInfo(int slot, const uint8_t* frame, int size);
    void SetCharacterMoveInfo(int slot, const uint8_t* frame, int size);
    void ConfirmSaves(int slot, const uint8_t* frame, int size);
    void SetInventoryInfo(int slot, const uint8_t* frame, int size);
    void GDDeleteTempUserInfo(int slot, const uint8_t* frame, int size);

    // Item serials and pet items (pet_item_storage.cpp).
    void ItemSerialCreateRecv(int slot, const uint8_t* frame, int size);
    void PetItemSerialCreateRecv(int slot, const uint8_t* frame, int size);
    void DGRecvPetItemInfo(int slot, const uint8_t* frame, int size);
    void SavePetItemInfo(int slot, const uint8_t* frame, int size);

    // Warehouse, gift counters and daily statements (warehouse_storage.cpp).
    void DGGetWarehouseList(int slot, const uint8_t* frame, int size);
    void SetWarehouseList(int slot, const uint8_t* frame, int size);
    void SetWarehouseMoney(int slot, const uint8_t* frame, int size);
    void GDCommandGiftRecv(int slot, const uint8_t* frame, int size);
    void GDCommandEvoRecv(int slot, const uint8_t* frame, int size);
    void RunAutoQuery(int slot, const uint8_t* frame, int size);

    // Option, helper, SNS data and the warehouse number (option_data_storage.cpp).
    void SaveOptionData(int slot, const uint8_t* frame, int size);
    void GDHelperDataRecv(int slot, const uint8_t* frame, int size);
    void GDHelperDataSave(int slot, const uint8_t* frame, int size);
    void GDSNSDataSave(int slot, const uint8_t* frame, int size);
    void DBRecvVaultInfo(int slot, const uint8_t* frame, int size);

    // Crywolf (crywolf_storage.cpp).
    void DGAnsCrywolfSync(int slot, const uint8_t* frame, int size);
    void DGAnsCrywolfInfoLoad(int slot, const uint8_t* frame, int size);
    void DGAnsCrywolfInfoSave(int slot, const uint8_t* frame, int size);

    // The castle siege of a server group (castle_siege_storage.cpp).
    void VD_DGAnsOwnerGuildMaster(int slot, const uint8_t* frame, int size);
    void VD_DGAnsCastleNpcBuy(int slot, const uint8_t* frame, int size);
    void VD_DGAnsCastleNpcRepair(int slot, const uint8_t* frame, int size);
    void VD_DGAnsCastleNpcUpgrade(int slot, const uint8_t* frame, int size);
    void VD_DGAnsTaxInfo(int slot, const uint8_t* frame, int size);
    void VD_DGAnsTaxRateChange(int slot, const uint8_t* frame, int size);
    void VD_DGAnsCastleMoneyChange(int slot, const uint8_t* frame, int size);
    void VD_DGAnsSiegeDateChange(int slot, const uint8_t* frame, int size);
    void VD_DGAnsGuildMarkRegInfo(int slot, const uint8_t* frame, int size);
    void VD_DGAnsSiegeEndedChange(int slot, const uint8_t* frame, int size);
    void VD_DGAnsCastleOwnerChange(int slot, const uint8_t* frame, int size);
    void VD_DGAnsRegAttackGuild(int slot, const uint8_t* frame, int size);
    void VD_DGAnsRestartCastleState(int slot, const uint8_t* frame, int size);
    void VD_DGAnsMapSvrMsgMultiCast(int slot, const uint8_t* frame, int size);
    void VD_DGAnsRegGuildMark(int slot, const uint8_t* frame, int size);
    void VD_DGAnsGuildMarkReset(int slot, const uint8_t* frame, int size);
    void VD_DGAnsGuildSetGiveUp(int slot, const uint8_t* frame, int size);
    void VD_DGAnsNpcRemove(int slot, const uint8_t* frame, int size);
    void VD_DGAnsCastleStateSync(int slot, const uint8_t* frame, int size);
    void VD_DGAnsCastleTributeMoney(int slot, const uint8_t* frame, int size);
    void VD_DGAnsResetCastleTaxInfo(int slot, const uint8_t* frame, int size);
    void VD_DGAnsResetSiegeGuildInfo(int slot, const uint8_t* frame, int size);
    void VD_DGAnsResetRegSiegeInfo(int slot, const uint8_t* frame, int size);
    void VD_DGAnsGlobalPostMultiCast(int slot, const uint8_t* frame, int size);
    void VD_DGAnsCastleInitData(int slot, const uint8_t* frame, int size);
    void VD_DGAnsAllGuildMarkRegInfo(int slot, const uint8_t* frame, int size);
    void VD_DGAnsFirstCreateNPC(int slot, const uint8_t* frame, int size);
    void VD_DGAnsCalcRegGuildList(int slot, const uint8_t* frame, int size);
    void VD_DGAnsCsGulidUnionInfo(int slot, const uint8_t* frame, int size);
    void VD_DGAnsCsSaveTotalGuildInfo(int slot, const uint8_t* frame, int size);
    void VD_DGAnsCsLoadTotalGuildInfo(int slot, const uint8_t* frame, int size);
    void VD_DGAnsCastleNpcUpdate(int slot, const uint8_t* frame, int size);
    void CastleGroupStatement(int slot, const uint8_t* frame, const char* statement, const char* caller);
    void ReplaceCastleNpcs(int slot, const uint8_t* frame, int size, const char* rowStatement, const char* caller);

    // Period buffs (period_buff_storage.cpp).
    void GDReqPeriodBuffSelect(int slot, const uint8_t* frame, int size);

    // Time-limited items and lucky items (period_item_storage.cpp).
    void DGAnsPeriodItemExInsert(int slot, const uint8_t* frame, int size);
    void DGAnsPeriodItemExDelete(int slot, const uint8_t* frame, int size);
    void DGAnsPeriodItemExSelect(int slot, const uint8_t* frame, int size);
    void GDReqLuckyItemSelect(int slot, const uint8_t* frame, int size);
    void GDReqLuckyItemInsertMany(int slot, const uint8_t* frame, int size);

    // Event scores (event_score_storage.cpp) and legacy event counters (legacy_event_storage.cpp).
    void GDReqDevilSquareScoreSave(int slot, const uint8_t* frame, int size);
    void GDReqBloodCastleEnterCount(int slot, const uint8_t* frame, int size);
    void GDReqBloodCastleScoreSave(int slot, const uint8_t* frame, int size);
    void GDReqIllusionTempleScoreSave(int slot, const uint8_t* frame, int size);
    void GDReqChaosCastleScoreSave(int slot, const uint8_t* frame, int size);
    void EGAnsEventChipInfo(int slot, const uint8_t* frame, int size);
    void EGAnsRegEventChipInfo(int slot, const uint8_t* frame, int size);
    void EGAnsResetEventChip(int slot, const uint8_t* frame, int size);
    void EGAnsEventStoneInfo(int slot, const uint8_t* frame, int size);
    void EGAnsRegEventStoneInfo(int slot, const uint8_t* frame, int size);
    void EGAnsDeleteStones(int slot, const uint8_t* frame, int size);
    void EGAns2AnivRegSerial(int slot, const uint8_t* frame, int size);
    void EGAnsResetStoneInfo(int slot, const uint8_t* frame, int size);
    void EGAnsRegCCOfflineGift(int slot, const uint8_t* frame, int size);
    void EGAnsRegDLOfflineGift(int slot, const uint8_t* frame, int size);
    void EGAnsRegHTOfflineGift(int slot, const uint8_t* frame, int size);
    void EGAnsRegLuckyCoin(int slot, const uint8_t* frame, int size);
    void EGAnsLuckyCoinInfo(int slot, const uint8_t* frame, int size);
    void EGReqSantaCheck(int slot, const uint8_t* frame, int size);
    void EGReqSantaGift(int slot, const uint8_t* frame, int size);

    // The guild obelisk war and the acheron guardian's state (arca_battle_storage.cpp).
    void GDReqArcaBattleGuildJoin(int slot, const uint8_t* frame, int size);
    void GDReqArcaBattleGuildMemberJoin(int slot, const uint8_t* frame, int size);
    void GDReqArcaBattleEnter(int slot, const uint8_t* frame, int size);
    void GDReqArcaBattleWinGuildInfoInsert(int slot, const uint8_t* frame, int size);
    void GDReqArcaBattleWinGuildInfo(int slot, const uint8_t* frame, int size);
    void GDReqArcaBattleProcMultiCast(int slot, const uint8_t* frame, int size);
    void GDReqArcaBattleProcState(int slot, const uint8_t* frame, int size);
    void GDReqArcaBattleJoinMemberUnder(int slot, const uint8_t* frame, int size);
    void GDReqArcaBattleJoinMemberUnderReq(int slot, const uint8_t* frame, int size);
    void GDReqArcaBattleRegisteredMemberCnt(int slot, const uint8_t* frame, int size);
    void GDReqRemoveAllGuildBuffMultiCast(int slot, const uint8_t* frame, int size);
    void GDReqArcaBattleMarkCnt(int slot, const uint8_t* frame, int size);
    void GDReqArcaBattleMarkReg(int slot, const uint8_t* frame, int size);
    void GDReqArcaBattleMarkRank(int slot, const uint8_t* frame, int size);
    void GDReqArcaBattleIsTopRank(int slot, const uint8_t* frame, int size);
    void GDReqAcheronGuardianProcMultiCast(int slot, const uint8_t* frame, int size);
    void GDReqArcaBattleAllGuildMarkCnt(int slot, const uint8_t* frame, int size);
    void GDReqArcaBattleAllJoinUser(int slot, const uint8_t* frame, int size);

    // Episode-quest progress (quest_exp_storage.cpp).
    void GDReqQuestExpInfoSave(int slot, const uint8_t* frame, int size);
    void GDReqQuestExpInfoLoad(int slot, const uint8_t* frame, int size);

    // Pentagram jewels (pentagram_storage.cpp).
    void GDReqGetPentagramJewel(int slot, const uint8_t* frame, int size);
    void GDReqSetPentagramJewel(int slot, const uint8_t* frame, int size);
    void GDReqInsertPentagramJewel(int slot, const uint8_t* frame, int size);

    // Chaos castle final (chaos_castle_final_storage.cpp) and devil square final
    // (devil_square_final_storage.cpp).
    void GDReqChaosCastleFinalPermission(int slot, const uint8_t* frame, int size);
    void GDReqChaosCastleFinalLoad(int slot, const uint8_t* frame, int size);
    void GDReqChaosCastleFinalSendMsgAllSvr(int slot, const uint8_t* frame, int size);
    void GDReqDSFCanPartyEnter(int slot, const uint8_t* frame, int size);
    void GDSaveDSFPartyPoint(int slot, const uint8_t* frame, int size);
    void GDReqDSFPartyRankRenew(int slot, const uint8_t* frame, int size);
    void GDReqDSFGoFinalParty(int slot, const uint8_t* frame, int size);
    void GDReqSetDSFWinnerInformation(int slot, const uint8_t* frame, int size);
    void GDReqDSFGetReward(int slot, const uint8_t* frame, int size);

    // Cross-server battlefield (battle_core_storage.cpp).
    void GDReqUBFCheckIsJoinedUser(int slot, const uint8_t* frame, int size);
    void GDReqUBFJoinUser(int slot, const uint8_t* frame, int size);
    void GDReqUBFCopyCharacter(int slot, const uint8_t* frame, int size);
    void GDReqUBFSetGainReward(int slot, const uint8_t* frame, int size);
    void GDReqUBFGetReward(int slot, const uint8_t* frame, int size);
    void GDReqUBFCancelUser(int slot, const uint8_t* frame, int size);
    void GDReqUBFGetRealName(int slot, const uint8_t* frame, int size);
    void GDReqCopyPetItemInfo(int slot, const uint8_t* frame, int size);

    // Companion inventory (pexi_inventory_storage.cpp) and event inventory (event_inventory_storage.cpp).
    void GDReqLoadPexiInvenItem(int slot, const uint8_t* frame, int size);
    void GDReqSavePexiInvenItem(int slot, const uint8_t* frame, int size);
    void GDReqLoadEventInvenItem(int slot, const uint8_t* frame, int size);

    // Card game (card_game_storage.cpp).
    void GDReqCardInfo(int slot, const uint8_t* frame, int size);
    void GDReqCardInfoInsert(int slot, const uint8_t* frame, int size);
    void GDReqCardInfoUpdate(int slot, const uint8_t* frame, int size);
    void GDReqCardInfoUpdateAll(int slot, const uint8_t* frame, int size);

    // Unfinished mining records (mine_storage.cpp), personal-shop prices (pshop_value_storage.cpp),
    // restorable items (restore_item_storage.cpp) and the reward storage (vuziruv_case_storage.cpp).
    void GDReqMineModifyUPTUserInfo(int slot, const uint8_t* frame, int size);
    void GDReqMineCheckIsUPTWhenUserConnect(int slot, const uint8_t* frame, int size);
    void GDReqPShopItemValue(int slot, const uint8_t* frame, int size);
    void GDReqPShopItemValueSave(int slot, const uint8_t* frame, int size);
    void GDReqLoadRestoreItemList(int slot, const uint8_t* frame, int size);
    void GDReqSaveRestoreItemList(int slot, const uint8_t* frame, int size);
    void GDReqVuziruvCaseItemList(int slot, const uint8_t* frame, int size);
    void GDReqVuziruvCaseAddItem(int slot, const uint8_t* frame, int size);
    void GDReqCheckUseItemVuziruvCase(int slot, const uint8_t* frame, int size);

    // Relays between the channels of a group and the security code (channel_storage.cpp).
    void GDReqWishperOtherChannel(int slot, const uint8_t* frame, int size);
    void GDReqMapSrvGroupServerCount(int slot, const uint8_t* frame, int size);
    void GDDisconnectOtherChannel(int slot, const uint8_t* frame, int size);
    void GDReqSetSecurityCode(int slot, const uint8_t* frame, int size);

    // Event entries and evolving-monster scores (event_entry_storage.cpp), lucky coins
    // (lucky_coin_storage.cpp).
    void GDReqEventEntryCount(int slot, const uint8_t* frame, int size);
    void GDReqEvoMonMaxScore(int slot, const uint8_t* frame, int size);
    void GDReqEvoMonScoreSave(int slot, const uint8_t* frame, int size);
    void GDReqLuckyCoinCount(int slot, const uint8_t* frame, int size);
    void GDReqLuckyCoinRegister(int slot, const uint8_t* frame, int size);
    void GDReqLuckyCoinExchange(int slot, const uint8_t* frame, int size);
    void GDReqLuckyCoinAdd(int slot, const uint8_t* frame, int size);
    void GDReqLuckyCoinSubtract(int slot, const uint8_t* frame, int size);

    // The bomb hunt board (bomb_hunt_storage.cpp) and the hunting record (hunting_record_storage.cpp).
    void GDReqBombHuntSelect(int slot, const uint8_t* frame, int size);
    void DBInsertBombHunt(int slot, const uint8_t* frame, int size);
    void DBDeleteBombHunt(int slot, const uint8_t* frame, int size);
    void DBInsertBombHuntLog(int slot, const uint8_t* frame, int size);
    void GDReqHuntingRecordInfo(int slot, const uint8_t* frame, int size);
    void HuntingRecordInfoSave(int slot, const uint8_t* frame, int size);
    void GDReqHuntingRecordInfoUserOpen(int slot, const uint8_t* frame, int size);
    void GDReqHuntingRecordInfo_Current(int slot, const uint8_t* frame, int size);
    void GDReqHuntingRecordInfoDelete(int slot, const uint8_t* frame, int size);

    // The companions' periods and conditions (pexi_period_storage.cpp).
    void GDReqPexiPeriodInfoSelect(int slot, const uint8_t* frame, int size);
    void GDReqPexiPeriodInfoInsert(int slot, const uint8_t* frame, int size);
    void GDReqPexiConditonInfoLoad(int slot, const uint8_t* frame, int size);

    // Quest kill counts and the custom quest (quest_storage.cpp).
    void DGSendQuestMonKillInfo(int slot, const uint8_t* frame, int size);
    void GDReqQuestInfoSave(int slot, const uint8_t* frame, int size);
    void GDCustomQuestRecv(int slot, const uint8_t* frame, int size);
    void GDReqCustomQuestSave(int slot, const uint8_t* frame, int size);

    // The labyrinth (labyrinth_storage.cpp).
    void GDReqLabyrinthInfo(int slot, const uint8_t* frame, int size);
    void SaveLabyrinthInfo(int slot, const uint8_t* frame, int size);
    void UpdateLabyrinthInfo(int slot, const uint8_t* frame, int size);
    void UpdateLabyrinthMission(int slot, const uint8_t* frame, int size);
    void DeleteLabyrinthMission(int slot, const uint8_t* frame, int size);
    void EndUpdateLabyrinthInfom(int slot, const uint8_t* frame, int size);
    void UpdateLabyrinthRewardState(int slot, const uint8_t* frame, int size);
    void SaveLabyrinthClearLog(int slot, const uint8_t* frame, int size);

    // The cash shop's balances and stored items (cash_shop_storage.cpp).
    void ReqInGameShopPoint(int slot, const uint8_t* frame, int size);
    void GDCashShopPointReq(int slot, const uint8_t* frame, int size);
    void GDCashShopItemBuyReq(int slot, const uint8_t* frame, int size);
    void GDCashShopItemGiftReq(int slot, const uint8_t* frame, int size);
    void GDCashShopItemListReq(int slot, const uint8_t* frame, int size);
    void GDCashShopItemUseReq(int slot, const uint8_t* frame, int size);
    void GDCashShopPeriodicItemReq(int slot, const uint8_t* frame, int size);
    void GDCashShopPointRefreshReq(int slot, const uint8_t* frame, int size);
    void GDCashShopPointAdd(int slot, const uint8_t* frame, int size);
    void GDCashShopPointSubtract(int slot, const uint8_t* frame, int size);
    void GDCashShopItemInsert(int slot, const uint8_t* frame, int size);
    void GDCashShopPeriodicItemSave(int slot, const uint8_t* frame, int size);

    // Event-map entry counts, play time and the blood castle score (event_map_storage.cpp).
    void GD_Req_Get_EventMapEnterCount(int slot, const uint8_t* frame, int size);
    void GD_Req_Set_EventMapEnterCount(int slot, const uint8_t* frame, int size);
    void GD_ReqEventMapIntegration_AllNotify(int slot, const uint8_t* frame, int size);
    void GDReqLoadPlayTimeEventInfo(int slot, const uint8_t* frame, int size);
    void GDReqBloodCastleRankingSave(int slot, const uint8_t* frame, int size);

    // The chat block list (chat_block_storage.cpp).
    void GDReqLoadBlockChattingUser(int slot, const uint8_t* frame, int size);
    void KSDB_AddBlockChatUser(int slot, const uint8_t* frame, int size);
    void KSDB_DelBlockChatUser(int slot, const uint8_t* frame, int size);

    // Inline steps of the dispatcher on the account and character tables.
    void CharacterTransferRecv(int slot, const uint8_t* frame, int size);
    void ExtClassRecv(int slot, const uint8_t* frame, int size);
    void ExpansionRecv(int slot, const uint8_t* frame, int size);
    void BlockCodeRecv(int slot, const uint8_t* frame, int size);

    // The other one-statement steps of the dispatcher, chosen by head and sub code (inline_steps.cpp).
    void InlineStep(int slot, const uint8_t* frame, int size);
    void ArcaBattleJoinReset(int slot, const uint8_t* frame, int size);
    void GDReqPexiInvenSubEquipOpen(int slot, const uint8_t* frame, int size);
    void GDReqPexiPeriodInfoUpdate(int slot, const uint8_t* frame, int size);
    void GDReqSavePlayTimeEventInfo(int slot, const uint8_t* frame, int size);
    void GDReqHuntingRecordInfoUserOpenSave(int slot, const uint8_t* frame, int size);
    void DGWhisperResponseRecv(int slot, const uint8_t* frame, int size);
    void EventInventorySave(int slot, const uint8_t* frame, int size);

    // Routines of the feature families the inline steps call: the sub-equipment open (0 opened, 1 failed),
    // the companion period update and the hunting record's open flag (0 stored).
    uint8_t PexiInvenSubEquipOpen(const char* account, const char* name);
    int UpdatePexiPeriodInfo(const char* name, uint16_t itemCode, uint32_t serial, int8_t state);
    int HuntingRecordInfoUserOpenSave(const uint8_t* frame, int size);

private:
    // The registration the asking connection of the slot stands on.
    KsRegistrations::Asker AskerOf(int slot);
    // Runs the row's handler: a save of a character or account that another world server holds is refused.
    void RunRow(const Row& row, int slot, uint8_t headCode, const uint8_t* frame, int size,
                const KsRegistrations::Asker& asker);
    // The five slot names of an account (empty when NULL), read from a "SELECT * FROM
    // AccountCharacter" row on the account connection; false when no row came back.
    bool ReadAccountSlots(const char* account, std::array<std::string, 5>& names);
    void SendOptionData(int slot, int32_t index, const char* name);
    // The character is stored with the account: else false, and refusedOwner is set when another account has it.
    bool StoredWith(CQuery& q, const std::string& name, const std::string& account,
                    std::optional<std::string>& refusedOwner);
    // One character's save inside the caller's transaction; false when it is not to be stored (refusedOwner set
    // when the character belongs to another account).
    struct BuiltSave;
    // ahead: what was built from the frame as it came (null: nothing); its UPDATE is taken when the claim left
    // the inventory as it came.
    bool StoreCharacter(CQuery& q, const KsCharacterMsg::GDCharSave& r, ItemSerialHolders::Claim& claim,
                        std::optional<std::string>& refusedOwner, BuiltSave* ahead);
    // The answer of a move's save (C1 0C), stored or not.
    void AnswerMoveSave(int slot, const uint8_t* frame, bool stored);
    // A character save as a whole (the serials it holds, the refusal line); true when it was written.
    bool SaveCharacter(const KsCharacterMsg::GDCharSave& r, std::unique_ptr<BuiltSave> ahead);
    // The save's one UPDATE with that inventory, as ExecBuilt runs it.
    SqlStatement SaveStatement(const KsCharacterMsg::GDCharSave& r, const uint8_t* inventory, bool battlefield) const;
    bool BattleCore() const;
    // Each balance plus (sign 1) or minus (sign -1) its amount, kept within 0 and 2147483647.
    void ChangeCashShopPoints(const uint8_t* frame, int sign);
    int CountCommand(int slot, const uint8_t* frame, int step, const char* select, const char* update,
                     const char* insert, const char* caller);

    KsPeers& peers_;
    const KsSettings& settings_;
    const KsSqlTables& tables_;
    CItemSerial& serials_;
    ItemSerialHolders serialHolders_;
    std::array<std::unique_ptr<CQuery>, KS_STORAGE_CONNECTIONS + 1> queries_; // by step, 0 unused
    int successCount_ = 0;
    std::atomic<int32_t> itemCount_{0};
    CriticalSection episodeQuestLock_;
    // A connection is used by one thread at a time: the few that serve two queues (the pet items,
    // the battlefield) are used under their lock.
    std::array<CriticalSection, KS_STORAGE_CONNECTIONS + 1> connectionLocks_;
    std::array<std::atomic<bool>, 512> reported_{}; // rows not built yet, logged once
    std::function<void(int16_t, const std::string&)> registrationListener_;
    KsRegistrations registrations_;
    std::atomic<uint64_t> fencedLogged_{0}; // the fenced connection whose dropped frames were logged last
    KsSaveHolders holders_; // opened with the character connection
};

extern CKestrinProtocol gKestrinProtocol;

// A zero-ended text of at most 10 characters at byte offset of the frame (empty past its end).
std::string KsTextAt(const uint8_t* frame, int size, int offset, int maxChars = 10);
// A fixed name field, cut at its first zero.
template <size_t N>
std::string KsText(const char (&field)[N])
{
    size_t n = 0;
    while (n < N && field[n] != '\0')
        ++n;
    return std::string(field, n);
}
// Copies a text into a fixed field, zero-padded, cut to the field.
template <size_t N>
void KsPutText(char (&field)[N], std::string_view text)
{
    size_t n = text.size() < N ? text.size() : N;
    for (size_t i = 0; i < N; ++i)
        field[i] = i < n ? text[i] : '\0';
}
// The "error-L2" refusal of a frame shorter than its handler reads.
void KsRefuseShortFrame(const char* handler, uint8_t headCode, int size, int needed, int slot, const char* file,
                        int line);
