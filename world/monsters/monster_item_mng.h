#pragma once
// The per-level monster drop item lists built from the monster attribute table.
// TODO(build): the loaders below are empty until the monsters and monster AI are built.

class CMonsterItemMng
{
public:
    virtual ~CMonsterItemMng() = default;

    void Init();
};

extern CMonsterItemMng g_MonsterItemMng;
