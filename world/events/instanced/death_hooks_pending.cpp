// The instanced-event hooks of death and kill experience; they come with the instanced events.
#include "world/events/instanced/blood_castle.h"
#include "world/events/instanced/devil_square.h"
#include "world/events/instanced/devil_square_final.h"
#include "world/events/instanced/doppelganger.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/events/instanced/imperial_guardian.h"

uint32_t CDevilSquare::gObjMonsterExpSingle(OBJECT_DATA* /*player*/, OBJECT_DATA* /*monster*/, int /*damage*/,
                                            int /*maxLife*/, int& /*zen*/)
{
    // TODO(build): the devil square kill experience comes with the devil square.
    return 0;
}

void CDevilSquare::gObjExpParty(OBJECT_DATA* /*killer*/, OBJECT_DATA* /*monster*/, int /*damage*/, int /*damageFlag*/)
{
    // TODO(build): the devil square party experience comes with the devil square.
}

void CDevilSquare::AddKillScore(OBJECT_DATA* /*monster*/)
{
    // TODO(build): CDevilSquare::AddKillScore comes with the devil square.
}

int CDevilSquareFinal::GetMonsterKillPoint(int /*monsterClass*/) const
{
    // TODO(build): the tournament's kill-point lists come with the devil square tournament.
    return 0;
}

void CDevilSquareFinal::AddTeamKillPoint(int /*index*/, int /*points*/)
{
    // TODO(build): the tournament's team points come with the devil square tournament.
}

void CDevilSquareFinal::DSFUserDie(OBJECT_DATA* /*obj*/)
{
    // TODO(build): DSFUserDie comes with the devil square tournament.
}

void CDoppelGangerRenewal::IceWalkerDie(int /*room*/, int /*slot*/, int /*index*/)
{
    // TODO(build): CDoppelGangerRenewal::IceWalkerDie comes with the doppelganger.
}

void CDoppelGangerRenewal::SetKillerState(int /*room*/, int /*slot*/, int /*state*/)
{
    // TODO(build): the room's killer state comes with the doppelganger.
}

void CDoppelGangerRenewal::SetAngerKillerState(int /*room*/, int /*slot*/, int /*state*/, int /*index*/)
{
    // TODO(build): the room's anger killer state comes with the doppelganger.
}

void CDoppelGangerRenewal::CreateMiddleTreasureBoxes(int /*room*/, int /*slot*/, int /*x*/, int /*y*/)
{
    // TODO(build): CDoppelGangerRenewal::CreateMiddleTreasureBoxes comes with the doppelganger.
}

void CIllusionTempleEvent_Renewal::IncreaseKillCount(int /*map*/, int /*index*/)
{
    // TODO(build): CIllusionTempleProcess_Renewal::IncreaseKillCount comes with the illusion temple.
}

void CIllusionTempleEvent_Renewal::DropRelicsItem(int /*map*/, int /*index*/)
{
    // TODO(build): CIllusionTempleEvent_Renewal::DropRelicsItem comes with the illusion temple.
}

void CIllusionTempleEvent_Renewal::ClearUserOnDie(int /*map*/, int /*index*/)
{
    // TODO(build): CIllusionTempleProcess_Renewal::ClearUserOnDie comes with the illusion temple.
}

void CImperialGuardian::DestroyGate(int /*zone*/, int /*gateIndex*/, int /*killerIndex*/)
{
    // TODO(build): CImperialGuardian::DestroyGate comes with the imperial guardian.
}

void CImperialGuardian::OnBossKilled(OBJECT_DATA* /*killer*/, OBJECT_DATA* /*monster*/)
{
    // TODO(build): CImperialGuardian::OnBossKilled comes with the imperial guardian.
}
