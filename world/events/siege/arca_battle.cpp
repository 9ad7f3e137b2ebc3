#include "world/events/siege/arca_battle.h"

CArcaBattle g_ArcaBattle;

void CArcaBattle::LoadData(const std::string& /*path*/)
{
    // TODO(build): CArcaBattle::LoadData comes with the castle siege and faction wars.
}

void CArcaBattle::LoadBootyMixData(const std::string& /*path*/)
{
    // TODO(build): CArcaBattle::LoadBootyMixData comes with the castle siege and faction wars.
}

int CArcaBattle::IsActiveToday() const
{
    // TODO(build): CArcaBattle::IsActiveToday comes with the castle siege and faction wars.
    return 0;
}

void CArcaBattle::Init()
{
    // TODO(build): CArcaBattle::Init comes with the castle siege and faction wars.
}

void CArcaBattle::AddWinningGuildInfo(const uint8_t* /*list*/, int /*count*/)
{
    // TODO(build): the winner table (castle siege and faction wars)
}

void CArcaBattle::NotifyCancelLessGuildMember(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (castle siege and faction wars)
}

void CArcaBattle::RemoveAllRewardGuildBuff()
{
    // TODO(build): the reward buffs (castle siege and faction wars)
}

void CArcaBattle::DGAnsRewardGuildList(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (castle siege and faction wars)
}

void CArcaBattle::DGAnsMarkReg(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (castle siege and faction wars)
}

void CArcaBattle::DGAnsMarkRank(int /*index*/, uint8_t /*result*/, int32_t /*markCount*/, uint8_t /*rank*/,
                                const uint8_t* /*rest*/, int /*restSize*/)
{
    // TODO(build): the answer and its effect (castle siege and faction wars)
}

void CArcaBattle::SendPlayData(int /*index*/)
{
    // TODO(build): the play data to the user (castle siege and faction wars)
}

void CArcaBattle::SendStateToUser(int /*index*/)
{
    // TODO(build): the war state to the user (castle siege and faction wars)
}

void CArcaBattle::DiePenalty(int /*index*/)
{
    // TODO(build): the obelisk-war death penalty comes with the castle siege and faction wars.
}
