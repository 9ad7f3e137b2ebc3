#include "common/log.h"
#include "platform/crt_random.h"
#include "world/combat/obj_attack.h"
#include "world/drops/item_drop_control.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/monsters/monster_actions.h"
#include "world/monsters/monster_ai.h"
#include "world/data/monsters/monster_ai_agro.h"
#include "world/monsters/monster_common.h"
#include "world/objects/object_queries.h"
#include "world/objects/push_back.h"
#include "world/wire/walk_directions.h"

#include <algorithm>

namespace
{
constexpr int kMonsterAIMessageSlots = MAX_OBJECT_MESSAGE;
constexpr int kPoisonBuff = 55;

bool IsMonsterRange(int index)
{
    return index >= 0 && index < gConfigread.MonsterCount;
}

// Whether the target found at the start of the transition choice is still this monster's.
struct TransitionTarget
{
    bool has = false;
    int aggro = -1;
};

bool InSightList(const OBJECT_DATA& o, int index)
{
    if (o.SightList == nullptr)
        return false;
    for (int i = 0; i < gObjMonsterViewportLength; ++i)
        if (o.SightList[i].state != VIEWPORT_FREE && o.SightList[i].index == index)
            return true;
    return false;
}

bool ConditionHolds(OBJECT_DATA& o, TMonsterAITransition& row, const TransitionTarget& target)
{
    OBJECT_DATA* t = target.has ? ObjectAt(o.TargetNumber) : nullptr;
    switch (row.TransitionType)
    {
    case 0:
        return !target.has;
    case 1:
        return t != nullptr && gObjCalDistance(&o, t) <= o.AttackRange;
    case 2:
        return t != nullptr && gObjCalDistance(&o, t) > o.AttackRange;
    case 4:
        return o.Life < row.TransitionValue;
    case 5:
        // The clamp is kept in the row, as the data's own correction.
        row.TransitionValue = std::clamp(row.TransitionValue, 0, 100);
        return o.Life < static_cast<int>((o.MaxLife + o.AddLife) * row.TransitionValue / 100);
    case 6:
        return true;
    case 7:
        return target.has && target.aggro >= row.TransitionValue;
    case 8:
        return target.has && target.aggro <= row.TransitionValue;
    case 10:
        return o.AIGroupNumber != 0 && TMonsterAIGroup::FindDeadMember(o.m_Index, o.AIGroupNumber) != nullptr;
    case 11:
        return o.AIGroupNumber != 0 && TMonsterAIGroup::FindWeakMember(o.m_Index, o.AIGroupNumber, 5) != nullptr;
    default:
        return false;
    }
}

void Poison(OBJECT_DATA& o, int sender, int seconds)
{
    OBJECT_DATA* s = ObjectAt(sender);
    if (s == nullptr || gObjHasBuffEffect(s, kPoisonBuff))
        return;
    const int r = s->Resistance[1];
    if (r == 255 || (r != 0 && platform::rand() % (r + 1) != 0))
        return;
    s->LastAttacker = &o;
    gObjAddBuffEffect(s, kPoisonBuff, 19, 3, 0, 0, seconds, 0, o.m_Index);
}

void RunAIMessage(OBJECT_DATA& o, int code, int sender, int subCode)
{
    OBJECT_DATA* s = ObjectAt(sender);
    switch (code)
    {
    case MONSTER_MSG_DIED:
        g_ItemDropControl.DropOnMonsterDeath(o.m_Index, sender);
        break;
    case MONSTER_MSG_PUSH_BACK:
        if (s != nullptr && s->Live != 0)
            gObjPushBack(&o, s);
        break;
    case MONSTER_MSG_FORGET:
        if (o.TargetNumber != -1 && o.AgroTable != nullptr)
            o.AgroTable->Remove(o.TargetNumber);
        gObjMonsterResetAction(o);
        o.SecondTargetIndex = -1;
        break;
    case MONSTER_MSG_WAIT:
        gObjMonsterSetMood(o, MONSTER_MOOD_WAITING, 1);
        break;
    case MONSTER_MSG_PLAIN_HIT:
    case MONSTER_MSG_PUSH_SENDER:
    case MONSTER_MSG_LIFE_STRIKE:
        gObjMonsterStrikeMessage(o, code, s, subCode);
        break;
    case MONSTER_MSG_POISON:
        Poison(o, sender, subCode);
        break;
    default:
        break;
    }
}
} // namespace

TMonsterAITransition* TMonsterAIAutomata::PickTransition(int monsterIndex)
{
    OBJECT_DATA* m = ObjectAt(monsterIndex);
    if (m == nullptr || m->AIState < 0 || m->AIState >= MAX_AI_STATE)
        return nullptr;
    OBJECT_DATA& o = *m;
    TransitionTarget target;
    const int u = o.AgroTable != nullptr ? o.AgroTable->GetTopUser(monsterIndex) : -1;
    if (u != -1)
    {
        if (IsMonsterRange(monsterIndex) && gObjIndexInRange(u) && InSightList(o, u))
        {
            o.TargetNumber = static_cast<int16_t>(u);
            target.has = true;
            target.aggro = o.AgroTable->GetAggro(u);
        }
        else
            o.TargetNumber = -1;
    }
    const int state = o.AIState;
    for (int p = 0; p < TransitionCount[state]; ++p)
    {
        TMonsterAITransition& row = Transitions[state][p];
        if (row.TransitionType == -1 || !ConditionHolds(o, row, target))
            continue;
        if (platform::rand() % 100 < row.TransitionRate)
        {
            o.AITransitionDelay = row.DelayTime;
            return &row;
        }
    }
    return nullptr;
}

int TMonsterAIUnit::Run(int monsterIndex)
{
    OBJECT_DATA* m = ObjectAt(monsterIndex);
    if (m == nullptr || Automata == nullptr)
        return 0;
    const uint32_t now = GetTickCount();
    if (now - m->AILastTransitionTick < static_cast<uint32_t>(m->AITransitionDelay))
        return 0;
    TMonsterAITransition* row = Automata->PickTransition(monsterIndex);
    if (row == nullptr)
        return 0;
    m->AILastTransitionTick = now;
    TMonsterAIElement* element = Elements[row->NextState];
    if (element == nullptr || element->Run(monsterIndex, row) == 0)
        return 0;
    m->AIState = row->NextState;
    return 1;
}

int MonsterAIUpdateUnit(int monsterIndex)
{
    OBJECT_DATA* m = ObjectAt(monsterIndex);
    if (m == nullptr || m->Live == 0)
        return 0;
    const int ruleUnit = TMonsterAIRule::GetCurrentAIUnit(m->Class);
    const int unit = ruleUnit != 0 ? ruleUnit : m->BasicAI;
    const int old = m->CurrentAI;
    m->CurrentAI = unit;
    if (unit != old)
    {
        TMonsterAIUnit::FindAIUnit(unit);
        TMonsterAIUnit::FindAIUnit(old);
    }
    return 1;
}

int MonsterAIRunUnit(int monsterIndex)
{
    MonsterAIProcessMessages(monsterIndex);
    OBJECT_DATA* m = ObjectAt(monsterIndex);
    if (m == nullptr || m->CurrentAI == 0)
        return 0;
    TMonsterAIUnit* unit = TMonsterAIUnit::FindAIUnit(m->CurrentAI);
    if (unit == nullptr)
        return 0;
    const uint32_t now = GetTickCount();
    if (now - m->AILastUnitTick < static_cast<uint32_t>(unit->DelayTime))
        return 0;
    if (unit->Run(monsterIndex) != 1)
        return 0;
    m->AILastUnitTick = now;
    return 1;
}

void MonsterAIProcessMessages(int monsterIndex)
{
    OBJECT_DATA* m = ObjectAt(monsterIndex);
    if (m == nullptr || gObjMessages == nullptr || gObjMessages[monsterIndex] == nullptr)
        return;
    OBJECT_MESSAGE* queue = gObjMessages[monsterIndex];
    for (int i = 0; i < kMonsterAIMessageSlots; ++i)
    {
        if (queue[i].Code < 0 || !(queue[i].Due < GetTickCount64()))
            continue;
        const int code = queue[i].Code;
        const int sender = queue[i].Sender;
        const int subCode = queue[i].SubCode;
        queue[i].Code = -1;
        RunAIMessage(*m, code, sender, subCode);
    }
}

void MonsterAIRunAll()
{
    TMonsterAIRule::ProcessRules();
    const int count = std::min(gConfigread.MonsterCount, ObjectTableCount());
    for (int i = 0; i < count; ++i)
    {
        OBJECT_DATA& o = gObj[i];
        if (o.CurrentAI == 0)
            continue;
        if (o.Live != 0 && o.Connected == PLAYER_PLAYING)
        {
            MonsterAIUpdateUnit(i);
            MonsterAIRunUnit(i);
        }
        else
            MonsterAIProcessMessages(i);
    }
}

namespace
{
void StopPath(OBJECT_DATA& o)
{
    o.PathCount = o.PathCur = 0;
    o.PathWalking = 0;
    std::fill(std::begin(o.PathX), std::end(o.PathX), 0);
    std::fill(std::begin(o.PathY), std::end(o.PathY), 0);
    std::fill(std::begin(o.PathDir), std::end(o.PathDir), 0);
}
} // namespace

void MonsterAIMoveTick()
{
    const int count = std::min(gConfigread.MonsterCount, ObjectTableCount());
    const uint32_t now = GetTickCount();
    for (int i = 0; i < count; ++i)
    {
        OBJECT_DATA& o = gObj[i];
        if (o.CurrentAI == 0)
            continue;
        if (!TMonsterAIUtil::CanWalk(o) || o.PathCount == 0)
        {
            StopPath(o);
            continue;
        }
        o.MoveDelay = 300;
        uint32_t interval = o.SlowMove != 0 ? 600 : 300;
        if (o.PathCur < MAX_OBJECT_PATH && o.PathDir[o.PathCur] % 2 == 0)
            interval = static_cast<uint32_t>(interval * 1.3);
        if (!(now - o.PathTime > interval))
            continue;
        if (o.PathCur < MAX_OBJECT_PATH)
        {
            o.X = o.PathX[o.PathCur];
            o.Y = o.PathY[o.PathCur];
            o.Dir = o.PathDir[o.PathCur];
            o.PathTime = now;
            ++o.PathCur;
            if (o.PathCur >= o.PathCount)
            {
                o.PathCount = o.PathCur = 0;
                o.PathWalking = 0;
            }
        }
        gObjSetViewFrustum(o.X, o.Y, i);
    }
}

// ---- movement helpers ----

int TMonsterAIUtil::CanWalk(OBJECT_DATA& o)
{
    if (o.Live == 0 || o.RegenOk > 0 || o.Teleport != 0 || o.STATE != OBJ_STATE_PRESENT)
        return 0;
    return IsHeldByBuff(o) ? 0 : 1;
}

int TMonsterAIUtil::StartPathTo(OBJECT_DATA& o, int x, int y, int mostCells, int finderKind)
{
    if (!CanWalk(o) || o.MapNumber > 116)
        return 0;
    PathRecord path;
    MapClass& map = MapC[o.MapNumber];
    const int found = finderKind == 1 ? map.FindMovePath(o.X, o.Y, x, y, path)
                                      : map.FindStrictMovePath(o.X, o.Y, x, y, path);
    if (found == 0 || path.Count < 2)
        return 0;
    o.PathStartTick = GetTickCount();
    o.PathCount = std::min({path.Count, mostCells, MAX_OBJECT_PATH});
    o.PathCur = 1;
    o.PathWalking = 1;
    o.PathX[0] = static_cast<int16_t>(o.X);
    o.PathY[0] = static_cast<int16_t>(o.Y);
    o.PathDir[0] = o.Dir;
    for (int i = 1; i < o.PathCount; ++i)
    {
        o.PathX[i] = static_cast<int16_t>(path.X[i]);
        o.PathY[i] = static_cast<int16_t>(path.Y[i]);
        o.PathDir[i] = GetDirectionFromDelta(path.X[i] - path.X[i - 1], path.Y[i] - path.Y[i - 1]);
    }
    const int last = o.PathCount - 1;
    o.MoveTargetX = o.PathEndX = o.PathX[last];
    o.MoveTargetY = o.PathEndY = o.PathY[last];
    if ((map.GetCellAttribute(o.X, o.Y) & MAP_ATTR_OCCUPIED) != 0)
        map.ClearOccupiedFlag(o.X, o.Y);
    map.SetOccupiedFlag(o.PathX[last], o.PathY[last]);
    o.PathOriginX = static_cast<int16_t>(o.X);
    o.PathOriginY = static_cast<int16_t>(o.Y);
    BroadcastMove(o);
    return 1;
}

int TMonsterAIUtil::BroadcastMove(OBJECT_DATA& o)
{
    if (o.Class == 541)
        return 0;
    const uint8_t frame[8] = {0xC1,
                              8,
                              0xD7,
                              static_cast<uint8_t>((o.m_Index >> 8) & 0xFF),
                              static_cast<uint8_t>(o.m_Index & 0xFF),
                              static_cast<uint8_t>(o.MoveTargetX & 0xFF),
                              static_cast<uint8_t>(o.MoveTargetY & 0xFF),
                              static_cast<uint8_t>((o.Dir & 0x0F) << 4)};
    if (o.WatcherList == nullptr)
        return 1;
    for (int i = 0; i < gObjMonsterViewportLength; ++i)
    {
        VIEWPORT_ENTRY& e = o.WatcherList[i];
        if (e.state == VIEWPORT_FREE || e.type != OBJ_USER)
            continue;
        if (o.Connected > PLAYER_CONNECTED && o.Live != 0)
            ClientPacketSend(e.index, frame, sizeof(frame));
        else
        {
            e.index = -1;
            e.state = VIEWPORT_FREE;
            if (o.WatcherCount > 0)
                --o.WatcherCount;
        }
    }
    return 1;
}

namespace
{
bool InMap(const OBJECT_DATA& o, int x, int y)
{
    const MapClass& map = MapC[o.MapNumber];
    const int w = map.Width() > 0 ? map.Width() : MAP_GRID_SIDE;
    const int h = map.Height() > 0 ? map.Height() : MAP_GRID_SIDE;
    return x >= 0 && y >= 0 && x < w && y < h;
}

uint8_t CellOf(const OBJECT_DATA& o, int x, int y)
{
    return MapC[o.MapNumber].GetCellAttribute(x, y);
}

constexpr uint8_t kAnyBit = MAP_ATTR_SAFE | MAP_ATTR_OCCUPIED | MAP_ATTR_WALL | MAP_ATTR_VOID;

// The approach and escape cells: a cell r cells from `from` toward or away from the target, else one of
// the seven neighbours of `around`, starting with the direction from the computed cell to `toward`.
int PickCellBy(OBJECT_DATA& o, const OBJECT_DATA& from, const OBJECT_DATA& t, const OBJECT_DATA& around,
               const OBJECT_DATA& toward)
{
    if (!IsValidMapNumber(o.MapNumber))
        return 0;
    const int r = static_cast<int>(o.AttackRange / 1.4142135623730951);
    auto step = [r](int own, int own2, int other) {
        return own < other ? own2 - r : own > other ? own2 + r : own2;
    };
    const int x = step(o.X, from.X, t.X);
    const int y = step(o.Y, from.Y, t.Y);
    if (x >= 1 && x <= 255 && y >= 1 && y <= 255 && InMap(o, x, y) &&
        (CellOf(o, x, y) & (MAP_ATTR_OCCUPIED | MAP_ATTR_WALL | MAP_ATTR_VOID)) == 0)
    {
        if ((CellOf(o, x, y) & MAP_ATTR_SAFE) != 0)
            return 0;
        o.MoveTargetX = static_cast<int16_t>(x);
        o.MoveTargetY = static_cast<int16_t>(y);
        return 1;
    }
    const int first = GetDirectionFromDelta(toward.X - x, toward.Y - y);
    for (int k = 0; k < 7; ++k)
    {
        const int dir = (first + k) % 8;
        const int nx = around.X + DirectionTable[dir].dx;
        const int ny = around.Y + DirectionTable[dir].dy;
        if (nx >= 0 && nx <= 255 && ny >= 0 && ny <= 255 && InMap(o, nx, ny) && (CellOf(o, nx, ny) & kAnyBit) == 0)
        {
            o.MoveTargetX = static_cast<int16_t>(nx);
            o.MoveTargetY = static_cast<int16_t>(ny);
            return 1;
        }
    }
    return 0;
}
} // namespace

int TMonsterAIUtil::PickWanderCell(OBJECT_DATA& o)
{
    o.ActionDelay = 1000;
    if (!IsValidMapNumber(o.MapNumber))
        return 0;
    for (int tries = 0; tries < 10; ++tries)
    {
        const int x = (o.X - o.MoveRange + platform::rand() % (2 * o.MoveRange + 1)) & 0xFF;
        const int y = (o.Y - o.MoveRange + platform::rand() % (2 * o.MoveRange + 1)) & 0xFF;
        if (InMap(o, x, y) && (CellOf(o, x, y) & kAnyBit) == 0)
        {
            o.MoveTargetX = static_cast<int16_t>(x);
            o.MoveTargetY = static_cast<int16_t>(y);
            return 1;
        }
    }
    return 0;
}

int TMonsterAIUtil::PickApproachCell(OBJECT_DATA& o)
{
    OBJECT_DATA* t = ObjectAt(o.TargetNumber);
    if (t == nullptr)
        return 0;
    return PickCellBy(o, *t, *t, *t, *t);
}

int TMonsterAIUtil::PickEscapeCell(OBJECT_DATA& o)
{
    OBJECT_DATA* t = ObjectAt(o.TargetNumber);
    if (t == nullptr)
        return 0;
    return PickCellBy(o, o, *t, o, o);
}
