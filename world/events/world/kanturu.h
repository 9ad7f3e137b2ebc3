#pragma once
// The Kanturu boss zone and its monster set.
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <cstdint>
#include <string>

class CKanturu
{
public:
    virtual ~CKanturu() = default;

    // "\\Events\\Kanturu\\KanturuEvent.xml"
    void LoadData(const std::string& path);

    uint8_t Enable = 0;
};

extern CKanturu g_Kanturu;

class CKanturuMonsterMng
{
public:
    virtual ~CKanturuMonsterMng() = default;

    // "\\Events\\Kanturu\\KanturuEvent_Monster.xml"
    void LoadData(const std::string& path);
    // a dying monster of the list lowers the count of living monsters
    void MonsterDie(int monsterIndex);
    // creates the monsters of a set of the list
    void SetMonsters(int set);
};

extern CKanturuMonsterMng g_KanturuMonsterMng;

// The users of the Kanturu battle.
class CKanturuBattleUserMng
{
public:
    static void DeleteUser(int index);
};
