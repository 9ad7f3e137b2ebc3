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
};

extern CustomGiftItem g_CustomGiftItem;
