#include "world/combat/fruit.h"

#include "common/log.h"
#include "world/combat/calc_character.h"
#include "world/data/combat/default_class_info.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/random.h"
#include "world/data/items/item.h"
#include "world/data/object_data.h"

#include <algorithm>

CFruit gFruit;

namespace
{
constexpr int kFruitMinLevel = 10;
constexpr int kStatCeiling = 65500;
constexpr int kEquipmentPositions = 12;
constexpr int kPentagramPosition = 236;
constexpr int kBagFirst = 12;
constexpr int kBagLast = 203;

uint16_t* StatOf(OBJECT_DATA& obj, int code)
{
    switch (code)
    {
    case STAT_STRENGTH:
        return &obj.Strength;
    case STAT_DEXTERITY:
        return &obj.Dexterity;
    case STAT_VITALITY:
        return &obj.Vitality;
    case STAT_ENERGY:
        return &obj.Energy;
    case STAT_LEADERSHIP:
        return &obj.Leadership;
    default:
        return nullptr;
    }
}

// The statistic byte of the answer: items and clients number the first four the other way round.
uint8_t ItemOrder(int code)
{
    return static_cast<uint8_t>(code >= 0 && code <= 3 ? 3 - code : code);
}

void Answer(const OBJECT_DATA& obj, FruitResult result, int points = 0, int code = -1)
{
    FruitResultMessage m{{0xC1, sizeof(FruitResultMessage), 0x2C}, result, static_cast<uint16_t>(points),
                         static_cast<uint8_t>(points != 0 && code >= 0 ? ItemOrder(code) : 0), 0};
    ClientPacketSend(obj.m_Index, &m, sizeof(m));
}

bool WearsEquipment(const OBJECT_DATA& obj)
{
    if (obj.pInventory == nullptr)
        return false;
    for (int position = 0; position < kEquipmentPositions; ++position)
        if (obj.pInventory[position].IsItem())
            return true;
    return false;
}

// A draw of the shared generator in [low, high]; a maximum below its minimum counts as the minimum.
int DrawBetween(int low, int high)
{
    const int span = std::max(high - low + 1, 1);
    return low + static_cast<int>(LargeRandomNext() % static_cast<uint32_t>(span));
}

bool Succeeds(int chance)
{
    return static_cast<int>(LargeRandomNext() % 100) < chance;
}

// The checks both fruits share that refuse with the level and leadership answer.
bool LevelAndClassAllow(const OBJECT_DATA& obj, int code)
{
    return obj.Level >= kFruitMinLevel && !(code == STAT_LEADERSHIP && obj.Class != 4);
}

// The checks of the removing fruits in their order, answering the first that refuses: the statistic and its
// class base, or null. The reduction items pass no limit.
uint16_t* RemovableStat(OBJECT_DATA& o, int code, const int* limit, int& base)
{
    if (!LevelAndClassAllow(o, code))
    {
        Answer(o, FRUIT_SUB_REFUSED);
        return nullptr;
    }
    if (WearsEquipment(o))
    {
        Answer(o, FRUIT_EQUIPMENT_WORN);
        return nullptr;
    }
    if (limit != nullptr && o.FruitSubPoint >= *limit)
    {
        Answer(o, FRUIT_LIMIT_REACHED);
        return nullptr;
    }
    uint16_t* stat = StatOf(o, code);
    base = gDefaultClassInfo.GetDefaultStat(o.Class, code);
    if (stat == nullptr || *stat <= base)
    {
        Answer(o, FRUIT_SUB_NO_STAT);
        return nullptr;
    }
    return stat;
}

// Takes up to the amount off the statistic, never below its class base, and hands it back as free points; the
// points taken.
int Remove(OBJECT_DATA& o, uint16_t* stat, int base, int amount)
{
    const int loss = std::clamp(amount, 0, *stat - base);
    *stat = static_cast<uint16_t>(*stat - loss);
    o.LevelUpPoint += loss;
    return loss;
}
}

int FruitStatCode(int itemLevel)
{
    return itemLevel >= 0 && itemLevel <= 3 ? 3 - itemLevel : itemLevel;
}

CFruit::CFruit()
{
    InitPointTables();
}

void CFruit::InitPointTables()
{
    int general = 2;
    int gladiator = 2;
    int lord = 2;
    for (int level = 1; level <= FRUIT_TABLE_LEVELS; ++level)
    {
        if (level % 10 == 0)
        {
            general += 2 + (30 + 3 * level) / 400;
            gladiator += 2 + (30 + 3 * level) / 700;
            lord += 2 + (30 + 3 * level) / 500;
        }
        const size_t at = static_cast<size_t>(level - 1);
        GeneralFruitPointTable[at] = general;
        GladiatorFruitPointTable[at] = gladiator;
        LordFruitPointTable[at] = lord;
    }
}

int CFruit::GetMaxFruitPoint(OBJECT_DATA* lpObj) const
{
    if (lpObj == nullptr || lpObj->Level < 1 || lpObj->Level > FRUIT_TABLE_LEVELS)
        return 0;
    const size_t at = static_cast<size_t>(lpObj->Level - 1);
    if (lpObj->Class == 3)
        return GladiatorFruitPointTable[at];
    if (lpObj->Class == 4)
        return LordFruitPointTable[at];
    return GeneralFruitPointTable[at];
}

int CFruit::SuccessChance(int used, int limit, int setting)
{
    if (setting != -1)
        return setting;
    if (used <= 10)
        return 100;
    const int f = used - 10;
    if (f < limit * 10 / 100)
        return 70;
    if (f < limit * 30 / 100)
        return 60;
    if (f < limit * 50 / 100)
        return 50;
    if (f < limit * 80 / 100)
        return 40;
    return 30;
}

bool CFruit::UseAddFruit(OBJECT_DATA* lpObj, int statCode)
{
    if (lpObj == nullptr)
        return false;
    OBJECT_DATA& o = *lpObj;
    if (!LevelAndClassAllow(o, statCode))
    {
        Answer(o, FRUIT_ADD_REFUSED);
        return false;
    }
    if (WearsEquipment(o) || (o.pInventory != nullptr && o.pInventory[kPentagramPosition].IsItem()) ||
        (o.DarkSpiritSlot >= kBagFirst && o.DarkSpiritSlot <= kBagLast))
    {
        Answer(o, FRUIT_EQUIPMENT_WORN);
        return false;
    }
    const int limit = GetMaxFruitPoint(&o);
    if (o.FruitAddPoint >= limit)
    {
        Answer(o, FRUIT_LIMIT_REACHED);
        return false;
    }
    uint16_t* stat = StatOf(o, statCode);
    if (stat == nullptr || *stat >= kStatCeiling)
    {
        Answer(o, FRUIT_ADD_NO_STAT);
        return false;
    }
    if (!Succeeds(SuccessChance(o.FruitAddPoint, limit, gConfigArdo.FruitAddPointSuccessRate)))
    {
        Answer(o, FRUIT_ADD_FAILED);
        return true;
    }
    int gain = DrawBetween(gConfigArdo.FruitAddPointMin, gConfigArdo.FruitAddPointMax);
    gain = std::min(gain, limit - o.FruitAddPoint);
    gain = std::max(std::min(gain, kStatCeiling - *stat), 0);
    *stat = static_cast<uint16_t>(*stat + gain);
    o.FruitAddPoint = static_cast<uint16_t>(o.FruitAddPoint + gain);
    Answer(o, FRUIT_ADDED, gain, statCode);
    gObjCalCharacter.Recalculate(o.m_Index);
    return true;
}

bool CFruit::UseSubFruit(OBJECT_DATA* lpObj, int statCode)
{
    if (lpObj == nullptr)
        return false;
    OBJECT_DATA& o = *lpObj;
    const int limit = GetMaxFruitPoint(&o);
    int base = 0;
    uint16_t* stat = RemovableStat(o, statCode, &limit, base);
    if (stat == nullptr)
        return false;
    if (!Succeeds(SuccessChance(o.FruitSubPoint, limit, gConfigArdo.FruitSubPointSuccessRate)))
    {
        Answer(o, FRUIT_SUB_FAILED);
        return true;
    }
    int loss = DrawBetween(gConfigArdo.FruitSubPointMin, gConfigArdo.FruitSubPointMax);
    loss = std::min(loss, limit - o.FruitSubPoint);
    const int taken = Remove(o, stat, base, loss);
    o.FruitSubPoint = static_cast<uint16_t>(o.FruitSubPoint + taken);
    Answer(o, FRUIT_SUBTRACTED, taken, statCode);
    gObjCalCharacter.Recalculate(o.m_Index);
    return true;
}

bool CFruit::UseSubFruitAmount(OBJECT_DATA* lpObj, int statCode, int amount)
{
    if (lpObj == nullptr)
        return false;
    OBJECT_DATA& o = *lpObj;
    int base = 0;
    uint16_t* stat = RemovableStat(o, statCode, nullptr, base);
    if (stat == nullptr)
        return false;
    Answer(o, FRUIT_REDUCED, Remove(o, stat, base, amount), statCode);
    gObjCalCharacter.Recalculate(o.m_Index);
    return true;
}
