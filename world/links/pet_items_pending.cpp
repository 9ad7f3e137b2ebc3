#include "world/links/pet_items.h"

void GDGetPetItemInfo(int /*index*/, int /*mode*/)
{
    // TODO(build): the pet-item request C1 56 comes with the pet items of the service links.
}

void GDSetPetItemInfo(int /*index*/, int /*mode*/)
{
    // TODO(build): the pet-item save C2 55 comes with the pet items of the service links.
}
