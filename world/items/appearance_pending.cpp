#include "world/items/appearance.h"

void gObjMakeAppearance(OBJECT_DATA* /*obj*/)
{
    // TODO(build): gObjMakeAppearance comes with the character appearance of the items subsystem.
}
