#pragma once
// The evolving monsters (\\Events\\EvolutionMonster.xml).
// TODO(build): the loaders below are empty until the monsters and monster AI are built.
#include <string>

class CEvolutionMonsterMng
{
public:
    virtual ~CEvolutionMonsterMng() = default;

    // Enable of the evolving monster file
    bool IsEnabled() const;

    // "\\Events\\EvolutionMonster.xml"
    void LoadData(const std::string& path);
    void TimeOut(int index);
    void Awaken(int index);
    // TimeLimit of the evolving monster file, in minutes
    int TimeLimitMinutes() const;
};

extern CEvolutionMonsterMng g_EvoMonMng;
