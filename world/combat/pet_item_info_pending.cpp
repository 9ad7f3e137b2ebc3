#include "world/combat/pet_item_info.h"

void GCPetItemInfoSend(int /*index*/, int /*position*/, int /*kind*/, int /*flag*/)
{
    // TODO(build): GCPetItemInfoSend comes with the pets of combat and character statistics.
}
