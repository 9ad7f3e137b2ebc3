#pragma once
// The one script type of the quest scripts: QuestExpLuaBind() gives an object whose methods, called
// as obj:Method(...), reach the quest code. An object is a table holding the native instance as a
// userdata at key 0 (metatable "QuestExpLuaBind", collected by __gc) and one closure per method.
#include "world/base/lua_host.h"

#include <lua.hpp>

class QuestExpLuaBind
{
public:
    using Method = int (QuestExpLuaBind::*)(lua_State* L);
    struct MethodEntry
    {
        const char* name;
        Method method;
    };
    static constexpr const char* kTypeName = "QuestExpLuaBind";

    virtual ~QuestExpLuaBind() = default;

    // The global constructor function and the registry metatable, in the given state.
    static void Register(lua_State* L);
    static int New(lua_State* L);
    static int Collect(lua_State* L);
    static int Dispatch(lua_State* L);
    static void PushObject(lua_State* L, QuestExpLuaBind* instance);

    // The method table, in order, ended by an entry without a name.
    static const MethodEntry kMethods[];

    // The quest work of each method: it reads its arguments after the object, pushes its results and
    // answers how many it pushed.
    int IsUsingExtendedWarehouse(lua_State* L);
    int GetNpcIndex(lua_State* L);
    int GetCharClass(lua_State* L);
    int IsMasterLevel(lua_State* L);
    int GetGensInfluence(lua_State* L);
    int NpcShadowPhantomBuff(lua_State* L);
    int ChkProgQuest(lua_State* L);
    int GetUserLv(lua_State* L);
    int GetInvenItemFind(lua_State* L);
    int SetQuestSwitch(lua_State* L);
    int SetQuestMonsterKill(lua_State* L);
    int DeleteInvenItem(lua_State* L);
    int SetQuestGetItem(lua_State* L);
    int SetQuestSkillLearn(lua_State* L);
    int SetQuestLevelUp(lua_State* L);
    int SetTutorial(lua_State* L);
    int SetQuestBuff(lua_State* L);
    int SetQuestEventMapKillPoint(lua_State* L);
    int SetQuestEventMapClear(lua_State* L);
    int SetQuestEventMapDevilPoint(lua_State* L);
    int SetQuestProgress(lua_State* L);
    int SetQuestRewardExp(lua_State* L);
    int SetQuestRewardZen(lua_State* L);
    int SetQuestRewardItem(lua_State* L);
    int SetQuestRewardContribute(lua_State* L);
    int SetQuestRewardRandom(lua_State* L);
    int Make_QuestIndexIDToEP(lua_State* L);
    int temp(lua_State* L); // does nothing, answers nothing
    int GetQuestSwitch(lua_State* L);
    int SendQuestProgress(lua_State* L);
    int AddQuestExpNpcTalk(lua_State* L); // also AddItemAndEtcQuestList
    int SendQuestSwitchList(lua_State* L);
    int SendQuestItemAndEventList(lua_State* L);
    int IsQuestComplete(lua_State* L);
    int SendQuestReward(lua_State* L);
    int SendQuestComplete(lua_State* L);
    int SetQuestProg(lua_State* L);
    int SendQuestItemUseList(lua_State* L);
    int SetQuestDropItem(lua_State* L);
    int SetQuestTimeLimit(lua_State* L);
    int GetQuestTimeLimitState(lua_State* L);
    int SetQuestItemInfo(lua_State* L);
    int SetQuestGetZen(lua_State* L);
    int SubQuestZen(lua_State* L);
    int SetQuestPVP_Point(lua_State* L);
    int SetQuestNPCTalk(lua_State* L);
    int SetQuestNPCTeleportPosInfo(lua_State* L);
    int SendQuestConfirmBtn(lua_State* L);
    int GetCheatChangeDay(lua_State* L);
};

// The quest script host (no lock of its own: its callers hold the world lock). Start-up makes its state
// first of all (the script globals take the settings as they stand before any file is read), registers
// QuestExpLuaBind and DebugPrint in it and runs the quest scripts.
extern CLuaHost gQuestLuaHost;
