#pragma once
// The socket item and seed sphere upgrades.
// TODO(build): the loaders below are empty until the item crafting are built.
#include <string>

class CSocketChaos
{
public:
    virtual ~CSocketChaos() = default;

    // "Items\\SocketSystem\\SocketItem_Upgrade.xml"
    void LoadSocketItemUpgrade(const std::string& path);
    // "\\Items\\SocketSystem\\SeedSphere_Upgrade.xml"
    void LoadSeedSphereUpgrade(const std::string& path);
};

extern CSocketChaos g_SocketChaos;
