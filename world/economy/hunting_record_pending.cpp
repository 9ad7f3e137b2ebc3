#include "world/economy/hunting_record.h"

void CHuntingRecord::AddHealingAmount(int /*user*/, int /*amount*/)
{
    // TODO(build): CHuntingRecord::AddHealingAmount comes with the hunting records of the economy.
}
