#pragma once
// The conditional monster drops.
// TODO(build): the loaders below are empty until the drops and item bags are built.
#include <string>

class CMonsterItemDropByCondition
{
public:
    virtual ~CMonsterItemDropByCondition() = default;

    // "\\Items\\Drops\\MonsterItemDropByCondition.xml"
    void LoadScript(const std::string& path);
    // the conditional drops of a dead monster
    void MonsterDie(int monsterIndex, int killerIndex);
};

extern CMonsterItemDropByCondition g_MonsterItemDropByCondition;
