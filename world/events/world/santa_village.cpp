#include "world/events/world/santa_village.h"

CSantaVillage g_SantaVillage;

void CSantaVillage::LoadData(const std::string& /*path*/)
{
    // TODO(build): CSantaVillage::LoadData comes with the boss zones and scheduled events.
}

void CSantaVillage::ResetEvent()
{
    // TODO(build): CSantaVillage::ResetEvent comes with the boss zones and scheduled events.
}
