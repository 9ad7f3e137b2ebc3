#include "world/objects/player_records.h"

#include "common/log.h"
#include "common/named_log_file.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/data/moments.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/skills/magic_inf.h"

#include <cstring>

std::array<uint32_t, MAX_CHARACTER_LEVEL + 1> gLevelExperience{};

namespace
{
constexpr COLORREF kFatal = RGB(255, 0, 0);

} // namespace

void gObjSetExperienceTable()
{
    gLevelExperience[0] = 0;
    for (uint32_t level = 1; level <= MAX_CHARACTER_LEVEL; ++level)
    {
        uint32_t exp = 10u * level * level * (level + 9u);
        if (level >= 256)
        {
            const uint32_t a = level - 255u;
            exp += 1000u * a * a * (a + 9u);
            gLog.LogAddDetail("[NORMAL EXP] [LEVEL %d] [EXP %lld]", static_cast<int>(level),
                              static_cast<long long>(exp));
        }
        gLevelExperience[level] = exp;
    }
}

uint32_t gObjLevelExperience(int level)
{
    if (level < 0)
        level = 0;
    if (level > MAX_CHARACTER_LEVEL)
        level = MAX_CHARACTER_LEVEL;
    return gLevelExperience[static_cast<size_t>(level)];
}

void gObjSetRequestOption(int index, bool on)
{
    if (!gObjIsConnected(index))
        return;
    OBJECT_DATA& obj = gObj[index];
    if (on)
        obj.m_Option |= 1;
    else
        obj.m_Option = 0;
    NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(on ? 32 : 33));
}

void gObjSetUnionRequestOption(int index, bool on)
{
    if (!gObjIsConnected(index))
        return;
    OBJECT_DATA& obj = gObj[index];
    if (on)
        obj.m_Option |= 2;
    else
        obj.m_Option = 0;
}

bool gObjIsDuelPair(int a, int b)
{
    if (!gObjIndexInRange(a) || !gObjIndexInRange(b))
        return false;
    const OBJECT_DATA& first = gObj[a];
    const OBJECT_DATA& second = gObj[b];
    return first.Type == OBJ_USER && second.Type == OBJ_USER && first.DuelPartner == b && second.DuelPartner == a;
}

int gObjMasteryItemCode(int code)
{
    const int category = code / 512;
    const int itemIndex = code % 512;
    if (code >= 0 && category >= 7 && category <= 11 && itemIndex >= 114 && itemIndex <= 121)
        return code - 16;
    return -1;
}

namespace
{
// The record of a PK level; a level outside 0-6 logs the rate function's name and gives none.
const PKLevelSettings* PkLevelRecord(int pkLevel, const char* rate)
{
    if (pkLevel < 0 || pkLevel >= PK_LEVEL_COUNT)
    {
        gLog.LogAddColor(kFatal, "Error %s - wrong PK Level (%d)", rate, pkLevel);
        return nullptr;
    }
    return &gConfigread.PKLevels[pkLevel];
}
} // namespace

int32_t GetZenLossRate(int pkLevel, int secondCase)
{
    const PKLevelSettings* settings = PkLevelRecord(pkLevel, "PK_CONFIG::GetZenLossRate");
    if (settings == nullptr)
        return 0;
    return secondCase == 1 ? settings->ZenDeductionRateOnPlayerKill : settings->ZenDeductionRateOnMonsterKill;
}

int32_t GetItemDropRate(int pkLevel, int secondCase)
{
    const PKLevelSettings* settings = PkLevelRecord(pkLevel, "PK_CONFIG::GetItemDropRate");
    if (settings == nullptr)
        return 0;
    return secondCase == 1 ? settings->ItemLoseRateOnPlayerKill : settings->ItemLoseRateOnMonsterKill;
}

int32_t GetExpDecreaseRate(int pkLevel, int level)
{
    const PKLevelSettings* settings = PkLevelRecord(pkLevel, "PK_CONFIG::GetExpDecreaseRate");
    if (settings == nullptr)
        return 0;
    for (const ExpDeductionRange& range : settings->ExpDeduction)
        if (range.Start <= level && level <= range.End)
            return range.DeductionRate;
    return 0;
}
