#include "world/economy/hunting_record.h"

void CHuntingRecord::AddKillCount(int /*user*/, int /*monster*/)
{
    // TODO(build): the hunting record's kill count comes with the economy and player services.
}

void CHuntingRecord::AddHealingAmount(int /*user*/, int /*amount*/)
{
    // TODO(build): CHuntingRecord::AddHealingAmount comes with the hunting records of the economy.
}
