#include "world/data/monsters/monster_ai_agro.h"

#include "world/objects/monster_object_common.h"
#include "world/objects/object_queries.h"

void TMonsterAIAgro::Enter(int index)
{
    for (MonsterAIAgroEntry& e : entries_)
    {
        if (e.Index == -1)
        {
            e.Index = index;
            e.Value = 1000;
            return;
        }
    }
}

void TMonsterAIAgro::Remove(int index)
{
    for (MonsterAIAgroEntry& e : entries_)
    {
        if (e.Index == index)
        {
            e = MonsterAIAgroEntry{};
            return;
        }
    }
}

int TMonsterAIAgro::AddAggro(int index, int amount)
{
    for (MonsterAIAgroEntry& e : entries_)
    {
        if (e.Index == index)
        {
            e.Value += amount;
            return e.Value;
        }
    }
    return -1;
}

int TMonsterAIAgro::GetAggro(int index) const
{
    for (const MonsterAIAgroEntry& e : entries_)
        if (e.Index == index)
            return e.Value;
    return -1;
}

int TMonsterAIAgro::GetTopUser(int monsterIndex)
{
    OBJECT_DATA* m = ObjectAt(monsterIndex);
    if (m == nullptr)
        return -1;
    int best = -1;
    int bestAggro = -1;
    for (MonsterAIAgroEntry& e : entries_)
    {
        if (e.Index == -1)
            continue;
        OBJECT_DATA* u = ObjectAt(e.Index);
        if (u != nullptr && (u->Authority & 2) != 0)
            continue;
        if (u == nullptr || u->Type != OBJ_USER || u->Connected != PLAYER_PLAYING || u->CloseCount > 0 ||
            u->Live == 0)
        {
            e = MonsterAIAgroEntry{};
            continue;
        }
        if (gObjCalDistance(m, u) <= 7 && !IsSafeCell(*u) && e.Value > bestAggro)
        {
            best = e.Index;
            bestAggro = e.Value;
        }
    }
    return best;
}
