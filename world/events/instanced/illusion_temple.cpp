#include "world/events/instanced/illusion_temple.h"

CIllusionTempleEvent_Renewal g_IllusionTempleEvent;

uint8_t CIllusionTempleProcess_Renewal::GetMinutesToNextStart() const
{
    // TODO(build): CIllusionTempleProcess_Renewal::GetMinutesToNextStart comes with the instanced events.
    return 0;
}

void CIllusionTempleEvent_Renewal::LoadEventFiles()
{
    // TODO(build): CIllusionTempleEvent_Renewal::LoadEventFiles comes with the instanced events.
}

void CIllusionTempleEvent_Renewal::IllusionTemple_EventInit()
{
    // TODO(build): CIllusionTempleEvent_Renewal::IllusionTemple_EventInit comes with the instanced events.
}

CIllusionTempleProcess_Renewal& CIllusionTempleEvent_Renewal::FirstTemple()
{
    static CIllusionTempleProcess_Renewal temple;
    return temple; // TODO(build): the five temples come with the instanced events.
}

void CIllusionTempleEvent_Renewal::UserSecondProc(int /*temple*/, int /*index*/)
{
    // TODO(build): CIllusionTempleProcess_Renewal::UserSecondProc comes with the instanced events.
}

int CIllusionTempleEvent_Renewal::GetTempleState(int /*temple*/) const
{
    // TODO(build): the temple states come with the instanced events.
    return 0;
}

int CIllusionTempleEvent_Renewal::GetUserTeam(int /*map*/, int /*index*/) const
{
    // TODO(build): CIllusionTempleEvent_Renewal::GetUserTeam comes with the instanced events.
    return 255;
}

void CIllusionTempleEvent_Renewal::UserDied(int /*map*/, int /*index*/)
{
    // TODO(build): ClearUserOnDie, CancelUserStoneState and DropRelicsItem come with the instanced events.
}

bool CIllusionTempleEvent_Renewal::CheckRelicsHolder(int /*index*/) const
{
    // TODO(build): the relic holder of the temples (instanced events).
    return false;
}

bool CIllusionTempleEvent_Renewal::IsUserSlotActive(int /*map*/, int /*slot*/) const
{
    // TODO(build): the ten user slots of the temples (instanced events).
    return false;
}

void CIllusionTempleEvent_Renewal::CancelUserStoneState(int /*stoneIndex*/, int /*map*/)
{
    // TODO(build): the stone actions of the temples (instanced events).
}
