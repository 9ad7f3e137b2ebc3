#pragma once
// The wandering merchant (Events\\MossMerchant\\): an NPC on map 51 for ShopTime minutes from each start
// time; a purchase from its shop pays a fixed price for a random item of the group that the slot stands for.
#include "world/objects/scheduled_event.h"
#include "world/base/random_pickers.h"

#include <cstdint>
#include <string>
#include <vector>

struct OBJECT_DATA;

struct MossGambleItem
{
    int32_t Code = -1;
    int32_t Group = 0;
    int32_t MinLevel = 0;
    int32_t MaxLevel = 0;
    int32_t Durability = 0;
    int32_t Skill = 0;  // 0 none, 1 always, 2 one time in two
    int32_t Luck = 0;   // 1 always, 2 one time in two, others none
    int32_t Option = 0; // non-zero: an additional option level
    int32_t MethodExc = 0; // 0 none, 1 a count from the pool, 2 by a rate, 3 all six
    int32_t MinExc = 0;
    int32_t MaxExc = 0;
    int32_t ExcRate = 0;
    int32_t Acc = 0; // 1: the item's set type
    int32_t Socket = 0;
    int32_t GambleRate = 0;
};

class CMossMerchant : public ScheduledEventFrame
{
public:
    virtual ~CMossMerchant() = default;

    // "Events\\MossMerchant\\MossMerchant.xml"
    void LoadData(const std::string& path);
    // "Events\\MossMerchant\\MossMerchantItem.xml"
    void LoadItemData(const std::string& path);
    // the frame's Init; the event has no switch
    void ResetEvent();
    void Run();
    void ProcState_Waiting();
    void ProcState_Running();
    void SpawnNpc();
    // a purchase at the slot while the merchant is open: 1 when an item was bought
    int BuyGambleItem(int index, uint8_t slot);

    int32_t PriceItem = 0;
    std::vector<MossGambleItem> Items;
    TRandomPoolMgr ExcellentPool;
};

extern CMossMerchant g_MossMerchant;

// The user's talk target (an object index) names the wandering merchant's NPC: a purchase there gambles.
bool TalksToMossMerchant(const OBJECT_DATA& user);
