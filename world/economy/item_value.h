#pragma once
// The item price table (Shops\\ItemPrice.xml).
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <string>

class CItemValue
{
public:
    virtual ~CItemValue() = default;

    // "Shops\\ItemPrice.xml"
    void LoadItemPrice(const std::string& path);
};

extern CItemValue g_ItemValue;
