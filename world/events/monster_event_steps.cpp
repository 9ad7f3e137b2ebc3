#include "world/events/monster_event_steps.h"

#include "platform/ticks.h"
#include "world/base/config_read.h"
#include "world/events/instanced/blood_castle.h"
#include "world/events/instanced/devil_square.h"
#include "world/events/instanced/doppelganger.h"
#include "world/events/instanced/imperial_guardian.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/battle_soccer.h"
#include "world/events/siege/siege_npcs.h"
#include "world/events/world/attack_event.h"
#include "world/events/world/boss_zone_common.h"
#include "world/events/world/core_magriffi.h"
#include "world/events/world/dragon_event.h"
#include "world/events/world/eledorado_event.h"
#include "world/events/world/event_mon_set_base.h"
#include "world/events/world/ferea_boss_zone.h"
#include "world/events/world/invasion_manager.h"
#include "world/events/world/kalima_gate.h"
#include "world/events/world/nixies_lake.h"
#include "world/monsters/monster_actions.h"
#include "world/objects/monster_object_common.h"
#include "world/objects/monster_set_base.h"
#include "world/objects/object_queries.h"

#include <algorithm>

namespace
{
constexpr double kCoreMagriffiRefill = 1000000;
constexpr uint32_t kIllusionLifeMs = 30000;
} // namespace

std::optional<EventSaysYes> FereaBossTakesTick(OBJECT_DATA& o)
{
    if (o.Class != 734)
        return std::nullopt;
    return YesWhen(g_FereaBoss.ActionTick(o.m_Index));
}

std::optional<EventSaysYes> NixiesLakeBossTakesTick(OBJECT_DATA& o)
{
    if (o.Class != 746)
        return std::nullopt;
    return YesWhen(CNixiesLakeBoss::ProcBoss(o.m_Index));
}

void KalimaGateTick(OBJECT_DATA& o)
{
    if (o.Attribute == 58)
        CKalimaGate::CheckNextMapGateVanish(o.m_Index);
    else
        CKalimaGate::CheckGateVanish(o.m_Index);
}

std::optional<bool> BattleSoccerBallAct(OBJECT_DATA& o)
{
    if (o.Class != 200)
        return std::nullopt;
    const int side = CBattleSoccer::BallGoalSide(&o);
    if (side < 0)
        return true;
    gObjMonsterRespawn(o.m_Index);
    CBattleSoccer::ScoreGoal(0, side);
    return false;
}

std::optional<bool> ImperialGuardianMonsterAct(OBJECT_DATA& o)
{
    if (!InClassRange(o.Class, 504, 521))
        return std::nullopt;
    g_ImperialGuardian.MonsterMoveProc(o.m_Index);
    return true;
}

void MercenaryAct(OBJECT_DATA& o)
{
    if (o.Class == 286 || o.Class == 287)
        CMercenary::ChooseAction(o.m_Index);
}

void DoppelgangerMagicCircle(OBJECT_DATA& o)
{
    if (InClassRange(o.MapNumber, 82, 90))
        g_DoppleganerEvent.CheckMagicCircle(o.m_Index);
}

std::optional<EventSaysYes> CoreMagriffiBossAttack(OBJECT_DATA& o, OBJECT_DATA& t)
{
    if (o.Class != 716)
        return std::nullopt;
    g_CoreMagriffi.BossAttack(o.m_Index, t.m_Index);
    return EventSaysYes{};
}

std::optional<EventSaysYes> FereaBossAttack(OBJECT_DATA& o, OBJECT_DATA& t)
{
    if (o.Class != 734)
        return std::nullopt;
    FereaBoss::Attack(o.m_Index, t.m_Index);
    return EventSaysYes{};
}

std::optional<EventSaysYes> NixiesLakeBossAttack(OBJECT_DATA& o, OBJECT_DATA& t)
{
    if (o.Class != 746)
        return std::nullopt;
    CNixiesLakeBoss::Attack(o.m_Index, t.m_Index);
    return EventSaysYes{};
}

std::optional<EventSaysYes> ImperialGuardianRefusesTarget(OBJECT_DATA& o, int found)
{
    return YesWhen(InClassRange(o.MapNumber, 69, 72) && (o.Live == 0 || !g_ImperialGuardian.IsAttackableMonster(found)));
}

std::optional<EventSaysYes> ArcaBattleRefusesTarget(OBJECT_DATA& o, int found)
{
    return YesWhen(gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR &&
               !g_ArcaBattle.CanAttackObelisk(o.SummonIndex, gObj[found].Class));
}

void CoreMagriffiIdle(OBJECT_DATA& obj)
{
    if (obj.SightCount > 0)
        return;
    if (obj.Class == 716)
    {
        obj.Life = std::min(obj.MaxLife, obj.Life + kCoreMagriffiRefill);
        if (LifePercentOf(obj) > 20)
            g_CoreMagriffi.BossWeakened = 0;
        return;
    }
    if ((obj.Class == 717 || obj.Class == 718) && GetTickCount() - obj.DieTick > kIllusionLifeMs &&
        g_CoreMagriffi.CheckIllusionPair(obj.m_Index) && obj.Class == 717)
    {
        MarkDeadAgain(obj);
        obj.PathCount = obj.PathCur = 0;
        obj.PathWalking = 0;
        g_CoreMagriffi.IllusionMonsterDie(&obj);
    }
}

void CoreMagriffiOnIdle(OBJECT_DATA& o)
{
    if (InClassRange(o.Class, 716, 718))
        CoreMagriffiIdle(o);
}

void FereaBossOnIdle(OBJECT_DATA& o)
{
    if (o.Class == 734)
        g_FereaBoss.IdleAct(o.m_Index);
}

void FereaBossOnTargetLost(OBJECT_DATA& o)
{
    if (o.Class == 734)
        g_FereaBoss.TeleportToRandomUser(o.m_Index);
}

void CoreMagriffiOnBossRespawn(OBJECT_DATA& /*o*/)
{
    g_CoreMagriffi.BossWeakened = 0;
}

void DragonEventForgets(int index, bool& forgotten)
{
    if (DragonEvent && DragonEvent->ForgetMonster(index))
        forgotten = true;
}

void AttackEventForgets(int index, bool& forgotten)
{
    if (AttackEvent && AttackEvent->ForgetMonster(index))
        forgotten = true;
}

void EledoradoForgets(int index, bool& forgotten)
{
    if (gEledoradoEvent.ForgetMonster(index))
        forgotten = true;
}

std::optional<EventSaysYes> DevilSquareRespawnCell(OBJECT_DATA& o, int16_t& x, int16_t& y)
{
    return YesWhen(g_DevilSquare.GetRespawnCell(o.EventByte, o.PosNum, x, y));
}

std::optional<EventRespawn> EventMonSetBaseRespawn(OBJECT_DATA& o)
{
    if (!g_EventMonSetBase.IsEventMonster(o.m_Index))
        return std::nullopt;
    g_EventMonSetBase.RegenMonster(o.m_Index);
    return EventRespawn::Regenerated;
}

std::optional<EventRespawn> InvasionRespawn(OBJECT_DATA& o)
{
    if (!g_InvasionManager.IsInvasionMonster(o.m_Index))
        return std::nullopt;
    return EventRespawn::AtStartCell;
}

void BloodCastleSpawnSpots(std::vector<MonsterSpawnSpot>& spots)
{
    for (const BloodCastleMonsterEntry& entry : g_BloodCastle.MonsterList())
    {
        MonsterSpawnSpot spot{};
        spot.SpotType = SPOT_FIXED_EVENT;
        spot.Class = entry.Class;
        spot.Map = entry.Level >= 0 && entry.Level <= 6 ? 11 + entry.Level : 52;
        spot.Distance = static_cast<uint8_t>(entry.Distance);
        spot.X = static_cast<uint8_t>(entry.X);
        spot.Y = static_cast<uint8_t>(entry.Y);
        spot.Dir = static_cast<uint8_t>(entry.Dir);
        spots.push_back(spot);
    }
}

std::optional<int> FereaBossSkillChoices(int bossIndex)
{
    return FereaBoss::GetSkillChoiceCount(bossIndex);
}

std::optional<EventSaysYes> NixiesLakeIceSquarePhase()
{
    return YesWhen(CNixiesLakeBoss::IsIceSquarePhase());
}

void FereaBossSkillElement(OBJECT_DATA& m, OBJECT_DATA& t, int kind)
{
    switch (kind)
    {
    case 30:
        g_FereaBoss.StartLandMines();
        return;
    case 31:
        g_FereaBoss.SkillWhirlWind(m.m_Index, t.m_Index);
        return;
    case 32:
        g_FereaBoss.PrepareRoar();
        return;
    default:
        return;
    }
}

void NixiesLakeSkillElement(OBJECT_DATA& m, OBJECT_DATA& t, int kind)
{
    if (kind == 36)
        CNixiesLakeBoss::SkillIceBreath(m.m_Index, t.m_Index);
}
