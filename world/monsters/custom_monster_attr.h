#pragma once
// The per-class monster stat multipliers (Monsters\\MonsterAddStats.xml).
// TODO(build): the loaders below are empty until the monsters and monster AI are built.
#include <string>

class CCustomMonsterAttr
{
public:
    virtual ~CCustomMonsterAttr() = default;

    // "Monsters\\MonsterAddStats.xml"
    void LoadData(const std::string& path);
};

extern CCustomMonsterAttr gCMAttr;
