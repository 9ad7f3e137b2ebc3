#include "world/skills/buff_script_loader.h"

CBuffScriptLoader g_BuffScriptLoader;

const BuffEffectInfo* CBuffScriptLoader::GetBuffDataFromItemCode(int /*itemCode*/) const
{
    // TODO(build): the buff table comes with the skills and buffs.
    return nullptr;
}
