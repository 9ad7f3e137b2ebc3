#pragma once
// The companion's own blow and stun, on the shared attack checks.
#include "world/combat/obj_base_attack.h"

class CPexiAttack : public CObjBaseAttack
{
public:
    // the companion of `slot` hits the target; false when the attack was refused
    bool PexiAttack(OBJECT_DATA* user, OBJECT_DATA* target, int slot);
    // the stun chance of `slot`; always true
    bool PexiStun(OBJECT_DATA* user, OBJECT_DATA* target, int slot);
};
