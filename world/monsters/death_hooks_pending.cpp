// The monster operations that death and experience call; they come with the monsters and monster AI.
#include "world/monsters/evolution_monster_mng.h"
#include "world/monsters/monster_boss.h"
#include "world/monsters/monster_herd.h"
#include "world/monsters/monster_hit_damage.h"

void gObjMonsterSetHitDamage(OBJECT_DATA* /*lpMonster*/, int /*attacker*/, int /*damage*/)
{
    // TODO(build): gObjMonsterSetHitDamage comes with the monster behaviour.
}

int gObjMonsterHitDamageClean(OBJECT_DATA* /*lpMonster*/)
{
    // TODO(build): gObjMonsterHitDamageClean comes with the monster behaviour.
    return -1;
}

int gObjMonsterGetTopHitDamageUser(OBJECT_DATA* /*lpMonster*/)
{
    // TODO(build): gObjMonsterGetTopHitDamageUser comes with the monster behaviour.
    return -1;
}

void gObjMonsterBossPhaseStep(OBJECT_DATA* /*lpBoss*/)
{
    // TODO(build): gObjMonsterBossPhaseStep comes with the bosses of the monsters.
}

void gObjMonsterBossReleaseSummon(int /*bossIndex*/, int /*summonIndex*/)
{
    // TODO(build): gObjMonsterBossReleaseSummon comes with the bosses of the monsters.
}

void MonsterHerd::MemberDied(OBJECT_DATA* /*lpMember*/)
{
    // TODO(build): MonsterHerd comes with the herds of the monsters.
}

void CEvolutionMonsterMng::MonsterKilled(OBJECT_DATA* /*lpMonster*/, OBJECT_DATA* /*lpKiller*/)
{
    // TODO(build): CEvolutionMonsterMng::MonsterKilled comes with the evolving monsters.
}
