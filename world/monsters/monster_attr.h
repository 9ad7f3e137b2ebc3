#pragma once
// The monster attribute table by monster class (MonsterList.xml).
// TODO(build): the loaders below are empty until the monsters and monster AI are built.
#include <string>

struct MONSTER_ATTRIBUTE;

class CMonsterAttr
{
public:
    virtual ~CMonsterAttr() = default;

    // MonsterList.xml at the path of MonsterList_Locate
    void LoadMonsterList(const std::string& path);
    // The record of the class, null when the table has none.
    const MONSTER_ATTRIBUTE* FindByClass(int monsterClass) const;
};

extern CMonsterAttr gMAttr;
