#include "world/events/siege/castle_siege.h"

CCastleSiege g_CastleSiege;

void CCastleSiege::Clear()
{
    // TODO(build): CCastleSiege::Clear comes with the castle siege and faction wars.
}

int CCastleSiege::PrepareLoad(int /*group*/)
{
    // TODO(build): CCastleSiege::PrepareLoad comes with the castle siege and faction wars.
    return 0;
}

int CCastleSiege::LoadData(const std::string& /*path*/)
{
    // TODO(build): CCastleSiege::LoadData comes with the castle siege and faction wars.
    return 0;
}

void CCastleSiege::LoadPreFixData(const std::string& /*path*/)
{
    // TODO(build): CCastleSiege::LoadPreFixData comes with the castle siege and faction wars.
}

void CCastleSiege::CreateDbNPC()
{
    // TODO(build): the live objects of the stored castle NPCs (castle siege and faction wars)
}

void CCastleSiege::ClearGuildLists()
{
    // TODO(build): the two guild lists (castle siege and faction wars)
}

void CCastleSiege::MakeCsTotalGuildInfo(const uint8_t* /*list*/, int /*count*/)
{
    // TODO(build): the total guild information (castle siege and faction wars)
}

void CCastleSiege::SetCsTotalGuildInfo(const uint8_t* /*list*/, int /*count*/)
{
    // TODO(build): the total guild information (castle siege and faction wars)
}

void CCastleSiege::ApplyJoinSideMark(int /*index*/)
{
    // TODO(build): CCastleSiege::ApplyJoinSideMark comes with the castle siege and faction wars.
}

void CCastleSiege::SendLeftTimeToUser(int /*index*/)
{
    // TODO(build): CCastleSiege::SendLeftTimeToUser comes with the castle siege and faction wars.
}

int CCastleSiege::GetUserSide(int /*index*/) const
{
    // TODO(build): the siege side flag of a user comes with the castle siege and faction wars.
    return 0;
}
