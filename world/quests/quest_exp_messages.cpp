// The F6 messages of the episode quests: what the server sends (lists, quest information, ask progress,
// completion) and the handlers of what the client sends.
#include "common/log.h"
#include "common/packet_cursor.h"
#include "world/economy/elf_soldier_buffer.h"
#include "world/base/client_engine.h"
#include "world/quests/quest_script_binding.h"
#include "world/wire/item_encoding.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/quests/quest_exp_prog_mng.h"

#include <cstring>

namespace
{
constexpr const char* kSource = "QuestExpProtocol.cpp";
constexpr int kInfoSize = 251;
constexpr int kAskEntrySize = 26;
constexpr int kRewardEntrySize = 22;
constexpr int kAsksAt = 11;
constexpr int kRewardsAt = 141;
constexpr uint32_t kRandomRewardBit = 0x20;

#pragma pack(push, 1)
struct QuestAskEntry
{
    uint32_t type;
    int16_t first;
    int32_t second;
    int32_t current;
    uint8_t item[CLIENT_ITEM_INFO_SIZE];
};
static_assert(sizeof(QuestAskEntry) == kAskEntrySize);

struct QuestRewardEntry
{
    uint32_t type;
    int16_t first;
    int32_t second;
    uint8_t item[CLIENT_ITEM_INFO_SIZE];
};
static_assert(sizeof(QuestRewardEntry) == kRewardEntrySize);

struct QuestInfoMessage
{
    uint8_t c1;
    uint8_t size;
    uint8_t head;
    uint8_t sub;
    uint32_t id;
    uint8_t askCount;
    uint8_t rewardCount;
    uint8_t picks;
    QuestAskEntry asks[MAX_QUEST_ASK];
    QuestRewardEntry rewards[MAX_QUEST_REWARD];
};
static_assert(sizeof(QuestInfoMessage) == kInfoSize);
static_assert(offsetof(QuestInfoMessage, asks) == kAsksAt && offsetof(QuestInfoMessage, rewards) == kRewardsAt);
#pragma pack(pop)

void Send(int index, PacketWriter& w)
{
    w.Finish();
    ClientPacketSend(index, w.Data(), static_cast<int>(w.Size()));
}

bool Playing(int index)
{
    return gObjIndexInRange(index) && gObj[index].Connected == PLAYER_PLAYING && gObj[index].lpUserData != nullptr;
}

void FillAsk(QuestAskEntry& e, const QuestExpAsk& ask, const UserQuestAskSlot& slot)
{
    e.type = static_cast<uint32_t>(ask.type);
    e.current = ask.type == QUEST_ASK_PROGRESS ? 0 : slot.value;
    const int* f = ask.fields;
    switch (ask.type)
    {
    case QUEST_ASK_MONSTER_KILL:
        e.first = static_cast<int16_t>(f[1]), e.second = f[0];
        break;
    case QUEST_ASK_SKILL_LEARN:
    case QUEST_ASK_LEVEL_UP:
    case QUEST_ASK_NPC_TALK:
        e.first = static_cast<int16_t>(f[0]);
        break;
    case QUEST_ASK_GET_ITEM:
        e.first = static_cast<int16_t>(f[0]), e.second = f[1];
        ItemInfoEncodeRaw(e.item, f[0], f[4], 0, f[6], f[2], 0, f[5], 0, 0, 0, nullptr, 0xFF);
        break;
    case QUEST_ASK_BUFF:
        e.second = f[0];
        break;
    case QUEST_ASK_DEVIL_POINT:
        e.first = static_cast<int16_t>(f[1]), e.second = f[0];
        break;
    case QUEST_ASK_NEED_ZEN:
        e.first = static_cast<int16_t>(f[0] & 0xFFFF);
        break;
    case QUEST_ASK_PVP_POINT:
        e.first = static_cast<int16_t>(f[0]);
        break;
    default:
        if (ask.type >= QUEST_ASK_EVENT_MAP_KILL_FIRST && ask.type <= QUEST_ASK_EVENT_MAP_KILL_LAST)
            e.first = static_cast<int16_t>(f[1]), e.second = f[0];
        else if (ask.type >= QUEST_ASK_EVENT_MAP_CLEAR_FIRST && ask.type <= QUEST_ASK_EVENT_MAP_CLEAR_LAST)
            e.first = static_cast<int16_t>(f[0]);
        break;
    }
}

void FillReward(QuestRewardEntry& e, const QuestExpReward& r, bool random)
{
    e.type = static_cast<uint32_t>(r.type) | (random ? kRandomRewardBit : 0);
    switch (r.type)
    {
    case QUEST_REWARD_EXP:
        e.second = static_cast<int32_t>(r.exp);
        break;
    case QUEST_REWARD_ZEN:
    case QUEST_REWARD_CONTRIBUTE:
        e.second = r.amount;
        break;
    case QUEST_REWARD_ITEM:
        e.first = static_cast<int16_t>(r.itemCode);
        e.second = r.countByDurability == 1 ? r.durability * r.count : r.count;
        ItemInfoEncodeRaw(e.item, r.itemCode, r.skill, 0, r.option, r.level, r.durability, r.excellent, 0, 0, 0,
                          nullptr, 0xFF);
        break;
    default:
        break;
    }
}

// Fills the message from the quest entry after refreshing the live asks; false on a broken entry.
bool GetSendQuestInfo(const QuestExpQuestEntry& entry, uint32_t id, int index, QuestInfoMessage& m)
{
    UserQuestInfo* q = GetUserQuestInfo(QuestEpisodeOf(id), index);
    if (q == nullptr)
    {
        gLog.LogAdd("[QuestExp] - Error - GetSendQuestInfo()  pUserQuestInfo == NULL : [%s][%s]",
                    gObjIndexInRange(index) ? gObj[index].AccountID : "", gObjIndexInRange(index) ? gObj[index].Name : "");
        return false;
    }
    const OBJECT_DATA& o = gObj[index];
    m.id = id;
    m.askCount = static_cast<uint8_t>(entry.asks.size());
    m.rewardCount = static_cast<uint8_t>(entry.rewards.size());
    const QuestExpRewardKindRandom* kind = g_QuestExpInfo.GetQuestExpRewardKind(id);
    m.picks = static_cast<uint8_t>(kind != nullptr ? kind->picks : 0);
    if (!entry.asks.empty())
        ChkQuestAsk(QuestEpisodeOf(id), index);
    int i = 0;
    for (const auto& [askIndex, ask] : entry.asks)
    {
        if (ask == nullptr)
        {
            gLog.LogAdd("[QuestExp] - Error - GetSendQuestInfo *** : [%s][%s] QuestIndexID[0x%x]", o.AccountID, o.Name, id);
            return false;
        }
        if (i >= MAX_QUEST_ASK)
        {
            gLog.LogAdd("[QuestExp] - Error - iAskCnt [%d] [%s] [%d]", i, kSource, __LINE__);
            return false;
        }
        FillAsk(m.asks[i], *ask, q->ask[i]);
        ++i;
    }
    i = 0;
    for (const auto& [rewardIndex, reward] : entry.rewards)
    {
        if (reward == nullptr)
        {
            gLog.LogAdd("[QuestExp] - Error - GetSendQuestInfo *** : [%s][%s] QuestIndexID[0x%x]", o.AccountID, o.Name, id);
            return false;
        }
        if (i >= MAX_QUEST_REWARD)
        {
            gLog.LogAdd("[QuestExp] - Error - iReward [%d] [%s] [%d]", i, kSource, __LINE__);
            return false;
        }
        bool random = false;
        if (kind != nullptr)
            for (int j = 0; j < MAX_QUEST_RANDOM_PAIR; ++j)
                random = random || kind->rewardIndex[j] == rewardIndex;
        FillReward(m.rewards[i], *reward, random);
        ++i;
    }
    return true;
}

void SendQuestInfoMessage(const QuestExpQuestEntry& entry, uint32_t id, int index, uint8_t sub)
{
    QuestInfoMessage m{};
    m.c1 = 0xC1;
    m.size = kInfoSize;
    m.head = 0xF6;
    m.sub = sub;
    const bool filled = GetSendQuestInfo(entry, id, index, m);
    const OBJECT_DATA& o = gObj[index];
    if (sub == 0x0C)
    {
        if (!filled)
        {
            gLog.LogAdd("[QuestExp] - Error - SendQuestProgress() [%s] [%d]", kSource, 170);
            return;
        }
        gLog.LogAdd("[QuestExp] Send QuestInfo From NPC To User : [%s][%s] Ep[%d] QS[%d]", o.AccountID, o.Name,
                    QuestEpisodeOf(id), QuestSwitchOf(id));
    }
    else
    {
        if (!filled)
            gLog.LogAdd("[QuestExp] - Error - SendQuestProgressInfo() [%s] [%d]", kSource, 250);
        else
            gLog.LogAdd("[QuestExp] Send Quest Info To QuestList : [%s][%s] Ep[%d] QS[%d]", o.AccountID, o.Name,
                        QuestEpisodeOf(id), QuestSwitchOf(id));
    }
    ClientPacketSend(index, &m, sizeof m);
}

bool ScriptReady()
{
    if (gQuestLuaHost.GetLua() != nullptr)
        return true;
    gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, __LINE__);
    return false;
}
} // namespace

void SendQuestProgress(const QuestExpQuestEntry& entry, uint32_t id, int index)
{
    SendQuestInfoMessage(entry, id, index, 0x0C);
}

void SendQuestProgressInfo(const QuestExpQuestEntry& entry, uint32_t id, int index)
{
    SendQuestInfoMessage(entry, id, index, 0x1B);
}

void QuestExpProgMng::SendAskProgress(int index, uint32_t id, int type, int value)
{
    PacketWriter w = PacketWriter::Frame(0xC1, 0xF6, 0x06);
    w.Put<uint32_t>(id).Put<uint8_t>(static_cast<uint8_t>(type)).Put<int32_t>(value);
    Send(index, w);
}

void QuestExpProgMng::SendAnsComplete(int index, uint32_t id, int result)
{
    PacketWriter w = PacketWriter::Frame(0xC1, 0xF6, 0x0D);
    w.Put<uint32_t>(id).Put<uint8_t>(static_cast<uint8_t>(result)).PutZeros(3);
    Send(index, w);
}

void QuestExpProgMng::AddQuestList(int episode, int questSwitch)
{
    if (episode < 0 || episode >= MAX_QUEST_EPISODE)
    {
        gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, __LINE__);
        return;
    }
    if (questSwitch < 0 || questSwitch > 253)
        return;
    // One C1 frame holds 61 entries; further ones are dropped with a line, the frame stays whole.
    if (static_cast<int>(list_.size()) >= MAX_QUEST_LIST)
    {
        gLog.LogAdd("[QuestExp] - Error - quest list full (%d) Ep[%d] QS[%d]", MAX_QUEST_LIST, episode, questSwitch);
        return;
    }
    list_.push_back(MakeQuestIndexID(episode, questSwitch));
}

void QuestExpProgMng::SendQuestList(int index, int kind)
{
    // The list belongs to this call: it is taken whole and emptied before anything goes out.
    std::vector<uint32_t> list;
    list.swap(list_);
    if (!gObjIndexInRange(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    static constexpr const char* kLines[] = {
        "[QuestExp] Send Quest List To NPC: [%s][%s] Ep[%d] QS[%d] QuestListCnt[%d]",
        "[QuestExp] Send Quest List To Event: [%s][%s] Ep[%d] QS[%d] QuestListCnt[%d]",
        "[QuestExp] Send Quest List Item Used: [%s][%s] Ep[%d] QS[%d] QuestListCnt[%d]"};
    static constexpr uint8_t kSubs[] = {0x0A, 0x03, 0x04};
    if (kind < 0 || kind > 2)
        return;
    for (uint32_t id : list)
        gLog.LogAdd(kLines[kind], o.AccountID, o.Name, QuestEpisodeOf(id), QuestSwitchOf(id),
                    static_cast<int>(list.size()));
    uint16_t npcClass = 0;
    if (kind == 0 && gObjIndexInRange(o.TargetNpcNumber))
        npcClass = static_cast<uint16_t>(gObj[o.TargetNpcNumber].Class);
    PacketWriter w = PacketWriter::Frame(0xC1, 0xF6, kSubs[kind]);
    w.Put<uint16_t>(npcClass).Put<uint16_t>(static_cast<uint16_t>(list.size()));
    for (uint32_t id : list)
        w.Put<uint32_t>(id);
    Send(index, w);
}

void QuestExpProgMng::SendQuestProgList(int index)
{
    if (!Playing(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    PacketWriter w = PacketWriter::Frame(0xC1, 0xF6, 0x1A);
    w.Put<uint8_t>(0);
    int n = 0;
    for (const UserQuestInfo& q : o.lpUserData->QuestInfo)
    {
        if (q.progState == 0 || q.episode == 0 || q.questSwitch == 0 || q.questSwitch >= 254)
            continue;
        w.Put<uint32_t>(MakeQuestIndexID(q.episode, q.questSwitch));
        gLog.LogAdd("[QuestExp] Send QuestProg List : [%s][%s] Ep[%d] QS[%d]", o.AccountID, o.Name, q.episode,
                    q.questSwitch);
        ++n;
    }
    w.PutAt<uint8_t>(4, static_cast<uint8_t>(n));
    Send(index, w);
}

void QuestExpProgMng::SendQuestInfoToUser(int episode, int questSwitch, int index)
{
    const uint32_t id = MakeQuestIndexID(episode, questSwitch);
    if (!ChkEpAndQSLimit(id, index))
    {
        gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, __LINE__);
        return;
    }
    if (const QuestExpQuestEntry* entry = g_QuestExpInfo.GetQuestExpInfo(id))
    {
        SendQuestProgress(*entry, id, index);
        return;
    }
    PacketWriter w = PacketWriter::Frame(0xC1, 0xF6, 0x0B);
    w.Put<uint32_t>(id).Put<uint8_t>(0).Put<uint16_t>(0);
    Send(index, w);
    gLog.LogAdd("[QuestExp] - Ans Send User : Selection Statements Choose One [%s][%s] QuestIndexID[0x%x]",
                gObj[index].AccountID, gObj[index].Name, id);
}

// ---- client requests --------------------------------------------------------------------------------------

namespace
{
// The sub codes that carry an identifier at byte 4, and the length each handler reads.
int NeededLength(uint8_t sub)
{
    switch (sub)
    {
    case 0x0A:
    case 0x0B:
        return 9;
    case 0x0D:
    case 0x0F:
    case 0x10:
    case 0x1B:
        return 8;
    default:
        return 4;
    }
}

uint32_t Id(const uint8_t* frame)
{
    uint32_t id;
    std::memcpy(&id, frame + 4, sizeof id);
    return id;
}

void EpisodeChoice(const uint8_t* frame, int index, const OBJECT_DATA& o)
{
    const uint32_t id = Id(frame);
    const int choice = frame[8];
    if (!ChkEpisodeLimit(id, index))
    {
        gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, __LINE__);
        return;
    }
    gLog.LogAdd("[QuestExp] Selection Episode List Choose One [%s][%s] QuestInfoIndexID[0x%x] Choose[%d]", o.AccountID,
                o.Name, id, choice);
    if (!ScriptReady())
        return;
    int running = 0;
    for (int ep = 0; ep < MAX_QUEST_EPISODE; ++ep)
        if (g_QuestExpUserMng.GetAskCount(ep, index) > 0)
            ++running;
    if (running < MAX_QUEST_RUNNING_EPISODES || g_QuestExpUserMng.GetAskCount(QuestEpisodeOf(id), index) > 0)
    {
        luacall_Generic_Call(gQuestLuaHost, "CGReqQuestSwitch", "iii>", static_cast<int>(id), choice, index);
        return;
    }
    const uint8_t refused[5] = {0xC1, 0x05, 0xF6, 0x00, 0x01};
    ClientPacketSend(index, refused, sizeof refused);
}
} // namespace

void CGReqQuestExp(const uint8_t* frame, int size, int index)
{
    if (size < 4 || !Playing(index))
        return;
    const uint8_t sub = frame[3];
    if (size < NeededLength(sub))
    {
        gLog.LogAdd("[QuestExp] - Error - F6 %02X frame of %d bytes, %d needed [%d]", sub, size, NeededLength(sub), index);
        return;
    }
    const OBJECT_DATA& o = gObj[index];
    const uint32_t id = size >= 8 ? Id(frame) : 0;
    switch (sub)
    {
    case 0x0A:
        EpisodeChoice(frame, index, o);
        break;
    case 0x0B:
        if (!ChkEpisodeLimit(id, index))
            return;
        gLog.LogAdd("[QuestExp] Selection Statements Choose One - User NPC Talking [%s][%s] QuestInfoIndexID[0x%x] "
                    "Choose[%d]", o.AccountID, o.Name, id, frame[8]);
        if (ScriptReady())
            luacall_Generic_Call(gQuestLuaHost, "CGReqQuestProgress", "iii>", static_cast<int>(id),
                                 static_cast<int>(frame[8]), index);
        break;
    case 0x0D:
        if (!ChkEpisodeLimit(id, index))
            return;
        gLog.LogAdd("[QuestExp] ReqQuestComplete [%s][%s] QuestInfoIndexID[0x%x]", o.AccountID, o.Name, id);
        if (ScriptReady())
            luacall_Generic_Call(gQuestLuaHost, "CGReqQuestComplete", "ii>", static_cast<int>(id), index);
        break;
    case 0x0F:
        if (ChkEpisodeLimit(id, index))
            g_QuestExpProgMng.GiveUp(id, index);
        break;
    case 0x10:
        if (ChkEpisodeLimit(id, index))
            g_QuestExpProgMng.TutorialAsk(id, index);
        break;
    case 0x1A:
        g_QuestExpProgMng.SendQuestProgList(index);
        break;
    case 0x1B:
        if (!ChkEpisodeLimit(id, index))
            return;
        if (const QuestExpQuestEntry* entry = g_QuestExpInfo.GetQuestExpInfo(id))
            SendQuestProgressInfo(*entry, id, index);
        break;
    case 0x30:
        if (!gObjIndexInRange(o.TargetNpcNumber) || o.lpUserData->QuestDataLoaded != 1)
            return;
        if (ScriptReady())
            luacall_Generic_Call(gQuestLuaHost, "NpcTalkClick", "ii>", static_cast<int>(gObj[o.TargetNpcNumber].Class),
                                 index);
        break;
    case 0x31:
        g_ElfSoldierBuffer.ShadowElfBuffRequest(index);
        break;
    default:
        break;
    }
}
