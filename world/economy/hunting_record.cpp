#include "world/economy/hunting_record.h"

CHuntingRecord g_HuntingRecord;

void CHuntingRecord::LoadData(const std::string& /*path*/)
{
    // TODO(build): CHuntingRecord::LoadData comes with the economy and player services.
}
