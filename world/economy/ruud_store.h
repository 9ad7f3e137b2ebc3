#pragma once
// The ruud shop (\\Shops\\RuudShop.xml).
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <string>

class CRuudStore
{
public:
    virtual ~CRuudStore() = default;

    // "\\Shops\\RuudShop.xml"
    void LoadRuudShop(const std::string& path);
};

extern CRuudStore g_RuudStore;
