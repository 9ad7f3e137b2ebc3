#include "world/monsters/monster_bosses.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/monsters/monster_actions.h"
#include "world/monsters/monster_common.h"
#include "world/monsters/monster_requests.h"
#include "world/objects/map.h"
#include "world/data/object_grid.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_queries.h"
#include "world/wire/client/notice_senders.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kBuffEscorted = 63;
constexpr int kEscortBuffDuration = 1209600000;
constexpr double kIdleRefill = 10000;
constexpr uint32_t kUnlockAfterMs = 60000;
constexpr int kDurationDirection = 31;
constexpr int kMedusaScan = 75;

void Unlock()
{
    gLordSilvester.Attacked = 0;
    gLordSilvester.Locked = 0;
    gLordSilvester.LockTick = 0;
    LordSilvesterUnlockEntrance();
    GCLordSilvesterEntranceSend(-1, 1);
}

// The users of the monster's viewport within a distance of a cell that may be struck.
bool IsTrapCandidate(OBJECT_DATA& u)
{
    return u.Type == OBJ_USER && u.Live != 0 && !IsHiddenGameMaster(u);
}

int TrapUserAt(OBJECT_DATA& trap, int x, int y)
{
    int found = -1;
    ForEachSeen(trap, [&](const VIEWPORT_ENTRY&, OBJECT_DATA& u) {
        if (found < 0 && IsTrapCandidate(u) && u.X == x && u.Y == y)
            found = u.m_Index;
    });
    return found;
}

// The nearest user along a line of cells from the trap, one step (dx, dy) at a time.
int TrapLine(OBJECT_DATA& trap, int dx, int dy, int cells)
{
    for (int k = 1; k <= cells; ++k)
    {
        const int found = TrapUserAt(trap, trap.X + k * dx, trap.Y + k * dy);
        if (found >= 0)
            return found;
    }
    return -1;
}

// Every user of the square becomes the target in turn; after each the search may stop.
int TrapSquare(OBJECT_DATA& trap)
{
    const int range = trap.AttackRange;
    const int stopChance = trap.SightCount > 0 ? 100 / trap.SightCount : 100;
    int target = -1;
    bool stop = false;
    ForEachSeen(trap, [&](const VIEWPORT_ENTRY&, OBJECT_DATA& u) {
        if (stop || !IsTrapCandidate(u) || std::abs(u.X - trap.X) > range || std::abs(u.Y - trap.Y) > range)
            return;
        target = u.m_Index;
        stop = platform::rand() % 100 < stopChance;
    });
    return target;
}
} // namespace

void LordSilvesterRespawn(OBJECT_DATA& boss)
{
    boss.ElementNumber = 6;
    Unlock();
    gLog.LogAdd("[LORDSILVESTER] Create LoadSilvester : MAP(%d)/X(%d)/Y(%d)", boss.MapNumber.Value(), boss.X.Value(),
                boss.Y.Value());
}

void LordSilvesterChasing(OBJECT_DATA& /*boss*/)
{
    gLordSilvester.Attacked = 1;
    gLordSilvester.Locked = 1;
    gLordSilvester.LockTick = GetTickCount64();
    LordSilvesterLockEntrance();
    GCLordSilvesterEntranceSend(-1, 0);
    gLog.LogAdd("[LORDSILVESTER] Attacker found - Entrance locked");
}

void LordSilvesterIdle(OBJECT_DATA& boss)
{
    if (boss.SightCount > 0)
        return;
    gLordSilvester.Attacked = 0;
    if (boss.Life < boss.MaxLife)
    {
        boss.Life += kIdleRefill;
        const double share = boss.MaxLife > 0 ? boss.Life / boss.MaxLife : 1.0;
        if (share > 0.7)
            boss.BossPhase = 0;
        else if (share > 0.5)
            boss.BossPhase = 1;
        else if (share > 0.2)
            boss.BossPhase = 2;
        boss.Life = std::min(boss.Life, boss.MaxLife);
        gLog.LogAdd("[LORDSILVESTER][Status Log] HP:%0.2f RefillHP: %d, MAP:%d, X:%d, Y:%d", boss.Life,
                    static_cast<int>(kIdleRefill), boss.MapNumber.Value(), boss.X.Value(), boss.Y.Value());
    }
    if (gLordSilvester.Locked.load() != 0 && GetTickCount64() - gLordSilvester.LockTick >= kUnlockAfterMs)
    {
        boss.Life = boss.MaxLife;
        Unlock();
        gLog.LogAdd("[LORDSILVESTER] Full HP Restored, Entrance unlocked");
    }
    if (boss.Life == boss.MaxLife && gObjHasBuffEffect(&boss, kBuffEscorted))
    {
        gObjRemoveBuffEffect(&boss, kBuffEscorted);
        for (int32_t& escort : boss.EscortIndex)
        {
            if (escort != -1)
                gObjDel(escort);
            escort = -1;
        }
    }
}

void LordSilvesterEnterPhase(OBJECT_DATA* boss)
{
    if (boss == nullptr)
        return;
    OBJECT_DATA& o = *boss;
    MonsterDurationRequest(o, o.X, o.Y, 1, kDurationDirection, o.TargetNumber);
    o.ActionFlags = (o.ActionFlags & ~(MONSTER_ACT_ATTACKING | MONSTER_ACT_MOVING)) | MONSTER_ACT_RESTING;
    ++o.BossPhase;
    o.ActionDelay = 3500;
    if (gObjCanReceiveBuff(&o, kBuffEscorted))
        gObjAddBuffEffect(&o, kBuffEscorted, 0, 0, 0, 0, kEscortBuffDuration, 0, -1);
}

void LordSilvesterEscortDied(int ownerIndex, int escortIndex)
{
    OBJECT_DATA* owner = ObjectAt(ownerIndex);
    if (owner == nullptr || owner->Type != OBJ_MONSTER)
        return;
    for (int32_t& escort : owner->EscortIndex)
        if (escort == escortIndex)
            escort = -1;
    const bool allGone = std::all_of(std::begin(owner->EscortIndex), std::end(owner->EscortIndex),
                                     [](int32_t e) { return e == -1; });
    if (allGone && gObjHasBuffEffect(owner, kBuffEscorted))
        gObjRemoveBuffEffect(owner, kBuffEscorted);
}

void LordSilvesterDied()
{
    Unlock();
}

void KundunHpRefill(int index, int lifePerSecond)
{
    OBJECT_DATA* boss = ObjectAt(index);
    if (boss == nullptr || boss->Live == 0)
        return;
    OBJECT_DATA& o = *boss;
    const int hp = gWorldState.kundun.HP;
    int extra = 0;
    if (o.KundunRefillCount > hp)
    {
        extra = platform::rand() % std::max(hp, 1);
        o.KundunRefillCount = 0;
    }
    else
    {
        ++o.KundunRefillCount;
    }
    if (gWorldState.kundun.LogSaveTime == 1)
    {
        gLog.LogAdd("[KUNDUN][Status Log] HP:%d RefillHP:%d Map:%d X:%d Y:%d", static_cast<int>(o.Life), extra,
                    o.MapNumber.Value(), o.X.Value(), o.Y.Value());
        const OBJECT_DATA* attacker = ObjectAt(o.SecondTargetIndex);
        if (attacker != nullptr && attacker->Type == OBJ_USER && attacker->Connected >= PLAYER_PLAYING)
            gLog.LogAdd("[KUNDUN][Attacker Info] [%s][%s] HP:%f MP:%f X:%d Y:%d", attacker->AccountID, attacker->Name,
                        attacker->Life, attacker->Mana, attacker->X.Value(), attacker->Y.Value());
    }
    int amount = lifePerSecond;
    if (gWorldState.crywolf.KundunRefillOff != 0)
        extra = amount = 0;
    o.Life = std::min(o.MaxLife, std::floor(o.Life) + extra + amount);
}

void gObjKundunLowLifeSkill(OBJECT_DATA* boss)
{
    if (boss == nullptr || boss->Class != KUNDUN_CLASS)
        return;
    OBJECT_DATA& o = *boss;
    int requests = 0;
    if (o.Life < o.MaxLife / 25)
        requests = 2;
    else if (o.Life < o.MaxLife / 5)
        requests = 1;
    for (int i = 0; i < requests; ++i)
        MonsterSkillRequest(o, o.TargetNumber, 1);
}

int MedusaPickSkill(OBJECT_DATA* boss)
{
    if (boss == nullptr || boss->SightList == nullptr)
        return 1;
    OBJECT_DATA& o = *boss;
    const OBJECT_DATA* target = ObjectAt(o.TargetNumber);
    int users = 0;
    int nearTarget = 0;
    for (int i = 0; i < kMedusaScan && i < gObjViewportLength(o); ++i)
    {
        const VIEWPORT_ENTRY& e = o.SightList[i];
        if (e.state == VIEWPORT_FREE)
            break;
        const OBJECT_DATA* seen = ObjectAt(e.index);
        if (seen == nullptr)
            continue;
        if (seen->Type == OBJ_USER && seen->Live != 0)
            ++users;
        if (target != nullptr && seen != target && gObjCalDistance(seen, target) <= 3)
            ++nearTarget;
    }
    int variant = 0;
    if (users < 2)
    {
        const int r = platform::rand() % 10;
        variant = r < 4 ? r + 1 : 1;
    }
    else
    {
        const int r = platform::rand() % 20;
        variant = r < 4 ? r + 1 : 4;
    }
    if (nearTarget >= 1 && nearTarget >= users / 2 && platform::rand() % 10 < 7)
        return 3;
    return variant;
}

void gObjTrapAct(OBJECT_DATA* trap)
{
    if (trap == nullptr || trap->SightCount <= 0)
        return;
    OBJECT_DATA& o = *trap;
    int target = -1;
    if (o.AttackRange < 1)
        target = TrapUserAt(o, o.X, o.Y);
    else if (o.Dir == 8 || o.Class == 689)
        target = TrapSquare(o);
    else if (o.Dir == 3)
        target = TrapLine(o, 1, 0, o.AttackRange + 1);
    else if (o.Dir == 1)
        target = TrapLine(o, 0, -1, o.AttackRange + 1);
    if (target < 0)
    {
        o.ActionDelay = o.MoveDelay;
        return;
    }
    o.TargetNumber = static_cast<int16_t>(target);
    o.ActionFlags |= MONSTER_ACT_ATTACKING;
    o.ActionDelay = o.AttackSpeed;
}

void GuardSpeak(OBJECT_DATA& guard)
{
    // A chance of 0 from the settings would divide by zero: it counts as 1 (every act).
    const int chance = std::max<int>(1, gConfigread.GuardSpeakChance);
    if (gConfigread.GuardSpeak != 0 && platform::rand() % chance == 0 && guard.PkCount == 0)
        GCChatObjectViewportSend(guard.m_Index, gConfigread.GuardSpeakMsg.c_str());
}

void gObjLordPhase(OBJECT_DATA& v)
{
    if (v.Class == 673)
    {
        static constexpr double kThresholds[] = {0.70, 0.50, 0.20};
        if (v.BossPhase >= 0 && v.BossPhase < 3 && v.Life <= v.MaxLife * kThresholds[v.BossPhase])
            LordSilvesterEnterPhase(&v);
    }
}

void gObjEscortDied(Death& death)
{
    OBJECT_DATA& v = death.victim;
    if (InClassRange(v.Class, 678, 680))
        LordSilvesterEscortDied(v.SummonIndex, v.m_Index);
}
