#include "world/social/gens_system.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "platform/crt_random.h"
#include "platform/path.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/data/moments.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/box_grid.h"
#include "world/items/pentagram_item.h"
#include "world/wire/item_create.h"
#include "world/wire/links/quorin_save_queue.h"
#include "world/wire/service_link_sockets.h"
#include "world/objects/map.h"
#include "world/data/object_predicates.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"
#include "world/base/data_text.h"
#include "world/wire/client/notice_senders.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/buff_script_loader.h"
#include "world/objects/period_buffs.h"
#include "world/wire/client/party.h"

#include <pugixml.hpp>

#include <cstring>
#include <mutex>
#include <string>

GensSystem g_GensSystem;

namespace
{
constexpr int kMaxMap = 116;
constexpr int kOutlawBuff = 106;
constexpr int kConcealBuff = 18;
constexpr uint16_t kRewardDestination = 228;
constexpr int kThresholds[] = {500, 1500, 3000, 6000, 10000};

#pragma pack(push, 1)
// The requests to the extended storage service (head F8); bytes no field names stay zero.
struct GensInfoReq // 01 and 09
{
    PBMSG_HEAD2 h;
    char Name[11];
    uint8_t NumberH;
    uint8_t NumberL;
};
static_assert(sizeof(GensInfoReq) == 17);

struct GensJoinReq // 03
{
    PBMSG_HEAD2 h;
    char AccountID[11];
    char Name[11];
    uint8_t Influence;
    uint8_t Gap;
    int32_t GuildNumber;
    uint8_t NumberH;
    uint8_t NumberL;
};
static_assert(sizeof(GensJoinReq) == 34);

struct GensLeaveReq // 05
{
    PBMSG_HEAD2 h;
    char Name[11];
    uint8_t Gap;
    int32_t GuildNumber;
    uint8_t NumberH;
    uint8_t NumberL;
};
static_assert(sizeof(GensLeaveReq) == 22);

struct GensSaveReq // 07
{
    PBMSG_HEAD2 h;
    char Name[11];
    uint8_t Gap;
    uint32_t ContributePoint;
    int32_t GensClass;
};
static_assert(sizeof(GensSaveReq) == 24);

struct GensKillListReq // 08
{
    PBMSG_HEAD2 h;
    char AccountID[11];
    char Name[11];
    char KillNames[GENS_KILL_LIST][11];
    int32_t KillCounts[GENS_KILL_LIST];
};
static_assert(sizeof(GensKillListReq) == 176);

struct GensRewardReq // 0C
{
    PBMSG_HEAD2 h;
    char Name[11];
    uint8_t Gap;
    uint16_t NumberH;
    uint16_t NumberL;
    int32_t Influence;
};
static_assert(sizeof(GensRewardReq) == 24);

struct GensRewardDoneReq // 0E
{
    PBMSG_HEAD2 h;
    char Name[11];
};
static_assert(sizeof(GensRewardDoneReq) == 15);

// C1 18 F8 07: the user's own faction record.
struct PMSG_GENS_INFO
{
    PBMSG_HEAD2 h;
    uint8_t Influence;
    uint8_t Gap[3];
    int32_t GensRanking;
    int32_t GensClass;
    int32_t ContributePoint;
    int32_t NextContributePoint;
};
static_assert(sizeof(PMSG_GENS_INFO) == 24);

// C2 F8 05 with one entry: a viewport user's faction.
struct PMSG_GENS_VIEWPORT
{
    uint8_t c;
    uint8_t sizeH;
    uint8_t sizeL;
    uint8_t headcode;
    uint8_t subcode;
    uint8_t Count;
    uint8_t Influence;
    uint8_t NumberH;
    uint8_t NumberL;
    uint8_t Gap;
    int32_t GensRanking;
    int32_t GensClass;
    int32_t ContributePoint;
};
static_assert(sizeof(PMSG_GENS_VIEWPORT) == 22);

// C2 02 80 FA F8: the battle-zone maps and the warp list.
struct PMSG_GENS_BATTLE_ZONE
{
    uint8_t c;
    uint8_t sizeH;
    uint8_t sizeL;
    uint8_t headcode;
    uint8_t subcode;
    uint8_t Gap;
    uint16_t Maps[kMaxMap + 1];
    int32_t Warps[GENS_WARP_LIST];
};
static_assert(sizeof(PMSG_GENS_BATTLE_ZONE) == 640);
#pragma pack(pop)

bool StartsTrue(const char* text)
{
    return text != nullptr && (text[0] == '1' || text[0] == 't' || text[0] == 'T' || text[0] == 'y' || text[0] == 'Y');
}

// A user object whose user record is there.
bool IsUserWithRecord(const OBJECT_DATA* obj)
{
    return obj != nullptr && obj->Type == OBJ_USER && obj->lpUserData != nullptr;
}

void CopyName(char* to, const char* from)
{
    std::memcpy(to, from, strnlen(from, 10));
}

void SendText(const OBJECT_DATA* obj, int text)
{
    WorldNoticeText(obj->m_Index, text);
}

bool SendToService(const void* frame, int size)
{
    return wsQuorinLink.SendPacket(frame, size);
}

// Base points of a kill by the killer's level against the victim's: {gain, loss}.
std::pair<int, int> KillPoints(int difference)
{
    if (difference >= 51)
        return {1, 1};
    if (difference >= 31)
        return {2, 1};
    if (difference >= 11)
        return {3, 3};
    if (difference >= -10)
        return {5, 3};
    if (difference >= -50)
        return {6, 3};
    return {7, 3};
}
} // namespace

bool GensSystem::IsPlayingUser(const OBJECT_DATA* obj)
{
    return IsUserWithRecord(obj) && obj->Connected == PLAYER_PLAYING && obj->CloseCount < 0;
}

void GensSystem::Clear()
{
    BattleZoneMaps.clear();
    WarpList.fill(-1);
    RankingClasses = {};
}

void GensSystem::LoadData(const std::string& path)
{
    if (path.empty())
    {
        gLog.LogAdd("[ GensRanking ] - File load error : File Name Error");
        return;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.LogAdd("[ GensRanking ] - Can't Load %s (%s)", path.c_str(), result.description());
        return;
    }
    const pugi::xml_node root = doc.child("GensSystem");
    BlueVyrMode = StartsTrue(root.attribute("BlueVyrMode").as_string());
    InitialContributePoint = root.attribute("InitialContributePoint").as_int();
    AbusingPenaltyWarning = root.attribute("AbusingPenaltyWarning").as_int();
    AbusingPenaltyLimit = root.attribute("AbusingPenaltyLimit").as_int();
    AbusingResetTime = root.attribute("AbusingResetTime").as_int();
    PkPenaltyAddNeedZenMapMove = root.attribute("PkPenaltyAddNeedZenMapMove").as_int();
    DamageReduction = root.attribute("DamageReduction").as_int();
    const pugi::xml_node general = root.child("General");
    CanSeeOppositeGensChat = StartsTrue(general.attribute("CanSeeOppositeGensChat").as_string());
    CanJoinPartyWhileOppositeGens = StartsTrue(general.attribute("CanJoinPartyWhileOppositeGens").as_string());
    CanJoinGuildWhileOppositeGens = StartsTrue(general.attribute("CanJoinGuildWhileOppositeGens").as_string());
    CanJoinUnionWhileOppositeGens = StartsTrue(general.attribute("CanJoinUnionWhileOppositeGens").as_string());
    CanCreatePartyOnBattleZone = StartsTrue(general.attribute("CanCreatePartyOnBattleZone").as_string());
    GensAttackWarpDelay = general.attribute("GensAttackWarpDelay").as_int();

    Clear();
    for (pugi::xml_node gens : root.child("RankingSettings").children("Gens"))
    {
        const int number = gens.attribute("Class").as_int();
        if (number < 1 || number > GENS_RANKING_CLASSES)
        {
            gLog.LogAdd("Wrong Gens Class in %s file (%d)", path.c_str(), number);
            continue;
        }
        GensRankingClass& c = RankingClasses[static_cast<size_t>(number)];
        c.Class = number;
        c.ReqContributePoint = gens.attribute("ReqContributePoint").as_int();
        c.RankingPosition = gens.attribute("RankingPosition").as_int();
        c.RewardItemCat = static_cast<uint8_t>(gens.attribute("RewardItemCat").as_uint());
        c.RewardItemIndex = static_cast<uint16_t>(gens.attribute("RewardItemIndex").as_uint());
        c.RewardItemCount = gens.attribute("RewardItemCount").as_int();
    }
    const pugi::xml_node zones = root.child("BattleZoneSettings");
    for (pugi::xml_node map : zones.child("MapList").children("Map"))
    {
        const int number = map.attribute("Number").as_int();
        if (number < 0 || number > kMaxMap)
        {
            gLog.LogAdd("Wrong Map Number in %s file (%d)", path.c_str(), number);
            continue;
        }
        if (!StartsTrue(map.attribute("Enable").as_string()))
            continue;
        if (BattleZoneMaps.count(number) != 0)
        {
            gLog.LogAdd("BattleZone Map Number already exists (%s) (Map:%d)", path.c_str(), number);
            continue;
        }
        GensBattleZoneMap zone;
        zone.MapNumber = static_cast<int16_t>(number);
        zone.FamilyAccessType = static_cast<uint8_t>(map.attribute("FamilyAccessType").as_uint());
        const char* factions[2] = {"Davozor", "Vorova"};
        for (int f = 0; f < 2; ++f)
        {
            const pugi::xml_node node = map.child(factions[f]);
            GensFactionBonus& b = zone.Bonus[f];
            b.ExpBonus = node.attribute("ExpBonus").as_float();
            b.MLExpBonus = node.attribute("MLExpBonus").as_float();
            b.ItemDropBonus = node.attribute("ItemDropBonus").as_int();
            b.MLItemDropBonus = node.attribute("MLItemDropBonus").as_int();
            b.ExcItemDropBonus = node.attribute("ExcItemDropBonus").as_int();
            b.MLExcItemDropBonus = node.attribute("MLExcItemDropBonus").as_int();
        }
        BattleZoneMaps[number] = zone;
    }
    size_t warps = 0;
    for (pugi::xml_node warp : zones.child("WarpList").children("Warp"))
    {
        const int index = warp.attribute("Index").as_int();
        if (index < 0 || index >= GENS_WARP_LIST)
        {
            gLog.LogAdd("Wrong Warp Number in %s file (%d)", path.c_str(), index);
            continue;
        }
        if (warp.attribute("Enable").as_int() != 0 && warps < WarpList.size())
            WarpList[warps++] = index;
    }
    gLog.LogAdd("[ GensRanking ] - %s file is Loaded", path.c_str());
}

bool GensSystem::IsMapBattleZone(int map) const
{
    if (map < 0 || map > kMaxMap || gConfigread.NonPK != 0)
        return false;
    return BattleZoneMaps.count(map) != 0;
}

int GensSystem::GetUserInfluence(OBJECT_DATA* obj)
{
    if (!IsUserWithRecord(obj) || rules::IsBot(*obj))
        return 0;
    const int influence = obj->lpUserData->GensInfluence;
    if (influence < 0 || influence > 2)
    {
        gLog.LogAdd("[GensSystem] Error [%s][%s] GensInfluence [%d]", obj->AccountID, obj->Name, influence);
        return 0;
    }
    return influence;
}

bool GensSystem::IsRegisteredGens(OBJECT_DATA* obj)
{
    const int influence = GetUserInfluence(obj);
    return influence == GENS_INFLUENCE_DAVOZOR || influence == GENS_INFLUENCE_VOROVA;
}

void GensSystem::SetGensInfluence(OBJECT_DATA* obj, int influence)
{
    if (!IsUserWithRecord(obj) || rules::IsBot(*obj))
        return;
    if (influence == -1)
        influence = 0;
    if (influence < 0 || influence > 2)
    {
        gLog.LogAdd("[GensSystem] - Error - [%s][%s] Influence[%d] %s %d", obj->AccountID, obj->Name, influence,
                    __FILE__, __LINE__);
        return;
    }
    obj->lpUserData->GensInfluence = influence;
}

const char* GensSystem::GetGensInfluenceName(OBJECT_DATA* obj)
{
    switch (GetUserInfluence(obj))
    {
    case GENS_INFLUENCE_DAVOZOR:
        return "Davozor";
    case GENS_INFLUENCE_VOROVA:
        return "Vorova";
    default:
        return "NONE_INFLUENCE";
    }
}

bool GensSystem::IsPkEnableInBattleZone(OBJECT_DATA* attacker, OBJECT_DATA* target)
{
    if (attacker == nullptr || target == nullptr || !IsMapBattleZone(attacker->MapNumber))
        return true;
    if (attacker->Type == OBJ_USER && target->Type == OBJ_MONSTER)
        return true;
    const int mine = GetUserInfluence(attacker);
    if (target->Type != OBJ_USER || rules::IsBot(*target))
        return mine != 0;
    return mine != GetUserInfluence(target);
}

void GensSystem::ChatSendBattleZone(OBJECT_DATA* speaker, const uint8_t* message, int length)
{
    if (speaker == nullptr || speaker->WatcherList == nullptr || !IsMapBattleZone(speaker->MapNumber))
        return;
    const int mine = GetUserInfluence(speaker);
    const bool speakerOpen = (speaker->Authority & ~0x62) == 0;
    for (int i = 0; i < MAX_VIEWPORT; ++i)
    {
        const VIEWPORT_ENTRY& entry = speaker->WatcherList[i];
        if (entry.state == 0 || entry.type != OBJ_USER || !gObjIndexInRange(entry.index) ||
            entry.index == speaker->m_Index)
            continue;
        OBJECT_DATA* listener = &gObj[entry.index];
        if (GetUserInfluence(listener) == mine || speakerOpen || (listener->Authority & ~0x62) == 0 ||
            CanSeeOppositeGensChat != 0)
            ClientPacketSend(entry.index, message, length);
    }
}

int GensSystem::GetNextContributePoint(OBJECT_DATA* obj)
{
    if (!IsUserWithRecord(obj))
        return -2;
    if (GetUserInfluence(obj) == 0)
        return -1;
    const int points = obj->lpUserData->ContributePoint;
    for (int threshold : kThresholds)
        if (points < threshold)
            return threshold - points;
    return -2;
}

int GensSystem::CheckKillList(OBJECT_DATA* killer, const char* victimName)
{
    if (!IsUserWithRecord(killer) || victimName == nullptr)
        return 0;
    USER_DATA& u = *killer->lpUserData;
    std::scoped_lock guard(lock_);
    for (int slot = 0; slot < GENS_KILL_LIST; ++slot)
    {
        if (std::strncmp(u.KillListName[slot], victimName, 10) != 0 || u.KillListName[slot][0] == '\0')
            continue;
        const int count = ++u.KillListCount[slot];
        if (count < AbusingPenaltyWarning)
            return 0;
        if (count >= AbusingPenaltyLimit)
        {
            SendText(killer, 371);
            GDReqSaveContribution(killer);
            return 1;
        }
        const std::string text = FillDataText(gLanguage.GetText(372), {std::to_string(AbusingPenaltyWarning),
                                                                        std::to_string(AbusingPenaltyLimit)});
        GCNoticeSend(text.c_str(), killer->m_Index, 1);
        return 0;
    }
    // the stored next slot may come from an abuse record of any length
    const int slot = u.KillListNext >= 0 && u.KillListNext < GENS_KILL_LIST ? u.KillListNext : 0;
    std::memset(u.KillListName[slot], 0, sizeof(u.KillListName[slot]));
    CopyName(u.KillListName[slot], victimName);
    u.KillListCount[slot] = 1;
    u.KillListNext = slot + 1 >= GENS_KILL_LIST ? 0 : slot + 1;
    for (int s = 0; s < GENS_KILL_LIST; ++s)
        if (u.KillListName[s][0] != '\0')
            gLog.LogAdd("[GensSystem] Abusing List [%s][%s] KillUserName[%s] Cnt[%d]", killer->AccountID,
                        killer->Name, u.KillListName[s], u.KillListCount[s]);
    return 0;
}

void GensSystem::AddContributePoint(OBJECT_DATA* killer, OBJECT_DATA* victim)
{
    if (!IsUserWithRecord(killer) || !IsUserWithRecord(victim) || !IsMapBattleZone(killer->MapNumber) ||
        !IsMapBattleZone(victim->MapNumber))
        return;
    const int killerInfluence = GetUserInfluence(killer);
    const int victimInfluence = GetUserInfluence(victim);
    if (killerInfluence == 0 || victimInfluence == 0)
        return;
    if (killerInfluence == victimInfluence)
    {
        gLog.LogAdd("[GensSystem] - Error NONE_INFLUENCE - %s Line: %d", __FILE__, __LINE__);
        return;
    }
    if (CheckKillList(killer, victim->Name) == 1)
        return;
    USER_DATA& k = *killer->lpUserData;
    USER_DATA& v = *victim->lpUserData;
    if (v.ContributePoint == 0 && k.ContributePoint > 0)
        return;
    const auto [gain, loss] = KillPoints(killer->Level - victim->Level);
    const int classGap = k.GensClass - v.GensClass;
    if (classGap == 1)
        return;
    int bonus = 0;
    if (classGap == 2)
        bonus = k.GensClass >= 9 ? 2 : 4;
    else if (classGap >= 3)
        bonus = k.GensClass >= 9 ? 3 : 5;
    if (k.GensClass > 9 && gain + bonus >= GetNextContributePoint(killer))
        SendText(killer, 369);
    k.ContributePoint += gain;
    GDReqSaveContribution(killer);
    v.ContributePoint = v.ContributePoint > loss ? v.ContributePoint - loss : 0;
    GDReqSaveContribution(victim);
    gLog.LogAdd("[GensSystem] [%s][%s] Add ContributePoint[%d] - Result : Lv [%d] GensName [%s] / Lv [%d] GensName [%s]",
                killer->AccountID, killer->Name, gain, killer->Level, GetGensInfluenceName(killer), victim->Level,
                GetGensInfluenceName(victim));
    gLog.LogAdd("[GensSystem] [%s][%s] Sub ContributePoint[%d] - Result : Lv [%d] GensName [%s] / Lv [%d] GensName [%s]",
                victim->AccountID, victim->Name, loss, victim->Level, GetGensInfluenceName(victim), killer->Level,
                GetGensInfluenceName(killer));
    if (bonus > 0)
    {
        k.ContributePoint += bonus;
        GDReqSaveContribution(killer);
        SendText(killer, 370);
        gLog.LogAdd("[GensSystem] [%s][%s] Add BonusCP[%d] - Result : Lv [%d] GensName [%s] / Lv [%d] GensName [%s]",
                    killer->AccountID, killer->Name, bonus, killer->Level, GetGensInfluenceName(killer),
                    victim->Level, GetGensInfluenceName(victim));
    }
}

void GensSystem::KillListTick(OBJECT_DATA* obj)
{
    if (!IsUserWithRecord(obj) || AbusingResetTime <= 0)
        return;
    USER_DATA& u = *obj->lpUserData;
    const uint64_t now = GetTickCount64();
    if (GetUserInfluence(obj) == 0)
    {
        u.KillListTime = now;
        return;
    }
    if (now - u.KillListTime < static_cast<uint64_t>(AbusingResetTime) * 60000)
        return;
    std::scoped_lock guard(lock_);
    for (auto& name : u.KillListName)
        std::memset(name, 0, sizeof(name));
    std::memset(u.KillListCount, 0, sizeof(u.KillListCount));
    u.KillListNext = 0;
    u.KillListTime = now;
}

float GensSystem::GetBattleZoneExpBonus(OBJECT_DATA* obj)
{
    if (!IsUserWithRecord(obj) || rules::IsBot(*obj))
        return 0;
    const int influence = GetUserInfluence(obj);
    if (influence == 0 || !IsMapBattleZone(obj->MapNumber))
        return 0;
    const GensFactionBonus& b = BattleZoneMaps.at(obj->MapNumber).Bonus[influence - 1];
    return obj->Level >= 400 && obj->ChangeUp >= 2 ? b.MLExpBonus : b.ExpBonus;
}

bool GensSystem::IsMapAccessible(OBJECT_DATA* obj, int map)
{
    if (!IsUserWithRecord(obj) || rules::IsBot(*obj) || obj->lpUserData->GensRegistered == 0)
        return false;
    const int influence = GetUserInfluence(obj);
    const auto zone = BattleZoneMaps.find(map);
    if (influence == 0 || zone == BattleZoneMaps.end())
        return false;
    return zone->second.FamilyAccessType == 0 || zone->second.FamilyAccessType == influence;
}

void GensSystem::LeavePartyInBattleZone(OBJECT_DATA* obj)
{
    if (!IsUserWithRecord(obj) || CanCreatePartyOnBattleZone != 0 || obj->lpUserData->PartyMatchingRegistered != 0)
        return;
    if (obj->PartyNumber < 0 || !gParty.IsParty(obj->PartyNumber))
        return;
    const int slot = gParty.GetMemberSlot(obj->PartyNumber, obj->m_Index, obj->DBNumber);
    if (slot >= 0)
    {
        const uint8_t leave[4] = {0xC1, 0x04, 0x43, static_cast<uint8_t>(slot)};
        gMomentPartyLeaveAsked.Raise(leave, sizeof(leave), obj->m_Index, false);
    }
    const uint8_t result[4] = {0xC1, 0x04, 0x41, 7};
    ClientPacketSend(obj->m_Index, result, sizeof(result));
}

namespace
{
// The outlaw level that counts for the penalties: the party's while in one.
int OutlawLevel(const OBJECT_DATA* obj)
{
    return obj->PartyNumber >= 0 && gParty.IsParty(obj->PartyNumber) ? gParty.GetPartyPkLevel(obj->PartyNumber)
                                                                     : obj->PkLevel;
}

bool KeptOnDeath(int code)
{
    return (code >= 12 * 512 + 200 && code <= 12 * 512 + 220) || (code % 512 >= 306 && code % 512 <= 310) ||
           gPentagramSystem.IsErrtel(code);
}
} // namespace

void GensSystem::UserDieItemDrop(OBJECT_DATA* obj)
{
    if (!BlueVyrMode || !IsUserWithRecord(obj) || IsMapBattleZone(obj->MapNumber) || OutlawLevel(obj) < 4 ||
        obj->pInventory == nullptr)
        return;
    for (int position = 12; position <= 203; ++position)
    {
        const CItem& item = obj->pInventory[position];
        if (!item.IsItem() || KeptOnDeath(item.m_Code))
            continue;
        const std::string name = ItemAttribute[item.m_Code].Name;
        const uint8_t drop[6] = {0xC1, 0x06, 0x23, static_cast<uint8_t>(obj->X), static_cast<uint8_t>(obj->Y),
                                 static_cast<uint8_t>(position)};
        if (gMomentItemDropAsked.Ask(drop, sizeof(drop), obj->m_Index, 1).value_or(0) == 1)
            gLog.LogAdd("[GensSystem] [%s][%s] User Die Item Drop [%s]", obj->AccountID, obj->Name, name.c_str());
        return;
    }
}

void GensSystem::PkPenaltyDropZen(OBJECT_DATA* obj)
{
    if (!BlueVyrMode || !IsUserWithRecord(obj) || IsMapBattleZone(obj->MapNumber) || OutlawLevel(obj) < 5 ||
        obj->Money < 1)
        return;
    if (platform::rand() % 30 != 0)
        return;
    const int drop = static_cast<int>(static_cast<int64_t>(obj->Money) * 3 / 100);
    if (obj->MapNumber < MAX_NUMBER_MAP)
        MapC[obj->MapNumber].PlaceMoney(static_cast<uint32_t>(drop), obj->X, obj->Y, obj->m_Index);
    gLog.LogAdd("[GensSystem] [%s][%s] PkPenalty DropZen Money[%d] DropMoney[%d]", obj->AccountID, obj->Name,
                obj->Money, drop);
    obj->Money = obj->Money > drop ? obj->Money - drop : 0;
    GCMoneySend(obj->m_Index, static_cast<uint32_t>(obj->Money));
}

void GensSystem::PkPenaltyBuff(OBJECT_DATA* obj)
{
    if (!BlueVyrMode || !IsUserWithRecord(obj) || IsMapBattleZone(obj->MapNumber) || obj->PkLevel <= 4)
        return;
    const PeriodBuffInfo* record = gBuffScriptLoader.GetPeriodBuffData(kOutlawBuff);
    if (record == nullptr)
        return;
    gObjAddPeriodBuffEffect(obj, record, record->Duration);
    PeriodBuffStoreRecord stored;
    stored.BuffIndex = kOutlawBuff;
    stored.EffectType1 = record->EffectType1;
    stored.EffectType2 = record->EffectType2;
    stored.Duration = record->Duration;
    GDReqPeriodBuffInsert(obj, stored);
}

bool GensSystem::GiveRankingReward(OBJECT_DATA* obj, int gensClass)
{
    if (!IsUserWithRecord(obj) || gensClass < 1 || gensClass > GENS_RANKING_CLASSES || obj->pInventoryMap == nullptr)
        return false;
    const GensRankingClass& c = RankingClasses[static_cast<size_t>(gensClass)];
    const int code = c.RewardItemCat > 31 || c.RewardItemIndex > 511 ? -1 : c.RewardItemCat * 512 + c.RewardItemIndex;
    if (code < 0 || ItemAttribute[code].Loaded == 0 || c.RewardItemCount <= 0)
        return false;
    int free = 0;
    for (int cell = 0; cell < 64; ++cell)
        free += obj->pInventoryMap[cell] == GRID_FREE ? 1 : 0;
    if (free < c.RewardItemCount)
        return false;
    for (int n = 0; n < c.RewardItemCount; ++n)
        ItemCreate(obj->m_Index, kRewardDestination, 0, 0, code, 0, 0, 0, 0, 0, -1, 0, 0, 0, nullptr, 0);
    return true;
}

bool GensSystem::IsBattleZoneWarp(int warp) const
{
    for (int32_t listed : WarpList)
        if (listed >= 0 && listed == warp)
            return true;
    return false;
}

// F8 01 and F8 09 carry the same name and index.
int GensSystem::SendNameAndIndex(OBJECT_DATA* obj, uint8_t sub)
{
    if (!IsPlayingUser(obj))
        return 0;
    GensInfoReq m = {};
    m.h.set(0xF8, sub, sizeof(m));
    CopyName(m.Name, obj->Name);
    m.NumberH = static_cast<uint8_t>(obj->m_Index >> 8);
    m.NumberL = static_cast<uint8_t>(obj->m_Index);
    return SendToService(&m, sizeof(m)) ? 1 : 0;
}

int GensSystem::GDReqGensInfo(OBJECT_DATA* obj)
{
    return SendNameAndIndex(obj, 0x01);
}

int GensSystem::GDReqAbusingInfo(OBJECT_DATA* obj)
{
    return SendNameAndIndex(obj, 0x09);
}

int GensSystem::GDReqJoinGens(OBJECT_DATA* obj, int influence)
{
    if (!IsPlayingUser(obj))
        return 0;
    GensJoinReq m = {};
    m.h.set(0xF8, 0x03, sizeof(m));
    CopyName(m.AccountID, obj->AccountID);
    CopyName(m.Name, obj->Name);
    m.Influence = static_cast<uint8_t>(influence);
    m.GuildNumber = obj->lpUserData->GuildNumber > 0 ? obj->lpUserData->GuildNumber : 0;
    m.NumberH = static_cast<uint8_t>(obj->m_Index >> 8);
    m.NumberL = static_cast<uint8_t>(obj->m_Index);
    return SendToService(&m, sizeof(m)) ? 1 : 0;
}

int GensSystem::GDReqLeaveGens(OBJECT_DATA* obj)
{
    if (!IsPlayingUser(obj))
        return 0;
    GensLeaveReq m = {};
    m.h.set(0xF8, 0x05, sizeof(m), 0xC3);
    CopyName(m.Name, obj->Name);
    m.GuildNumber = obj->lpUserData->GuildNumber > 0 ? obj->lpUserData->GuildNumber : 0;
    m.NumberH = static_cast<uint8_t>(obj->m_Index >> 8);
    m.NumberL = static_cast<uint8_t>(obj->m_Index);
    return SendToService(&m, sizeof(m)) ? 1 : 0;
}

int GensSystem::GDReqSaveContribution(OBJECT_DATA* obj)
{
    if (!IsUserWithRecord(obj) || GetUserInfluence(obj) == 0)
        return 0;
    GensSaveReq m = {};
    m.h.set(0xF8, 0x07, sizeof(m));
    CopyName(m.Name, obj->Name);
    m.ContributePoint = static_cast<uint32_t>(obj->lpUserData->ContributePoint);
    m.GensClass = obj->lpUserData->GensClass;
    return QuorinSaveSend(&m, sizeof(m), obj->Name, obj->AccountID) ? 1 : 0;
}

int GensSystem::GDReqSaveKillList(OBJECT_DATA* obj)
{
    // The save stores the whole list in place of the stored one: only a list that was loaded.
    if (!IsUserWithRecord(obj) || obj->lpUserData->GensKillListLoaded == 0)
        return 0;
    GensKillListReq m = {};
    m.h.set(0xF8, 0x08, sizeof(m));
    CopyName(m.AccountID, obj->AccountID);
    CopyName(m.Name, obj->Name);
    {
        std::scoped_lock guard(lock_);
        for (int slot = 0; slot < GENS_KILL_LIST; ++slot)
        {
            CopyName(m.KillNames[slot], obj->lpUserData->KillListName[slot]);
            m.KillCounts[slot] = obj->lpUserData->KillListCount[slot];
        }
    }
    return QuorinSaveSend(&m, sizeof(m), obj->Name, obj->AccountID) ? 1 : 0;
}

int GensSystem::GDReqGensReward(OBJECT_DATA* obj, uint8_t value)
{
    if (!IsPlayingUser(obj))
        return 0;
    GensRewardReq m = {};
    m.h.set(0xF8, 0x0C, sizeof(m));
    CopyName(m.Name, obj->Name);
    m.NumberH = static_cast<uint16_t>(obj->m_Index >> 8);
    m.NumberL = static_cast<uint16_t>(obj->m_Index & 0xFF);
    m.Influence = value;
    return SendToService(&m, sizeof(m)) ? 1 : 0;
}

int GensSystem::GDReqGensRewardComplete(OBJECT_DATA* obj)
{
    if (!IsUserWithRecord(obj))
        return 0;
    GensRewardDoneReq m = {};
    m.h.set(0xF8, 0x0E, sizeof(m));
    CopyName(m.Name, obj->Name);
    return SendToService(&m, sizeof(m)) ? 1 : 0;
}

void GensSystem::GCSendGensInfo(OBJECT_DATA* obj)
{
    if (!IsPlayingUser(obj))
        return;
    PMSG_GENS_INFO m = {};
    m.h.set(0xF8, 0x07, sizeof(m));
    m.Influence = static_cast<uint8_t>(GetUserInfluence(obj));
    m.GensRanking = obj->lpUserData->GensRanking;
    m.GensClass = obj->lpUserData->GensClass;
    m.ContributePoint = obj->lpUserData->ContributePoint;
    m.NextContributePoint = GetNextContributePoint(obj);
    ClientPacketSend(obj->m_Index, &m, sizeof(m));
}

void GensSystem::GCSendGensInfluenceViewport(OBJECT_DATA* obj)
{
    if (!IsPlayingUser(obj))
        return;
    if ((obj->Authority & 0x20) != 0 && gObjHasBuffEffect(obj, kConcealBuff))
        return;
    PMSG_GENS_VIEWPORT m = {};
    m.c = 0xC2;
    m.sizeH = 0;
    m.sizeL = sizeof(m);
    m.headcode = 0xF8;
    m.subcode = 0x05;
    m.Count = 1;
    m.Influence = static_cast<uint8_t>(GetUserInfluence(obj));
    m.NumberH = static_cast<uint8_t>(obj->m_Index >> 8);
    m.NumberL = static_cast<uint8_t>(obj->m_Index);
    m.GensRanking = obj->lpUserData->GensRanking;
    m.GensClass = obj->lpUserData->GensClass;
    m.ContributePoint = obj->lpUserData->ContributePoint;
    if (obj->WatcherList == nullptr)
        return;
    for (int i = 0; i < MAX_VIEWPORT; ++i)
    {
        const VIEWPORT_ENTRY& entry = obj->WatcherList[i];
        if (entry.state != 0 && entry.type == OBJ_USER && entry.index != obj->m_Index)
            ClientPacketSend(entry.index, &m, sizeof(m));
    }
}

void GensSystem::GCSendBattleZoneData(OBJECT_DATA* obj)
{
    if (obj == nullptr || obj->Type != OBJ_USER)
        return;
    PMSG_GENS_BATTLE_ZONE m = {};
    m.c = 0xC2;
    m.sizeH = static_cast<uint8_t>(sizeof(m) >> 8);
    m.sizeL = static_cast<uint8_t>(sizeof(m) & 0xFF);
    m.headcode = 0xFA;
    m.subcode = 0xF8;
    for (int32_t& warp : m.Warps)
        warp = -1;
    if (gConfigread.NonPK == 0)
    {
        for (const auto& [map, zone] : BattleZoneMaps)
            m.Maps[map] = static_cast<uint16_t>(map);
        for (size_t i = 0; i < WarpList.size(); ++i)
            m.Warps[i] = WarpList[i];
    }
    ClientPacketSend(obj->m_Index, &m, sizeof(m));
}

std::optional<EventSaysYes> GensIsBattleZoneMap(int map)
{
    return YesWhen(g_GensSystem.IsMapBattleZone(map));
}

std::optional<int> GensFactionOf(OBJECT_DATA& obj)
{
    return g_GensSystem.GetUserInfluence(&obj);
}

std::optional<EventSaysYes> GensOpensBattleZone(OBJECT_DATA& obj, int map)
{
    return YesWhen(g_GensSystem.IsMapAccessible(&obj, map));
}

std::optional<int> GensBattleZoneStaySeconds()
{
    return g_GensSystem.GensAttackWarpDelay;
}

std::optional<EventSaysYes> GensIsBattleZoneWarp(int warp)
{
    return YesWhen(g_GensSystem.IsBattleZoneWarp(warp));
}

std::optional<int> GensPartyJoinRefusal(OBJECT_DATA& owner, OBJECT_DATA& joiner)
{
    if (g_GensSystem.CanCreatePartyOnBattleZone == 0 &&
        (g_GensSystem.IsMapBattleZone(owner.MapNumber) || g_GensSystem.IsMapBattleZone(joiner.MapNumber)))
        return 533;
    if (g_GensSystem.CanJoinPartyWhileOppositeGens == 0 &&
        g_GensSystem.GetUserInfluence(&owner) != g_GensSystem.GetUserInfluence(&joiner))
        return 288;
    return std::nullopt;
}
