#include "world/economy/hunting_record.h"

CHuntingRecord g_HuntingRecord;

void CHuntingRecord::LoadData(const std::string& /*path*/)
{
    // TODO(build): CHuntingRecord::LoadData comes with the economy and player services.
}

void CHuntingRecord::Step(int /*index*/)
{
    // TODO(build): CHuntingRecord::Step comes with the economy and player services.
}

void CHuntingRecord::AddAttackDamage(int /*user*/, int /*monster*/, int /*damage*/)
{
    // TODO(build): the hunting record's damage sums (economy and player services).
}

void CHuntingRecord::AddDamageTaken(int /*user*/, int /*monster*/, int /*damage*/)
{
    // TODO(build): the hunting record's damage sums (economy and player services).
}

void CHuntingRecord::AddElementalAttackDamage(int /*user*/, int /*monster*/, int /*damage*/)
{
    // TODO(build): the hunting record's damage sums (economy and player services).
}

void CHuntingRecord::AddElementalDamageTaken(int /*user*/, int /*monster*/, int /*damage*/)
{
    // TODO(build): the hunting record's damage sums (economy and player services).
}
