#pragma once
// The gift items of \\Custom\\GiftItem.
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <string>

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

    // The text the gift command shows when the bag has no room; read by the loader.
    std::string NoRoomText;
};

extern CustomGiftItem g_CustomGiftItem;
