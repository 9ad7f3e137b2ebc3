// The experience of a kill: alone, in a party and by the monster's experience level, and the zen the monster
// will drop.
#include "common/log.h"
#include "world/objects/equipment_access.h"
#include "world/objects/exp_manager.h"
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/data/items/formula_data.h"
#include "world/objects/monster_hit_damage.h"
#include "world/data/experience.h"
#include "world/objects/map_attribute.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/vip_level.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/party.h"
#include "world/data/value_ranges.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace
{
constexpr const char* kSource = "user";
constexpr int kPartySlots = 5;
constexpr int kPartyReach = 10; // members closer than this many cells share
constexpr int kMaxSharingParties = 40;
constexpr int kLevelGapBonus = 200;
constexpr int kPetZenBonus = 6762;
constexpr int kZenRings[] = {6732, 6733, 6734, 6822};
constexpr int kLevelExpZenRings[] = {6732, 6733, 6734};
// The formula positions of the MonsterExpLevel experience in the Exp section: the first formula by the level,
// the second by who dealt the damage, one attacker or a party. Position 2 is not read.
constexpr int kExpFormulaBelowLevel = 0;
constexpr int kExpFormulaOtherwise = 1;
constexpr int kExpFormulaDamageAlone = 3;
constexpr int kExpFormulaDamageParty = 4;

// Only players earn experience; another object handed a share is logged with the rule's line.
bool IsPlayerShare(const OBJECT_DATA& o, int line)
{
    if (o.Type == OBJ_USER)
        return true;
    gLog.LogAdd("[ERROR] lpObj->Type != OBJ_USER (%s)(%d)", kSource, line);
    return false;
}

int Resets(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->Resets : 0;
}

int LevelOf(const OBJECT_DATA& o)
{
    return o.Level + o.mLevel;
}

// The rates applied in float arithmetic, then truncated; a negative product gives nothing.
uint32_t ApplyRate(float rate, uint64_t experience)
{
    const float product = rate * static_cast<float>(experience);
    if (!(product > 0.0f))
        return 0;
    if (product >= static_cast<float>(std::numeric_limits<uint32_t>::max()))
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(product);
}

// The gain joins the master experience of a master, else the experience, which never wraps around.
void AddExperience(OBJECT_DATA& o, uint32_t gain)
{
    if (gObjIsMasterLevel(o))
    {
        o.mlExperience += gain;
        return;
    }
    const uint64_t sum = static_cast<uint64_t>(o.Experience) + gain;
    o.Experience = static_cast<uint32_t>(std::min<uint64_t>(sum, std::numeric_limits<uint32_t>::max()));
}

// Rates, crywolf, item bonuses, the hunting record, the addition and the level-up check: the common end of
// every kind of kill experience. Returns the experience given, 0 for none; clears sendMessage when the
// level-up check answered the gain itself.
uint32_t GiveKillExperience(OBJECT_DATA& o, OBJECT_DATA& monster, uint64_t share, const char* kind, bool& sendMessage)
{
    uint32_t x = gObjApplyCrywolfPenalty(ApplyRate(gObjExperienceRate(o), share));
    if (x == 0)
        return 0;
    gMomentExpBonusDue.Raise(&o, &monster, &x, 0);
    gMomentKillExpCounted.Raise(o.m_Index, monster.Class, static_cast<int64_t>(x));
    AddExperience(o, x);
    if (gObjCheckLevelUp(&o, x, monster.Class, kind) == 0)
        sendMessage = false;
    return x;
}

bool ItemCounts(const CItem& item, int code)
{
    return item.m_Code == code && (item.m_Period & 3) != 3;
}

bool WearsRing(const OBJECT_DATA& o, int code)
{
    return ItemCounts(calc::Inv(o, EQUIP_RING1), code) || ItemCounts(calc::Inv(o, EQUIP_RING2), code);
}

// The killer wears a zen ring, or the zen pet with durability left.
bool WearsZenBonus(const OBJECT_DATA& killer)
{
    if (killer.Type != OBJ_USER || killer.pInventory == nullptr)
        return false;
    for (int code : kZenRings)
        if (WearsRing(killer, code))
            return true;
    const CItem& pet = calc::Inv(killer, EQUIP_PET);
    return pet.m_Code == kPetZenBonus && pet.m_Durability > 0.0f;
}

// The attacker's zen value, or the map's zen amount when the map zen table gives one.
void SetMonsterZen(OBJECT_DATA& monster, int zen)
{
    monster.Money = zen;
    const int mapZen = gMomentMapZenAmount.Ask(monster.MapNumber, monster.Level).value_or(0);
    if (mapZen != 0)
        monster.Money = mapZen;
}

void RaiseZen(OBJECT_DATA& monster)
{
    monster.Money = static_cast<int32_t>(monster.Money * 1.5);
}

bool IsSharer(const OBJECT_DATA& member, const OBJECT_DATA& monster)
{
    return member.Type == OBJ_USER && member.Connected == PLAYER_PLAYING && member.MapNumber == monster.MapNumber &&
           gObjCalDistance(&member, &monster) < kPartyReach;
}

// The counted members of a party around a monster.
struct PartyShare
{
    std::array<int, kPartySlots> members{};
    int count = 0;
    int top = 0;      // the highest level plus master level
    int64_t sum = 0;  // of the levels, with the gap bonus
    uint32_t classes = 0;
};

PartyShare CountPartyMembers(int partyNumber, const OBJECT_DATA& monster)
{
    PartyShare share;
    std::array<int, kPartySlots> near{};
    int nearCount = 0;
    for (int slot = 0; slot < kPartySlots; ++slot)
    {
        const int index = gParty.GetMemberIndex(partyNumber, slot);
        if (!gObjIndexInRange(index) || !IsSharer(gObj[index], monster))
            continue;
        near[nearCount++] = index;
        share.top = std::max(share.top, LevelOf(gObj[index]));
    }
    for (int i = 0; i < nearCount; ++i)
    {
        const OBJECT_DATA& member = gObj[near[i]];
        const int level = LevelOf(member);
        share.sum += level;
        if (share.top - level >= kLevelGapBonus)
            share.sum += kLevelGapBonus;
        share.members[share.count++] = near[i];
        if (member.Class < 32)
            share.classes |= 1u << member.Class;
    }
    return share;
}

int FormulaInt(const FormulaEntry& formula, std::initializer_list<int> args)
{
    const double value = gFormulaData.EvaluateWith(formula.Data, args);
    if (!(value > 0.0))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

// The MonsterExpLevel experience before the rates: the first formula by the level, the second (of one attacker or
// of a party) by the damage.
uint64_t LevelExperienceBase(int monsterExpLevel, int level, int damage, int maxLife, int damageFormula)
{
    const int smaller = std::min(monsterExpLevel, level);
    const FormulaEntry& first =
        gFormulaData.Exp[monsterExpLevel < level ? kExpFormulaBelowLevel : kExpFormulaOtherwise];
    const int base = FormulaInt(first, {smaller, level, monsterExpLevel, level});
    const int dealt = std::min(damage, maxLife);
    return static_cast<uint64_t>(FormulaInt(gFormulaData.Exp[damageFormula], {base, dealt, maxLife}));
}

uint64_t CapAtNextLevel(const OBJECT_DATA& o, uint64_t share)
{
    const int64_t next = gObjIsMasterLevel(o) ? o.mlNextExp : static_cast<int64_t>(o.NextExp);
    return std::min<uint64_t>(share, static_cast<uint64_t>(std::max<int64_t>(next, 0)));
}

} // namespace

uint32_t gObjApplyCrywolfPenalty(uint32_t experience)
{
    const CrywolfSyncWorldState& crywolf = gWorldState.crywolfSync;
    if (crywolf.Occupation == 1 && crywolf.Penalty == 1)
        return static_cast<uint32_t>(static_cast<uint64_t>(experience) *
                                     static_cast<uint32_t>(std::max(crywolf.ExpPenaltyRate, 0)) / 100);
    return experience;
}

int32_t& gObjMonsterExpLevel(OBJECT_DATA& lpObj)
{
    return lpObj.ElementValues[ELEMENT_EXP_LEVEL];
}

int gObjKillExperienceBase(int monsterLevel, int playerLevel)
{
    const int c = monsterLevel;
    int e = c * (c + 25) / 3;
    if (c + 10 < playerLevel && playerLevel != 0)
        e = e * (c + 10) / playerLevel;
    if (c >= 65)
        e = e + (c - 64) * (c / 4);
    return e;
}

int gObjKillExperienceBoost(int e)
{
    if (e <= 0)
        return 0;
    if (e == 1)
        return 1;
    return e + (e / 2) / 2;
}

bool gObjIsSetParty(uint32_t classMask)
{
    static constexpr uint32_t kTriples[] = {
        (1u << 0) | (1u << 1) | (1u << 2),
        (1u << 3) | (1u << 4) | (1u << 5),
        (1u << 4) | (1u << 5) | (1u << 6),
        (1u << 0) | (1u << 2) | (1u << 7),
    };
    for (uint32_t triple : kTriples)
        if ((classMask & triple) == triple)
            return true;
    return false;
}

int gObjPartyExpRate(int count, bool setParty)
{
    // As the settings pick it: both kinds take the set rates for 2-4 members; five members take the set
    // rate in a plain party and the fifth normal rate in a set party.
    if (count < 2)
        return 100;
    if (count > 5)
        count = 5;
    if (count == 5 && setParty)
        return gConfigArdo.NormalPartyExpBonus[4];
    return gConfigArdo.SetPartyExpBonus[count - 2];
}

double gObjLevelExpPartyFactor(int count, bool setParty)
{
    if (setParty)
    {
        switch (count)
        {
        case 3:
            return 1.7;
        case 4:
            return 2.5;
        case 5:
            return 2.4;
        default:
            return 1.0;
        }
    }
    switch (count)
    {
    case 2:
        return 1.3;
    case 3:
        return 1.6;
    case 4:
        return 1.9;
    case 5:
        return 2.2;
    default:
        return 1.0;
    }
}

float gObjExperienceRate(const OBJECT_DATA& lpObj)
{
    const MapAttributeRow& map = gMapAttribute.Get(lpObj.MapNumber);
    const float vip = gExpManager.GetUserVipRate(lpObj);
    if (gObjIsMasterLevel(lpObj))
        return gExpManager.GetExpMultiplier(LevelOf(lpObj), Resets(lpObj), true) + vip +
               gMomentKillExpRateBonus.Ask(true).value_or(0.0f) + map.MasterExpBonus;
    return gExpManager.GetExpMultiplier(lpObj.Level, Resets(lpObj), false) + vip +
           gMomentKillExpRateBonus.Ask(false).value_or(0.0f) + map.ExpBonus;
}

uint32_t gObjMonsterExpSingle(OBJECT_DATA* lpObj, OBJECT_DATA* lpMonster, int damage, int maxLife, bool& sendMessage,
                              int& zen)
{
    if (lpObj == nullptr || lpMonster == nullptr)
        return 0;
    OBJECT_DATA& p = *lpObj;
    OBJECT_DATA& m = *lpMonster;
    if (!IsPlayerShare(p, 10723))
        return 0;
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
        return 0;
    if (gMomentMasterExpGainAllowed.Ask(lpObj, lpMonster).value_or(false) == 0)
    {
        sendMessage = false;
        return 0;
    }
    if (const std::optional<uint32_t> own = gMomentKillExpShare.Ask(p, m, damage, maxLife, zen))
        return *own;

    const int e = gObjKillExperienceBoost(gObjKillExperienceBase(m.Level, LevelOf(p)));
    if (e <= 0)
        return 0;
    // A monster without life gives nothing rather than a division by zero.
    if (maxLife <= 0 || damage <= 0)
        return 0;
    uint64_t x = static_cast<uint64_t>(e) * static_cast<uint64_t>(damage) / static_cast<uint64_t>(maxLife);
    if (IsBloodCastleMap(p.MapNumber))
        x = x * 50 / 100;
    else if (const std::optional<float> factor = gMomentKillExpFactor.Ask(p))
        x = static_cast<uint64_t>(static_cast<double>(x) * *factor);
    zen = static_cast<int>(std::min<uint64_t>(x, std::numeric_limits<int>::max()));
    return GiveKillExperience(p, m, x, EXP_KIND_SINGLE, sendMessage);
}

void gObjSoloExperience(OBJECT_DATA* lpMonster, OBJECT_DATA* lpKiller, int damage, int damageFlag)
{
    if (lpMonster == nullptr || lpKiller == nullptr || lpMonster->HitDamage == nullptr)
        return;
    OBJECT_DATA& m = *lpMonster;
    gObjMonsterHitDamageClean(lpMonster);
    m.Money = 0;
    for (int i = 0; i < MAX_HIT_DAMAGE; ++i)
    {
        const HitDamageEntry entry = m.HitDamage[i];
        if (!gObjIndexInRange(entry.Index) || entry.Damage < 1)
            continue;
        OBJECT_DATA& attacker = gObj[entry.Index];
        bool sendMessage = true;
        int zen = 0;
        const uint32_t x =
            gObjMonsterExpSingle(&attacker, lpMonster, entry.Damage, static_cast<int>(m.MaxLife), sendMessage, zen);
        if (x != 0 && sendMessage)
            GCKillExpSend(attacker.m_Index, m.m_Index, x, attacker.m_Index == lpKiller->m_Index ? damage : 0,
                          damageFlag);
        SetMonsterZen(m, zen);
        if (WearsZenBonus(*lpKiller))
            RaiseZen(m);
    }
}

void gObjPartyExperience(OBJECT_DATA* lpKiller, OBJECT_DATA* lpMonster, int damage, int damageFlag)
{
    if (lpKiller == nullptr || lpMonster == nullptr)
        return;
    OBJECT_DATA& k = *lpKiller;
    OBJECT_DATA& m = *lpMonster;
    if (gMomentPartyKillExpShare.Ask(k, m, damage, damageFlag))
        return;
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
        return;
    if (!gParty.IsParty(k.PartyNumber))
    {
        gLog.LogAdd("error : %s %d", kSource, 11080);
        return;
    }
    const int level = m.Level;
    int e = level * (level + 25) / 3;
    const PartyShare party = CountPartyMembers(k.PartyNumber, m);
    const bool setParty = gObjIsSetParty(party.classes);
    int rate = 100;
    int64_t average = party.sum;
    if (party.count > 1)
    {
        rate = gObjPartyExpRate(party.count, setParty);
        average = party.sum / party.count;
    }
    if (level + 10 < average)
        e = static_cast<int>(static_cast<int64_t>(e) * (level + 10) / average);
    if (level > 64)
        e += (level - 64) * (level / 4);
    e = gObjKillExperienceBoost(e);

    if (m.Type == OBJ_MONSTER)
    {
        SetMonsterZen(m, e);
        if (WearsZenBonus(k))
            RaiseZen(m);
    }
    // Nobody near the monster leaves nobody to share with (and no level sum to divide by).
    for (int i = 0; i < party.count && party.sum > 0; ++i)
    {
        OBJECT_DATA& q = gObj[party.members[i]];
        uint64_t share = 0;
        if (e > 0 && rate > 0)
            share = static_cast<uint64_t>(LevelOf(q)) * static_cast<uint64_t>(e) * static_cast<uint64_t>(rate) /
                    static_cast<uint64_t>(party.sum) / 100;
        if (gMomentMasterExpGainAllowed.Ask(&q, lpMonster).value_or(false) == 0)
            share = 0;
        if (IsBloodCastleMap(q.MapNumber))
            share = share * 50 / 100;
        share = CapAtNextLevel(q, share);
        if (m.Type == OBJ_USER)
            share = 0;
        bool sendMessage = true;
        const uint32_t x = GiveKillExperience(q, m, share, EXP_KIND_PARTY, sendMessage);
        if (x != 0 && sendMessage)
            GCKillExpSend(q.m_Index, m.m_Index, x, q.m_Index == k.m_Index ? damage : 0, damageFlag);
    }
}

uint32_t gObjLevelExpSingle(OBJECT_DATA* lpObj, OBJECT_DATA* lpMonster, int damage, int maxLife, bool& sendMessage,
                            int killerDamage)
{
    if (lpObj == nullptr || lpMonster == nullptr)
        return 0;
    OBJECT_DATA& p = *lpObj;
    OBJECT_DATA& m = *lpMonster;
    if (!IsPlayerShare(p, 10875))
        return 0;
    if (gMomentMasterExpGainAllowed.Ask(lpObj, lpMonster).value_or(false) == 0 || maxLife <= 0 || m.Type == OBJ_USER)
    {
        sendMessage = false;
        return 0;
    }
    uint64_t share = LevelExperienceBase(gObjMonsterExpLevel(m), LevelOf(p), damage, maxLife, kExpFormulaDamageAlone);
    if (IsBloodCastleMap(p.MapNumber))
        share = share * 50 / 100;
    const uint32_t x = GiveKillExperience(p, m, share, EXP_KIND_SINGLE, sendMessage);
    if (x != 0 && sendMessage)
        GCKillExpSend(p.m_Index, m.m_Index, x, killerDamage, 0);
    return x;
}

void gObjLevelExpParty(int partyNumber, int killerIndex, OBJECT_DATA* lpMonster, int partyDamage, int maxLife,
                       int killerDamage)
{
    if (lpMonster == nullptr || maxLife <= 0)
        return;
    OBJECT_DATA& m = *lpMonster;
    if (!gParty.IsParty(partyNumber))
    {
        gLog.LogAdd("error : %s %d", kSource, 11080);
        return;
    }
    const PartyShare party = CountPartyMembers(partyNumber, m);
    if (party.count == 0 || party.sum <= 0 || m.Type == OBJ_USER)
        return;
    const double factor = gObjLevelExpPartyFactor(party.count, gObjIsSetParty(party.classes));
    const uint64_t total = static_cast<uint64_t>(
        static_cast<double>(LevelExperienceBase(gObjMonsterExpLevel(m), party.top, partyDamage, maxLife,
                                                kExpFormulaDamageParty)) *
        factor);
    // The party's experience is shared by the members' levels, as the kill experience of a party is.
    for (int i = 0; i < party.count; ++i)
    {
        OBJECT_DATA& q = gObj[party.members[i]];
        if (gMomentMasterExpGainAllowed.Ask(&q, lpMonster).value_or(false) == 0)
            continue;
        uint64_t share = total * static_cast<uint64_t>(LevelOf(q)) / static_cast<uint64_t>(party.sum);
        if (IsBloodCastleMap(q.MapNumber))
            share = share * 50 / 100;
        bool sendMessage = true;
        const uint32_t x = GiveKillExperience(q, m, share, EXP_KIND_PARTY, sendMessage);
        if (x != 0 && sendMessage)
            GCKillExpSend(q.m_Index, m.m_Index, x, q.m_Index == killerIndex ? killerDamage : 0, 0);
    }
}

void gObjShareLevelExperience(OBJECT_DATA* lpMonster, OBJECT_DATA* lpKiller, int damage)
{
    if (lpMonster == nullptr || lpKiller == nullptr || lpMonster->HitDamage == nullptr)
        return;
    OBJECT_DATA& m = *lpMonster;
    OBJECT_DATA& k = *lpKiller;
    const int maxLife = static_cast<int>(m.MaxLife);
    struct PartyDamage
    {
        int party = -1;
        int64_t damage = 0;
    };
    std::array<PartyDamage, kMaxSharingParties> parties{};
    int partyCount = 0;
    int zen = 0;
    for (int i = 0; i < MAX_HIT_DAMAGE; ++i)
    {
        const HitDamageEntry entry = m.HitDamage[i];
        if (!gObjIndexInRange(entry.Index) || entry.Damage < 1)
            continue;
        OBJECT_DATA& attacker = gObj[entry.Index];
        if (attacker.Type == OBJ_USER && attacker.PartyNumber >= 0)
        {
            int at = 0;
            while (at < partyCount && parties[at].party != attacker.PartyNumber)
                ++at;
            if (at == partyCount)
            {
                if (partyCount == kMaxSharingParties)
                    continue;
                parties[partyCount++].party = attacker.PartyNumber;
            }
            parties[at].damage += entry.Damage;
            continue;
        }
        bool sendMessage = true;
        gObjLevelExpSingle(&attacker, lpMonster, entry.Damage, maxLife, sendMessage,
                           attacker.m_Index == k.m_Index ? damage : 0);
        zen = static_cast<int>(std::min<int64_t>(
            LevelExperienceBase(gObjMonsterExpLevel(m), LevelOf(attacker), entry.Damage, maxLife,
                                kExpFormulaDamageAlone),
            std::numeric_limits<int>::max()));
    }
    for (int i = 0; i < partyCount; ++i)
    {
        const int dealt = static_cast<int>(std::min<int64_t>(parties[i].damage, std::numeric_limits<int>::max()));
        gObjLevelExpParty(parties[i].party, k.m_Index, lpMonster, dealt, maxLife, damage);
    }

    SetMonsterZen(m, zen);
    if (k.Type == OBJ_USER && k.pInventory != nullptr)
        for (int code : kLevelExpZenRings)
            if (WearsRing(k, code))
                RaiseZen(m);

    gMomentLevelExpShared.Raise(m, k);
}
