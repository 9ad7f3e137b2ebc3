#pragma once
// The monster set of the Raklion hatchery.
// TODO(build): the loaders below are empty until the monsters and monster AI are built.
#include <string>

class CRaklionMonsterMng
{
public:
    virtual ~CRaklionMonsterMng() = default;

    // "\\Events\\Raklion\\RaklionHatchery_Monsters.xml"
    void LoadSpawnList(const std::string& path);
    void CreateAllMonsters();
};

extern CRaklionMonsterMng g_RaklionMonsterMng;
