#pragma once
// The devil square tournament.
// TODO(build): the loaders below are empty until the instanced events are built.
#include <string>

class CDevilSquareFinal
{
public:
    virtual ~CDevilSquareFinal() = default;

    // "\\Events\\Tormented Square\\TormentedSquare.xml"
    void LoadSettings(const std::string& path);
    // "\\Events\\Tormented Square\\TormentedSquare_Monsters.xml"
    void LoadMonsterList(const std::string& path);
};

extern CDevilSquareFinal g_DevilSquareFinal;
