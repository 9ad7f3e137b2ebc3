#pragma once
// The Moss merchant event.
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <cstdint>
#include <string>

class CMossMerchant
{
public:
    virtual ~CMossMerchant() = default;

    // "Events\\MossMerchant\\MossMerchant.xml"
    void LoadData(const std::string& path);
    // "Events\\MossMerchant\\MossMerchantItem.xml"
    void LoadItemData(const std::string& path);
    void ResetEvent();
    // a purchase of a random item of the group while the gamble window is open
    void BuyGambleItem(int index, uint8_t group);

    uint8_t Enable = 0;
    int32_t State = 0; // 0 off, 1 waiting for its start
    int32_t NpcIndex = -1; // its NPC, -1 none
    // computes the next start
    void SyncStartTime();
};

extern CMossMerchant g_MossMerchant;
