#pragma once
// The chaos castle survival tournament.
// TODO(build): the loaders below are empty until the instanced events are built.
#include <string>

class ChaosCastleFinal
{
public:
    virtual ~ChaosCastleFinal() = default;

    // "\\Events\\ChaosCastle_Survival\\ChaosCastle_Survival.xml"
    void LoadSettings(const std::string& path);
    // "\\Events\\ChaosCastle_Survival\\ChaosCastle_Survival_Monster.xml"
    void LoadMonsterList(const std::string& path);
};

extern ChaosCastleFinal g_ChaosCastleFinal;
