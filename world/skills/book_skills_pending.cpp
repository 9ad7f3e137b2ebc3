#include "world/skills/book_skills.h"

int gObjMagicAddByItem(int /*index*/, int /*category*/, int /*itemIndex*/, int /*level*/, int& position)
{
    // TODO(build): gObjMagicAddByItem comes with the skill books of the skills and buffs.
    position = -1;
    return -1;
}
