#pragma once
// The monster skill and AI tables of \\Monsters\\Skills and \\Monsters\\AI.
// TODO(build): the loaders below are empty until the monsters and monster AI are built.
#include <string>

class TMonsterSkillElement
{
public:
    static void LoadData(const std::string& path);
};

class TMonsterSkillUnit
{
public:
    static void LoadData(const std::string& path);
};

class TMonsterSkillManager
{
public:
    static void LoadData(const std::string& path);
    // whether the class has monster skills; a monster skill of the monster on its target; one skill unit
    static bool CheckMonsterSkill(int monsterClass);
    static void UserMonsterSkill(int monsterIndex, int targetIndex, int kind);
    static void UseMonsterSkillUnit(int monsterIndex, int targetIndex, int unit);
};

class TMonsterAIElement
{
public:
    static void LoadData(const std::string& path);
};

class TMonsterAIAutomata
{
public:
    static void LoadData(const std::string& path);
};

class TMonsterAIUnit
{
public:
    static void LoadData(const std::string& path);
};

class TMonsterAIRule
{
public:
    static void LoadData(const std::string& path);
};

class TMonsterAIGroup
{
public:
    static void LoadData(const std::string& path);
};
