#pragma once
// The monster drop manager and the map zen drops.
// TODO(build): the loaders below are empty until the drops and item bags are built.
#include <string>

class CItemDrop
{
public:
    virtual ~CItemDrop() = default;

    // "\\Monsters\\DropManager.xml"
    void LoadDropManager(const std::string& path);
    // "\\Maps\\ZenDrop.xml"
    void LoadZenDrop(const std::string& path);
};

extern CItemDrop ItemDrop;
