#pragma once
// The lucky-item tickets of \\Items\\LuckyItem.
// TODO(build): the loaders below are empty until the item crafting are built.
#include <string>

class CLuckyItemSystem
{
public:
    virtual ~CLuckyItemSystem() = default;

    // adds the file's tickets
    void LoadLuckyItemInfo(const std::string& path);
};

extern CLuckyItemSystem g_LuckyItemSystem;
