// What the item creation asks of the play-time event and the reward storage before they are built.
#include "world/economy/personal_store.h"
#include "world/economy/play_time_event.h"
#include "world/economy/reward_storage.h"

bool CPlayTimeEvent::OpenRewardBox(int /*index*/, int /*code*/)
{
    // TODO(build): the play-time reward box comes with the play-time event of the economy and player services.
    return false;
}

void CVuziruvCase::GDReqAddItemToStorage(int /*index*/, uint8_t /*storageType*/, uint16_t /*rewardSource*/,
                                         int /*code*/, int /*days*/)
{
    // TODO(build): the reward storage comes with the economy and player services.
}
