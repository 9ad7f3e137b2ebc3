// The master level operations that experience and death call; they come with skills and buffs.
#include "world/objects/object_data.h"
#include "world/skills/master_level_system.h"

CMasterLevelSystem gMasterLevelSystem;

bool CMasterLevelSystem::AddMasterExp(OBJECT_DATA* /*lpObj*/, int64_t /*gain*/, int /*monsterClass*/)
{
    // TODO(build): CMasterLevelSystem::AddMasterExp (master level-ups) comes with skills and buffs.
    return true;
}

int CMasterLevelSystem::CheckMasterExpGain(OBJECT_DATA* lpObj, OBJECT_DATA* /*lpMonster*/)
{
    // TODO(build): the master experience types of CMasterLevelSystem::CheckMasterExpGain come with skills and
    // buffs; until then every player gains.
    return lpObj != nullptr && lpObj->Type == OBJ_USER ? 1 : 0;
}
