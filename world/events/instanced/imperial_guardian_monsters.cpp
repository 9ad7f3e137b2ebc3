// The zones' monsters, gates, statues and traps: spawning, the alive and attackable flags, the cells a gate
// closes, and how the event's own monsters choose and share their targets.
#include "world/events/instanced/imperial_guardian.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/objects/scheduled_event.h"
#include "world/base/client_engine.h"
#include "world/monsters/monster_actions.h"
#include "world/monsters/monster_common.h"
#include "world/monsters/monster_requests.h"
#include "world/monsters/monster_stat_calc.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/objects/buff_operations.h"
#include "world/wire/client/party.h"

#include <algorithm>

namespace
{
constexpr uint8_t kGateCellBit = 0x10;
constexpr int kHoldingBuffs[] = {57, 61, 72, 146, 147};

bool IsGate(int monsterClass)
{
    return monsterClass == 524 || monsterClass == 525 || monsterClass == 527 || monsterClass == 528;
}

bool IsGateOrStatue(int monsterClass)
{
    return monsterClass >= 524 && monsterClass <= 528;
}

// Gates, statues and traps never count as the zone's living monsters.
bool NeverAlive(int monsterClass)
{
    return monsterClass >= 523 && monsterClass <= 528;
}

struct GateRect
{
    int x1, y1, x2, y2;
};

// The cells a gate at (x, y) closes by its direction; false for a direction without a rectangle.
bool GateRectangle(int x, int y, int direction, GateRect& r)
{
    switch (direction)
    {
    case 1:
        r = {x - 2, y, x + 2, y + 3};
        return true;
    case 3:
        r = {x - 3, y - 2, x, y + 2};
        return true;
    case 5:
        r = {x - 2, y - 3, x + 2, y};
        return true;
    case 7:
        r = {x, y - 2, x + 3, y + 2};
        return true;
    default:
        return false;
    }
}

const std::vector<IMPERIAL_GUARDIAN_MONSTER> kNoMonsters;
constexpr int kWoundedReach = 6;
} // namespace

const std::vector<IMPERIAL_GUARDIAN_MONSTER>& CImperialGuardian::GetZoneMonsters(int zone) const
{
    return zone >= 0 && zone < IMPERIAL_GUARDIAN_ZONES ? zones_[zone].Monsters : kNoMonsters;
}

int gObjFindMostWoundedZoneMonster(int zone, int index)
{
    if (!gObjIndexInRange(index))
        return -1;
    const OBJECT_DATA& near = gObj[index];
    int chosen = -1;
    int lowest = 100;
    for (const IMPERIAL_GUARDIAN_MONSTER& entry : g_ImperialGuardian.GetZoneMonsters(zone))
    {
        const int index = entry.Index;
        if (entry.Attackable != 1 || !gObjIndexInRange(index))
            continue;
        const OBJECT_DATA& m = gObj[index];
        if (gObjCalDistance(&m, &near) >= kWoundedReach || m.MaxLife <= 0)
            continue;
        const int percent = static_cast<int>(m.Life / m.MaxLife * 100);
        if (percent >= 1 && percent <= 99 && percent < lowest)
        {
            lowest = percent;
            chosen = index;
        }
    }
    return chosen;
}

void CImperialGuardian::RegenMonsterFunc(int zone, int day, int level, bool gatesAndStatues)
{
    if (zone < 0 || zone >= IMPERIAL_GUARDIAN_ZONES)
    {
        gLog.LogAdd("[IMPERIALGUARDIAN][RegenMonsterFunc] Invalid zone index => %d", zone + 1);
        return;
    }
    if (day < 0 || day > 6)
    {
        gLog.LogAdd("[IMPERIALGUARDIAN][RegenMonsterFunc] Invalid MonsterRegenTable Index => %d", day);
        return;
    }
    IMPERIAL_GUARDIAN_ZONE& z = zones_[zone];
    if (level == 0)
        if (const PARTY_DATA* party = gParty.Get(z.Party))
            level = party->MaxLevel;
    for (const IMPERIAL_GUARDIAN_SPAWN& row : spawns_)
    {
        if (row.Zone != zone || row.Day != day || IsGateOrStatue(row.Class) != gatesAndStatues)
            continue;
        const int index = PutUpEventObject({row.Map, row.X, row.Y, row.X, row.Y, row.Dir, row.Class});
        if (index < 0)
        {
            gLog.LogAdd("[IMPERIALGUARDIAN][RegenMonsterFunc] gObjAddMonster fail (ErrorCode: %d, MonsterClass: %d)",
                        index, row.Class);
            return;
        }
        OBJECT_DATA& o = gObj[index];
        g_MonsterStatCalc.ApplyStats(&o, level);
        o.ImperialGuardianZone = zone;
        IMPERIAL_GUARDIAN_MONSTER entry;
        entry.Index = index;
        if (NeverAlive(row.Class))
        {
            if (IsGate(row.Class))
                gLog.LogAdd("[IMPERIALGUARDIAN] AddGate => %s, MapNumber => %d ,Zone => %d PosX => %d, PosY => %d",
                            o.Name, o.MapNumber.Value(), zone, o.X.Value(), o.Y.Value());
        }
        else
        {
            entry.Alive = entry.Attackable = 1;
            z.MonstersSpawned = 1;
            gLog.LogAdd("[IMPERIALGUARDIAN] AddMonster => %s, MapNumber => %d ,Zone => %d PosX => %d, PosY => %d, "
                        "Connected => %d, STATE => %d",
                        o.Name, o.MapNumber.Value(), zone, o.X.Value(), o.Y.Value(), o.Connected.Value(), o.STATE);
        }
        z.Monsters.push_back(entry);
        if (IsGate(row.Class))
            SetGateCells(row.Map, row.X, row.Y, true, row.Dir);
    }
}

void CImperialGuardian::DeleteZoneMonsters(int zone)
{
    if (zone < 0 || zone >= IMPERIAL_GUARDIAN_ZONES)
        return;
    int removed = 0;
    for (const IMPERIAL_GUARDIAN_MONSTER& entry : zones_[zone].Monsters)
    {
        const int index = entry.Index;
        if (!gObjIndexInRange(index))
            continue;
        OBJECT_DATA& o = gObj[index];
        if (o.ImperialGuardianZone != zone)
            continue;
        // A gate that still stands opens its cells as it leaves: nothing else would ever clear them.
        if (IsGate(o.Class) && o.Live != 0)
            SetGateCells(o.MapNumber, o.StartX, o.StartY, false, o.Dir);
        gObjDel(index);
        o.ImperialGuardianZone = -1;
        ++removed;
    }
    gLog.LogAdd("[IMPERIALGUARDIAN] DELETE ALL MONSTER -> [ZONE]:%d [COUNT]:%d", zone + 1, removed);
}

void CImperialGuardian::RestoreMonsterState(int zone)
{
    for (IMPERIAL_GUARDIAN_MONSTER& entry : zones_[zone].Monsters)
    {
        const int index = entry.Index;
        if (!gObjIndexInRange(index))
            continue;
        OBJECT_DATA& o = gObj[index];
        if (entry.Alive == 1 && (o.Live == 0 || o.Connected != PLAYER_PLAYING))
            entry.Alive = 0;
        if (o.Live != 0 && o.STATE != OBJ_STATE_CREATED && o.STATE != OBJ_STATE_PRESENT)
        {
            gLog.LogAdd("[IMPERIALGUARDIAN][RESTORE] [NAME]:%s [INDEX]:%d [TYPE]:%d [STATE]:%d", o.Name, index,
                        o.Class, o.STATE);
            o.STATE = OBJ_STATE_CREATED;
        }
    }
}

int CImperialGuardian::GetLiveMonsterCount(int zone) const
{
    const std::vector<IMPERIAL_GUARDIAN_MONSTER>& list = GetZoneMonsters(zone);
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [](const IMPERIAL_GUARDIAN_MONSTER& m) { return m.Alive == 1; }));
}

void CImperialGuardian::SetAttackable(int zone, int monsterClass)
{
    if (zone < 0 || zone >= IMPERIAL_GUARDIAN_ZONES || zones_[zone].Monsters.empty())
    {
        gLog.LogAdd("error : %s %d", "ImperialGuardian.cpp", __LINE__);
        return;
    }
    for (IMPERIAL_GUARDIAN_MONSTER& entry : zones_[zone].Monsters)
        if (const int index = entry.Index; gObjIndexInRange(index) && gObj[index].Class == monsterClass)
            entry.Attackable = 1;
}

bool CImperialGuardian::IsAttackableMonster(int index) const
{
    for (const IMPERIAL_GUARDIAN_ZONE& z : zones_)
        for (const IMPERIAL_GUARDIAN_MONSTER& entry : z.Monsters)
            if (index >= 0 && entry.Index == index)
                return entry.Attackable != 0;
    return false;
}

void CImperialGuardian::SetGateCells(int map, int x, int y, bool set, int direction)
{
    GateRect r{};
    if (x > 255 || y > 255 || !IsValidMapNumber(map) || !GateRectangle(x, y, direction, r))
        return;
    uint8_t* grid = MapC[map].Grid();
    if (grid == nullptr)
        return;
    for (int cy = r.y1; cy <= r.y2; ++cy)
        for (int cx = r.x1; cx <= r.x2; ++cx)
        {
            if (cx < 0 || cy < 0 || cx >= MAP_GRID_SIDE || cy >= MAP_GRID_SIDE || (cx == x && cy == y))
                continue;
            uint8_t& cell = grid[cy * MAP_GRID_SIDE + cx];
            cell = set ? static_cast<uint8_t>(cell | kGateCellBit) : static_cast<uint8_t>(cell & ~kGateCellBit);
        }
}

void CImperialGuardian::SendGateState(int gate, int zone, int index)
{
    if (!gObjIndexInRange(gate) || !gObjIndexInRange(index))
        return;
    const OBJECT_DATA& g = gObj[gate];
    const OBJECT_DATA& u = gObj[index];
    const bool standing = g.Live != 0;
    GateRect r{};
    const bool has = GateRectangle(g.StartX, g.StartY, g.Dir, r);
    uint8_t frame[19] = {0xC1, 0x13, 0x46, 0x00, kGateCellBit, static_cast<uint8_t>(standing ? 0 : 1), 1};
    if (has)
    {
        frame[7] = static_cast<uint8_t>(r.x1);
        frame[8] = static_cast<uint8_t>(r.y1);
        frame[9] = static_cast<uint8_t>(r.x2);
        frame[10] = static_cast<uint8_t>(r.y2);
    }
    if (u.Connected == PLAYER_PLAYING)
        ClientPacketSend(index, frame, sizeof(frame));
    gLog.LogAdd("[IMPERIALGUARDIAN] SEND GATE STATE -> [ZONE]:%d [AccountID]:%s, [NAME]:%s [STATE]:%d", zone + 1,
                u.AccountID, u.Name, standing ? 1 : 0);
    gLog.LogAdd("[IMPERIALGUARDIAN] beginX : %d, beginY : %d , endX :%d , endY : %d", frame[7], frame[8], frame[9],
                frame[10]);
}

void CImperialGuardian::DestroyGate(int zone, int gateIndex, int killerIndex)
{
    if (zone < 0 || zone >= IMPERIAL_GUARDIAN_ZONES || !gObjIndexInRange(gateIndex))
        return;
    const OBJECT_DATA& g = gObj[gateIndex];
    SetGateCells(g.MapNumber, g.StartX, g.StartY, false, g.Dir);
    const std::vector<int> users = CopyZoneUsers(zone);
    for (int index : users)
        SendGateState(gateIndex, zone, index);
    const bool known = gObjIndexInRange(killerIndex);
    gLog.LogAdd("[IMPERIALGUARDIAN] DestroyGate -> [ZONE]:%d, [AccountID]:%s, [NAME]:%s, [GATE INDEX]:%d, "
                "[USER COUNT]:%d",
                zone, known ? gObj[killerIndex].AccountID : "", known ? gObj[killerIndex].Name : "", gateIndex,
                static_cast<int>(users.size()));
}

void CImperialGuardian::MonsterMoveProc(int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    OBJECT_DATA* t = ObjectAt(o.TargetNumber);
    if (t == nullptr)
        gObjMonsterSetMood(o, MONSTER_MOOD_IDLE, o.MoodCounter);
    const int mood = gObjMonsterMood(o);
    if (mood == MONSTER_MOOD_CHASING)
    {
        if (o.MoodCounter > 0)
            --o.MoodCounter;
        if (o.MoodCounter == 0)
            gObjMonsterSetMood(o, MONSTER_MOOD_IDLE, 0);
        if (t == nullptr || o.PathWalking != 0)
            return;
        const MapClass* map = IsValidMapNumber(o.MapNumber) ? &MapC[o.MapNumber] : nullptr;
        if (gObjCalDistance(&o, t) <= gObjMonsterReach(o))
        {
            if (t->MapNumber > 116 || map == nullptr)
            {
                gLog.LogAddColor(LOG_RED, "[ERROR] MAX_MAP_RANGE (gObjMonster) == FALSE (%d)", t->MapNumber.Value());
                return;
            }
            if (!map->HasClearLine(o.X, o.Y, t->X, t->Y))
                return;
            if (!IsSafeCell(*t))
            {
                o.ActionFlags |= MONSTER_ACT_ATTACKING;
                o.MoodCounter = static_cast<uint8_t>(platform::rand() % 30);
            }
            else
            {
                gObjMonsterSetMood(o, MONSTER_MOOD_CHASING, 30);
                o.TargetNumber = -1;
            }
            gObjMonsterFace(o, *t);
            o.ActionDelay = o.AttackSpeed;
            return;
        }
        if (o.MapNumber > 116 || map == nullptr)
        {
            gLog.LogAddColor(LOG_RED, "[ERROR] MAX_MAP_RANGE (gObjMonster) == FALSE (%d)", o.MapNumber.Value());
            return;
        }
        bool found = gObjMonsterPickApproachCell(&o) != 0;
        if (!found && t->Connected > PLAYER_LOGGED)
        {
            int x = 0;
            int y = 0;
            if (gObjMonsterPickCellNear(&o, t->X, t->Y, x, y) != 0)
            {
                o.MoveTargetX = static_cast<int16_t>(x);
                o.MoveTargetY = static_cast<int16_t>(y);
                found = true;
            }
        }
        if (found)
            gObjMonsterWalkTowardTarget(o, *t);
        return;
    }
    if (mood == MONSTER_MOOD_WAITING)
    {
        gObjMonsterWaitAct(o);
        return;
    }
    if (mood != MONSTER_MOOD_IDLE)
        return;
    if ((o.ActionFlags & MONSTER_ACT_ATTACKING) != 0)
    {
        o.ActionFlags &= ~MONSTER_ACT_ATTACKING;
        o.ActionDelay = 500;
        o.TargetNumber = -1;
    }
    const bool held = std::any_of(std::begin(kHoldingBuffs), std::end(kHoldingBuffs),
                                  [&](int buff) { return gObjHasBuffEffect(&o, buff); });
    if (o.MoveRange > 0 && !held)
        gObjMonsterRoam(&o);
    if (o.IsAggressive == 0)
        return;
    const int found = gObjMonsterFindNearestTarget(&o, 1);
    if (found < 0)
        return;
    o.TargetNumber = static_cast<int16_t>(found);
    gObjMonsterSetMood(o, MONSTER_MOOD_CHASING, 100);
    ShareTarget(o.ImperialGuardianZone, found);
}

void CImperialGuardian::ShareTarget(int zone, int target)
{
    if (!gObjIndexInRange(target) || gObj[target].Connected < PLAYER_CONNECTED)
    {
        gLog.LogAdd("error : %s %d", "ImperialGuardian.cpp", __LINE__);
        return;
    }
    for (const IMPERIAL_GUARDIAN_MONSTER& entry : GetZoneMonsters(zone))
    {
        const int index = entry.Index;
        if (entry.Alive != 1 || !gObjIndexInRange(index))
            continue;
        OBJECT_DATA& m = gObj[index];
        if (m.TargetNumber == target)
            continue;
        const bool calm = m.TargetNumber < 0 && gObjMonsterMood(m) == MONSTER_MOOD_IDLE;
        if (calm || platform::rand() % 100 < 30)
        {
            m.TargetNumber = static_cast<int16_t>(target);
            gObjMonsterSetMood(m, MONSTER_MOOD_CHASING, 50);
        }
    }
}

void ImperialGuardianOnGroupAttacked(OBJECT_DATA& obj, int sender)
{
    g_ImperialGuardian.ShareTarget(obj.ImperialGuardianZone, sender);
}
