#include "world/items/summon_items.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/base/language_system.h"
#include "world/data/monsters/monster_attr.h"
#include "world/objects/formatted_notice.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"

#include <initializer_list>
#include <utility>

namespace
{
constexpr int kSafeZoneText = 566;
constexpr int kSpawnAttribute = 60;
constexpr int kColossusRegenMs = 5000;
constexpr int kItemSummonRegenMs = 3000;

// Maps where thrown items summon nothing: the event and siege maps.
bool IsSummonForbiddenMap(int map)
{
    static constexpr std::pair<int, int> kRanges[] = {{9, 29},  {32, 32}, {36, 36}, {41, 42}, {52, 53}, {58, 58},
                                                      {63, 64}, {69, 72}, {82, 90}, {92, 92}, {96, 99}};
    for (const auto& [first, last] : kRanges)
        if (map >= first && map <= last)
            return true;
    return false;
}

// The checks both summons share; the monster's attribute record, or null when the summon is refused.
const MONSTER_ATTRIBUTE* SummonAllowed(const OBJECT_DATA& o, int monsterClass)
{
    if (!IsValidMapNumber(o.MapNumber))
        return nullptr;
    if ((MapC[o.MapNumber].GetCellAttribute(o.X, o.Y) & 1) != 0)
    {
        gObjSendFormattedNotice(o.m_Index, "%s", gLanguage.GetText(kSafeZoneText));
        return nullptr;
    }
    if (IsSummonForbiddenMap(o.MapNumber))
        return nullptr;
    return gMAttr.FindByClass(monsterClass);
}

// One monster on the summoner's cell; its index, or -1 when no slot was free.
int PlaceMonster(const OBJECT_DATA& o, const MONSTER_ATTRIBUTE& attr, int monsterClass, int regenMs)
{
    const int index = gObjAddMonster(o.MapNumber);
    if (index < 0)
        return -1;
    gObjInitMonsterByClass(index, monsterClass);
    OBJECT_DATA& m = gObj[index];
    m.X = m.TX = m.MoveTargetX = o.X;
    m.Y = m.TY = m.MoveTargetY = o.Y;
    m.StartX = static_cast<uint8_t>(o.X);
    m.StartY = static_cast<uint8_t>(o.Y);
    m.MapNumber = o.MapNumber;
    m.Level = static_cast<int16_t>(attr.Level);
    m.Attribute = kSpawnAttribute;
    m.PosNum = -1;
    m.Dir = static_cast<uint8_t>(platform::rand() % 8);
    m.RegenDelay = regenMs;
    return index;
}
} // namespace

int gObjColossusSummonMonster(int aIndex, int monsterClass, int count, int flag)
{
    if (!gObjIsUserIndex(aIndex))
        return 0;
    const OBJECT_DATA& o = gObj[aIndex];
    const MONSTER_ATTRIBUTE* attr = SummonAllowed(o, monsterClass);
    if (attr == nullptr)
        return 0;
    for (int n = 0; n < count; ++n)
    {
        const int index = PlaceMonster(o, *attr, monsterClass, kColossusRegenMs);
        if (index < 0)
            return 0;
        OBJECT_DATA& m = gObj[index];
        m.SpawnTick = GetTickCount();
        m.SummonerDBNumber = o.DBNumber;
        if (flag == 1)
            m.SummonFlag = 1;
        gLog.LogAdd("[ColossusEvent][SummonMonster][%s][%s] MonsterClass : [%d], MonsterIndex : [%d], Map[%d], X[%d], "
                    "Y[%d]",
                    o.AccountID, o.Name, monsterClass, index, m.MapNumber.Value(), m.X.Value(), m.Y.Value());
    }
    return 1;
}

int gObjSummonMonsterByItem(int aIndex, int monsterClass)
{
    if (!gObjIsUserIndex(aIndex))
        return 0;
    const OBJECT_DATA& o = gObj[aIndex];
    const MONSTER_ATTRIBUTE* attr = SummonAllowed(o, monsterClass);
    if (attr == nullptr)
        return 0;
    const int index = PlaceMonster(o, *attr, monsterClass, kItemSummonRegenMs);
    if (index < 0)
        return 0;
    gObj[index].SpawnTickLong = GetTickCount();
    return 1;
}
