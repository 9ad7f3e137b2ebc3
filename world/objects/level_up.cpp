// The level-up step that follows every addition of experience, and the spending of level-up points.
#include "common/log.h"
#include "world/data/moments.h"
#include "world/data/combat/default_class_info.h"
#include "world/objects/shield_bp_maxima.h"
#include "world/base/config_ardo.h"
#include "world/base/language_system.h"
#include "world/data/experience.h"
#include "world/objects/inventory_operations.h"
#include "world/objects/object_queries.h"
#include "world/objects/target_queries.h"
#include "world/data/object_table.h"
#include "world/objects/player_records.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/life_mana_senders.h"

#include <iterator>

namespace
{
constexpr COLORREF kExperienceColour = RGB(0, 128, 0);
constexpr int kTextHighestLevel = 45;

int Resets(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->Resets : 0;
}

// Magic gladiators, dark lords, rage fighters and grow lancers get the larger share of points.
bool TakesLargerPointShare(int characterClass)
{
    return characterClass == 3 || characterClass == 4 || characterClass == 6 || characterClass == 7;
}

int PointsPerLevel(const OBJECT_DATA& o)
{
    const bool vip = o.lpUserData != nullptr && o.lpUserData->VipType >= 1;
    const bool larger = TakesLargerPointShare(o.Class);
    if (vip)
        return larger ? gConfigArdo.MGDLPointPerLevelVip : gConfigArdo.NormalPointPerLevelVip;
    return larger ? gConfigArdo.MGDLPointPerLevel : gConfigArdo.NormalPointPerLevel;
}

void GiveLevelUpPoints(OBJECT_DATA& o)
{
    const int32_t block = gMomentLevelUpPointBlock.Ask().value_or(-1);
    if (block != -1 && Resets(o) >= block)
        return;
    o.LevelUpPoint += PointsPerLevel(o);
    if (o.PlusStatQuestClear != 0)
    {
        o.LevelUpPoint += 1;
        gLog.LogAdd("[%s][%s] LevelUp PlusStatQuest Clear AddStat %d", o.AccountID, o.Name, o.LevelUpPoint);
    }
}

void RefillAfterLevelUp(OBJECT_DATA& o)
{
    gMomentFiguresDue.Raise(o.m_Index);
    gMomentLevelUpRecalculated.Raise(o);
    gObjGrowMaximaOfLevel(o);
    if (gConfigArdo.RecoveryManaLevelUp == 1)
    {
        GCManaSend(o.m_Index, static_cast<int>(o.MaxMana + o.AddMana), REFILL_MAXIMUM, 0, o.MaxBP + o.AddBP);
        GCManaSend(o.m_Index, static_cast<int>(o.Mana), REFILL_CURRENT, 0, o.BP);
    }
}

void LevelUp(OBJECT_DATA& o)
{
    o.Level += 1;
    o.Experience = o.NextExp;
    GiveLevelUpPoints(o);
    RefillAfterLevelUp(o);
    o.NextExp = gObjLevelExperience(o.Level);
    gLog.LogAdd("Level Up [%s][%s][%d]", o.AccountID, o.Name, o.Level);
    gObjCalcMaxBP(&o);
    GCLevelUpSend(&o);
    gObjRecalcClassVitalityValue(o.m_Index);
    gMomentLevelUpShown.Raise(o);
    gMomentLevelRose.Raise(o);
}

struct StatRule
{
    uint16_t OBJECT_DATA::*value;
    int32_t CustomWorldSettings::*maximum;
};

// By stat code 0 strength, 1 dexterity, 2 vitality, 3 energy, 4 command.
constexpr StatRule kStats[] = {
    {&OBJECT_DATA::Strength, &CustomWorldSettings::MaxStatStrength},
    {&OBJECT_DATA::Dexterity, &CustomWorldSettings::MaxStatDexterity},
    {&OBJECT_DATA::Vitality, &CustomWorldSettings::MaxStatVitality},
    {&OBJECT_DATA::Energy, &CustomWorldSettings::MaxStatEnergy},
    {&OBJECT_DATA::Leadership, &CustomWorldSettings::MaxStatCommand},
};
constexpr int kStatVitality = 2;
constexpr int kStatEnergy = 3;
} // namespace

void gObjGrowMaximaOfLevel(OBJECT_DATA& o)
{
    if (const DefaultClassRecord* base = gDefaultClassInfo.Get(o.Class))
    {
        o.MaxLife += base->LevelLife;
        o.MaxMana += base->LevelMana;
    }
    o.Life = o.MaxLife + o.AddLife;
    o.Mana = o.MaxMana + o.AddMana;
    gObjCalcMaxSD(&o);
    o.Shield = o.MaxShield + o.AddShield;
    GCReFillSend(o.m_Index, static_cast<int>(o.Life), REFILL_CURRENT, 0, o.Shield);
}

void gObjRaiseOneLevel(OBJECT_DATA& lpObj)
{
    LevelUp(lpObj);
}

bool gObjAddRewardExperience(OBJECT_DATA& lpObj, uint64_t gain)
{
    const uint64_t total = static_cast<uint64_t>(lpObj.Experience) + gain;
    if (total < lpObj.NextExp)
    {
        lpObj.Experience = static_cast<uint32_t>(total);
        return false;
    }
    LevelUp(lpObj);
    return true;
}

bool gObjIsMasterLevel(const OBJECT_DATA& lpObj)
{
    return lpObj.Level >= MAX_CHARACTER_LEVEL && lpObj.ChangeUp >= 2;
}

int gObjCheckLevelUp(OBJECT_DATA* lpObj, int64_t gain, int monsterClass, const char* kind)
{
    if (lpObj == nullptr)
        return 0;
    OBJECT_DATA& o = *lpObj;
    if (gObjIsMasterLevel(o))
        return gMomentMasterExpAdded.Ask(lpObj, gain, monsterClass).value_or(false) ? 1 : 0;
    if (o.Level >= MAX_CHARACTER_LEVEL && o.Experience >= gObjLevelExperience(o.Level - 1))
    {
        o.Experience = gObjLevelExperience(o.Level - 1);
        WorldNoticeText(o.m_Index, kTextHighestLevel);
        return 0;
    }
    const char* mapName = gLanguage.GetMapName(o.MapNumber);
    gLog.LogAddColor(kExperienceColour,
                     "[%s] Experience : Map[%s]-(%d,%d) [%s][%s](%d) Experience: %lld + %lld  MonsterClass : %d",
                     kind != nullptr ? kind : "", mapName != nullptr ? mapName : "", o.X.Value(), o.Y.Value(),
                     o.AccountID, o.Name, o.Level, static_cast<long long>(o.Experience) - static_cast<long long>(gain),
                     static_cast<long long>(gain), monsterClass);
    gObjGivePetItemExperience(o.m_Index, gain > 0 ? static_cast<uint64_t>(gain) : 0);
    if (o.Experience < o.NextExp)
        return 1;
    LevelUp(o);
    return 0;
}

int gObjSpendLevelUpPoint(int stat, OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return 0;
    OBJECT_DATA& o = *lpObj;
    if (o.Type != OBJ_USER)
    {
        gLog.LogAdd("error-L1: LevelUp point value error %s %s %s %d", o.AccountID, o.Name, "user", 7475);
        return 0;
    }
    if (o.LevelUpPoint < 1)
        return 0;
    if (stat < 0 || stat >= static_cast<int>(std::size(kStats)))
    {
        gLog.LogAddColor(LOG_RED, "[%s][%s] LevelUp point to an unknown stat (%d) refused", o.AccountID, o.Name, stat);
        return 0;
    }
    uint16_t& value = o.*kStats[stat].value;
    if (value >= gConfigArdo.*kStats[stat].maximum)
        return 0;
    value += 1;
    if (stat == kStatVitality)
    {
        o.MaxLife += o.VitalityToLife;
        gObjRecalcClassVitalityValue(o.m_Index);
    }
    else if (stat == kStatEnergy)
    {
        o.MaxMana += o.EnergyToMana;
    }
    o.LevelUpPoint -= 1;
    gMomentFiguresDue.Raise(o.m_Index);
    return 1;
}
