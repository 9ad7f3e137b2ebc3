// The monster operations that the death drop calls; they come with the monsters and monster AI.
#include "world/monsters/evolution_monster_mng.h"
#include "world/monsters/excellent_option_picks.h"
#include "world/monsters/monster_actions.h"
#include "world/monsters/monster_kill_count.h"

int gObjMonsterGetTopHitDamageUser(const OBJECT_DATA* /*lpObj*/)
{
    // TODO(build): gObjMonsterGetTopHitDamageUser comes with the hit-damage list of the monster behaviour.
    return -1;
}

uint8_t gObjMonsterRandomExcellentOption(uint8_t (&options)[5], int /*itemKind*/)
{
    // TODO(build): gObjMonsterRandomExcellentOption comes with the excellent option picks of the monsters.
    for (uint8_t& option : options)
        option = 255;
    return 0;
}

void GDReqMonsterKillCountSave(int /*monsterClass*/, const OBJECT_DATA* /*killer*/)
{
    // TODO(build): GDReqMonsterKillCountSave comes with the kill reports of the monsters.
}

bool CEvolutionMonsterMng::IsEnabled() const
{
    // TODO(build): the Enable setting of the evolving monsters comes with the monsters and monster AI.
    return false;
}
