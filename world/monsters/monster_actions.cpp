#include "world/monsters/monster_actions.h"

#include "world/objects/object_messages.h"

void gObjMonsterMessageProc(OBJECT_DATA* /*lpObj*/, int /*code*/, int /*sender*/, int /*subCode*/)
{
    // TODO(build): gObjMonsterMessageProc comes with the monsters and monster AI.
}

void gObjMonsterActionTick(OBJECT_DATA* lpObj)
{
    // TODO(build): the rest of gObjMonsterActionTick comes with the monsters and monster AI.
    gObjProcessMessages(lpObj);
}

int gObjMonsterRespawn(int /*index*/)
{
    // TODO(build): gObjMonsterRespawn comes with the monsters and monster AI.
    return 0;
}

void gObjMonsterSkillCountdowns(OBJECT_DATA* /*lpObj*/)
{
    // TODO(build): gObjMonsterSkillCountdowns comes with the monsters and monster AI.
}

void MonsterSkillPendingPass()
{
    // TODO(build): MonsterSkillPendingPass comes with the monsters and monster AI.
}

void KundunHpRefill(int /*index*/, int /*lifePerSecond*/)
{
    // TODO(build): KundunHpRefill comes with the monsters and monster AI.
}

void QuestNpcTeleport::Step(int /*index*/)
{
    // TODO(build): QuestNpcTeleport::Step comes with the monsters and monster AI.
}
