#pragma once
// The set-item drops (\\Items\\SetItemDropManager.xml).
// TODO(build): the loaders below are empty until the drops and item bags are built.
#include <string>

class CSetItemDrop
{
public:
    virtual ~CSetItemDrop() = default;

    // "\\Items\\SetItemDropManager.xml"
    void LoadData(const std::string& path);
};

extern CSetItemDrop gSetItemDrop;
