#include "world/skills/skill_bonus_script.h"

#include "world/base/config_read.h"
#include "world/base/lua_host.h"
#include "world/data/object_data.h"

CSkillSpecialize gSkillSpecialize;

CSkillSpecialize::CSkillSpecialize() = default;
CSkillSpecialize::~CSkillSpecialize() = default;

CLuaHost& CSkillSpecialize::Script()
{
    // Made on first use: the host's exports need the rest of the server constructed.
    if (!script_)
        script_ = std::make_unique<CLuaHost>(true);
    return *script_;
}

bool CSkillSpecialize::Load()
{
    return Script().DoFile(gConfigread.BuildDataPath("\\Character\\Skills\\SkillSpec.lua"));
}

int CSkillSpecialize::Bonus(const OBJECT_DATA* obj, int skill)
{
    if (obj == nullptr || obj->Type != OBJ_USER)
        return 0;
    int bonus = 0;
    luacall_Generic_Call(Script(), "SkillSpec_GetBonusValue", "iiiiii>i", static_cast<int>(obj->Class), skill,
                         obj->Strength + obj->AddStrength, obj->Dexterity + obj->AddDexterity,
                         obj->Vitality + obj->AddVitality, obj->Energy + obj->AddEnergy, &bonus);
    return bonus;
}

int CSkillSpecialize::CalcBonusValue(OBJECT_DATA* obj, int skill)
{
    return gSkillSpecialize.Bonus(obj, skill);
}
