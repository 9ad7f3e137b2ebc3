#pragma once
// The damage bonus a user gets with a skill from class and statistics, computed by the script
// "\\Character\\Skills\\SkillSpec.lua" in a script host of its own.
#include <memory>

class CLuaHost;
struct OBJECT_DATA;

class CSkillSpecialize
{
public:
    CSkillSpecialize();
    virtual ~CSkillSpecialize();
    CSkillSpecialize(const CSkillSpecialize&) = delete;
    CSkillSpecialize& operator=(const CSkillSpecialize&) = delete;

    // Runs the script file (again, in the same host, on a reload); whether it ran.
    bool Load();
    // The script's bonus for a user; 0 for other objects and when the call fails.
    int Bonus(const OBJECT_DATA* obj, int skill);
    // The bonus of the one script, as the attack resolution asks it.
    static int CalcBonusValue(OBJECT_DATA* obj, int skill);

    CLuaHost& Script();

private:
    std::unique_ptr<CLuaHost> script_;
};

extern CSkillSpecialize gSkillSpecialize;
