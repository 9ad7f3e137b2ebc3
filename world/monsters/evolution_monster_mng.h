#pragma once
// The evolving monsters (\\Events\\EvolutionMonster.xml).
// TODO(build): the loaders below are empty until the monsters and monster AI are built.
#include <string>

struct OBJECT_DATA;

class CEvolutionMonsterMng
{
public:
    virtual ~CEvolutionMonsterMng() = default;

    // an evolving monster (classes 681 and 690) was killed
    void OnMonsterDie(OBJECT_DATA* lpMonster, OBJECT_DATA* lpKiller);
    // Enable of the evolving monster file
    bool IsEnabled() const;

    // "\\Events\\EvolutionMonster.xml"
    void LoadData(const std::string& path);
    void TimeOut(int index);
    void Awaken(int index);
    // TimeLimit of the evolving monster file, in minutes
    int TimeLimitMinutes() const;
    // whether an evolving monster (681) may use its monster skill now
    bool AllowsMonsterSkill(int index) const;
    // the user index an evolving monster belongs to, -1 none
    int GetOwnerIndex(int index) const;
};

extern CEvolutionMonsterMng g_EvoMonMng;
