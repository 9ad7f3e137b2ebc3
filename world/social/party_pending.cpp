#include "world/social/party.h"

void PartyClass::DestroyParty(int /*partyNumber*/)
{
    // TODO(build): PartyClass::DestroyParty comes with the parties of the social systems and chat.
}

int PartyClass::CreateParty(int /*index*/, int /*dbNumber*/, int /*level*/)
{
    // TODO(build): PartyClass::CreateParty comes with the parties of the social systems and chat.
    return -1;
}

int PartyClass::AddMember(int /*partyNumber*/, int /*index*/, int /*dbNumber*/, int /*level*/)
{
    // TODO(build): PartyClass::AddMember comes with the parties of the social systems and chat.
    return -1;
}

int PartyClass::ChangeLeaderCommand(int /*userIndex*/, int /*targetIndex*/)
{
    return 0;
}

void PartyClass::LogPartyMembers(int /*partyNumber*/)
{
    // TODO(build): PartyClass::LogPartyMembers comes with the parties of the social systems and chat.
}

bool PartyClass::SwapLeader(int /*partyNumber*/, int /*slot*/)
{
    // TODO(build): PartyClass::SwapLeader comes with the parties of the social systems and chat.
    return false;
}
