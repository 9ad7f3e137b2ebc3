#pragma once
// The marriage system (\\Character\\MarriageSystem.xml): the proposal, its acceptance and the divorce, by
// chat command. The marriage itself is the Married and MarryName fields stored with the character.
#include "platform/critical_section.h"

#include <cstdint>
#include <string>
#include <vector>

struct OBJECT_DATA;

struct MARRY_ITEM
{
    int32_t Side = 0; // 1 the accepting player, 2 the proposer (ignored for the divorce list)
    uint16_t Code = 0;
    int32_t Count = 0;
};

class CMarry
{
public:
    virtual ~CMarry() = default;

    // "\\Character\\MarriageSystem.xml"; a file that does not parse keeps the settings it had.
    void LoadData(const std::string& path);
    // The chat commands: a proposal to a user (-1 none named), its acceptance, and the divorce.
    void MarryRequestCommand(int userIndex, int targetIndex);
    bool AcceptMarriageCommand(int userIndex);
    void DivorceCommand(int userIndex);

    bool Loaded = false;
    bool Enabled = false;
    int32_t ReqLevel = 0;
    int32_t ReqMoney = 0;
    int16_t MapNumber = 0;
    uint8_t StartX = 0;
    uint8_t StartY = 0;
    uint8_t EndX = 0;
    uint8_t EndY = 0;
    bool Homosexual = false;
    bool WeddingItemsRequired = false;
    std::vector<MARRY_ITEM> WeddingItems;
    bool GiftsEnabled = false;
    std::vector<MARRY_ITEM> Gifts;
    bool DivorceAllowed = false;
    bool DivorceItemsRequired = false;
    std::vector<MARRY_ITEM> DivorceItems;

private:
    bool InWeddingPlace(const OBJECT_DATA& o) const;
    // Every entry of the side (0: any side) held: its count of inventory positions with its code.
    bool HoldsItems(int index, const std::vector<MARRY_ITEM>& list, int side);
    void RemoveItems(int index, const std::vector<MARRY_ITEM>& list, int side);

    CriticalSection lock_;
};

extern CMarry Marry;
