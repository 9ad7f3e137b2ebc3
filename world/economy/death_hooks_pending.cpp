// The player-service operations that experience and death call; they come with the economy and player
// services.
#include "world/economy/cash_shop.h"
#include "world/economy/hunting_record.h"
#include "world/economy/play_guide.h"

CPlayGuide g_PlayGuide;

void CHuntingRecord::AddHuntingExp(int /*user*/, int /*monsterClass*/, int64_t /*experience*/)
{
    // TODO(build): CHuntingRecord::AddHuntingExp comes with the hunting records.
}

bool CCashShop::IsCashItem(int /*code*/)
{
    // TODO(build): the cash-shop item codes come with the cash shop.
    return false;
}

bool CPlayGuide::SearchGuideOption(OBJECT_DATA* /*obj*/)
{
    // TODO(build): CPlayGuide::SearchGuideOption comes with the play guide.
    return true;
}
