#include "world/economy/personal_store.h"

void CPersonalStore::ViewportUpdate(int /*index*/)
{
    // TODO(build): CPersonalStore::ViewportUpdate comes with the economy and player services.
}
