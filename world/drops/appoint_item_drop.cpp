#include "world/drops/appoint_item_drop.h"

AppointItemDrop g_AppointItemDrop;

void AppointItemDrop::LoadData()
{
    // TODO(build): AppointItemDrop::LoadData comes with the drops and item bags.
}
