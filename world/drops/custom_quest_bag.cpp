#include "world/drops/custom_quest_bag.h"

CGCustomQuestBag g_CustomQuestBag;

void CGCustomQuestBag::LoadData()
{
    // TODO(build): CGCustomQuestBag::LoadData comes with the drops and item bags.
}
