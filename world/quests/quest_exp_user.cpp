// The episode-quest records of a player and their exchange with the storage service: the load request when a
// character enters the world, the load answer, and the save with every character save.
#include "common/load_failed_frame.h"
#include "common/log.h"
#include "common/packet_cursor.h"
#include "world/base/client_engine.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/quests/quest_exp_prog_mng.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/service_link_sockets.h"

#include <algorithm>
#include <cstring>

QuestExpUserMng g_QuestExpUserMng;

namespace
{
constexpr const char* kSource = "QuestExpUserMng.cpp";
constexpr uint8_t kSaveHead = 0xF6;
constexpr uint8_t kLoadHead = 0xF7;
constexpr int kLoadAnswerMax = 24;

#pragma pack(push, 1)
struct QuestExpUserInfoRecord
{
    uint32_t id;
    int16_t progState;
    uint8_t askIndex[MAX_QUEST_ASK];
    uint8_t askValue[MAX_QUEST_ASK];
    uint8_t askState[MAX_QUEST_ASK];
    uint8_t reserved[3];
    int64_t startTime;
    int64_t endTime;
};
static_assert(sizeof(QuestExpUserInfoRecord) == 40);

struct QuestExpLoadRequest
{
    uint8_t c1;
    uint8_t size;
    uint8_t head;
    uint8_t unused;
    int32_t index;
    char name[11];
    uint8_t unused2;
};
static_assert(sizeof(QuestExpLoadRequest) == 20);

struct QuestExpLoadAnswerHead
{
    uint8_t c2;
    uint8_t sizeHigh;
    uint8_t sizeLow;
    uint8_t head;
    uint8_t count;
    uint8_t reserved[3];
    int32_t index;
};
static_assert(sizeof(QuestExpLoadAnswerHead) == 12);
#pragma pack(pop)

USER_DATA* UserData(int index)
{
    return gObjIndexInRange(index) ? gObj[index].lpUserData : nullptr;
}

// Only one byte of a value is stored; a value past it keeps the highest figure the byte holds.
uint8_t StoredValue(int32_t value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}
} // namespace

UserQuestInfo* GetUserQuestInfo(int episode, int index)
{
    USER_DATA* user = UserData(index);
    if (user == nullptr)
        return nullptr;
    if (episode < 0 || episode >= MAX_QUEST_EPISODE)
    {
        gLog.LogAdd("[QuestExp] - Error - GetUserQuestInfo [%s][%s] Ep[%d]", gObj[index].AccountID, gObj[index].Name,
                    episode);
        return nullptr;
    }
    return &user->QuestInfo[episode];
}

void QuestExpUserMng::GDReqQuestExpInfoLoad(int index)
{
    if (!gObjIndexInRange(index))
        return;
    QuestExpLoadRequest r{};
    r.c1 = 0xC1;
    r.size = sizeof r;
    r.head = kLoadHead;
    r.index = index;
    std::memcpy(r.name, gObj[index].Name, 10);
    wsKestrinLink.SendPacket(&r, sizeof r);
}

std::vector<uint8_t> BuildQuestExpSaveMessage(int index)
{
    USER_DATA* user = UserData(index);
    if (user == nullptr)
        return {};
    const OBJECT_DATA& o = gObj[index];
    PacketWriter w = PacketWriter::Frame(0xC2, kSaveHead);
    w.Put<uint8_t>(0).PutText(o.Name, 11);
    int count = 0;
    for (int ep = 1; ep < MAX_QUEST_EPISODE; ++ep)
    {
        const UserQuestInfo& q = user->QuestInfo[ep];
        if (q.episode <= 0)
            continue;
        QuestExpUserInfoRecord rec{};
        rec.id = MakeQuestIndexID(q.episode, q.questSwitch);
        rec.progState = q.progState;
        rec.startTime = q.startTime;
        rec.endTime = q.endTime;
        if (q.askCount > MAX_QUEST_ASK_COUNT)
            gLog.LogAdd("[QuestExp] - Error - m_iAskCnt [%d] [%s] Line:[%d]", q.askCount, kSource, __LINE__);
        if (q.askCount <= 0 || q.askCount > MAX_QUEST_ASK_COUNT)
            gLog.LogAdd("[QuestExp] AllQuestInfoSave [%s][%s] EP[%d] QS[%d]", o.AccountID, o.Name, q.episode,
                        q.questSwitch);
        else
            for (int i = 0; i < q.askCount; ++i)
            {
                rec.askIndex[i] = static_cast<uint8_t>(q.ask[i].askIndex);
                rec.askValue[i] = StoredValue(q.ask[i].value);
                rec.askState[i] = q.ask[i].done;
                gLog.LogAdd("[QuestExp] AllQuestInfoSave [%s][%s] EP[%d] QS[%d] AskIndex[0x%x] AskValue[%d] "
                            "AskState[%d]", o.AccountID, o.Name, q.episode, q.questSwitch, q.ask[i].askIndex,
                            q.ask[i].value, q.ask[i].done);
            }
        w.Put(rec);
        ++count;
    }
    if (count == 0)
        return {};
    w.PutAt<uint8_t>(4, static_cast<uint8_t>(count));
    w.Finish();
    return w.Bytes();
}

void AllQuestInfoSave(int index)
{
    // Progress never loaded is no fresh start: it would be stored over what the character did.
    const USER_DATA* user = UserData(index);
    if (user == nullptr || user->QuestDataLoaded == 0)
        return;
    const std::vector<uint8_t> message = BuildQuestExpSaveMessage(index);
    if (!message.empty())
        KestrinSaveSend(message.data(), static_cast<int>(message.size()), "");
}

void QuestExpUserMng::DGAnsQuestExpInfoLoad(const uint8_t* frame, int size)
{
    if (const LoadFailedFrame* failed = AsLoadFailedFrame(frame, size))
    {
        // Not loaded, so never saved over what is stored; the quests stay closed to him.
        if (gObjIsUserIndex(failed->index))
            gLog.LogAddColor(LOG_RED, "[QuestExp] [%s][%s] episode quests could not be read by the storage service: "
                                      "not loaded",
                             gObj[failed->index].AccountID, gObj[failed->index].Name);
        return;
    }
    const auto* head = FrameAs<QuestExpLoadAnswerHead>(frame, static_cast<size_t>(size));
    if (head == nullptr)
    {
        gLog.LogAdd("[QuestExp] - Error - load answer of %d bytes [%s] [%d]", size, kSource, __LINE__);
        return;
    }
    const int index = head->index;
    if (!gObjIndexInRange(index) || gObj[index].Connected != PLAYER_PLAYING)
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER || o.lpUserData == nullptr)
    {
        gLog.LogAdd("[QuestExp] - Error [%d] iObjIndex is not OBJ_USER- [%s] [%d]", index, kSource, __LINE__);
        return;
    }
    if (head->count > kLoadAnswerMax ||
        static_cast<size_t>(size) < sizeof(QuestExpLoadAnswerHead) + head->count * sizeof(QuestExpUserInfoRecord))
    {
        gLog.LogAdd("[QuestExp] - Error - [%s] [%d]", kSource, __LINE__);
        return;
    }
    for (int r = 0; r < head->count; ++r)
    {
        QuestExpUserInfoRecord rec;
        std::memcpy(&rec, frame + sizeof(QuestExpLoadAnswerHead) + r * sizeof rec, sizeof rec);
        const int episode = QuestEpisodeOf(rec.id);
        if (episode >= MAX_QUEST_EPISODE)
        {
            gLog.LogAdd("[QuestExp] - Error - (UserQuestInfo::SetEpisode) EP[%d]", episode);
            continue;
        }
        UserQuestInfo& q = o.lpUserData->QuestInfo[episode];
        q.episode = episode;
        const int questSwitch = QuestSwitchOf(rec.id);
        if (questSwitch > 255)
            gLog.LogAdd("[QuestExp] - Error - (UserQuestInfo::SetQuestSwitch) QS[%d]", questSwitch);
        else
            q.questSwitch = questSwitch;
        q.progState = rec.progState;
        q.startTime = rec.startTime;
        q.endTime = rec.endTime;
        int restored = 0;
        for (int i = 0; i < MAX_QUEST_ASK; ++i)
        {
            if (rec.askIndex[i] == 0)
                continue;
            const QuestExpAsk* ask = g_QuestExpInfo.GetQuestExpAsk(q.episode, q.questSwitch, rec.askIndex[i]);
            // An ask the scripts no longer hold loses only its own slot; the rest of the records still load.
            if (ask == nullptr)
            {
                gLog.LogAdd("[QuestExp] UserQuestInfo DB Error [%s][%s] - pQuestExpAsk NULL", o.AccountID, o.Name);
                continue;
            }
            UserQuestAskSlot& slot = q.ask[i];
            slot.type = ask->type;
            slot.done = rec.askState[i] == 1 ? 1 : 0;
            slot.value = rec.askValue[i];
            slot.askIndex = rec.askIndex[i];
            ++restored;
            gLog.LogAdd("[QuestExp] Get DB UserQuestInfo [%s][%s] Ep[%d] QS[%d] QuestType[0x%x] AskIndex[%d] "
                        "AskValue[%d] State[%d] ProgState[%d]", o.AccountID, o.Name, q.episode, q.questSwitch,
                        slot.type, slot.askIndex, slot.value, slot.done, q.progState);
        }
        if (restored <= MAX_QUEST_ASK_COUNT)
            q.askCount = restored;
        else
            gLog.LogAdd("[QuestExp] - Error - iAsk [%d] [%s] Line:[%d]", restored, kSource, __LINE__);
    }
    if (o.lpUserData->QuestDataLoaded == 0)
    {
        o.lpUserData->QuestDataLoaded = 1;
        const uint8_t loaded[4] = {0xC1, 0x04, 0xF6, 0x20};
        ClientPacketSend(index, loaded, sizeof loaded);
    }
}
