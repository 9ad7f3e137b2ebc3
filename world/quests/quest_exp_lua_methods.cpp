// The quest work behind the methods of the quest script type, by method. Every argument is read as an integer
// (a missing one reads 0); argument 1 is the object, a method's own arguments start at 2.
#include "common/log.h"
#include "world/objects/exp_manager.h"
#include "world/economy/elf_soldier_buffer.h"
#include "world/quests/quest_script_binding.h"
#include "world/objects/quest_npc_teleport.h"
#include "world/data/experience.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/quests/quest_exp_prog_mng.h"
#include "world/social/gens_system.h"

namespace
{
constexpr const char* kSource = "QuestExpLuaBind.cpp";
constexpr int kMasterLevel = 400;

int Arg(lua_State* L, int n)
{
    return static_cast<int>(lua_tointeger(L, n + 1));
}

int Push(lua_State* L, lua_Integer value)
{
    lua_pushinteger(L, value);
    return 1;
}

OBJECT_DATA* ObjectArg(lua_State* L, int n)
{
    const int index = Arg(L, n);
    return gObjIndexInRange(index) ? &gObj[index] : nullptr;
}

template <class Fill>
int AddAsk(lua_State* L, int type, Fill fill)
{
    QuestExpAsk ask;
    ask.type = type;
    ask.askIndex = Arg(L, 1);
    fill(ask);
    g_QuestExpInfo.AddQuestExpAsk(ask, Arg(L, 2), Arg(L, 3));
    return 0;
}

int ItemCode(int category, int number)
{
    return category * 512 + number;
}
} // namespace

int QuestExpLuaBind::IsUsingExtendedWarehouse(lua_State* L)
{
    const OBJECT_DATA* o = ObjectArg(L, 1);
    return Push(L, o != nullptr && o->WarehouseExpansion != 0 ? 1 : 0);
}

int QuestExpLuaBind::GetNpcIndex(lua_State* L)
{
    const OBJECT_DATA* o = ObjectArg(L, 1);
    if (o == nullptr || !gObjIndexInRange(o->TargetNpcNumber))
        return 0;
    return Push(L, gObj[o->TargetNpcNumber].Class);
}

int QuestExpLuaBind::GetCharClass(lua_State* L)
{
    const OBJECT_DATA* o = ObjectArg(L, 1);
    return Push(L, o != nullptr ? o->Class : 0);
}

int QuestExpLuaBind::IsMasterLevel(lua_State* L)
{
    const OBJECT_DATA* o = ObjectArg(L, 1);
    return Push(L, o != nullptr && o->Type == OBJ_USER && o->Level >= kMasterLevel && o->ChangeUp >= 2 ? 1 : 0);
}

int QuestExpLuaBind::GetGensInfluence(lua_State* L)
{
    OBJECT_DATA* o = ObjectArg(L, 1);
    return Push(L, o != nullptr ? g_GensSystem.GetUserInfluence(o) : 0);
}

int QuestExpLuaBind::NpcShadowPhantomBuff(lua_State* L)
{
    g_ElfSoldierBuffer.ShadowElfBuffRequest(Arg(L, 1));
    return 0;
}

int QuestExpLuaBind::ChkProgQuest(lua_State* L)
{
    return Push(L, g_QuestExpUserMng.GetAskCount(Arg(L, 1), Arg(L, 2)));
}

int QuestExpLuaBind::GetUserLv(lua_State* L)
{
    const OBJECT_DATA* o = ObjectArg(L, 1);
    return Push(L, o != nullptr ? o->Level + o->mLevel : 0);
}

int QuestExpLuaBind::GetInvenItemFind(lua_State* L)
{
    return Push(L, CountQuestInvenItems(Arg(L, 7), ItemCode(Arg(L, 1), Arg(L, 2)), Arg(L, 3), Arg(L, 4), Arg(L, 5),
                                        Arg(L, 6)));
}

int QuestExpLuaBind::SetQuestSwitch(lua_State* L)
{
    ::SetQuestSwitch(Arg(L, 1), Arg(L, 2), Arg(L, 3));
    return 0;
}

int QuestExpLuaBind::SetQuestMonsterKill(lua_State* L)
{
    return AddAsk(L, QUEST_ASK_MONSTER_KILL, [&](QuestExpAsk& a) {
        a.fields[0] = Arg(L, 5); // kill count
        a.fields[1] = Arg(L, 4); // monster class
        a.fields[2] = Arg(L, 6); // party flag
    });
}

int QuestExpLuaBind::DeleteInvenItem(lua_State* L)
{
    DeleteQuestInvenItems(Arg(L, 8), ItemCode(Arg(L, 1), Arg(L, 2)), Arg(L, 3), Arg(L, 4), Arg(L, 6), Arg(L, 7),
                          Arg(L, 5));
    return 0;
}

int QuestExpLuaBind::SetQuestGetItem(lua_State* L)
{
    return AddAsk(L, QUEST_ASK_GET_ITEM, [&](QuestExpAsk& a) {
        a.fields[0] = ItemCode(Arg(L, 4), Arg(L, 5));
        a.fields[1] = Arg(L, 8);  // count
        a.fields[2] = Arg(L, 6);  // level
        a.fields[4] = Arg(L, 7);  // skill
        a.fields[5] = Arg(L, 10); // excellent bits
        a.fields[6] = Arg(L, 9);  // option
    });
}

int QuestExpLuaBind::SetQuestSkillLearn(lua_State* L)
{
    return AddAsk(L, QUEST_ASK_SKILL_LEARN, [&](QuestExpAsk& a) { a.fields[0] = Arg(L, 4); });
}

int QuestExpLuaBind::SetQuestLevelUp(lua_State* L)
{
    return AddAsk(L, QUEST_ASK_LEVEL_UP, [&](QuestExpAsk& a) { a.fields[0] = Arg(L, 4); });
}

int QuestExpLuaBind::SetTutorial(lua_State* L)
{
    return AddAsk(L, QUEST_ASK_TUTORIAL, [](QuestExpAsk&) {});
}

int QuestExpLuaBind::SetQuestBuff(lua_State* L)
{
    return AddAsk(L, QUEST_ASK_BUFF, [&](QuestExpAsk& a) { a.fields[0] = Arg(L, 4); });
}

int QuestExpLuaBind::SetQuestEventMapKillPoint(lua_State* L)
{
    const int code = Arg(L, 4);
    if (code < QUEST_ASK_EVENT_MAP_KILL_FIRST || code > QUEST_ASK_EVENT_MAP_KILL_LAST)
    {
        gLog.LogAdd("[QuestExp] - Error - Unknown Ask Type [%d] [%s] [%d]", code, kSource, __LINE__);
        return 0;
    }
    return AddAsk(L, code, [&](QuestExpAsk& a) {
        a.fields[0] = Arg(L, 6); // kill count
        a.fields[1] = Arg(L, 5); // event level
    });
}

int QuestExpLuaBind::SetQuestEventMapClear(lua_State* L)
{
    const int code = Arg(L, 4);
    if (code < QUEST_ASK_EVENT_MAP_CLEAR_FIRST || code > QUEST_ASK_EVENT_MAP_CLEAR_LAST)
    {
        gLog.LogAdd("[QuestExp] - Error - Unknown Ask Type [%d] [%s] [%d]", code, kSource, __LINE__);
        return 0;
    }
    return AddAsk(L, code, [&](QuestExpAsk& a) { a.fields[0] = Arg(L, 5); });
}

int QuestExpLuaBind::SetQuestEventMapDevilPoint(lua_State* L)
{
    return AddAsk(L, QUEST_ASK_DEVIL_POINT, [&](QuestExpAsk& a) {
        a.fields[0] = Arg(L, 5); // points
        a.fields[1] = Arg(L, 4); // event level
    });
}

int QuestExpLuaBind::SetQuestProgress(lua_State* L)
{
    return AddAsk(L, QUEST_ASK_PROGRESS, [](QuestExpAsk&) {});
}

int QuestExpLuaBind::SetQuestRewardExp(lua_State* L)
{
    QuestExpReward r;
    r.type = QUEST_REWARD_EXP;
    // As the rate is a float, the product is a float cut to 32 bits.
    r.exp = static_cast<int32_t>(static_cast<float>(Arg(L, 3)) * gExpManager.Quest);
    g_QuestExpInfo.AddQuestExpReward(r, Arg(L, 1), Arg(L, 2));
    return 0;
}

int QuestExpLuaBind::SetQuestRewardZen(lua_State* L)
{
    QuestExpReward r;
    r.type = QUEST_REWARD_ZEN;
    r.amount = Arg(L, 3);
    g_QuestExpInfo.AddQuestExpReward(r, Arg(L, 1), Arg(L, 2));
    return 0;
}

int QuestExpLuaBind::SetQuestRewardItem(lua_State* L)
{
    const int given = lua_gettop(L) - 1;
    if (given < 8 || given > 11)
    {
        // A wrong argument count would file a blank item reward under identifier 0: refused instead.
        gLog.LogAdd("[QuestExp] - Error - SetQuestRewardItem with %d arguments [%s] [%d]", given, kSource, __LINE__);
        return 0;
    }
    QuestExpReward r;
    r.type = QUEST_REWARD_ITEM;
    r.itemCode = ItemCode(Arg(L, 3), Arg(L, 4));
    r.level = static_cast<uint8_t>(Arg(L, 5));
    r.durability = static_cast<uint8_t>(Arg(L, 6));
    r.skill = static_cast<uint8_t>(Arg(L, 7));
    r.count = Arg(L, 8);
    r.countByDurability = static_cast<uint8_t>(given >= 9 ? Arg(L, 9) : 0);
    r.option = static_cast<uint8_t>(given >= 10 ? Arg(L, 10) : 0);
    r.excellent = static_cast<uint8_t>(given >= 11 ? Arg(L, 11) : 0);
    g_QuestExpInfo.AddQuestExpReward(r, Arg(L, 1), Arg(L, 2));
    return 0;
}

int QuestExpLuaBind::SetQuestRewardContribute(lua_State* L)
{
    QuestExpReward r;
    r.type = QUEST_REWARD_CONTRIBUTE;
    r.amount = Arg(L, 3);
    g_QuestExpInfo.AddQuestExpReward(r, Arg(L, 1), Arg(L, 2));
    return 0;
}

int QuestExpLuaBind::SetQuestRewardRandom(lua_State* L)
{
    const int pairs = (lua_gettop(L) - 4) / 2;
    if (pairs > MAX_QUEST_RANDOM_PAIR)
    {
        gLog.LogAdd("[QuestExp] - Error - SetQuestRewardRandom %d pairs [%s] [%d]", pairs, kSource, __LINE__);
        return 0;
    }
    QuestExpRewardKindRandom kind;
    kind.episode = Arg(L, 1);
    kind.questSwitch = Arg(L, 2);
    kind.kind = 1;
    kind.picks = Arg(L, 3);
    kind.pairCount = std::max(pairs, 0);
    for (int j = 0; j < kind.pairCount; ++j)
    {
        kind.rewardIndex[j] = Arg(L, 4 + 2 * j) - 1;
        kind.rate[j] = Arg(L, 5 + 2 * j);
    }
    g_QuestExpInfo.AddQuestExpRewardKind(&kind, MakeQuestIndexID(kind.episode, kind.questSwitch));
    return 0;
}

int QuestExpLuaBind::Make_QuestIndexIDToEP(lua_State* L)
{
    const int episode = static_cast<int>(static_cast<uint32_t>(lua_tointeger(L, 2)) >> 16);
    if (episode >= MAX_QUEST_EPISODE)
    {
        gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, __LINE__);
        return 0;
    }
    return Push(L, episode);
}

int QuestExpLuaBind::GetQuestSwitch(lua_State* L)
{
    const int episode = Arg(L, 1);
    const int index = Arg(L, 2);
    const UserQuestInfo* q = GetUserQuestInfo(episode, index);
    if (q == nullptr || q->questSwitch == -1)
    {
        if (episode < 0 || episode >= MAX_QUEST_EPISODE)
            gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, __LINE__);
        const bool in = gObjIndexInRange(index);
        gLog.LogAdd("[QuestExp] - Error - LuaGetQuestSwitch [%s][%s] Episode[%d]", in ? gObj[index].AccountID : "",
                    in ? gObj[index].Name : "", episode);
        return 0;
    }
    return Push(L, q->questSwitch);
}

int QuestExpLuaBind::SendQuestProgress(lua_State* L)
{
    ::SetQuestSwitch(Arg(L, 1), Arg(L, 2), Arg(L, 3));
    g_QuestExpProgMng.SendQuestInfoToUser(Arg(L, 1), Arg(L, 2), Arg(L, 3));
    return 0;
}

int QuestExpLuaBind::AddQuestExpNpcTalk(lua_State* L)
{
    g_QuestExpProgMng.AddQuestList(Arg(L, 1), Arg(L, 2));
    return 0;
}

int QuestExpLuaBind::SendQuestSwitchList(lua_State* L)
{
    g_QuestExpProgMng.SendQuestList(Arg(L, 1), 0);
    return 0;
}

int QuestExpLuaBind::SendQuestItemAndEventList(lua_State* L)
{
    g_QuestExpProgMng.SendQuestList(Arg(L, 1), 1);
    return 0;
}

int QuestExpLuaBind::IsQuestComplete(lua_State* L)
{
    return Push(L, ::IsQuestComplete(Arg(L, 1), Arg(L, 2)) ? 1 : 0);
}

int QuestExpLuaBind::SendQuestReward(lua_State* L)
{
    const int result = g_QuestExpUserMng.GiveQuestReward(Arg(L, 1), Arg(L, 2));
    if (result == QUEST_REWARD_RESULT_GIVEN)
        ::SetQuestProg(Arg(L, 1), Arg(L, 2), 0);
    return Push(L, result);
}

int QuestExpLuaBind::SendQuestComplete(lua_State* L)
{
    const int episode = Arg(L, 1);
    const int index = Arg(L, 3);
    const uint32_t id = MakeQuestIndexID(episode, Arg(L, 2));
    if (!ChkEpAndQSLimit(id, index))
    {
        gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, __LINE__);
        return 0;
    }
    g_QuestExpProgMng.SendAnsComplete(index, id, QUEST_REWARD_RESULT_GIVEN);
    g_QuestExpUserMng.ClearQuestInfo(episode, index);
    ::SetQuestProg(episode, index, 0);
    return 0;
}

int QuestExpLuaBind::SetQuestProg(lua_State* L)
{
    ::SetQuestProg(Arg(L, 1), Arg(L, 2), Arg(L, 3));
    return 0;
}

int QuestExpLuaBind::SendQuestItemUseList(lua_State* L)
{
    g_QuestExpProgMng.SendQuestList(Arg(L, 1), 2);
    return 0;
}

int QuestExpLuaBind::SetQuestDropItem(lua_State* L)
{
    QuestExpDropItem drop;
    drop.episode = Arg(L, 1);
    drop.questSwitch = Arg(L, 2);
    drop.askSlot = Arg(L, 3);
    drop.monsterClass = Arg(L, 4);
    drop.rate = Arg(L, 5);
    drop.itemCode = ItemCode(Arg(L, 6), Arg(L, 7));
    drop.itemLevel = Arg(L, 8);
    drop.spare = Arg(L, 9);
    g_QuestExpInfo.AddQuestDropItem(drop);
    return 0;
}

int QuestExpLuaBind::SetQuestTimeLimit(lua_State* L)
{
    ::SetQuestTimeLimit(Arg(L, 3), Arg(L, 4) * 60);
    return 0;
}

int QuestExpLuaBind::GetQuestTimeLimitState(lua_State* L)
{
    const int episode = Arg(L, 1);
    if (episode < 0 || episode >= MAX_QUEST_EPISODE)
    {
        gLog.LogAdd("[QuestExp] - Error - GetQuestTimeLimitState Ep[%d] [%s] [%d]", episode, kSource, __LINE__);
        return Push(L, 0);
    }
    return Push(L, g_QuestExpProgMng.GetQuestTimeLimitState(episode, Arg(L, 2)) == 2 ? 1 : 0);
}

int QuestExpLuaBind::SetQuestItemInfo(lua_State* L)
{
    g_QuestExpInfo.AddQuestItemInfo({ItemCode(Arg(L, 1), Arg(L, 2)), Arg(L, 3), Arg(L, 4)});
    return 0;
}

int QuestExpLuaBind::SetQuestGetZen(lua_State* L)
{
    return AddAsk(L, QUEST_ASK_NEED_ZEN, [&](QuestExpAsk& a) { a.fields[0] = Arg(L, 4); });
}

int QuestExpLuaBind::SubQuestZen(lua_State* L)
{
    const int amount = Arg(L, 1);
    OBJECT_DATA* o = ObjectArg(L, 2);
    if (o == nullptr)
        return 0;
    if (amount >= 0 && o->Money >= amount)
        o->Money -= amount;
    GCMoneySend(o->m_Index, static_cast<uint32_t>(o->Money));
    return 0;
}

int QuestExpLuaBind::SetQuestPVP_Point(lua_State* L)
{
    return AddAsk(L, QUEST_ASK_PVP_POINT, [&](QuestExpAsk& a) {
        a.fields[0] = Arg(L, 5); // kill count
        a.fields[1] = Arg(L, 4); // map
    });
}

int QuestExpLuaBind::SetQuestNPCTalk(lua_State* L)
{
    return AddAsk(L, QUEST_ASK_NPC_TALK, [&](QuestExpAsk& a) { a.fields[0] = Arg(L, 4); });
}

int QuestExpLuaBind::SetQuestNPCTeleportPosInfo(lua_State* L)
{
    const int spot = Arg(L, 1);
    if (spot < 0 || spot >= QuestNpcTeleport::kSpots)
    {
        gLog.LogAdd("[QuestExp] - Error - SetQuestNPCTeleportPosInfo spot [%d] [%s] [%d]", spot, kSource, __LINE__);
        return 0;
    }
    QuestNpcTeleport::Spots[spot] = {Arg(L, 2), Arg(L, 3), Arg(L, 4), static_cast<uint8_t>(Arg(L, 5))};
    return 0;
}

int QuestExpLuaBind::SendQuestConfirmBtn(lua_State* L)
{
    const int episode = Arg(L, 1);
    const int index = Arg(L, 3);
    g_QuestExpProgMng.SendAnsComplete(index, MakeQuestIndexID(episode, Arg(L, 2)), QUEST_REWARD_RESULT_GIVEN);
    UserQuestInfo* q = GetUserQuestInfo(episode, index);
    if (q == nullptr)
        return 0;
    if (q->askCount > MAX_QUEST_ASK_COUNT)
    {
        gLog.LogAdd("[QuestExp] - Error - m_iAskCnt [%d] [%s] Line:[%d]", q->askCount, kSource, __LINE__);
        return 0;
    }
    if (q->askCount >= 1)
    {
        q->askCount = 0;
        for (UserQuestAskSlot& slot : q->ask)
            slot = UserQuestAskSlot{};
    }
    return 0;
}

int QuestExpLuaBind::GetCheatChangeDay(lua_State* L)
{
    return Push(L, g_QuestExpProgMng.GetCheatChangeDay());
}
