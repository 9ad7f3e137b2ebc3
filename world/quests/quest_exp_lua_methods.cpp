// The quest work behind the methods of the quest script type, by method.
#include "world/frame/quest_script_binding.h"

int QuestExpLuaBind::IsUsingExtendedWarehouse(lua_State* L)
{
    // TODO(build): the IsUsingExtendedWarehouse quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::GetNpcIndex(lua_State* L)
{
    // TODO(build): the GetNpcIndex quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::GetCharClass(lua_State* L)
{
    // TODO(build): the GetCharClass quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::IsMasterLevel(lua_State* L)
{
    // TODO(build): the IsMasterLevel quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::GetGensInfluence(lua_State* L)
{
    // TODO(build): the GetGensInfluence quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::NpcShadowPhantomBuff(lua_State* L)
{
    // TODO(build): the NpcShadowPhantomBuff quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::ChkProgQuest(lua_State* L)
{
    // TODO(build): the ChkProgQuest quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::GetUserLv(lua_State* L)
{
    // TODO(build): the GetUserLv quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::GetInvenItemFind(lua_State* L)
{
    // TODO(build): the GetInvenItemFind quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestSwitch(lua_State* L)
{
    // TODO(build): the SetQuestSwitch quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestMonsterKill(lua_State* L)
{
    // TODO(build): the SetQuestMonsterKill quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::DeleteInvenItem(lua_State* L)
{
    // TODO(build): the DeleteInvenItem quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestGetItem(lua_State* L)
{
    // TODO(build): the SetQuestGetItem quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestSkillLearn(lua_State* L)
{
    // TODO(build): the SetQuestSkillLearn quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestLevelUp(lua_State* L)
{
    // TODO(build): the SetQuestLevelUp quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetTutorial(lua_State* L)
{
    // TODO(build): the SetTutorial quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestBuff(lua_State* L)
{
    // TODO(build): the SetQuestBuff quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestEventMapKillPoint(lua_State* L)
{
    // TODO(build): the SetQuestEventMapKillPoint quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestEventMapClear(lua_State* L)
{
    // TODO(build): the SetQuestEventMapClear quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestEventMapDevilPoint(lua_State* L)
{
    // TODO(build): the SetQuestEventMapDevilPoint quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestProgress(lua_State* L)
{
    // TODO(build): the SetQuestProgress quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestRewardExp(lua_State* L)
{
    // TODO(build): the SetQuestRewardExp quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestRewardZen(lua_State* L)
{
    // TODO(build): the SetQuestRewardZen quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestRewardItem(lua_State* L)
{
    // TODO(build): the SetQuestRewardItem quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestRewardContribute(lua_State* L)
{
    // TODO(build): the SetQuestRewardContribute quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestRewardRandom(lua_State* L)
{
    // TODO(build): the SetQuestRewardRandom quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::Make_QuestIndexIDToEP(lua_State* L)
{
    // TODO(build): the Make_QuestIndexIDToEP quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::GetQuestSwitch(lua_State* L)
{
    // TODO(build): the GetQuestSwitch quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SendQuestProgress(lua_State* L)
{
    // TODO(build): the SendQuestProgress quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::AddQuestExpNpcTalk(lua_State* L)
{
    // TODO(build): the AddQuestExpNpcTalk quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SendQuestSwitchList(lua_State* L)
{
    // TODO(build): the SendQuestSwitchList quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SendQuestItemAndEventList(lua_State* L)
{
    // TODO(build): the SendQuestItemAndEventList quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::IsQuestComplete(lua_State* L)
{
    // TODO(build): the IsQuestComplete quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SendQuestReward(lua_State* L)
{
    // TODO(build): the SendQuestReward quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SendQuestComplete(lua_State* L)
{
    // TODO(build): the SendQuestComplete quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestProg(lua_State* L)
{
    // TODO(build): the SetQuestProg quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SendQuestItemUseList(lua_State* L)
{
    // TODO(build): the SendQuestItemUseList quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestDropItem(lua_State* L)
{
    // TODO(build): the SetQuestDropItem quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestTimeLimit(lua_State* L)
{
    // TODO(build): the SetQuestTimeLimit quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::GetQuestTimeLimitState(lua_State* L)
{
    // TODO(build): the GetQuestTimeLimitState quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestItemInfo(lua_State* L)
{
    // TODO(build): the SetQuestItemInfo quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestGetZen(lua_State* L)
{
    // TODO(build): the SetQuestGetZen quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SubQuestZen(lua_State* L)
{
    // TODO(build): the SubQuestZen quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestPVP_Point(lua_State* L)
{
    // TODO(build): the SetQuestPVP_Point quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestNPCTalk(lua_State* L)
{
    // TODO(build): the SetQuestNPCTalk quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SetQuestNPCTeleportPosInfo(lua_State* L)
{
    // TODO(build): the SetQuestNPCTeleportPosInfo quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::SendQuestConfirmBtn(lua_State* L)
{
    // TODO(build): the SendQuestConfirmBtn quest method of the quests and NPC dialogue
    return 0;
}

int QuestExpLuaBind::GetCheatChangeDay(lua_State* L)
{
    // TODO(build): the GetCheatChangeDay quest method of the quests and NPC dialogue
    return 0;
}
