#include "storage/services/gens_system.h"

void GensSystem_EDS::MakeGensRanking()
{
    // TODO(build): the gens ranking build
}

void GensSystem_EDS::GetGensRankingMonth()
{
    // TODO(build): read GensRankingMonth of ValdorInfo row 0
}
