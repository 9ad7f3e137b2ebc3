#include "world/quests/quest_script_binding.h"

#include <memory>

// Its state is made by the start-up's first step, not while the program's globals are built.
CLuaHost gQuestLuaHost(false, CLuaHost::State::ByCreate);

const QuestExpLuaBind::MethodEntry QuestExpLuaBind::kMethods[] = {
    {"IsUsingExtendedWarehouse", &QuestExpLuaBind::IsUsingExtendedWarehouse},
    {"GetNpcIndex", &QuestExpLuaBind::GetNpcIndex},
    {"GetCharClass", &QuestExpLuaBind::GetCharClass},
    {"IsMasterLevel", &QuestExpLuaBind::IsMasterLevel},
    {"GetGensInfluence", &QuestExpLuaBind::GetGensInfluence},
    {"NpcShadowPhantomBuff", &QuestExpLuaBind::NpcShadowPhantomBuff},
    {"ChkProgQuest", &QuestExpLuaBind::ChkProgQuest},
    {"GetUserLv", &QuestExpLuaBind::GetUserLv},
    {"GetInvenItemFind", &QuestExpLuaBind::GetInvenItemFind},
    {"SetQuestSwitch", &QuestExpLuaBind::SetQuestSwitch},
    {"SetQuestMonsterKill", &QuestExpLuaBind::SetQuestMonsterKill},
    {"DeleteInvenItem", &QuestExpLuaBind::DeleteInvenItem},
    {"SetQuestGetItem", &QuestExpLuaBind::SetQuestGetItem},
    {"SetQuestSkillLearn", &QuestExpLuaBind::SetQuestSkillLearn},
    {"SetQuestLevelUp", &QuestExpLuaBind::SetQuestLevelUp},
    {"SetTutorial", &QuestExpLuaBind::SetTutorial},
    {"SetQuestBuff", &QuestExpLuaBind::SetQuestBuff},
    {"SetQuestEventMapKillPoint", &QuestExpLuaBind::SetQuestEventMapKillPoint},
    {"SetQuestEventMapClear", &QuestExpLuaBind::SetQuestEventMapClear},
    {"SetQuestEventMapDevilPoint", &QuestExpLuaBind::SetQuestEventMapDevilPoint},
    {"SetQuestProgress", &QuestExpLuaBind::SetQuestProgress},
    {"SetQuestRewardExp", &QuestExpLuaBind::SetQuestRewardExp},
    {"SetQuestRewardZen", &QuestExpLuaBind::SetQuestRewardZen},
    {"SetQuestRewardItem", &QuestExpLuaBind::SetQuestRewardItem},
    {"SetQuestRewardContribute", &QuestExpLuaBind::SetQuestRewardContribute},
    {"SetQuestRewardRandom", &QuestExpLuaBind::SetQuestRewardRandom},
    {"Make_QuestIndexIDToEP", &QuestExpLuaBind::Make_QuestIndexIDToEP},
    {"temp", &QuestExpLuaBind::temp},
    {"GetQuestSwitch", &QuestExpLuaBind::GetQuestSwitch},
    {"SendQuestProgress", &QuestExpLuaBind::SendQuestProgress},
    {"AddQuestExpNpcTalk", &QuestExpLuaBind::AddQuestExpNpcTalk},
    {"AddItemAndEtcQuestList", &QuestExpLuaBind::AddQuestExpNpcTalk},
    {"SendQuestSwitchList", &QuestExpLuaBind::SendQuestSwitchList},
    {"SendQuestItemAndEventList", &QuestExpLuaBind::SendQuestItemAndEventList},
    {"IsQuestComplete", &QuestExpLuaBind::IsQuestComplete},
    {"SendQuestReward", &QuestExpLuaBind::SendQuestReward},
    {"SendQuestComplete", &QuestExpLuaBind::SendQuestComplete},
    {"SetQuestProg", &QuestExpLuaBind::SetQuestProg},
    {"SendQuestItemUseList", &QuestExpLuaBind::SendQuestItemUseList},
    {"SetQuestDropItem", &QuestExpLuaBind::SetQuestDropItem},
    {"SetQuestTimeLimit", &QuestExpLuaBind::SetQuestTimeLimit},
    {"GetQuestTimeLimitState", &QuestExpLuaBind::GetQuestTimeLimitState},
    {"SetQuestItemInfo", &QuestExpLuaBind::SetQuestItemInfo},
    {"SetQuestGetZen", &QuestExpLuaBind::SetQuestGetZen},
    {"SubQuestZen", &QuestExpLuaBind::SubQuestZen},
    {"SetQuestPVP_Point", &QuestExpLuaBind::SetQuestPVP_Point},
    {"SetQuestNPCTalk", &QuestExpLuaBind::SetQuestNPCTalk},
    {"SetQuestNPCTeleportPosInfo", &QuestExpLuaBind::SetQuestNPCTeleportPosInfo},
    {"SendQuestConfirmBtn", &QuestExpLuaBind::SendQuestConfirmBtn},
    {"GetCheatChangeDay", &QuestExpLuaBind::GetCheatChangeDay},
    {nullptr, nullptr},
};

namespace
{
// The instance slot of a value that is the type's userdata, or null.
QuestExpLuaBind** TestUserdata(lua_State* L, int index)
{
    return static_cast<QuestExpLuaBind**>(luaL_testudata(L, index, QuestExpLuaBind::kTypeName));
}

int TypeError(lua_State* L, int argument, int valueIndex)
{
    const char* message =
        lua_pushfstring(L, "%s expected, got %s", QuestExpLuaBind::kTypeName, luaL_typename(L, valueIndex));
    return luaL_argerror(L, argument, message);
}
}

void QuestExpLuaBind::Register(lua_State* L)
{
    lua_pushcfunction(L, &QuestExpLuaBind::New);
    lua_setglobal(L, kTypeName);
    luaL_newmetatable(L, kTypeName);
    lua_pushcfunction(L, &QuestExpLuaBind::Collect);
    lua_setfield(L, -2, "__gc");
    lua_pop(L, 1);
}

int QuestExpLuaBind::New(lua_State* L)
{
    PushObject(L, nullptr);
    return 1;
}

void QuestExpLuaBind::PushObject(lua_State* L, QuestExpLuaBind* instance)
{
    lua_newtable(L);
    auto** slot = static_cast<QuestExpLuaBind**>(lua_newuserdata(L, sizeof(QuestExpLuaBind*)));
    *slot = nullptr;
    luaL_setmetatable(L, kTypeName);
    // From here on the collector owns the instance, whatever a later allocation error does.
    *slot = instance != nullptr ? instance : std::make_unique<QuestExpLuaBind>().release();
    lua_rawseti(L, -2, 0);
    for (int number = 0; kMethods[number].name != nullptr; ++number)
    {
        lua_pushnumber(L, number);
        lua_pushcclosure(L, &QuestExpLuaBind::Dispatch, 1);
        lua_setfield(L, -2, kMethods[number].name);
    }
}

int QuestExpLuaBind::Dispatch(lua_State* L)
{
    const auto number = static_cast<int>(lua_tointeger(L, lua_upvalueindex(1)));
    if (!lua_istable(L, 1))
    {
        return TypeError(L, 1, 1); // called with '.' instead of ':', or on something else
    }
    lua_rawgeti(L, 1, 0);
    QuestExpLuaBind** slot = TestUserdata(L, -1);
    if (slot == nullptr || *slot == nullptr)
    {
        return TypeError(L, 1, -1);
    }
    lua_pop(L, 1);
    constexpr int kCount = static_cast<int>(sizeof(kMethods) / sizeof(kMethods[0])) - 1;
    if (number < 0 || number >= kCount)
    {
        return 0;
    }
    return ((*slot)->*kMethods[number].method)(L);
}

int QuestExpLuaBind::Collect(lua_State* L)
{
    QuestExpLuaBind** slot = TestUserdata(L, 1);
    if (slot == nullptr)
    {
        return TypeError(L, 1, 1);
    }
    std::unique_ptr<QuestExpLuaBind> owned(*slot);
    *slot = nullptr;
    return 0;
}

int QuestExpLuaBind::temp(lua_State*)
{
    return 0;
}
