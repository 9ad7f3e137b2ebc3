#pragma once
// The imperial guardian monster figures.
// TODO(build): the loaders below are empty until the monsters and monster AI are built.
#include <string>

class CMonsterStatCalc
{
public:
    virtual ~CMonsterStatCalc() = default;

    // "\\Events\\ImperialGuardian\\ImperialGuardian_Monster_Info.xml"
    void LoadData(const std::string& path);
};

extern CMonsterStatCalc g_MonsterStatCalc;
