#include "world/events/siege/arca_battle.h"

void CArcaBattle::SetState(int /*state*/)
{
    // TODO(build): the obelisk war's state steps come with the castle siege and faction wars.
}

bool CArcaBattle::IsGuildGateAllowed(OBJECT_DATA* /*obj*/, int /*gate*/)
{
    // TODO(build): the obelisk war's gates come with the castle siege and faction wars.
    return false;
}

void CArcaBattle::SendGateEntry(OBJECT_DATA* /*obj*/, int /*gate*/)
{
    // TODO(build): the obelisk war's entry notice comes with the castle siege and faction wars.
}

bool CArcaBattle::IsMemberPlaced(int /*index*/) const
{
    // TODO(build): the obelisk war's placed marks come with the castle siege and faction wars.
    return false;
}

void CArcaBattle::PlaceUserInBox(int /*gate*/, int16_t& /*x*/, int16_t& /*y*/)
{
    // TODO(build): the obelisk war's entry boxes come with the castle siege and faction wars.
}

void CArcaBattle::SetMemberPlaced(int /*index*/, int /*gate*/)
{
    // TODO(build): the obelisk war's placed marks come with the castle siege and faction wars.
}

bool CArcaBattle::CanAttackUser(int /*attacker*/, int /*target*/)
{
    // TODO(build): the obelisk war rules come with the castle siege and faction wars.
    return true;
}

bool CArcaBattle::CanAttackObelisk(int /*attacker*/, int /*monsterClass*/)
{
    // TODO(build): the obelisk war rules come with the castle siege and faction wars.
    return true;
}

void CArcaBattle::BootyExchange(int /*index*/)
{
    // TODO(build): the booty exchange comes with the obelisk war of the castle siege and faction wars.
}

void CArcaBattle::RegMarkItemMix(int /*index*/)
{
    // TODO(build): the mark registration comes with the obelisk war of the castle siege and faction wars.
}

// TODO(build): the winner buff of the obelisk war (castle siege and faction wars) is removed here.
void CArcaBattle::ReqDeleteRewardGuildBuff(const char* /*guildName*/) {}
void CArcaBattle::RemoveKickedMemberRewardBuff(const char* /*guildName*/, const char* /*member*/) {}
void CArcaBattle::RemoveMemberRewardBuff(OBJECT_DATA* /*obj*/) {}
