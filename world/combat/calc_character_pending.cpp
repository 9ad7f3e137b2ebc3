#include "world/combat/calc_character.h"

void CObjCalCharacter::ApplyWeaponKindBonuses(OBJECT_DATA* /*obj*/)
{
    // TODO(build): CObjCalCharacter::ApplyWeaponKindBonuses comes with combat and character statistics.
}
