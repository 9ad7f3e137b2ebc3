#include "world/combat/obj_attack.h"

#include "world/base/config_read.h"
#include "world/base/lua_host.h"

CObjAttack gObjAttack;

CObjAttack::CObjAttack() = default;

CObjAttack::~CObjAttack() = default;

CLuaHost& CObjAttack::Script()
{
    // Made on first use, not while the program's globals are still being built; a call before the first load
    // finds no function and answers nothing.
    if (!script_)
        script_ = std::make_unique<CLuaHost>(true);
    return *script_;
}

bool CObjAttack::LoadScript()
{
    return LoadScriptFile(gConfigread.BuildDataPath("\\Character\\Skills\\ElementCalcCharacter.lua"));
}

bool CObjAttack::LoadScriptFile(const std::string& path)
{
    // Running the file again redefines its functions in the same state, under the state's lock.
    return Script().DoFile(path);
}
