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
