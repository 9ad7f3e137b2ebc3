#include "world/data/vyr_rummy_cards.h"

void CVyrRummyInfo::Clear()
{
    for (CVyrRummyCardInfo& c : pCCardInfo)
        c = {};
    for (CVyrRummyCardInfo& c : pCSpecialCardInfo)
        c = {};
    pSlotIndexInfo.fill(RUMMY_EMPTY);
    pSpecialSlotIndexInfo.fill(RUMMY_EMPTY);
    Score = CardDeckCnt = 0;
    RummyGameState = IsSpecialGame = 0;
    SpecialCardCnt = SpecialCardsDrawn = 0;
}
