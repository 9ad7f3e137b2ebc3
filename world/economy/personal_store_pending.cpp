#include "world/economy/personal_store.h"

void CPersonalStore::MarkViewportChanged(int /*index*/)
{
    // TODO(build): the personal-shop viewport change mark comes with the personal shops (economy and player
    // services).
}
