#pragma once
// Attack resolution: one hit of one object on another, normal or by skill.
// TODO(build): the resolution comes with the combat subsystem.
#include <cstdint>

struct OBJECT_DATA;
class CMagicInf;

class CObjAttack
{
public:
    virtual ~CObjAttack() = default;

    // 1 when the attack was handled (hit, swallowed, redirected or absorbed), 0 when refused or missed.
    int ResolveAttack(OBJECT_DATA* attacker, OBJECT_DATA* target, CMagicInf* skill, int sendSkillMessage,
                      uint8_t extraFlag, int presetDamage, int comboAttack, uint8_t hitCount, uint8_t isFollowUpHit,
                      int monsterAttackKind);
};

extern CObjAttack gObjAttack;
