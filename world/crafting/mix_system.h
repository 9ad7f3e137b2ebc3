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
};

extern CMixSystem g_MixSystem;
