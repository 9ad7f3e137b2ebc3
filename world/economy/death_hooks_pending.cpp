// The player-service operations that experience and death call; they come with the economy and player
// services.
#include "world/economy/hunting_record.h"

void CHuntingRecord::AddHuntingExp(int /*user*/, int /*monsterClass*/, int64_t /*experience*/)
{
    // TODO(build): CHuntingRecord::AddHuntingExp comes with the hunting records.
}
