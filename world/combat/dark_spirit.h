#pragma once
// The raven of a lord: one attacker record per user slot (element k for user index first user + k), and the
// shield share of a hit between users that the raven and attack resolution share.
#include "world/combat/obj_base_attack.h"

struct OBJECT_DATA;

class CDarkSpirit : public CObjBaseAttack
{
public:
    // called whenever the owner attacks: the index becomes the raven's target (owner of class 4)
    void SetTarget(int target);
    // command 0 with target -1: the raven's command is reset and it stands
    void SetCommand(int command, int target);
    // the raven drops that object as its target
    void ReleaseTarget(int target);
};

// The raven of a user slot, null for an index outside the user range or while the records do not exist.
CDarkSpirit* gObjDarkSpirit(int userIndex);

// The part of a user-against-user hit that the target's shield takes.
int gObjGetShieldDamage(OBJECT_DATA* attacker, OBJECT_DATA* target, int damage);
