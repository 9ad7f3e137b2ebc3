#include "world/links/gens_answers.h"

void QuorinAnsGensInfo(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (gens answers)
}

void QuorinAnsGensJoin(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (gens answers)
}

void QuorinAnsGensLeave(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (gens answers)
}

void QuorinAnsGensAbusingInfo(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (gens answers)
}

void QuorinAnsGensReward(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (gens answers)
}

void QuorinAnsGensRewardDay(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (gens answers)
}
