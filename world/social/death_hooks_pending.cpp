// The social operations that death and the player-kill rules call; they come with the social systems.
#include "world/social/gens_system.h"
#include "world/social/new_pvp.h"
#include "world/social/party.h"

int PartyClass::GetPartyPkLevel(int partyNumber) const
{
    // TODO(build): PartyPkLevel of the party records (social systems and chat).
    const auto found = testPkLevels_.find(partyNumber);
    return found != testPkLevels_.end() ? found->second : 3;
}

void PartyClass::SetPartyPkLevelForTest(int partyNumber, int pkLevel)
{
    testPkLevels_[partyNumber] = pkLevel;
}

void PartyClass::SetMemberPkLevel(int /*partyNumber*/, int /*index*/, int /*dbNumber*/, int /*pkLevel*/)
{
    // TODO(build): PartyClass::SetMemberPkLevel comes with the party table.
}

void PartyClass::UpdatePkPartyPenalty(int /*partyNumber*/)
{
    // TODO(build): PartyClass::UpdatePkPartyPenalty comes with the party table.
}

void PartyClass::DelPartyMember(int /*partyNumber*/, int /*index*/, int /*dbNumber*/)
{
    // TODO(build): PartyClass::DelPartyMember comes with the party table.
}

void CNewPVP::DuelKill(OBJECT_DATA* /*killer*/, OBJECT_DATA* /*victim*/)
{
    // TODO(build): CNewPVP::DuelKill comes with the duels.
}

void CNewPVP::AddDuelScore(OBJECT_DATA* /*duellist*/)
{
    // TODO(build): CNewPVP::AddDuelScore comes with the duels.
}

void GensSystem::CalcContributePoint(OBJECT_DATA* /*killer*/, OBJECT_DATA* /*victim*/)
{
    // TODO(build): GensSystem::CalcContributePoint comes with the gens factions.
}

void GensSystem::PkPenaltyDropZen(OBJECT_DATA* /*victim*/)
{
    // TODO(build): GensSystem::PkPenaltyDropZen comes with the gens factions.
}

void GensSystem::SetOutlawBuff(OBJECT_DATA* /*killer*/)
{
    // TODO(build): GensSystem::SetOutlawBuff comes with the gens factions.
}

void GensSystem::UserDieItemDrop(OBJECT_DATA* /*victim*/)
{
    // TODO(build): GensSystem::UserDieItemDrop comes with the gens factions.
}
