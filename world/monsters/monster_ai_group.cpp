#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/local_time.h"
#include "world/monsters/monster_ai.h"
#include "world/data/monsters/monster_ai_agro.h"
#include "world/data/monsters/monster_attr.h"
#include "world/monsters/monster_common.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_queries.h"

#include <utility>
#include <vector>

namespace
{
bool IsGroupNumber(int group)
{
    return group >= 0 && group < MAX_MONSTER_AI_GROUP;
}

int UnitOfOrder(const TMonsterAIGroupMember& m, int order)
{
    switch (order)
    {
    case 0:
        return m.StartAI;
    case 1:
        return m.AI01;
    case 2:
        return m.AI02;
    case 3:
        return m.AI03;
    default:
        return -1;
    }
}

// The object a group row created, while its slot still holds that member: a slot freed since (a reload of
// the monsters) and taken by another object belongs to the row no more.
OBJECT_DATA* MemberObject(const TMonsterAIGroupMember& m)
{
    OBJECT_DATA* o = ObjectAt(m.ObjIndex);
    if (o == nullptr || o->Connected <= PLAYER_EMPTY || m.Guid == -1 || o->AIGroupNumber != m.GroupNumber ||
        o->AIGroupGuid != m.Guid)
        return nullptr;
    return o;
}

// A CreateType 1 cell: up to 100 tries within 10 cells of the start; false when none is free.
bool PickGroupCell(const TMonsterAIGroupMember& m, int& x, int& y)
{
    const MapClass& map = MapC[m.MapNumber];
    for (int tries = 0; tries < 100; ++tries)
    {
        const int ox = platform::rand() % 11;
        const int sx = platform::rand() % 2 == 0 ? -1 : 1;
        const int oy = platform::rand() % 11;
        const int sy = platform::rand() % 2 == 0 ? -1 : 1;
        const int cx = (m.StartX + sx * ox) & 0xFF;
        const int cy = (m.StartY + sy * oy) & 0xFF;
        if (cx < map.Width() && cy < map.Height() && map.GetCellAttribute(cx, cy) == 0)
        {
            x = cx;
            y = cy;
            return true;
        }
    }
    return false;
}
} // namespace

void TMonsterAIGroup::CreateGroupMonsters(int group)
{
    if (!IsGroupNumber(group) || MemberCount[static_cast<size_t>(group)] == 0)
        return;
    DelGroup(group);
    // The cell of the member created before; a first member of another create type takes its start cell.
    bool havePrevious = false;
    int prevX = 0;
    int prevY = 0;
    for (TMonsterAIGroupMember& m : Table[static_cast<size_t>(group)])
    {
        if (m.Guid == -1 || !IsValidMapNumber(m.MapNumber))
            continue;
        const int index = gObjAddMonster(m.MapNumber);
        if (index < 0)
            continue;
        OBJECT_DATA& o = gObj[index];
        o.PosNum = -1;
        o.MapNumber = static_cast<uint16_t>(m.MapNumber);
        o.Live = 1;
        gObjSendDisappearToViewers(&o);
        gObjRemoveFromOthersViewports(&o);
        int x = m.StartX;
        int y = m.StartY;
        if (m.CreateType == 1)
        {
            if (!PickGroupCell(m, x, y))
            {
                // The slot was never set up as this member: give it back instead of leaving it reserved.
                gObjDel(index);
                return;
            }
        }
        else if (m.CreateType != 0 && havePrevious)
        {
            x = prevX;
            y = prevY;
        }
        o.X = o.MoveTargetX = o.PathEndX = static_cast<int16_t>(x);
        o.Y = o.MoveTargetY = o.PathEndY = static_cast<int16_t>(y);
        o.StartX = static_cast<uint8_t>(x);
        o.StartY = static_cast<uint8_t>(y);
        if (gObjInitMonsterByClass(index, m.MonsterClass) == 0)
        {
            // A class the monster list lacks would stand half set up in the world.
            gObjDel(index);
            continue;
        }
        o.AIGroupNumber = group;
        o.AIGroupGuid = m.Guid;
        o.CurrentAI = o.BasicAI = m.StartAI;
        o.AIRegenType = m.RegenType;
        o.Dir = static_cast<uint8_t>(m.Dir & 7);
        o.STATE = OBJ_STATE_CREATED;
        o.DieRegen = DIE_REGEN_NONE;
        m.ObjIndex = index;
        havePrevious = true;
        prevX = x;
        prevY = y;
        if (m.CreateType == -1)
            MarkDeadAgain(o);
        else
            gLog.LogAdd("[ AI SetMonster ] %s(Index:%d ObjIndex:%d) Map:%d-[%d][%d]", o.Name, o.Class, index,
                        o.MapNumber.Value(), o.X.Value(), o.Y.Value());
    }
}

int TMonsterAIGroup::DelGroup(int group)
{
    if (!IsGroupNumber(group))
    {
        gLog.LogAdd("[Monster AI Group] DelGroup() Error - (GroupNumber=%d)", group);
        return 0;
    }
    auto& rows = Table[static_cast<size_t>(group)];
    for (int i = 0; i < MemberCount[static_cast<size_t>(group)]; ++i)
    {
        TMonsterAIGroupMember& m = rows[static_cast<size_t>(i)];
        if (m.GroupNumber == group && m.ObjIndex != -1)
        {
            if (MemberObject(m) != nullptr)
                gObjDel(m.ObjIndex);
            m.ObjIndex = -1;
        }
    }
    return 0;
}

void TMonsterAIGroup::ChangeAIOrder(int group, int order)
{
    if (!IsGroupNumber(group))
    {
        gLog.LogAdd("[Monster AI Group] ChangeAIOrder() Error - (GroupNumber=%d)", group);
        return;
    }
    auto& rows = Table[static_cast<size_t>(group)];
    for (int i = 0; i < MemberCount[static_cast<size_t>(group)]; ++i)
    {
        const TMonsterAIGroupMember& m = rows[static_cast<size_t>(i)];
        const int unit = UnitOfOrder(m, order);
        OBJECT_DATA* o = MemberObject(m);
        if (m.GroupNumber != group || o == nullptr || unit == -1)
            continue;
        o->BasicAI = o->CurrentAI = unit;
    }
}

int TMonsterAIGroup::FindGroupLeader(int group)
{
    if (!IsGroupNumber(group))
    {
        gLog.LogAdd("[Monster AI Group] FindGroupLeader() Error - (GroupNumber=%d)", group);
        return -1;
    }
    for (const TMonsterAIGroupMember& m : Table[static_cast<size_t>(group)])
        if (m.GroupNumber == group && m.Guid != -1 && m.Rank == 0)
            return MemberObject(m) != nullptr ? m.ObjIndex : -1;
    return -1;
}

int TMonsterAIGroup::FindGroupMemberObjectIndex(int group, int guid)
{
    if (!IsGroupNumber(group))
    {
        gLog.LogAdd("[Monster AI Group] FindGroupMemberObjectIndex() Error - (GroupNumber=%d Guid=%d)", group, guid);
        return -1;
    }
    for (const TMonsterAIGroupMember& m : Table[static_cast<size_t>(group)])
        if (m.GroupNumber == group && m.Guid != -1 && m.Guid == guid)
            return MemberObject(m) != nullptr ? m.ObjIndex : -1;
    return -1;
}

TMonsterAIGroupMember* TMonsterAIGroup::FindWeakMember(int monsterIndex, int group, int range)
{
    OBJECT_DATA* self = ObjectAt(monsterIndex);
    if (self == nullptr || !IsGroupNumber(group))
        return nullptr;
    auto& rows = Table[static_cast<size_t>(group)];
    int best = 100000000;
    int winner = -1;
    for (int i = 0; i < MemberCount[static_cast<size_t>(group)]; ++i)
    {
        const TMonsterAIGroupMember& m = rows[static_cast<size_t>(i)];
        OBJECT_DATA* o = MemberObject(m);
        if (m.GroupNumber != group || o == nullptr || o->Live == 0 || gObjCalDistance(self, o) > range)
            continue;
        int percent = static_cast<int>(o->Life * 100 / static_cast<int>(o->MaxLife + 1));
        if (percent >= 60)
            continue;
        if (o == self)
            percent = 1;
        if (percent < best)
        {
            best = percent;
            winner = o->AIGroupGuid;
        }
    }
    if (winner < 0 || winner >= MAX_MONSTER_AI_GROUP_MEMBER)
        return nullptr;
    return &rows[static_cast<size_t>(winner)];
}

TMonsterAIGroupMember* TMonsterAIGroup::FindDeadMember(int monsterIndex, int group)
{
    if (!IsGroupNumber(group))
        return nullptr;
    auto& rows = Table[static_cast<size_t>(group)];
    for (int i = 0; i < MemberCount[static_cast<size_t>(group)]; ++i)
    {
        TMonsterAIGroupMember& m = rows[static_cast<size_t>(i)];
        OBJECT_DATA* o = MemberObject(m);
        if (m.GroupNumber == group && o != nullptr && o->m_Index != monsterIndex && o->AIRegenType != -1 &&
            o->Live == 0)
            return &m;
    }
    return nullptr;
}

// ---- rules ----

void TMonsterAIRule::ProcessRules()
{
    const uint32_t now = GetTickCount();
    std::vector<std::pair<int, int>> noted;
    for (int i = 0; i < RuleCount; ++i)
    {
        TMonsterAIRuleInfo& r = Rules[static_cast<size_t>(i)];
        int32_t& entry = AIRuleUnitTable[static_cast<size_t>(r.MonsterClass)];
        if (r.Condition != 1 || CheckTime(r) == 0)
        {
            r.WindowStartTick = 0xFFFFFFFFu;
            entry = 0;
            continue;
        }
        if (r.WindowStartTick == 0xFFFFFFFFu)
            r.WindowStartTick = now;
        const uint32_t since = now - r.WindowStartTick;
        const uint32_t wait = static_cast<uint32_t>(r.WaitTime) * 1000u;
        const uint32_t end = static_cast<uint32_t>(r.WaitTime + r.ContinuanceTime) * 1000u;
        if (since < wait || since > end)
            entry = 0;
        else
            noted.emplace_back(r.MonsterClass, r.MonsterAIUnit);
    }
    for (const auto& [cls, unit] : noted)
        AIRuleUnitTable[static_cast<size_t>(cls)] = unit;
}

int TMonsterAIRule::CheckTime(const TMonsterAIRuleInfo& r)
{
    const std::time_t now = platform::Now();
    const std::tm t = platform::LocalTime(now);
    const int year = t.tm_year + 1900;
    const int month = t.tm_mon + 1;
    if (r.WeekDay != -1 && r.WeekDay != t.tm_wday)
        return 0;
    const int m = r.Month != -1 ? r.Month : month;
    const int d = r.Day != -1 ? r.Day : t.tm_mday;
    const int h = r.Hour != -1 ? r.Hour : t.tm_hour;
    // A set field that differs from now opens at the start of that month, day, hour or minute, and the
    // window closes once its wait and duration have passed.
    const std::time_t span = static_cast<std::time_t>(r.WaitTime) + r.ContinuanceTime;
    const struct
    {
        int value;
        int present;
        int pm, pd, ph, pmin;
    } fields[] = {
        {r.Month, month, r.Month, 1, 0, 0},
        {r.Day, t.tm_mday, m, r.Day, 0, 0},
        {r.Hour, t.tm_hour, m, d, r.Hour, 0},
        {r.Minute, t.tm_min, m, d, h, r.Minute},
    };
    for (const auto& f : fields)
    {
        if (f.value == -1 || f.value == f.present)
            continue;
        const std::time_t point = platform::MakeLocalTime(year, f.pm, f.pd, f.ph, f.pmin, 0);
        if (now < point || now > point + span)
            return 0;
    }
    return 1;
}

int TMonsterAIRule::GetCurrentAIUnit(int monsterClass)
{
    if (monsterClass < 0 || monsterClass >= MAX_MONSTER_AI_RULE_CLASS)
    {
        gLog.LogAdd("[Monster AI Rule] GetCurrentAIUnit() Error - (MonsterClass=%d) ", monsterClass);
        return 0;
    }
    return AIRuleUnitTable[static_cast<size_t>(monsterClass)];
}
