// The chaos castle rewards of killed castle monsters; they come with the instanced events.
#include "world/events/instanced/chaos_castle.h"
#include "world/events/instanced/chaos_castle_final.h"

int CChaosCastle::GetCastleIndexByMap(int map)
{
    // TODO(build): CChaosCastle::GetCastleIndexByMap comes with the chaos castle of the instanced events.
    if (map >= 18 && map <= 23)
        return map - 18;
    return map == 53 ? 6 : -1;
}

void CChaosCastle::DropMonsterRewardItem(int /*castle*/, int /*monsterIndex*/, int /*killerIndex*/)
{
    // TODO(build): CChaosCastle::DropMonsterRewardItem comes with the chaos castle of the instanced events.
}

void ChaosCastleFinal::SearchCCFNDropMonsterItem(int /*monsterIndex*/, int /*killerIndex*/)
{
    // TODO(build): ChaosCastleFinal::SearchCCFNDropMonsterItem comes with the chaos castle survival.
}
