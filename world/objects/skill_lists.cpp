#include "world/objects/skill_lists.h"

#include "world/objects/object_data.h"
#include "world/skills/magic_inf.h"

CMagicInf* gObjFindMagic(OBJECT_DATA* lpObj, int skill)
{
    if (lpObj == nullptr || lpObj->Magic == nullptr)
        return nullptr;
    const int wanted = skill == 58 ? 40 : skill == 395 ? 392 : skill;
    for (int slot = 0; slot < MAX_MAGIC; ++slot)
        if (lpObj->Magic[slot].IsMagic() && lpObj->Magic[slot].m_Skill == wanted)
            return &lpObj->Magic[slot];
    return nullptr;
}
