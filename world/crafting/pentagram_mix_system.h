#pragma once
// The pentagram mixes.
// TODO(build): the loaders below are empty until the item crafting are built.
#include <string>

class CPentagramMixSystem
{
public:
    virtual ~CPentagramMixSystem() = default;

    // "\\Items\\PentagramSystem\\PentagramJewelOptionValue.xml"
    void LoadJewelOptionValue(const std::string& path);
    // "\\Items\\PentagramSystem\\PentagramMixNeedSource.xml"
    void LoadMixNeedSource(const std::string& path);
    // empties the user's pentagram mix box
    void ClearPentagramMixBox(int index);
};

extern CPentagramMixSystem g_PentagramMixSystem;
