#include "world/skills/period_buff_answers.h"

void DGAnsPeriodBuffSelect(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the stored period buffs that have not expired (skills and buffs).
}
