// The class quests: the table of Character\\QuestSystem.xml, the two-bit states of a character, accepting and
// clearing with their checks and rewards, the quest NPCs' talk, the A0-A3 messages and the D0 07/08 warps.
#include "world/quests/quest_info.h"

#include "common/log.h"
#include "common/packet_cursor.h"
#include "world/combat/calc_character.h"
#include "world/drops/drop_rolls.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/settings/xml_settings.h"
#include "world/items/appearance.h"
#include "world/items/inventory.h"
#include "world/objects/formatted_notice.h"
#include "world/objects/inventory_operations.h"
#include "world/data/object_data.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/objects/skill_lists.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/base/data_text.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/viewport_senders.h"
#include "world/skills/master_level_system.h"
#include "world/wire/client/party.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>
#include <string>

CQuestInfo g_QuestInfo;

namespace
{
constexpr int kQuestNpcType = 2;
constexpr int kInventoryScan = 204;
constexpr int kInfinityArrow = 77;
constexpr int kCircleShield = 272;
constexpr int kWarpLevel = 350;
constexpr int kWarpFee = 3000000;
constexpr int kInterfaceQuest = 10;
constexpr int kInterfaceWarp = 12;

bool IsPlayer(const OBJECT_DATA* obj)
{
    return obj != nullptr && obj->Type == OBJ_USER;
}

const char* StateName(int state)
{
    switch (state)
    {
    case QUEST_STATE_ACCEPT:
        return "Accept";
    case QUEST_STATE_CLEAR:
        return "Clear";
    default:
        return "None";
    }
}

bool ConditionForJob(const ClassQuestCondition& c, const ClassQuestJob& job)
{
    return c.link == -1 || c.link == job.linkCondition;
}

ClassQuestJob ReadJob(const pugi::xml_node& n)
{
    using drops::XmlInt;
    ClassQuestJob j;
    j.type = XmlInt(n, "Type");
    j.itemCategory = XmlInt(n, "ReqItemCat");
    j.itemIndex = XmlInt(n, "ReqItemIndex");
    j.itemLevel = XmlInt(n, "ItemLevel");
    j.itemCount = XmlInt(n, "ItemCount");
    j.monsterMinLevel = XmlInt(n, "MonsterMinLevel");
    j.monsterMaxLevel = XmlInt(n, "MonsterMaxLevel");
    j.dropRate = XmlInt(n, "DropRate");
    j.rewardType = XmlInt(n, "RewardType");
    j.rewardSubType = XmlInt(n, "RewardSubType");
    j.rewardCount = XmlInt(n, "RewardCount");
    j.linkCondition = XmlInt(n, "LinkConditionIndex");
    static const char* const kClasses[8] = {"DarkWizard", "DarkKnight", "FairyElf", "MagicGladiator",
                                            "DarkLord",   "Summoner",   "RageFighter", "GrowLancer"};
    for (int c = 0; c < 8; ++c)
        j.classes[c] = static_cast<uint8_t>(XmlInt(n, kClasses[c]));
    return j;
}

ClassQuestCondition ReadCondition(const pugi::xml_node& n)
{
    using drops::XmlInt;
    return ClassQuestCondition{XmlInt(n, "Type"),     XmlInt(n, "Index"),    XmlInt(n, "MinLevel"),
                               XmlInt(n, "MaxLevel"), XmlInt(n, "ReqStrength"), XmlInt(n, "ReqMoney"),
                               XmlInt(n, "ReqResets"), XmlInt(n, "ReqGrandReset"), XmlInt(n, "StartContext")};
}

// The stored class code after the third change-up.
uint8_t ThirdStageCode(uint8_t code)
{
    switch (code)
    {
    case 2: case 18: case 34: case 50: case 66: case 82: case 98:
        return code;
    case 48: case 64: case 96: case 112:
        return static_cast<uint8_t>(code + 2);
    default:
        return static_cast<uint8_t>(code + 1);
    }
}

// Deletes up to count items of the code (any level) from the bag's first positions, telling the client.
void DeleteQuestItems(OBJECT_DATA& obj, int code, int count)
{
    for (int pos = 0; pos < kInventoryScan && count > 0; ++pos)
    {
        if (obj.pInventory[pos].IsItem() && obj.pInventory[pos].m_Code == code)
        {
            gObjInventoryDeleteItem(obj.m_Index, pos);
            GCInventoryItemDeleteSend(obj.m_Index, static_cast<uint8_t>(pos), 1);
            --count;
        }
    }
}

void AddQuestSkill(OBJECT_DATA& obj, int skill)
{
    const int pos = gObjMagicAdd(&obj, skill, 0);
    if (pos >= 0)
        GCSkillAddSend(obj.m_Index, static_cast<uint8_t>(pos), skill, 0);
}

void SendSettingNotice(const OBJECT_DATA& obj, const char* text, int value)
{
    if (text[0] != 0)
        gObjSendFormattedNotice(obj.m_Index, "%s", FillDataText(text, value).c_str());
}
} // namespace

const ClassQuestInfo* CQuestInfo::GetQuestInfo(int quest) const
{
    if (quest < 0 || quest >= MAX_QUEST_INFO || table_[quest].index == -1)
        return nullptr;
    return &table_[quest];
}

const char* CQuestInfo::GetQuestName(int quest) const
{
    const ClassQuestInfo* q = GetQuestInfo(quest);
    return q != nullptr ? q->name : nullptr;
}

void CQuestInfo::LoadQuestInfo(const std::string& path)
{
    pugi::xml_document doc;
    if (!drops::LoadDropXml(doc, path, "load error %s (%s)"))
        return;
    loadedCount_ = 0;
    std::fill(std::begin(table_), std::end(table_), ClassQuestInfo{});
    ForEachElementFrom(doc.child("ClassQuest").child("QuestInfo"), [&](const pugi::xml_node& n) {
        if (std::strcmp(n.name(), "QuestInfo") != 0)
            return;
        const int index = drops::XmlInt(n, "Index");
        if (index < 0 || index >= MAX_QUEST_INFO)
        {
            gLog.MsgBox("Error in %s - iQuestIndex out of range (%d)", "CQuestInfo::LoadQuestInfo", index);
            return;
        }
        ClassQuestInfo q;
        q.index = index;
        q.type = drops::XmlInt(n, "Type");
        q.subType = drops::XmlInt(n, "SubType");
        // A longer name is cut to the field.
        std::strncpy(q.name, n.attribute("Name").as_string(), sizeof(q.name) - 1);
        ForEachElementFrom(n.child("QuestJob").child("Job"), [&](const pugi::xml_node& j) {
            if (q.jobCount < MAX_QUEST_JOBS)
                q.jobs[q.jobCount++] = ReadJob(j);
        });
        ForEachElementFrom(n.child("QuestCondition").child("Condition"), [&](const pugi::xml_node& c) {
            if (q.conditionCount < MAX_QUEST_CONDITIONS)
                q.conditions[q.conditionCount++] = ReadCondition(c);
        });
        table_[index] = q;
        gLog.LogAdd("[Quest] (%s) Load : Index %d, SubInfoCount %d, ConditionCount %d", q.name, index, q.jobCount,
                    q.conditionCount);
        ++loadedCount_;
    });
    SetQuestItem();
}

int CQuestInfo::GetQuestState(const OBJECT_DATA* obj, int quest) const
{
    if (!IsPlayer(obj) || quest < 0 || quest >= MAX_QUEST_INFO)
        return QUEST_STATE_NONE;
    return (obj->ClassQuest[quest / 4] >> ((quest % 4) * 2)) & 3;
}

void CQuestInfo::SetQuestStateBits(OBJECT_DATA* obj, int quest, int state) const
{
    if (obj == nullptr || quest < 0 || quest >= MAX_QUEST_INFO)
        return;
    const int shift = (quest % 4) * 2;
    uint8_t& byte = obj->ClassQuest[quest / 4];
    byte = static_cast<uint8_t>((byte & ~(3 << shift)) | ((state & 3) << shift));
}

bool CQuestInfo::JobApplies(const ClassQuestJob& job, const OBJECT_DATA& obj)
{
    if (obj.Type != OBJ_USER || obj.Class >= 8)
        return false;
    const uint8_t b = job.classes[obj.Class];
    return b != 0 && (b == 1 || b == obj.ChangeUp + 1);
}

bool CQuestInfo::ConditionHolds(OBJECT_DATA& obj, const ClassQuestCondition& c) const
{
    if (c.prerequisite != -1 && GetQuestState(&obj, c.prerequisite) != QUEST_STATE_CLEAR)
        return false;
    if (c.minLevel != 0 && c.minLevel > obj.Level)
        return false;
    if (c.maxLevel != 0 && c.maxLevel < obj.Level)
        return false;
    if (obj.Money < c.money)
        return false;
    if (obj.Strength + obj.AddStrength < c.strength)
        return false;
    const int resets = obj.lpUserData != nullptr ? obj.lpUserData->Resets : 0;
    if (resets < c.resets)
    {
        SendSettingNotice(obj, gConfigArdo.MessageResetThirdQuest, c.resets);
        return false;
    }
    if (obj.GrandResets < c.grandResets)
    {
        SendSettingNotice(obj, gConfigArdo.MessageGrandResetThirdQuest, c.grandResets);
        return false;
    }
    return true;
}

int CQuestInfo::CheckAcceptCondition(OBJECT_DATA* obj, int quest) const
{
    const ClassQuestInfo* q = GetQuestInfo(quest);
    if (q == nullptr)
        return QUEST_RESULT_INVALID;
    bool applies = false;
    for (int j = 0; j < q->jobCount; ++j)
    {
        if (!JobApplies(q->jobs[j], *obj))
            continue;
        applies = true;
        for (int c = 0; c < q->conditionCount; ++c)
            if (ConditionForJob(q->conditions[c], q->jobs[j]) && !ConditionHolds(*obj, q->conditions[c]))
                return q->conditions[c].result & 0xFF;
    }
    return applies ? QUEST_RESULT_DONE : QUEST_RESULT_INVALID;
}

int CQuestInfo::CheckClearCondition(OBJECT_DATA* obj, int quest) const
{
    const ClassQuestInfo* q = GetQuestInfo(quest);
    if (q == nullptr)
        return QUEST_RESULT_INVALID;
    bool applies = false;
    for (int j = 0; j < q->jobCount; ++j)
    {
        const ClassQuestJob& job = q->jobs[j];
        if (!JobApplies(job, *obj))
            continue;
        applies = true;
        if (job.type == QUEST_JOB_ITEM &&
            gObjCountItemsByTypeLevel(obj->m_Index, job.itemCategory, job.itemIndex, job.itemLevel) < job.itemCount)
            return QUEST_RESULT_NO_ITEMS;
    }
    return applies ? QUEST_RESULT_DONE : QUEST_RESULT_INVALID;
}

void CQuestInfo::ApplyQuestAccept(OBJECT_DATA* obj, int quest)
{
    const ClassQuestInfo* q = GetQuestInfo(quest);
    if (q == nullptr)
        return;
    int64_t charge = 0;
    for (int j = 0; j < q->jobCount; ++j)
    {
        const ClassQuestJob& job = q->jobs[j];
        if (!JobApplies(job, *obj))
            continue;
        for (int c = 0; c < q->conditionCount; ++c)
            if (ConditionForJob(q->conditions[c], job) && q->conditions[c].money > 0)
                charge += q->conditions[c].money;
        if (quest == 5 || quest == 6)
        {
            std::fill(obj->ClassQuest + 19, obj->ClassQuest + 25, 0);
            gLog.LogAdd("[Quest] Set MonsterKillInfo [%s][%s]", obj->AccountID, obj->Name);
        }
        if (job.type == QUEST_JOB_MONSTER)
            SetUpKillSlot(*obj, quest, job.itemCategory);
    }
    // Each condition was tested alone: the sum is bounded by the money carried.
    obj->Money -= static_cast<int32_t>(std::min<int64_t>(charge, std::max(obj->Money, 0)));
    GCMoneySend(obj->m_Index, static_cast<uint32_t>(obj->Money));
}

int CQuestInfo::ApplyQuestClearReward(OBJECT_DATA* obj, int quest)
{
    const ClassQuestInfo* q = GetQuestInfo(quest);
    if (q == nullptr || obj == nullptr)
        return QUEST_RESULT_INVALID;
    const char* name = q->name;
    for (int j = 0; j < q->jobCount; ++j)
    {
        const ClassQuestJob& job = q->jobs[j];
        if (!JobApplies(job, *obj))
            continue;
        switch (job.rewardType)
        {
        case QUEST_REWARD_STAT:
            obj->LevelUpPoint += job.rewardCount;
            SendRewardMsg(*obj, QUEST_REWARD_STAT, job.rewardCount);
            gLog.LogAdd("[Quest] Quest Clear (%s) : [%s][%s] Stat(%d,%d)", name, obj->AccountID, obj->Name,
                        obj->LevelUpPoint, job.rewardCount);
            break;
        case QUEST_REWARD_CHANGE_UP:
            obj->LevelUpPoint += job.rewardCount;
            SendRewardMsg(*obj, QUEST_REWARD_STAT, job.rewardCount);
            obj->StoredClass |= 1;
            obj->ChangeUp = 1;
            gObjMakeAppearance(obj->m_Index);
            SendRewardMsg(*obj, QUEST_REWARD_CHANGE_UP, obj->Class * 16 + 8);
            gLog.LogAdd("[Quest] Quest Clear (%s) : [%s][%s] Stat(%d,%d), ChangeUp", name, obj->AccountID,
                        obj->Name, obj->LevelUpPoint, job.rewardCount);
            break;
        case QUEST_REWARD_PLUS_STAT:
        {
            obj->PlusStatQuestClear = 1;
            const int extra = obj->Level > 220 ? obj->Level - 220 : 0;
            obj->LevelUpPoint += extra;
            SendRewardMsg(*obj, QUEST_REWARD_PLUS_STAT, extra);
            if (obj->Class == 2)
            {
                AddQuestSkill(*obj, kInfinityArrow);
                gLog.LogAddColor(255, "[Quest] Quest Clear (%s) : [%s][%s] Add Infinity Arrow", name, obj->AccountID,
                                 obj->Name);
            }
            gLog.LogAdd("[Quest] Quest Clear (%s) : [%s][%s] Stat(%d,%d), PlusStat", name, obj->AccountID, obj->Name,
                        obj->LevelUpPoint, extra);
            break;
        }
        case QUEST_REWARD_COMBO:
            SendRewardMsg(*obj, QUEST_REWARD_COMBO, 0);
            if (obj->lpUserData != nullptr)
                obj->lpUserData->Combo.Permission = 1;
            if (obj->Class == 7)
            {
                AddQuestSkill(*obj, kCircleShield);
                gLog.LogAddColor(255, "[Quest] Quest Clear (%s) : [%s][%s] Add CircleShield Skill", name,
                                 obj->AccountID, obj->Name);
            }
            else
                gLog.LogAdd("[Quest] Quest Clear (%s) : [%s][%s] ComboSkill", name, obj->AccountID, obj->Name);
            break;
        case QUEST_REWARD_THIRD_CHANGE_UP:
            obj->LevelUpPoint += job.rewardCount;
            SendRewardMsg(*obj, QUEST_REWARD_STAT, job.rewardCount);
            obj->ChangeUp = 2;
            gMasterLevelSystem.SetFirstMasterData(obj);
            obj->StoredClass = ThirdStageCode(obj->StoredClass);
            gObjMakeAppearance(obj->m_Index);
            SendRewardMsg(*obj, QUEST_REWARD_THIRD_CHANGE_UP, obj->Class * 16 + 12);
            gLog.LogAdd("[Quest] Quest Clear (%s) : [%s][%s] Class:%d(%d), 3rd ChangeUp", name, obj->AccountID,
                        obj->Name, obj->StoredClass, obj->StoredClass - 1);
            for (int b : {20, 21, 22, 24})
                obj->ClassQuest[b] = 0;
            obj->QuestMonsterKill.QuestIndex = -1;
            for (auto& slot : obj->QuestMonsterKill.Slot)
                slot[0] = slot[1] = -1;
            gLog.LogAdd("[Quest] Quest Clear - MonsterKillCount Reset (%s) : [%s][%s]", name, obj->AccountID,
                        obj->Name);
            gLog.LogAdd("[Quest] Quest Clear (%s) : [%s][%s] Stat(%d,%d), Class:%d PlusStat", name, obj->AccountID,
                        obj->Name, obj->LevelUpPoint, job.rewardCount, obj->StoredClass);
            break;
        default:
            break;
        }
        if (job.type == QUEST_JOB_ITEM)
            DeleteQuestItems(*obj, job.itemCategory * 512 + job.itemIndex, job.itemCount);
    }
    return 1;
}

int CQuestInfo::SetQuestState(OBJECT_DATA* obj, int quest)
{
    if (!IsPlayer(obj) || quest < 0 || quest >= MAX_QUEST_INFO)
        return QUEST_RESULT_INVALID;
    switch (GetQuestState(obj, quest))
    {
    case QUEST_STATE_NONE:
    case QUEST_STATE_FRESH:
        if (const int result = CheckAcceptCondition(obj, quest); result != QUEST_RESULT_DONE)
            return result;
        ApplyQuestAccept(obj, quest);
        SetQuestStateBits(obj, quest, QUEST_STATE_ACCEPT);
        gLog.LogAdd("[Quest] AcceptQuest [%s][%s] (%s)", obj->AccountID, obj->Name, GetQuestName(quest));
        return QUEST_RESULT_DONE;
    case QUEST_STATE_ACCEPT:
        if (const int result = CheckClearCondition(obj, quest); result != QUEST_RESULT_DONE)
            return result;
        ApplyQuestClearReward(obj, quest);
        SetQuestStateBits(obj, quest, QUEST_STATE_CLEAR);
        gLog.LogAdd("[Quest] ClearQuest [%s][%s] (%s)", obj->AccountID, obj->Name, GetQuestName(quest));
        return QUEST_RESULT_DONE;
    default:
        return QUEST_RESULT_INVALID;
    }
}

int CQuestInfo::NpcTalk(OBJECT_DATA* npc, OBJECT_DATA* user)
{
    if (npc == nullptr || !IsPlayer(user))
        return 0;
    int found = -1;
    int state = 0;
    ForEachLoadedQuest([&](int i, const ClassQuestInfo& q) {
        if (q.type != kQuestNpcType || q.subType != npc->Class)
            return true;
        bool offered = false;
        bool applies = false;
        for (int j = 0; j < q.jobCount; ++j)
        {
            const uint8_t b = user->Class < 8 ? q.jobs[j].classes[user->Class] : 0;
            offered |= (b == 1 && user->ChangeUp == 0) || (b == 2 && user->ChangeUp == 1);
            applies |= JobApplies(q.jobs[j], *user);
        }
        if ((found == -1 && offered) || (found != -1 && state == QUEST_STATE_CLEAR && applies))
        {
            found = i;
            state = GetQuestState(user, i);
        }
        return true;
    });
    if (found == -1)
        return 0;
    if (GCMonsterKillInfoSend(found, user->m_Index) == 1)
    {
        SendStateMsg(*user, found);
        user->m_IfState.use = 1;
        user->m_IfState.state = 0;
        user->m_IfState.type = kInterfaceQuest;
    }
    return 1;
}

void CQuestInfo::GCQuestStateListSend(int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& obj = gObj[index];
    if (!IsPlayer(&obj) || obj.QuestStateListSent != 0)
        return;
    int last = MAX_QUEST_INFO;
    for (int i = 0, used = 0; i < MAX_QUEST_INFO; ++i)
        if (table_[i].index != -1 && ++used >= loadedCount_)
        {
            last = i;
            break;
        }
    PacketWriter w = PacketWriter::Frame(0xC1, 0xA0);
    w.Put<uint8_t>(static_cast<uint8_t>(last)).PutBytes(obj.ClassQuest, static_cast<size_t>(last / 4 + 1));
    w.Finish();
    ClientPacketSend(index, w.Data(), static_cast<int>(w.Size()));
    obj.QuestStateListSent = 1;
}

void CQuestInfo::LogQuestStates(const OBJECT_DATA* obj) const
{
    if (!IsPlayer(obj))
        return;
    ForEachLoadedQuest([&](int i, const ClassQuestInfo& q) {
        gLog.LogAdd("[Quest] QuestSave [%s][%s] index(%d) name(%s) state(%s)", obj->AccountID, obj->Name, i, q.name,
                    StateName(GetQuestState(obj, i)));
        return true;
    });
}

void CQuestInfo::SendStateMsg(OBJECT_DATA& obj, int quest)
{
    GCQuestStateListSend(obj.m_Index);
    const uint8_t byte = obj.ClassQuest[quest / 4];
    if (byte == 0)
        return;
    const uint8_t frame[5] = {0xC1, 0x05, 0xA1, static_cast<uint8_t>(quest), byte};
    ClientPacketSend(obj.m_Index, frame, sizeof frame);
}

void CQuestInfo::SendRewardMsg(OBJECT_DATA& obj, int rewardType, int value)
{
    GCQuestStateListSend(obj.m_Index);
    const uint8_t frame[7] = {0xC1,
                              0x07,
                              0xA3,
                              static_cast<uint8_t>(obj.m_Index >> 8),
                              static_cast<uint8_t>(obj.m_Index & 0xFF),
                              static_cast<uint8_t>(rewardType),
                              static_cast<uint8_t>(value)};
    ClientPacketSend(obj.m_Index, frame, sizeof frame);
    GCSendToViewportUsers(&obj, frame, sizeof frame);
}

void CQuestInfo::CGSetQuestStateRecv(const uint8_t* frame, int size, int index)
{
    if (size < 5 || !gObjIsUserIndex(index))
    {
        gLog.LogAdd("[Quest] A2 frame of %d bytes refused [%d]", size, index);
        return;
    }
    OBJECT_DATA& obj = gObj[index];
    const int quest = frame[3];
    const int result = SetQuestState(&obj, quest);
    const uint8_t byte = IsPlayer(&obj) && quest < MAX_QUEST_INFO ? obj.ClassQuest[quest / 4] : 0;
    const uint8_t answer[6] = {0xC1, 0x06, 0xA2, frame[3], static_cast<uint8_t>(result), byte};
    ClientPacketSend(index, answer, sizeof answer);
}

void CQuestInfo::QuestWarp(int index, uint8_t sub)
{
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& obj = gObj[index];
    const uint8_t refused[5] = {0xC1, 0x05, 0xD0, sub, 0};
    const auto refuse = [&] { ClientPacketSend(index, refused, sizeof refused); };
    const bool first = sub == 0x07;
    const int npcClass = first ? 407 : 408;
    const int gate = first ? 256 : 257;
    const int quest = first ? 5 : 6;
    if (obj.m_IfState.use != 0 && obj.m_IfState.type != kInterfaceWarp)
        return refuse();
    if (!gObjIndexInRange(obj.TargetNpcNumber))
        return refuse();
    const OBJECT_DATA& npc = gObj[obj.TargetNpcNumber];
    if (npc.Class != npcClass || gObjCalDistance(&obj, &npc) > 5)
        return refuse();
    const int state = GetQuestState(&obj, quest);
    const bool stateOk = first ? (state == QUEST_STATE_ACCEPT || state == QUEST_STATE_CLEAR)
                               : state == QUEST_STATE_ACCEPT;
    if (obj.Level < kWarpLevel || (first && obj.Money < kWarpFee) || !stateOk)
        return refuse();
    if (const PARTY_DATA* party = gParty.Get(obj.PartyNumber); party != nullptr)
    {
        for (const int32_t member : party->Number)
        {
            if (member < 0 || member == index || !gObjIndexInRange(member))
                continue;
            OBJECT_DATA& m = gObj[member];
            if (m.Level < kWarpLevel || m.MapNumber != obj.MapNumber || gObjCalDistance(&obj, &m) >= 10)
                continue;
            if (!gObjMoveGate(member, gate))
                refuse();
        }
    }
    if (!gObjMoveGate(index, gate))
        return refuse();
    if (first)
    {
        obj.Money -= kWarpFee;
        GCMoneySend(index, static_cast<uint32_t>(obj.Money));
    }
}

void CGQuestStateListRecv(const uint8_t*, int, int index)
{
    g_QuestInfo.GCQuestStateListSend(index);
}

void CGQuestStateRecv(const uint8_t* frame, int size, int index)
{
    g_QuestInfo.CGSetQuestStateRecv(frame, size, index);
}

void CGQuestWarpRecv(const uint8_t* frame, int size, int index)
{
    if (size < 4 || !gObjIsUserIndex(index) || gObj[index].Type != OBJ_USER ||
        gObj[index].Connected != PLAYER_PLAYING)
        return;
    if (frame[3] == 0x07)
        g_QuestInfo.CGQuestWarp407Recv(index);
    else
        g_QuestInfo.CGQuestWarp408Recv(index);
}

void CGThirdQuestKillCountRecv(const uint8_t*, int, int index)
{
    if (gObjIsUserIndex(index) && gObj[index].Connected == PLAYER_PLAYING)
        g_QuestInfo.CGThirdQuestKillCountRecv(index);
}
