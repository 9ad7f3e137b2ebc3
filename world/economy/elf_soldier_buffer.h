#pragma once
// The elf soldier buffer (\\Custom\\SoldierShadowElf.xml).
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <string>

class GCElfSoliderBuffer
{
public:
    virtual ~GCElfSoliderBuffer() = default;

    // "\\Custom\\SoldierShadowElf.xml"
    void LoadShadowElf(const std::string& path);
};

extern GCElfSoliderBuffer g_ElfSoldierBuffer;
