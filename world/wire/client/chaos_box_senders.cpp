#include "world/wire/client/chaos_box_senders.h"

#include "world/wire/client/box_item_list.h"
#include "world/data/object_table.h"

namespace
{
constexpr uint32_t kKindChaos = 7;
constexpr uint32_t kKindPetTrainer = 13;
constexpr uint8_t kListKindChaos = 3;
constexpr uint8_t kListKindPetTrainer = 5;
} // namespace

void GCChaosBoxItemListSend(int index, bool petTrainer)
{
    if (!gObjIsUserIndex(index) || gObj[index].pChaosBox == nullptr)
        return;
    const OBJECT_DATA& o = gObj[index];
    if (o.m_IfState.type != (petTrainer ? kKindPetTrainer : kKindChaos) || o.m_IfState.state == 1)
        return;
    GCBoxItemListSend(index, petTrainer ? kListKindPetTrainer : kListKindChaos, o.pChaosBox, CHAOS_BOX_SIZE);
}
