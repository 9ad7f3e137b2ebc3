#pragma once
// The companion inventory's actions (C1 4E 08) and the companion exchange (C1 4E 13).
#include <cstdint>

struct OBJECT_DATA;

class CPexiActions
{
public:
    // each answers whether it was done; the bytes are the request's bytes 4 and 5
    bool PexiLevelUp(OBJECT_DATA& obj, int source, int target);
    bool PexiEvolution(OBJECT_DATA& obj, int stone, int target);
    bool PexiLifeGem(OBJECT_DATA& obj, int inventoryPosition, int target);
    bool PexiEnergyGenerator(OBJECT_DATA& obj, int source, int target);
    // asks the storage service for the reward of exchange row r
    void PexiExchangeItemCreate(OBJECT_DATA& obj, int r);
    // deletes the materials of row r; false when they are no longer all there
    bool ChkAndDelItemPexiExchange(OBJECT_DATA& obj, int r);
};

void CGPexiItemUseRecv(const uint8_t* packet, int length, int index);
void CGPexiExchangeRecv(const uint8_t* packet, int length, int index);
