#include "world/data/monsters/evolution_monster_info.h"

#include "world/data/moments.h"
#include "world/data/object_table.h"

#include <cstdint>
#include <initializer_list>

bool CEvolutionMonsterInfo::Holds(int index, int owner)
{
    return gObjIndexInRange(index) && gObj[index].Connected > PLAYER_EMPTY && gObj[index].EvolutionOwner == owner &&
           owner >= 0;
}

void CEvolutionMonsterInfo::DeleteMonsters(int owner)
{
    for (int32_t* index : {&EvoMonsterIndex, &EvoAwakeningIndex})
    {
        if (Holds(*index, owner))
            gMomentEvolutionMonsterDeleteDue.Raise(*index);
        *index = -1;
    }
}

void CEvolutionMonsterInfo::Reset(int owner)
{
    DeleteMonsters(owner);
    EvoState = -1;
    EvoScore = 0;
    EvoLevel = 0;
}

void CEvolutionMonsterInfo::ResetRecord(int owner)
{
    DeleteMonsters(owner);
    EvoState = -1;
    EvoScore = EvoBestScore = EvoDamageTotal = 0;
}
