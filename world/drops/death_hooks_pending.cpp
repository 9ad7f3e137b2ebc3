// The drop operations that the experience of a kill calls; they come with the drops and item bags.
#include "world/drops/item_drop.h"

int GetMapZenDropAmount(int /*map*/, int /*monsterLevel*/)
{
    // TODO(build): GetMapZenDropAmount (the map zen table of "\\Maps\\ZenDrop.xml") comes with the drops.
    return 0;
}
