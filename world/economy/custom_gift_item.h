#pragma once
// The welcome gift of the gift command (\\Custom\\GiftItem): per character class level-up points, items,
// time-limited seals, zen, account currencies, Ruud and optionally VIP days; the storage service counts the
// account's claims.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct GIFT_CLASS_ROW
{
    int32_t Class = 0;
    bool PointEnable = false;
    int32_t Point = 0;
    bool CoinEnable = false;
    int32_t Zen = 0;
    int32_t Quell = 0;
    int32_t DuziriPoint = 0;
    int32_t Ruud = 0;
};

struct GIFT_ITEM_ROW
{
    int32_t Class = 0;
    int32_t Enable = 0;
    int32_t Cat = 0;
    int32_t Index = 0;
    uint8_t Level = 0;
    uint8_t Durability = 0;
    uint8_t Skill = 0;
    uint8_t Luck = 0;
    uint8_t Option = 0;
    int8_t Excellent[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    uint8_t Ancient = 0;
    uint8_t SocketCount = 0;
    uint8_t Element = 0;
    int32_t ExpireItem = 0; // seconds, 0 permanent
};

struct GIFT_SEAL_ROW
{
    int32_t Class = 0;
    int32_t Cat = 0;
    int32_t Index = 0;
    int32_t Duration = 0;
    int32_t Enable = 0;
};

class CustomGiftItem
{
public:
    virtual ~CustomGiftItem() = default;

    // "Custom\\GiftItem\\GiftPoint.xml"
    void LoadGiftItem(const std::string& path);
    // "Custom\\GiftItem\\GiftSeal.xml"
    void LoadGiftSeals(const std::string& path);
    // "Custom\\GiftItem\\GiftItems.xml"
    void LoadGiftItems(const std::string& path);
    // "Custom\\GiftItem\\GiftMessage.ini"
    void LoadGiftMessage();
    void LoadGiftMessageFrom(const std::string& path);

    // At log-in, while the gift is on and the character has not claimed it: Message05 under "[GIFTITEM]".
    void SendGreeting(int index) const;

    // The storage answer of the command: the account's claims after this one (0 the storage service failed).
    void DGAnsUseCount(int index, uint8_t useCount);

    // The excellent mask and extra socket options of an item row's list (random ones for -1 and -2).
    static uint8_t ExcellentOf(const GIFT_ITEM_ROW& row, int code, uint8_t (&sockets)[5]);

    // Message01 to Message05.
    std::string Messages[5];
    // The text the gift command shows when the bag has no room (Message02).
    std::string NoRoomText;
    bool EnableGift = false;
    int32_t MaxUseCount = 0;
    bool VipEnable = false;
    int32_t TypeVip = 0;
    int32_t DaysVip = 0;
    std::map<int32_t, GIFT_CLASS_ROW> Classes;
    std::vector<GIFT_ITEM_ROW> Items;
    std::vector<GIFT_SEAL_ROW> Seals;

private:
    void Give(int index);
};

extern CustomGiftItem g_CustomGiftItem;
