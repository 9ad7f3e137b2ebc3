#include "world/events/siege/tvt_event.h"

bool CTvTEvent::AreTeammates(int /*a*/, int /*b*/)
{
    // TODO(build): the team-battle arenas come with the castle siege and faction wars.
    return false;
}

// TODO(build): the arenas' registration NPC and its talk come with the team-versus-team arenas (issue 64).
bool CTvTEvent::IsTvTNpc(const OBJECT_DATA& /*npc*/) const
{
    return false;
}

bool CTvTEvent::NpcTalk(int /*index*/)
{
    return false;
}
