#include "world/combat/fruit.h"

CFruit gFruit;

int CFruit::GetMaxFruitPoint(OBJECT_DATA* /*lpObj*/) const
{
    // TODO(build): the fruit limit tables come with the combat subsystem.
    return 0;
}
