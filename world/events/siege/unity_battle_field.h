#pragma once
// The cross-server battlefield (BattleCore.ini).
// TODO(build): the loaders below are empty until the castle siege and faction wars are built.
#include <string>

class CUnityBattleField
{
public:
    virtual ~CUnityBattleField() = default;

    // "BattleCore.ini"
    void LoadData(const std::string& path);
};

extern CUnityBattleField g_UnityBattleField;
