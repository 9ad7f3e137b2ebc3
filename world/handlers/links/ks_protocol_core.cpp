// The storage link's answers: KsProtocolCore routes every frame of the storage service by head code and,
// for families, by sub code; a few answers are handled right here.
#include "common/log.h"
#include "common/map_server_table.h"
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
#include "world/events/siege/castle_siege_sync.h"
#include "world/events/siege/unity_battle_field.h"
#include "world/events/world/bomb_hunt.h"
#include "world/events/world/vyr_rummy.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/items/period_item.h"
#include "world/monsters/evolution_monster_mng.h"
#include "world/handlers/links/account_values.h"
#include "world/handlers/links/castle_siege_answers.h"
#include "world/handlers/links/channel_relay_answers.h"
#include "world/handlers/links/character_answers.h"
#include "world/handlers/links/crywolf_answers.h"
#include "world/handlers/links/chaos_castle_final_answers.h"
#include "world/handlers/links/dsf_answers.h"
#include "world/handlers/links/arca_battle_answers.h"
#include "world/handlers/links/event_feature_answers.h"
#include "world/handlers/links/event_inventory_answers.h"
#include "world/handlers/links/item_create_answer.h"
#include "world/handlers/links/ks_protocol_core.h"
#include "world/handlers/links/legacy_event_relay.h"
#include "world/handlers/links/map_server_move_save.h"
#include "world/base/link_text.h"
#include "world/handlers/links/pet_items.h"
#include "world/handlers/links/pet_option_answers.h"
#include "world/handlers/links/service_links.h"
#include "world/wire/links/character_messages.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/links/ticketed_requests.h"
#include "world/handlers/links/warehouse_answers.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/handlers/client/castle_siege_answers_send.h"
#include "world/quests/custom_quest.h"
#include "world/quests/quest_storage_answers.h"
#include "world/objects/period_buffs.h"
#include "world/social/block_chat_user.h"
#include "world/social/guild_class.h"

#include <algorithm>

namespace
{
constexpr const char* kLink = "Kestrin";

// 1. Server log-in (00).
void KsServerLoginAnswer(const uint8_t* frame, int)
{
    if (frame[3] == 0)
    {
        gLog.MsgBox("Authentication error from authentication server");
        return;
    }
    KestrinLoginAccepted();
}

// 2. Evolving-monster best score (3E 00).
void EvoMonsterBestScore(const uint8_t* frame, int)
{
    g_EvoMonMng.SetBestScore(ReadAt<int32_t>(frame, 4), ReadAt<int32_t>(frame, 8));
}

// 4. Custom-quest value (B8 01).
void CustomQuestValue(const uint8_t* frame, int)
{
    const int index = ReadAt<uint16_t>(frame, 4);
    if (!gObjIsUserIndex(index))
        return;
    g_CustomQuest.DGAnsCustomQuestLoad(index, ReadAt<int32_t>(frame, 20));
}

// 5. Hunting-record open flag (BC 12).
void HuntingRecordInfoUserOpen(const uint8_t* frame, int)
{
    const int index = ReadAt<int32_t>(frame, 8);
    if (!gObjIndexInRange(index) || gObj[index].Type != OBJ_USER)
        return;
    OBJECT_DATA& obj = gObj[index];
    obj.HuntingRecordOpen = frame[12];
    gLog.LogAdd("[DGAnsHuntingRecordInfoUserOpen][%s][%s] : Get HuntingRecordInfoUserOpen Flag - %d (0:NotOpen, "
                "1:Open)",
                obj.AccountID, obj.Name, frame[12]);
}

// 6. Server count of the map-server group (C3 01).
void GroupServerCount(const uint8_t* frame, int)
{
    MapSvrGroupServerCount = ReadAt<uint16_t>(frame, 4);
}

// 7. Period items (D0 02, D0 04).
void PeriodItemDeleteAnswer(const uint8_t* frame, int)
{
    const int index = ReadAt<uint16_t>(frame, 8);
    if (!gObjIsUserIndex(index))
        return;
    const OBJECT_DATA& obj = gObj[index];
    if (obj.Connected < PLAYER_LOGGED || obj.Type != OBJ_USER || frame[10] != 0)
        return;
    gLog.LogAdd("[PeriodItemEx][Delete PeriodItem] OnRequest Delete PeriodItem Data. User Id : %s(%d), Name : %s, "
                "Result : %d",
                obj.AccountID, obj.DBNumber, obj.Name, 0);
}

void PeriodItemListEnd(const uint8_t* frame, int)
{
    const int index = ReadAt<uint16_t>(frame, 4);
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& obj = gObj[index];
    if (obj.Connected < PLAYER_LOGGED || obj.Type != OBJ_USER || obj.DBNumber != ReadAt<int32_t>(frame, 8))
        return;
    if (frame[6] != 0)
    {
        // Not the whole list: an item it did not name may well have a record, and is not taken as expired.
        gLog.LogAddColor(LOG_RED, "[PeriodItemEx] period items of [%s][%s] could not be read by the storage service: "
                                  "none expired for want of a record",
                         obj.AccountID, obj.Name);
        gPeriodItemEx.SendPeriodItemList(&obj);
        return;
    }
    gLog.LogAdd("[PeriodItemEx][SelectItemListCount] End PeriodItem List Receive User Id : %s(%d), Name : %s",
                obj.AccountID, obj.DBNumber, obj.Name);
    gPeriodItemEx.CheckItemsWithoutRecord(&obj);
    gPeriodItemEx.SendPeriodItemList(&obj);
}

// 8. Arca battle registered members (E5): 28-byte entries from byte 8.
void ArcaBattleRegisteredMembers(const uint8_t* frame, int size)
{
    constexpr int kEntry = 28;
    // Entries past the table's 200 are ignored, so a frame need not carry them.
    const int kept = std::min<int>(frame[4], ARCA_BATTLE_REGISTERED_MEMBERS);
    if (8 + kept * kEntry > size)
    {
        LinkRefuseShortFrame(kLink, "arca battle registered members", 0xE5, size, 8 + kept * kEntry);
        return;
    }
    for (int i = 0; i < kept; ++i)
    {
        const uint8_t* entry = frame + 8 + i * kEntry;
        ArcaBattleRegisteredMember& member = g_ArcaBattle.RegisteredMembers[static_cast<size_t>(i)];
        PutText(member.GuildName, FieldText(reinterpret_cast<const char*>(entry), 9).c_str());
        member.GuildNumber = ReadAt<int32_t>(entry, 12);
        PutText(member.Name, FieldText(reinterpret_cast<const char*>(entry + 16), 11).c_str());
    }
    g_ArcaBattle.RegisteredMemberCount = kept;
}

// 9. Battlefield character copy (F3 03) and the cancel answer (F3 07).
void BattlefieldCharacterCopy(const uint8_t* frame, int)
{
    const int index = ReadAt<int32_t>(frame, 4);
    if (!gObjIndexInRange(index) || gObj[index].Type != OBJ_USER)
        return;
    g_UnityBattleField.DGAnsCopyCharcterInfo(index, frame[8], frame[9]);
}

void BattlefieldCancel(const uint8_t* frame, int)
{
    g_UnityBattleField.DGAnsCancelUnityBattleField(ReadAt<int32_t>(frame, 4), frame[8], frame[9]);
}

// 10. All guild-mark counts (F8, C2, byte 4 FC): 16-byte entries from byte 8.
void ArcaBattleAllGuildMarkCounts(const uint8_t* frame, int size)
{
    constexpr int kEntry = 16;
    const int count = ReadAt<uint16_t>(frame, 6);
    if (count < 1 || count > 250)
        return;
    if (8 + count * kEntry > size)
    {
        LinkRefuseShortFrame(kLink, "all guild-mark counts", 0xF8, size, 8 + count * kEntry);
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        const uint8_t* entry = frame + 8 + i * kEntry;
        gLog.LogAdd("[ArcaBattle] Guild Name [%s] - ReqMarkReg [%d]",
                    FieldText(reinterpret_cast<const char*>(entry), 12).c_str(), ReadAt<int32_t>(entry, 12));
    }
}

// 11. Devil square final (FD 03).
void DevilSquareFinalStages(const uint8_t* frame, int)
{
    if (gConfigread.ServerType != SERVER_TYPE_BATTLEFIELD || frame[4] != 1)
        return;
    for (int stage : {2, 3, 4})
        g_DevilSquareFinal.GDReqDSFGoFinalParty(stage);
}

// 12. Diagnostic (FF); a frame that does not reach byte 2004 shows 0 for the number there.
void Diagnostic(const uint8_t* frame, int size)
{
    const int32_t number = size >= 2004 ? ReadAt<int32_t>(frame, 2000) : 0;
    gLog.LogAddColor(LOG_RED, "error-L2Kestrin RECV : %d (%d)", size, number);
}

// Answers of other subsystems whose handlers take other arguments than the frame.
void MineUnfinishedReward(const uint8_t* frame, int size)
{
    g_MineSystem.DGAnsCheckUPTUserInfo(frame, size);
}

void PlayTimeEventInfo(const uint8_t* frame, int size)
{
    if (g_PlayTimeEvent.IsEnabled())
        DGResLoadPlayTimeEventInfo(frame, size);
}

void LegacyEvents(const uint8_t* frame, int size)
{
    KsEventRelayCore(frame[3], frame, size);
}

// Castle-siege answers (80): rows that compare the map-server group first, with the line of a mismatch.
struct CastleRoute
{
    uint8_t sub;
    int minSize;
    bool castleWorldOnly; // ServerType 1
    int groupAt;          // offset of the 16-bit group, -1 none
    const char* mismatch; // logged in red on a group mismatch, null for none
    LinkHandler handler;  // null: nothing on a match
    const char* name;
};

int16_t OwnGroup()
{
    return static_cast<int16_t>(g_MapServerManager.GetMapSvrGroup());
}

// The castle-siege world of the answer's group; false (with the row's line) otherwise.
bool CastleAnswerForUs(const uint8_t* frame, bool castleWorldOnly, int groupAt, const char* mismatch)
{
    if (castleWorldOnly && !rules::IsCastleSiegeServer())
        return false;
    if (groupAt >= 0 && ReadAt<int16_t>(frame, groupAt) != OwnGroup())
    {
        if (mismatch != nullptr)
            gLog.LogAddColor(LOG_RED, "%s", mismatch);
        return false;
    }
    return true;
}

#define CS_MISMATCH(code, name)                                                                                    \
    "[CastleSiege] PACKET-ERROR " code " " name "() - lpMsg->wMapSvrNum != g_MapServerManager.GetMapSvrGroup()"

void CastleOwnerGuildMaster(const uint8_t* frame, int)
{
    const std::string guild = FieldText(reinterpret_cast<const char*>(frame + 16), 8);
    const std::string master = FieldText(reinterpret_cast<const char*>(frame + 24), 10);
    GCCastleOwnerGuildMasterSend(ReadAt<int32_t>(frame, 12), guild.c_str(), master.c_str(), frame[4]);
}

void CastleGuildMarkRegInfo(const uint8_t* frame, int size)
{
    GCCastleRegisterInfoSend(ReadAt<int32_t>(frame, 12), frame, size, frame[4]);
}

void CastleRegAttackGuild(const uint8_t* frame, int)
{
    const std::string guild = FieldText(reinterpret_cast<const char*>(frame + 16), 8);
    GCCastleSiegeRegisterSend(ReadAt<int32_t>(frame, 12), ReadAt<int32_t>(frame, 4), guild.c_str());
}

void CastleRegGuildMark(const uint8_t* frame, int size)
{
    GCCastleMarkRegisterResultSend(ReadAt<int32_t>(frame, 12), ReadAt<int32_t>(frame, 4), frame, size);
}

void CastleGiveUp(const uint8_t* frame, int)
{
    const std::string guild = FieldText(reinterpret_cast<const char*>(frame + 16), 8);
    GCCastleSiegeGiveUpSend(ReadAt<int32_t>(frame, 12), ReadAt<int32_t>(frame, 4), ReadAt<int32_t>(frame, 24),
                            ReadAt<int32_t>(frame, 28), guild.c_str());
}

void CastleSync(const uint8_t* frame, int)
{
    g_CastleSiegeSync.CastleState = ReadAt<int32_t>(frame, 8);
    g_CastleSiegeSync.TaxRateChaos = ReadAt<int32_t>(frame, 12);
    g_CastleSiegeSync.TaxRateStore = ReadAt<int32_t>(frame, 16);
    g_CastleSiegeSync.TaxHuntZone = ReadAt<int32_t>(frame, 20);
    std::fill(std::begin(g_CastleSiegeSync.OwnerGuild), std::end(g_CastleSiegeSync.OwnerGuild), '\0');
    std::memcpy(g_CastleSiegeSync.OwnerGuild, frame + 24, 8);
}

void CastleTributeMoney(const uint8_t* frame, int)
{
    g_CastleSiegeSync.TributeAnswered(ReadAt<int32_t>(frame, 4));
}

void CastleResetTaxInfo(const uint8_t* frame, int)
{
    if (ReadAt<int32_t>(frame, 4) != 1)
        return;
    g_CastleSiege.CastleZen = 0;
    g_CastleSiege.MixTaxRate = g_CastleSiege.ShopTaxRate = g_CastleSiege.HuntZoneTax = 0;
}

const CastleRoute kCastleRoutes[] = {
    {0x00, 10, true, 8, CS_MISMATCH("[0x80][0x00]", "VD_DGAnsCastleTotalInfo"), nullptr, "castle total information"},
    {0x01, 34, true, 8, nullptr, CastleOwnerGuildMaster, "castle owner guild master"},
    {0x03, kC1Sub, false, -1, nullptr, VD_DGAnsCastleNpcBuy, "VD_DGAnsCastleNpcBuy"},
    {0x04, kC1Sub, false, -1, nullptr, VD_DGAnsCastleNpcRepair, "VD_DGAnsCastleNpcRepair"},
    {0x05, kC1Sub, false, -1, nullptr, VD_DGAnsCastleNpcUpgrade, "VD_DGAnsCastleNpcUpgrade"},
    {0x06, kC1Sub, false, -1, nullptr, VD_DGAnsTaxInfo, "VD_DGAnsTaxInfo"},
    {0x07, kC1Sub, false, -1, nullptr, VD_DGAnsTaxRateChange, "VD_DGAnsTaxRateChange"},
    {0x08, kC1Sub, false, -1, nullptr, VD_DGAnsCastleMoneyChange, "VD_DGAnsCastleMoneyChange"},
    {0x09, 10, true, 8, CS_MISMATCH("[0x80][0x09]", "VD_DGAnsSiegeDateChange"), nullptr, "siege date change"},
    {0x0A, 32, true, 8, CS_MISMATCH("[0x80][0x0A]", "VD_DGAnsGuildMarkRegInfo"), CastleGuildMarkRegInfo,
     "guild-mark registration information"},
    {0x0B, 10, true, 8, CS_MISMATCH("[0x80][0x0B]", "VD_DGAnsSiegeEndedChange"), nullptr, "siege ended change"},
    {0x0C, 10, true, 8, CS_MISMATCH("[0x80][0x0C]", "VD_DGAnsCastleOwnerChange"), nullptr, "castle owner change"},
    {0x0D, 24, true, 8, CS_MISMATCH("[0x80][0x0D]", "VD_DGAnsRegAttackGuild"), CastleRegAttackGuild,
     "attack-guild registration"},
    {0x0E, 10, true, 8, CS_MISMATCH("[0x80][0x0E]", "VD_DGAnsRestartCastleState"),
     AnswerCallsMember<g_CastleSiege, &CCastleSiege::ClearSiegeGuildLists>,
     "CCastleSiege::ClearSiegeGuildLists"},
    {0x0F, kC1Sub, false, -1, nullptr, VD_DGAnsMapSvrMsgMultiCast, "VD_DGAnsMapSvrMsgMultiCast"},
    {0x10, 32, true, 8, CS_MISMATCH("[0x80][0x10]", "VD_DGAnsRegGuildMark"), CastleRegGuildMark,
     "guild-mark registration"},
    {0x11, 10, true, 8, CS_MISMATCH("[0x80][0x11]", "VD_DGAnsGuildMarkReset"), nullptr, "guild-mark reset"},
    {0x12, 32, true, 8, CS_MISMATCH("[0x80][0x12]", "VD_DGAnsGuildSetGiveUp"), CastleGiveUp, "siege give-up"},
    {0x16, 10, true, 8, CS_MISMATCH("[0x80][0x16]", "VD_DGAnsNpcRemove"), nullptr, "NPC removal"},
    {0x17, 32, false, 4, nullptr, CastleSync, "castle synchronisation"},
    {0x18, 10, false, 8, CS_MISMATCH("[0x80][0x18]", "VD_DGAnsCastleTributeMoney"), CastleTributeMoney,
     "castle tribute money"},
    {0x19, 10, true, 8, CS_MISMATCH("[0x80][0x19]", "VD_DGAnsResetCastleTaxInfo"), CastleResetTaxInfo,
     "castle tax information reset"},
    {0x1A, 10, true, 8, CS_MISMATCH("[0x80][0x1A]", "VD_DGAnsResetSiegeGuildInfo"), nullptr,
     "siege guild information reset"},
    {0x1B, 10, true, 8, CS_MISMATCH("[0x80][0x1B]", "VD_DGAnsResetRegSiegeInfo"), nullptr,
     "siege registration reset"},
    {0x1F, kC1Sub, false, -1, nullptr, VD_DGAnsGlobalPostMultiCast, "VD_DGAnsGlobalPostMultiCast"},
};

void CastleSiegeAnswers(const uint8_t* frame, int size)
{
    for (const CastleRoute& route : kCastleRoutes)
    {
        if (route.sub != frame[3])
            continue;
        if (size < route.minSize)
        {
            LinkRefuseShortFrame(kLink, route.name, 0x80, size, route.minSize);
            return;
        }
        if (!CastleAnswerForUs(frame, route.castleWorldOnly, route.groupAt, route.mismatch))
            return;
        if (route.handler == nullptr)
            return;
        const LinkRoute probe{0x80, SubAt::Byte3, route.sub, route.sub, route.minSize, route.handler, route.name};
        if (!RunLinkProbe(kLink, probe))
            route.handler(frame, size);
        return;
    }
}

// 3. Castle answers 82-89: the castle-siege world of the answer's group only.
void CastleNpcInfo(const uint8_t* frame, int)
{
    CastleAnswerForUs(frame, true, 8, CS_MISMATCH("[0x82]", "VD_DGAnsCastleNpcInfo"));
}

void CastleFirstCreateNpc(const uint8_t* frame, int)
{
    if (!CastleAnswerForUs(frame, true, 8, CS_MISMATCH("[0x84]", "VD_DGAnsFirstCreateNPC")))
        return;
    if (ReadAt<int32_t>(frame, 4) == 1 && g_CastleSiege.DbNpcCreated == 0)
    {
        g_CastleSiege.CreateDbNPC();
        g_CastleSiege.DbNpcCreated = 1;
    }
}

// The guild lists of 86 and 88: count at byte 12, entries of entrySize bytes from byte 16.
bool GuildListFits(const uint8_t* frame, int size, int entrySize, uint8_t head, int& count)
{
    count = ReadAt<int32_t>(frame, 12);
    if (count < 0 || 16 + static_cast<int64_t>(count) * entrySize > size)
    {
        LinkRefuseShortFrame(kLink, "castle guild list", head, size, 16 + std::max(count, 0) * entrySize);
        return false;
    }
    return true;
}

void CastleGuildUnionInfo(const uint8_t* frame, int size)
{
    int count = 0;
    if (!CastleAnswerForUs(frame, true, 8, CS_MISMATCH("[0x86]", "VD_DGAnsCsGulidUnionInfo")) ||
        ReadAt<int32_t>(frame, 4) != 1 || !GuildListFits(frame, size, 12, 0x86, count))
        return;
    g_CastleSiege.MakeCsTotalGuildInfo(frame + 16, count);
}

void CastleSaveTotalGuildInfo(const uint8_t* frame, int)
{
    if (!CastleAnswerForUs(frame, true, 8, CS_MISMATCH("[0x87]", "VD_DGAnsCsSaveTotalGuildInfo")))
        return;
    g_CastleSiege.GuildListSaved = ReadAt<int32_t>(frame, 4) == 1 ? 1 : 0;
}

void CastleLoadTotalGuildInfo(const uint8_t* frame, int size)
{
    int count = 0;
    if (!CastleAnswerForUs(frame, true, 8, CS_MISMATCH("[0x88]", "VD_DGAnsCsLoadTotalGuildInfo")) ||
        ReadAt<int32_t>(frame, 4) != 1 || !GuildListFits(frame, size, 20, 0x88, count))
        return;
    g_CastleSiege.SetCsTotalGuildInfo(frame + 16, count);
}

void CastleNpcUpdate(const uint8_t* frame, int)
{
    if (!CastleAnswerForUs(frame, true, 8, CS_MISMATCH("[0x89]", "VD_DGAnsCastleNpcUpdate")))
        return;
    gLog.LogAdd("[CastleSiege] [0x89] VD_DGAnsCastleNpcUpdate() - Npc Data Update Result : '%s'",
                ReadAt<int32_t>(frame, 4) == 0 ? "FAIL" : "SUCCEED");
}

#undef CS_MISMATCH

// Arca battle answers (F8, C1).
void ArcaGuildJoinResult(const uint8_t* frame, int)
{
    const int index = ReadAt<uint16_t>(frame, 6);
    if (!gObjIsUserIndex(index))
        return;
    const uint8_t answer[5] = {0xC1, 5, 0xF8, 0x31, frame[4]};
    ClientPacketSend(index, answer, sizeof(answer));
}

void ArcaWinningGuildInfo(const uint8_t* frame, int size)
{
    const int count = std::clamp<int>(static_cast<int8_t>(frame[4]), 0, ARCA_OBELISKS);
    if (8 + count * 20 > size)
    {
        LinkRefuseShortFrame(kLink, "arca battle winning guilds", 0xF8, size, 8 + count * 20);
        return;
    }
    g_ArcaBattle.AddWinningGuildInfo(frame + 8, count);
}

void ArcaProcState(const uint8_t* frame, int)
{
    if (gConfigread.ServerType != SERVER_TYPE_OBELISK_WAR)
        g_ArcaBattle.State = frame[4];
    gLog.LogAdd("[ArcaBattle] ArcaBattle Proc State [%d]", frame[4]);
}

void ArcaMemberJoinResult(const uint8_t* frame, int)
{
    const int index = ReadAt<uint16_t>(frame, 4);
    if (!gObjIsUserIndex(index))
        return;
    const uint8_t answer[6] = {0xC1, 6, 0xF8, 0x42, static_cast<uint8_t>(frame[6] == 0 ? 2 : 0), frame[6]};
    ClientPacketSend(index, answer, sizeof(answer));
}

void ArcaMarkRegError(const uint8_t* frame, int)
{
    const int index = ReadAt<uint16_t>(frame, 4);
    if (!gObjIsUserIndex(index))
        return;
    const OBJECT_DATA& obj = gObj[index];
    const GUILD_DATA* guild = obj.lpUserData != nullptr ? obj.lpUserData->lpGuild : nullptr;
    gLog.LogAdd("[ArcaBattle][MarkReg] Error Mark Reg Ans [%s][%s][%s] ", obj.AccountID, obj.Name,
                guild != nullptr ? guild->Name : "");
}

void ArcaMarkRank(const uint8_t* frame, int size)
{
    g_ArcaBattle.DGAnsMarkRank(ReadAt<uint16_t>(frame, 4), frame[6], ReadAt<int32_t>(frame, 8), frame[12],
                               frame + 16, size - 16);
}

void AcheronGuardianPlay(const uint8_t* frame, int)
{
    if (gConfigread.ServerType != SERVER_TYPE_OBELISK_WAR)
        g_AcheronGuardianEvent.PlayFlag = frame[4];
    gLog.LogAdd("[AcheronGuardianEvent] Acheron Event Play [%d]", frame[4]);
}

const LinkRoute kArcaRoutes[] = {
    {0xF8, SubAt::C1Byte3, 0x2B, 0x2B, 8, DGAnsArcaBattleIsTopRank, "DGAnsArcaBattleIsTopRank"},
    {0xF8, SubAt::C1Byte3, 0x31, 0x31, 8, ArcaGuildJoinResult, "arca battle guild registration result"},
    {0xF8, SubAt::C1Byte3, 0x33, 0x33, 8, DGAnsArcaBattleGuildMemberJoin, "DGAnsArcaBattleGuildMemberJoin"},
    {0xF8, SubAt::C1Byte3, 0x35, 0x35, 8, DGAnsArcaBattleEnter, "DGAnsArcaBattleEnter"},
    {0xF8, SubAt::C1Byte3, 0x3A, 0x3A, 8, ArcaWinningGuildInfo, "CArcaBattle::AddWinningGuildInfo"},
    {0xF8, SubAt::C1Byte3, 0x40, 0x40, 5, ArcaProcState, "arca battle state"},
    {0xF8, SubAt::C1Byte3, 0x42, 0x42, 5, DGAnsArcaBattleJoinMemberUnder, "DGAnsArcaBattleJoinMemberUnder"},
    {0xF8, SubAt::C1Byte3, 0x44, 0x44, kC1Sub,
     AnswerToMember<g_ArcaBattle, &CArcaBattle::NotifyCancelLessGuildMember>,
     "CArcaBattle::NotifyCancelLessGuildMember"},
    {0xF8, SubAt::C1Byte3, 0x46, 0x46, 7, ArcaMemberJoinResult, "arca battle member registration result"},
    {0xF8, SubAt::C1Byte3, 0x48, 0x48, kC1Sub, AnswerCallsMember<g_ArcaBattle, &CArcaBattle::RemoveAllRewardGuildBuff>,
     "CArcaBattle::RemoveAllRewardGuildBuff"},
    {0xF8, SubAt::C1Byte3, 0x4C, 0x4C, kC1Sub, AnswerToMember<g_ArcaBattle, &CArcaBattle::DGAnsRewardGuildList>,
     "CArcaBattle::DGAnsRewardGuildList"},
    {0xF8, SubAt::C1Byte3, 0x4E, 0x4E, kC1Sub, AnswerToMember<g_ArcaBattle, &CArcaBattle::DGAnsMarkReg>,
     "CArcaBattle::DGAnsMarkReg"},
    {0xF8, SubAt::C1Byte3, 0x50, 0x50, 6, ArcaMarkRegError, "arca battle mark registration error"},
    {0xF8, SubAt::C1Byte3, 0x52, 0x52, 16, ArcaMarkRank, "CArcaBattle::DGAnsMarkRank"},
    {0xF8, SubAt::C1Byte3, 0xF1, 0xF1, 5, AcheronGuardianPlay, "acheron guardian play"},
    {0xF8, SubAt::C2Byte4, 0xFC, 0xFC, 8, ArcaBattleAllGuildMarkCounts, "all guild-mark counts"},
};

void ArcaBattleAnswers(const uint8_t* frame, int size)
{
    DispatchLinkFrame(kLink, kArcaRoutes, 0xF8, frame, size);
}

// The head table of the storage service's answers. The length of a row is what its handler reads; a
// handler that gets the whole frame checks its own record.
const LinkRoute kKsRoutes[] = {
    {0x00, SubAt::None, 0, 0, kC1Sub, KsServerLoginAnswer, "server log-in answer"},
    {0x01, SubAt::None, 0, 0, kC2Head, DGAnsCharList, "DGAnsCharList"},
    {0x04, SubAt::None, 0, 0, 56, DGAnsCharCreate, "DGAnsCharCreate"},
    {0x05, SubAt::None, 0, 0, 17, DGAnsCharDelete, "DGAnsCharDelete"},
    {0x06, SubAt::None, 0, 0, kC2Head, JGGetCharacterInfo, "JGGetCharacterInfo"},
    {0x08, SubAt::None, 0, 0, kC2Head, DGGetWarehouseList, "DGGetWarehouseList"},
    {0x0C, SubAt::None, 0, 0, sizeof(KsCharacterLinkMsg::CharacterMoveSaveResult), DGCharMoveSaveResult,
     "DGCharMoveSaveResult"},
    {0x0D, SubAt::None, 0, 0, sizeof(KsCharacterLinkMsg::SavesConfirm), DGSavesConfirmed, "DGSavesConfirmed"},
    {0x0F, SubAt::Byte3, 0x00, 0x00, kC1Sub, DGAnsGiftItemUseCount, "DGAnsGiftItemUseCount"},
    {0x0F, SubAt::Byte3, 0x02, 0x02, kC1Sub, DGAnsEvoCommand, "DGAnsEvoCommand"},
    {0x10, SubAt::None, 0, 0, 16, DGAnsWarehouseNotFound, "DGAnsWarehouseNotFound"},
    {0x14, SubAt::None, 0, 0, kC1Head, DGQuestMonKillInfoRecv, "DGQuestMonKillInfoRecv"},
    {0x17, SubAt::None, 0, 0, kC1Head, DGAnsVyrHelperData, "DGAnsVyrHelperData"},
    {0x18, SubAt::ByFrame, 0x00, 0x00, kC1Sub, DGCashShopPointRecv, "DGCashShopPointRecv"},
    {0x18, SubAt::ByFrame, 0x01, 0x01, kC1Sub, DGCashShopItemBuyRecv, "DGCashShopItemBuyRecv"},
    {0x18, SubAt::ByFrame, 0x02, 0x02, kC1Sub, DGCashShopItemGiftRecv, "DGCashShopItemGiftRecv"},
    {0x18, SubAt::ByFrame, 0x03, 0x03, kC1Sub, DGCashShopItemNumRecv, "DGCashShopItemNumRecv"},
    {0x18, SubAt::ByFrame, 0x04, 0x04, kC1Sub, DGCashShopItemUseRecv, "DGCashShopItemUseRecv"},
    {0x18, SubAt::ByFrame, 0x05, 0x05, kC1Sub, DGCashShopPeriodicItemRecv, "DGCashShopPeriodicItemRecv"},
    {0x18, SubAt::ByFrame, 0x06, 0x06, kC1Sub, DGCashShopRecievePointRecv, "DGCashShopRecievePointRecv"},
    {0x1A, SubAt::ByFrame, 0x00, 0x00, kC1Sub, DGLuckyCoinCountRecv, "DGLuckyCoinCountRecv"},
    {0x1A, SubAt::ByFrame, 0x01, 0x01, kC1Sub, DGLuckyCoinRegisterRecv, "DGLuckyCoinRegisterRecv"},
    {0x1A, SubAt::ByFrame, 0x02, 0x02, kC1Sub, DGLuckyCoinExchangeRecv, "DGLuckyCoinExchangeRecv"},
    {0x3E, SubAt::Byte3, 0x00, 0x00, 12, EvoMonsterBestScore, "evolving-monster best score"},
    {0x4C, SubAt::Byte3, 0x00, 0x00, kC1Sub, AnswerToMember<g_MineSystem, &CMineSystem::DGAnsModifyUPTUserInfo>,
     "CMineSystem::DGAnsModifyUPTUserInfo"},
    {0x4C, SubAt::Byte3, 0x01, 0x01, 24, MineUnfinishedReward, "CMineSystem::GiveRewardItemToUPTUser"},
    {0x4E, SubAt::Byte3, 0x21, 0x22, kC1Sub, nullptr, "companion answers not used"},
    {0x4E, SubAt::Byte3, 0x24, 0x24, kC1Sub, DGAnsPexiUseInfo, "DGAnsPexiUseInfo"},
    {0x4E, SubAt::Byte4, 0x20, 0x20, kC2Sub, DGAnsPexiPeriodItemInfo, "DGAnsPexiPeriodItemInfo"},
    {0x4F, SubAt::C1Byte3, 0x01, 0x01, kC1Sub, DGAnsVuziruvCaseAddItem, "DGAnsVuziruvCaseAddItem"},
    {0x4F, SubAt::C1Byte3, 0x02, 0x02, kC1Sub, DGAnsVuziruvCaseUseItem, "DGAnsVuziruvCaseUseItem"},
    {0x4F, SubAt::C2Byte4, 0x00, 0x00, kC2Sub, DGAnsVuziruvCaseList, "DGAnsVuziruvCaseList"},
    {0x52, SubAt::None, 0, 0, sizeof(ItemSerialAnswer), ItemSerialCreateRecv, "ItemSerialCreateRecv"},
    {0x56, SubAt::None, 0, 0, 20, PetItemInfoRecv, "PetItemInfoRecv"},
    {0x60, SubAt::None, 0, 0, kOptionDataAnswerSize, DGOptionDataRecv, "DGOptionDataRecv"},
    {0x6E, SubAt::C2Byte4, 0x00, 0x00, sizeof(KsChatBlockMsg::DGList), DG_ResLoadBlockChattingUser,
     "DG_ResLoadBlockChattingUser"},
    {0x6F, SubAt::Byte4, 0x00, 0x00, kC2Sub, DGAnsRestoreItemListInfo, "DGAnsRestoreItemListInfo"},
    {0x79, SubAt::Byte3, 0x03, 0x03, kC1Sub, PlayTimeEventInfo, "DGResLoadPlayTimeEventInfo"},
    {0x80, SubAt::Byte3, 0x00, 0x1F, kC1Sub, CastleSiegeAnswers, "castle-siege answers", true},
    {0x81, SubAt::None, 0, 0, kC1Head, VD_DGAnsCastleInitData, "VD_DGAnsCastleInitData"},
    {0x82, SubAt::None, 0, 0, 10, CastleNpcInfo, "castle NPC information"},
    {0x83, SubAt::None, 0, 0, kC1Head, VD_DGAnsAllGuildMarkRegInfo, "VD_DGAnsAllGuildMarkRegInfo"},
    {0x84, SubAt::None, 0, 0, 10, CastleFirstCreateNpc, "first creation of the castle NPCs"},
    {0x85, SubAt::None, 0, 0, kC1Head, VD_DGAnsCalcREgGuildList, "VD_DGAnsCalcREgGuildList"},
    {0x86, SubAt::None, 0, 0, 16, CastleGuildUnionInfo, "castle guild union information"},
    {0x87, SubAt::None, 0, 0, 10, CastleSaveTotalGuildInfo, "castle total guild information saved"},
    {0x88, SubAt::None, 0, 0, 16, CastleLoadTotalGuildInfo, "castle total guild information loaded"},
    {0x89, SubAt::None, 0, 0, 10, CastleNpcUpdate, "castle NPC update"},
    {0xB0, SubAt::None, 0, 0, 40, DGCrywolfSyncRecv, "DGCrywolfSyncRecv"},
    {0xB1, SubAt::None, 0, 0, 12, DGCrywolfInfoLoadRecv, "DGCrywolfInfoLoadRecv"},
    {0xB8, SubAt::Byte3, 0x01, 0x01, 24, CustomQuestValue, "custom-quest value"},
    {0xBC, SubAt::ByFrame, 0x10, 0x10, kC1Sub, DGAnsHuntingRecordInfo, "DGAnsHuntingRecordInfo"},
    {0xBC, SubAt::ByFrame, 0x12, 0x12, 13, HuntingRecordInfoUserOpen, "DGAnsHuntingRecordInfoUserOpen"},
    {0xBC, SubAt::ByFrame, 0x14, 0x14, kC1Sub, DGAnsHuntingRecordInfo_Current, "DGAnsHuntingRecordInfo_Current"},
    {0xBD, SubAt::Byte3, 0x02, 0x02, 33, KsAnsBloodCastleEnterCount, "KsAnsBloodCastleEnterCount"},
    {0xBE, SubAt::Byte3, 0x00, 0xFF, kC1Sub, LegacyEvents, "KsEventRelayCore"},
    {0xC2, SubAt::None, 0, 0, kWhisperRelaySize, DGWhisperOtherChannelRecv, "DGWhisperOtherChannelRecv"},
    {0xC3, SubAt::Byte3, 0x01, 0x01, 6, GroupServerCount, "server count of the map-server group"},
    {0xC3, SubAt::Byte3, 0x03, 0x03, kWhisperResponseSize, DGWhisperResponseRecv, "DGWhisperResponseRecv"},
    {0xC3, SubAt::Byte3, 0x04, 0x04, kDisconnectRelaySize, DGDisconnectOtherChannelRecv, "DGDisconnectOtherChannelRecv"},
    {0xCF, SubAt::None, 0, 0, kCharTransferAnswerSize, DGCharTransferResult, "DGCharTransferResult"},
    {0xD0, SubAt::C1Byte3, 0x01, 0x01, kC1Sub, AnswerToMember<gPeriodItemEx, &CPeriodItemEx::InsertAnswer>,
     "CPeriodItemEx::DGAnsInsertPeriodItem"},
    {0xD0, SubAt::C1Byte3, 0x02, 0x02, 11, PeriodItemDeleteAnswer, "period-item delete answer"},
    {0xD0, SubAt::C1Byte3, 0x04, 0x04, 12, PeriodItemListEnd, "end of the period-item list"},
    {0xD0, SubAt::C1Byte3, 0x05, 0x05, kC1Sub, AnswerToMember<gPeriodItemEx, &CPeriodItemEx::SelectItemList>,
     "CPeriodItemEx::DGAnsSelectPeriodItemList"},
    {0xD0, SubAt::C2Byte4, 0x03, 0x03, kC2Sub, AnswerToMember<gPeriodItemEx, &CPeriodItemEx::SetExpiredItemList>,
     "CPeriodItemEx::DGAnsExpiredItemList"},
    {0xD1, SubAt::None, 0, 0, kShopPointAnswerSize, DGInGameShopPointRecv, "DGInGameShopPointRecv"},
    {0xD4, SubAt::None, 0, 0, kC1Head, AnswerToMember<g_LuckyItemSystem, &CLuckyItemSystem::DGAnsLuckyItemList>,
     "DGAnsLuckyItemList"},
    {0xE0, SubAt::None, 0, 0, kC1Head, DGAnsPentagramJewelList, "DGAnsPentagramJewelList"},
    {0xE4, SubAt::Byte3, 0x03, 0x03, kC1Sub, DGAnsPeriodBuffSelect, "DGAnsPeriodBuffSelect"},
    {0xE5, SubAt::None, 0, 0, 8, ArcaBattleRegisteredMembers, "arca battle registered members"},
    {0xE6, SubAt::None, 0, 0, kC1Head, DGLoadEventInvenItem, "DGLoadEventInvenItem"},
    {0xE8, SubAt::Byte3, 0x00, 0x00, kC1Sub, AnswerToMember<g_VyrRummyMng, &CVyrRummyMng::DGAnsCardInfoLoad>,
     "CVyrRummyMng::DGAnsCardInfoLoad"},
    {0xE8, SubAt::Byte3, 0x20, 0x20, kC1Sub, AnswerToMember<g_BombHuntMng, &CBombHuntMng::DGAnsBombHuntLoad>,
     "CBombHuntMng::DGAnsBombHuntLoad"},
    {0xE9, SubAt::None, 0, 0, kC1Head, DGAnsPShopItemValueInfo, "DGAnsPShopItemValueInfo"},
    {0xEA, SubAt::ByFrame, 0x04, 0x04, kC1Sub, DGAnsSwitchMultiWarehouse, "DGAnsSwitchMultiWarehouse"},
    {0xEF, SubAt::Byte3, 0xFB, 0xFB, kC1Sub,
     AnswerToMember<g_EventMapPointIntegration, &EventMapPointIntegration::DGAnsEventMapEnterCount>,
     "DGAnsEventMapEnterCount"},
    {0xEF, SubAt::Byte3, 0xFE, 0xFE, kC1Sub,
     AnswerToMember<g_EventMapPointIntegration, &EventMapPointIntegration::DG_Ans_EventMapInfo>, "DG_Ans_EventMapInfo"},
    {0xF1, SubAt::None, 0, 0, kC1Head, DGLoadPexiInvenItem, "DGLoadPexiInvenItem"},
    {0xF3, SubAt::Byte3, 0x01, 0x01, 13, DGAnsUBFAccountUserInfo, "DGAnsUBFAccountUserInfo"},
    {0xF3, SubAt::Byte3, 0x02, 0x02, 12, UBFRegisterAccountUserResult, "UBFRegisterAccountUserResult"},
    {0xF3, SubAt::Byte3, 0x03, 0x03, 10, BattlefieldCharacterCopy, "battlefield character copy"},
    {0xF3, SubAt::Byte3, 0x05, 0x05, 9, DGAnsSetReceivedWinnerItem, "DGAnsSetReceivedWinnerItem"},
    {0xF3, SubAt::Byte3, 0x06, 0x06, 19, DGAnsUBFGetReward, "DGAnsUBFGetReward"},
    {0xF3, SubAt::Byte3, 0x07, 0x07, 10, BattlefieldCancel, "DGAnsCancelUnityBattleField"},
    {0xF5, SubAt::None, 0, 0, kC1Head,
     AnswerToMember<g_ChaosCastleFinal, &ChaosCastleFinal::DGAnsChaosCastleFinalRanking>,
     "DGAnsChaosCastleFinalRanking"},
    {0xF6, SubAt::None, 0, 0, kC1Head, DGAnsQuestExpUserInfo, "DGAnsQuestExpUserInfo"},
    {0xF8, SubAt::None, 0, 0, kC1Sub, ArcaBattleAnswers, "arca battle answers", true},
    {0xF9, SubAt::Byte3, 0x01, 0x01, 20, DGAns_ChaosCastle_KillPoint_Result, "DGAns_ChaosCastle_KillPoint_Result"},
    {0xF9, SubAt::Byte3, 0xA3, 0xA3, 12, DGAns_GetCCFPermission, "DGAns_GetCCFPermission"},
    {0xF9, SubAt::Byte3, 0xA4, 0xA4, 12, DGAnsCCFStageNotice, "DGAnsCCFStageNotice"},
    {0xFD, SubAt::C1Byte3, 0x00, 0x00, 10, DG_DSF_CanPartyEnter, "DG_DSF_CanPartyEnter"},
    {0xFD, SubAt::C1Byte3, 0x03, 0x03, 5, DevilSquareFinalStages, "devil square final stages"},
    {0xFD, SubAt::C1Byte3, 0x07, 0x07, 9, DG_DSF_GetReward, "DG_DSF_GetReward"},
    {0xFD, SubAt::C2Byte4, 0x05, 0x05, 7, DGAnsDSFGoFinalParty, "DGAnsDSFGoFinalParty"},
    {0xFF, SubAt::None, 0, 0, kC1Head, Diagnostic, "diagnostic"},
};
} // namespace

void KsProtocolCore(uint8_t headCode, const uint8_t* frame, int size)
{
    if (!StorageAnswerReachesAsker(frame, size))
        return;
    DispatchLinkFrame(kLink, kKsRoutes, headCode, frame, size);
}

std::span<const LinkRoute> KsAnswerRoutes()
{
    return kKsRoutes;
}
