// The penalties of a dying player and the recovery of a kill.
#include "world/objects/death_penalty.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/objects/equipment_access.h"
#include "world/data/moments.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/data/world_state.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/data/experience.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/npc_talk_count.h"
#include "world/data/object_predicates.h"
#include "world/objects/object_queries.h"
#include "world/data/rule_values.h"
#include "world/objects/target_queries.h"
#include "world/data/object_table.h"
#include "world/objects/player_records.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/notice_senders.h"
#include "world/objects/buff_operations.h"
#include "world/wire/client/party.h"
#include "world/data/value_ranges.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace
{
constexpr int kBuffRemovedOnDeath = 6;
constexpr int kBuffKeepsExperience = 99;
constexpr int kBuffKeepsItems = 100;
constexpr int kAuthorityNoPenalty = 16;
constexpr uint32_t kPenaltyNoItemLoss = 4 | 8;
constexpr int kTextMonsterKilledYou = 335;
constexpr int kTextPkKillNotice = 865;
constexpr int kTextGensKillNotice = 866;
constexpr int kLowestPenaltyLevel = 10; // levels up to this lose no experience and no zen
constexpr int kEquipmentTries = 24;
constexpr int kBagTries = 225;
constexpr int kFirstBagSlot = 12;

using rules::IsUser;

// Map 34 while crywolf is in state 4 on the castle-siege world: nothing is lost there.
bool CrywolfSparesDeath(const OBJECT_DATA& o)
{
    return rules::IsCastleSiegeServer() && o.MapNumber == 34 && gWorldState.crywolf.EventState == 4;
}

void StopAutomaticPlay(OBJECT_DATA& o)
{
    o.MacroActive = 0;
    o.AutoAttackOn = 0;
    if (o.OffLevel != 0)
        o.OffLevel = 0;
}

// True when an event map or a rule ends the penalties before anything is lost.
bool EventEndsPenalty(OBJECT_DATA& v, OBJECT_DATA& k)
{
    if (gMomentPenaltyExemption.Ask(v, k))
        return true;
    return (v.Authority & kAuthorityNoPenalty) != 0 || (k.Authority & kAuthorityNoPenalty) != 0;
}

void LogDeath(OBJECT_DATA& v, OBJECT_DATA& k)
{
    if (!IsUser(k))
    {
        GCChatTargetSend(k.m_Index, gLanguage.GetText(kTextMonsterKilledYou), v.m_Index);
        gLog.LogAdd("[%s][%s] Killed [%s][%s] Pos:(%d,%d,%d)", v.AccountID, v.Name, "Monster", k.Name,
                    v.MapNumber.Value(), v.X.Value(), v.Y.Value());
        return;
    }
    gLog.LogAdd("[%s][%s] (PkLevel = %d) Killed [%s][%s] (PkLevel = %d) Pos:(%d,%d,%d)", k.AccountID, k.Name, k.PkLevel,
                v.AccountID, v.Name, v.PkLevel, v.MapNumber.Value(), v.X.Value(), v.Y.Value());
    gLog.LogAdd("Killed by User State Victim:[%s][%s], Murderer:[%s][%s], Dead State (Duel:%d, GuildWar:%d, "
                "SeldDefense:%d, GensWar:%d)",
                v.AccountID, v.Name, k.AccountID, k.Name, gObjIsDuelPair(v.m_Index, k.m_Index) ? 1 : 0,
                gObjIsGuildWarOpponent(&v, &k) ? 1 : 0, gObjHasSelfDefenseEntry(&k, v.m_Index) ? 1 : 0,
                gMomentBattleZoneMap.Ask(v.MapNumber) ? 1 : 0);
}

void AnnouncePlayerKill(OBJECT_DATA& v, OBJECT_DATA& k)
{
    int text = 0;
    if (gObjHasSelfDefenseEntry(&k, v.m_Index) && gConfigArdo.EnableNoticePkKill == 1)
        text = kTextPkKillNotice;
    else if (gMomentBattleZoneMap.Ask(v.MapNumber) && gConfigArdo.EnableNoticeGensKill == 1)
        text = kTextGensKillNotice;
    if (text != 0)
        NoticeSendToAll(1, 0, 0, 0, 0, 0, "%s", FillTextNames(text, {k.Name, v.Name}).c_str());
    gMomentPlayerKillAnnounced.Raise(k, v);
}

bool LosesItem(OBJECT_DATA& v, OBJECT_DATA& k)
{
    const int rate = GetItemDropRate(v.PkLevel, IsUser(k) ? 1 : 0);
    const bool roll = platform::rand() % 100 < rate;
    if ((v.Penalty & kPenaltyNoItemLoss) != 0 || gObjIsDuelPair(v.m_Index, k.m_Index) ||
        gObjHasBuffEffect(&v, kBuffKeepsItems) || CrywolfSparesDeath(v) ||
        (v.lpUserData != nullptr && v.lpUserData->LastManStandingEntry == 1))
        return false;
    return roll;
}

bool IsPentagramLike(int code)
{
    const int category = ItemCategory(code);
    const int index = ItemIndex(code);
    return (category == 12 && IsInRange(index, 200, 220)) || IsInRange(index, 306, 310) ||
           gMomentErrtelCode.Ask(code);
}

bool MayLoseEquipment(const CItem& item)
{
    return item.IsItem() && item.m_Level < gConfigread.MaxItemLevelDrop && item.m_Harmony == 0 &&
           !gMomentCashItem.Ask(item.m_Code);
}

bool MayLoseBagItem(const CItem& item)
{
    if (!item.IsItem() || item.m_Level > gConfigread.MaxItemLevelDrop || item.m_Harmony != 0 ||
        gMomentCashItem.Ask(item.m_Code))
        return false;
    if (item.m_Code == ItemCode(13, 20) && (item.m_Level == 1 || item.m_Level == 2))
        return false;
    return !IsPentagramLike(item.m_Code);
}

// The forced drop of one inventory position to the victim's cell; true when it was thrown.
bool Throw(OBJECT_DATA& v, int position)
{
    const uint8_t request[6] = {0xC1, 0x06, 0x23, static_cast<uint8_t>(v.X), static_cast<uint8_t>(v.Y),
                                static_cast<uint8_t>(position)};
    return gMomentItemDropAsked.Ask(request, sizeof(request), v.m_Index, 1).value_or(0) == 1;
}

void DropItemOnDeath(OBJECT_DATA& v)
{
    if (v.pInventory == nullptr)
        return;
    if (v.PkLevel > PK_LEVEL_COMMONER)
        for (int i = 0; i < kEquipmentTries; ++i)
        {
            const int position = platform::rand() % EQUIP_COUNT;
            if (MayLoseEquipment(v.pInventory[position]) && Throw(v, position))
                return;
        }
    for (int i = 0; i < kBagTries; ++i)
    {
        const int position = kFirstBagSlot + platform::rand() % (INVENTORY_SIZE - kFirstBagSlot);
        const CItem& item = v.pInventory[position];
        if (!MayLoseBagItem(item))
            continue;
        const std::string name = IsValidItemCode(item.m_Code) ? ItemAttribute[item.m_Code].Name : "";
        if (Throw(v, position))
        {
            gLog.LogAdd("[%s][%s] User Die Item Drop, ItemName:%s", v.AccountID, v.Name, name.c_str());
            return;
        }
    }
}

void LoseExperience(OBJECT_DATA& v)
{
    const bool master = gObjIsMasterLevel(v);
    const int64_t start = master ? gMomentMasterLevelExp.Ask(v.mLevel).value_or(0)
                                 : gObjLevelExperience(v.Level - 1);
    const int64_t next = master ? gMomentMasterLevelExp.Ask(v.mLevel + 1).value_or(0)
                                : gObjLevelExperience(v.Level);
    int rate = 0;
    if (v.Level > kLowestPenaltyLevel)
        rate = GetExpDecreaseRate(gObjEffectivePkLevel(v), v.Level + v.mLevel);
    int64_t loss = std::max<int64_t>(next - start, 0) * rate / 1000;
    if (CrywolfSparesDeath(v))
        loss = 0;
    if (gObjHasBuffEffect(&v, kBuffKeepsExperience))
        return;
    const int64_t before = master ? v.mlExperience : static_cast<int64_t>(v.Experience);
    const int64_t after = std::max(before - loss, start);
    if (master)
        v.mlExperience = after;
    else
        v.Experience = static_cast<uint32_t>(after);
    gLog.LogAdd("[%s][%s] Death reduces Experience %lld - %lld", v.AccountID, v.Name, static_cast<long long>(before),
                static_cast<long long>(loss));
}

// The zen loss: a percent of the amount, never below 0.
int32_t ZenLoss(int32_t money, int rate)
{
    if (money <= 0 || rate <= 0)
        return 0;
    return static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(money) * rate / 100, money));
}

void LoseZen(OBJECT_DATA& v, OBJECT_DATA& k)
{
    if (gObjHasBuffEffect(&v, kBuffKeepsExperience))
        return;
    const int rate = v.Level > kLowestPenaltyLevel ? GetZenLossRate(v.PkLevel, IsUser(k) ? 1 : 0) : 0;
    if (v.Money > 0)
    {
        const int32_t loss = ZenLoss(v.Money, rate);
        const int32_t before = v.Money;
        v.Money -= loss;
        gLog.LogAdd("[%s][%s] Death reduces money %d - %d", v.AccountID, v.Name, before, loss);
    }
    if (v.WarehouseMoney > 0)
    {
        const int32_t loss = ZenLoss(v.WarehouseMoney, rate);
        const int32_t before = v.WarehouseMoney;
        v.WarehouseMoney -= loss;
        GDWarehouseMoneySaveSend(v.m_Index);
        gLog.LogAdd("[%s][%s] Death reduces money in Warehouse %d - %d", v.AccountID, v.Name, before, loss);
    }
}
} // namespace

std::optional<PenaltySpared> gObjChaosMapsSpareDeath(OBJECT_DATA& v, OBJECT_DATA&)
{
    const int map = v.MapNumber;
    if (IsInRange(map, 18, 23) || map == 53 || map == 97)
        return PenaltySpared{};
    return std::nullopt;
}

uint8_t gObjEffectivePkLevel(const OBJECT_DATA& lpObj)
{
    if (lpObj.PartyNumber >= 0 && gParty.IsParty(lpObj.PartyNumber))
    {
        const int partyLevel = gParty.GetPartyPkLevel(lpObj.PartyNumber);
        if (partyLevel >= PK_LEVEL_MURDERER_1)
            return static_cast<uint8_t>(partyLevel);
    }
    return lpObj.PkLevel;
}

void gObjUserDie(OBJECT_DATA* lpObj, OBJECT_DATA* lpKiller)
{
    if (lpObj == nullptr || lpKiller == nullptr || !IsUser(*lpObj))
        return;
    OBJECT_DATA& v = *lpObj;
    OBJECT_DATA& k = *lpKiller;
    ReleaseNpcTalk(v.m_Index);
    if (v.Connected == PLAYER_PLAYING)
        gObjSetKillCounter(v.m_Index, 0);
    gObjRemoveBuffEffect(&v, kBuffRemovedOnDeath);
    StopAutomaticPlay(v);

    if (gObjIsGuildWarOpponent(&v, &k) || EventEndsPenalty(v, k))
        return;
    LogDeath(v, k);
    const bool byPlayer = IsUser(k);
    if (byPlayer)
        AnnouncePlayerKill(v, k);
    // The second saved point: where the return item (13,69) takes him back to.
    v.SavedPointMap = v.MapNumber;
    v.SavedPointX = v.X;
    v.SavedPointY = v.Y;

    const bool loseItem = LosesItem(v, k);
    gMomentPenaltyDue.Raise(v, k);
    if (byPlayer)
    {
        if (gMomentBattleZoneMap.Ask(v.MapNumber) && gMomentBattleZoneMap.Ask(k.MapNumber))
            return;
        gMomentPlayerKillLossDue.Raise(v);
    }
    if (loseItem)
        DropItemOnDeath(v);
    gMomentItemLossDone.Raise(v);
    if (byPlayer)
    {
        if (gObjIsDuelPair(v.m_Index, k.m_Index))
            gMomentDuelPairKill.Raise(k);
        return;
    }
    LoseExperience(v);
    LoseZen(v, k);
}

void gObjKillRecovery(OBJECT_DATA* lpObj, OBJECT_DATA* lpKilled)
{
    if (lpObj == nullptr || lpKilled == nullptr || lpKilled->Level > 255 || !IsUser(*lpObj))
        return;
    OBJECT_DATA& o = *lpObj;
    const double fullLife = o.MaxLife + o.AddLife;
    const double fullMana = o.MaxMana + o.AddMana;
    const int fullShield = o.MaxShield + o.AddShield;
    o.Life += lpKilled->Level;
    if (o.LifeOnKill != 0)
        o.Life += fullLife / o.LifeOnKill;
    if (o.ManaOnKill != 0)
        o.Mana += fullMana / o.ManaOnKill;
    if (o.LifeOnKillAdd != 0)
        o.Life += o.LifeOnKillAdd;
    if (o.ManaOnKillAdd != 0)
        o.Mana += o.ManaOnKillAdd;
    if (o.LifeOnKillFactor > 0)
        o.Life += fullLife / o.LifeOnKillFactor;
    if (o.ManaOnKillFactor > 0)
        o.Mana += fullMana / o.ManaOnKillFactor;
    if (o.ShieldOnKillFactor > 0)
        o.Shield += static_cast<int>(fullShield / o.ShieldOnKillFactor);
    o.Life = std::min(o.Life, fullLife);
    o.Shield = std::min(o.Shield, fullShield);
    GCReFillSend(o.m_Index, static_cast<int>(o.Life), REFILL_CURRENT, 0, o.Shield);
    if (o.ManaOnKill != 0 || o.ManaOnKillAdd != 0 || o.ManaOnKillFactor > 0)
    {
        o.Mana = std::min(o.Mana, fullMana);
        GCManaSend(o.m_Index, static_cast<int>(o.Mana), REFILL_CURRENT, 0, o.BP);
    }
}
