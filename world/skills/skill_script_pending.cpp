#include "world/skills/skill_use.h"

#include "world/frame/lua_host.h"

CLuaHost& CObjUseSkill::SkillScript()
{
    // TODO(build): the skill script state and its loader come with the skill use of the skills subsystem.
    static CLuaHost host(true);
    return host;
}
