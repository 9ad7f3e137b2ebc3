#pragma once
// The chaos-machine mixes: the custom mixes (Custom\\CustomMix.xml).
// TODO(build): the loaders below are empty until the item crafting are built.
#include <string>

class CMixSystem
{
public:
    virtual ~CMixSystem() = default;

    // "Custom\\CustomMix.xml"
    void LoadCustomMix(const std::string& path);
    // true for a code of the custom mix item list (300 entries of category and index)
    bool IsCustomMixItem(int code) const;
    // empties the user's combination box
    void ClearChaosBox(int index);
};

extern CMixSystem g_MixSystem;
