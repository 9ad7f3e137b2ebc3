// What the class quests ask of the world: their items marked, dropped for the quest holders and picked up only
// while needed; the monster-kill slots kept by the storage service; the third-stage counters of quests 5 and 6.
#include "world/quests/quest_info.h"

#include "common/load_failed_frame.h"
#include "common/log.h"
#include "platform/crt_random.h"
#include "world/drops/drop_rolls.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/language_system.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_create.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/data/monsters/monster_attr.h"
#include "world/objects/formatted_notice.h"
#include "world/objects/inventory_operations.h"
#include "world/data/object_data.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/base/data_text.h"
#include "world/wire/client/party.h"

#include <cstring>
#include <string>

namespace
{
constexpr int kFirstThirdQuestMonster = 409;
constexpr int kLastThirdQuestMonster = 412;
constexpr int kSlotCap = 50; // a slot rises while at most this
constexpr int kPartyKillRange = 25;

// the block byte and notice of the third-stage counter of monster class 409-412
struct ThirdCounter
{
    int byte;
    int message;
};
constexpr ThirdCounter kThirdCounters[4] = {{20, 540}, {21, 541}, {22, 542}, {24, 543}};

bool ThirdQuestMonster(int monsterClass)
{
    return monsterClass >= kFirstThirdQuestMonster && monsterClass <= kLastThirdQuestMonster;
}

OBJECT_DATA* Player(int index)
{
    return gObjIndexInRange(index) && gObj[index].Type == OBJ_USER ? &gObj[index] : nullptr;
}

// The party record of the object when it is in a party with members, else null.
const PARTY_DATA* PartyOf(const OBJECT_DATA& obj)
{
    const PARTY_DATA* party = gParty.Get(obj.PartyNumber);
    return party != nullptr && party->Count > 0 ? party : nullptr;
}

const char* MonsterName(const OBJECT_DATA& monster)
{
    const MONSTER_ATTRIBUTE* attr = gMAttr.FindByClass(monster.Class);
    return attr != nullptr ? attr->Name : "";
}

#pragma pack(push, 1)
struct QuestMonKillInfoRequest
{
    uint8_t c1 = 0xC1;
    uint8_t size = sizeof(QuestMonKillInfoRequest);
    uint8_t head = 0x13;
    uint8_t reserved = 0;
    int32_t index = 0;
    char name[11] = {};
    uint8_t reserved2 = 0;
};
static_assert(sizeof(QuestMonKillInfoRequest) == 20);

struct QuestMonKillInfoRecord
{
    uint8_t c1 = 0xC1;
    uint8_t size = sizeof(QuestMonKillInfoRecord);
    uint8_t head = 0x14;
    uint8_t reserved = 0;
    int32_t index = 0;
    char name[10] = {};
    uint8_t reserved2[2] = {};
    int32_t quest = -1;
    int32_t slots[5][2] = {};
};
static_assert(sizeof(QuestMonKillInfoRecord) == 64);
#pragma pack(pop)
} // namespace

void CQuestInfo::SetQuestItem()
{
    ForEachLoadedQuest([](int, const ClassQuestInfo& q) {
        for (int j = 0; j < q.jobCount; ++j)
        {
            const ClassQuestJob& job = q.jobs[j];
            const int code = job.itemCategory * 512 + job.itemIndex;
            if (job.type != QUEST_JOB_ITEM || code < 0 || code >= MAX_ITEM_CODE)
                continue;
            ItemAttribute[code].QuestItem = 1;
            gLog.LogAdd("[Quest] [SetQuestItem] %s", ItemAttribute[code].Name);
        }
        return true;
    });
}

const ClassQuestJob* CQuestInfo::NeededDrop(const OBJECT_DATA& monster, const OBJECT_DATA& user, int& quest) const
{
    const ClassQuestJob* found = nullptr;
    ForEachLoadedQuest([&](int i, const ClassQuestInfo& q) {
        for (int j = 0; j < q.jobCount; ++j)
        {
            const ClassQuestJob& job = q.jobs[j];
            if (!JobApplies(job, user) || job.type != QUEST_JOB_ITEM)
                continue;
            const bool monsterFits = job.monsterMinLevel != -1
                                         ? monster.Level >= job.monsterMinLevel && monster.Level <= job.monsterMaxLevel
                                         : monster.Class == job.monsterMaxLevel;
            if (!monsterFits || GetQuestState(&user, i) != QUEST_STATE_ACCEPT)
                continue;
            if (platform::rand() % 1000 >= job.dropRate)
                continue;
            if (gObjCountItemsByTypeLevel(user.m_Index, job.itemCategory, job.itemIndex, job.itemLevel) >=
                job.itemCount)
                continue;
            quest = i;
            found = &job;
            return false;
        }
        return true;
    });
    return found;
}

void CQuestInfo::CreateDrop(const OBJECT_DATA& monster, const OBJECT_DATA& owner, const ClassQuestJob& job)
{
    const int code = MakeItemCodeChecked(job.itemCategory, job.itemIndex);
    if (code < 0)
        return;
    ItemCreate(owner.m_Index, static_cast<uint16_t>(monster.MapNumber), static_cast<uint8_t>(monster.X),
               static_cast<uint8_t>(monster.Y), code, static_cast<uint8_t>(job.itemLevel), 0, 0, 0, 0,
               static_cast<int16_t>(owner.m_Index), 0, 0, 0, nullptr, 0);
}

int CQuestInfo::DropQuestItemForKiller(int monsterIndex, int /*killerIndex*/)
{
    if (!gObjIndexInRange(monsterIndex))
        return 0;
    OBJECT_DATA& monster = gObj[monsterIndex];
    OBJECT_DATA* dealer = drops::TopDamageDealer(monster);
    if (dealer == nullptr)
        return 0;
    if (PartyOf(*dealer) != nullptr)
        return DropQuestItemForParty(monster, *dealer);
    int quest = -1;
    const ClassQuestJob* job = NeededDrop(monster, *dealer, quest);
    if (job == nullptr)
        return 0;
    CreateDrop(monster, *dealer, *job);
    gLog.LogAdd("[Quest] Quest Item Drop [%s]: [%s][%s] (%s) (%d,%d)", MonsterName(monster), dealer->AccountID,
                dealer->Name, GetQuestName(quest), job->itemCategory, job->itemIndex);
    return 1;
}

int CQuestInfo::DropQuestItemForParty(OBJECT_DATA& monster, OBJECT_DATA& dealer)
{
    const PARTY_DATA* party = PartyOf(dealer);
    if (party == nullptr)
        return 0;
    for (const int32_t member : party->Number)
    {
        OBJECT_DATA* m = member >= 0 ? Player(member) : nullptr;
        if (m == nullptr || m->MapNumber != dealer.MapNumber)
            continue;
        int quest = -1;
        const ClassQuestJob* job = NeededDrop(monster, *m, quest);
        if (job == nullptr)
            continue;
        const int code = job->itemCategory * 512 + job->itemIndex;
        if (job->itemCategory < 0 || job->itemCategory > 31 || job->itemIndex < 0 || job->itemIndex > 511 ||
            ItemAttribute[code].Width == 0 || ItemAttribute[code].Height == 0)
            continue;
        CreateDrop(monster, *m, *job);
        gLog.LogAdd("[Quest] Quest Item Drop(Party) [%s]: [%s][%s] (%s) (%d,%d)", MonsterName(monster), m->AccountID,
                    m->Name, GetQuestName(quest), job->itemCategory, job->itemIndex);
        return 1;
    }
    return 0;
}

int CQuestInfo::IsNeededQuestItem(int index, int code, int level) const
{
    const OBJECT_DATA* obj = Player(index);
    if (obj == nullptr)
        return 0;
    int quest = -1;
    for (int i = 0; i < loadedCount_ && i < MAX_QUEST_INFO; ++i)
        if (GetQuestState(obj, i) == QUEST_STATE_ACCEPT)
        {
            quest = i;
            break;
        }
    const ClassQuestInfo* q = GetQuestInfo(quest);
    if (q == nullptr)
        return 0;
    for (int j = 0; j < q->jobCount; ++j)
    {
        const ClassQuestJob& job = q->jobs[j];
        if (!JobApplies(job, *obj))
            continue;
        if (job.type != QUEST_JOB_ITEM)
            return 0;
        if (job.itemCategory * 512 + job.itemIndex != code || job.itemLevel != level)
            continue;
        const int count = gObjCountItemsByCode(index, code);
        if (count < job.itemCount)
            return 1;
        gLog.LogAdd("[Quest] Too many has quest items [%s][%s] (%d/%d)", obj->AccountID, obj->Name, code, count);
        return 0;
    }
    return 0;
}

void CQuestInfo::SetUpKillSlot(OBJECT_DATA& obj, int quest, int monsterClass)
{
    auto& info = obj.QuestMonsterKill;
    if (info.QuestIndex == -1)
        info.QuestIndex = quest;
    for (auto& slot : info.Slot)
        if (slot[0] == -1)
        {
            slot[0] = monsterClass;
            slot[1] = 0;
            break;
        }
    gLog.LogAdd("[Quest] Quest Accept - MonsterKillCount Set (%s) : [%s][%s]", GetQuestName(quest), obj.AccountID,
                obj.Name);
}

int CQuestInfo::GCMonsterKillInfoSend(int quest, int index)
{
    OBJECT_DATA* obj = Player(index);
    const ClassQuestInfo* q = GetQuestInfo(quest);
    if (obj == nullptr || q == nullptr || GetQuestState(obj, quest) != QUEST_STATE_ACCEPT)
        return 1;
    for (int j = 0; j < q->jobCount; ++j)
    {
        if (q->jobs[j].type != QUEST_JOB_MONSTER || !JobApplies(q->jobs[j], *obj))
            continue;
        auto& info = obj->QuestMonsterKill;
        if (info.Loaded == 0)
        {
            CQuestUtil::GDReqQuestMonKillInfo(*obj);
            return 0;
        }
        if (info.QuestIndex == -1)
        {
            info.Loaded = 0;
            CQuestUtil::GDReqQuestMonKillInfo(*obj);
            gLog.LogAdd("[Quest] Error - Invalid MonsterKillInfo [%s][%s] (QuestIndex:%d/DBIndex:%d)", obj->AccountID,
                        obj->Name, quest, info.QuestIndex);
            return 0;
        }
        uint8_t frame[48] = {0xC1, 0x30, 0xA4, 0, 1, static_cast<uint8_t>(info.QuestIndex)};
        std::memcpy(frame + 8, info.Slot, sizeof(info.Slot));
        ClientPacketSend(index, frame, sizeof frame);
        return 1;
    }
    return 1;
}

int CQuestInfo::OnQuestMonsterKill(int monsterIndex, int killerIndex)
{
    if (!gObjIndexInRange(monsterIndex) || !ThirdQuestMonster(gObj[monsterIndex].Class))
        return 0;
    OBJECT_DATA* killer = Player(killerIndex);
    if (killer == nullptr)
        return 0;
    const int monsterClass = gObj[monsterIndex].Class;
    const auto takesPart = [](const OBJECT_DATA& o) { return !(o.Connected < PLAYER_PLAYING && o.Live != 0); };
    const auto raise = [&](OBJECT_DATA& o) {
        for (auto& slot : o.QuestMonsterKill.Slot)
            if (slot[0] == monsterClass && slot[1] <= kSlotCap)
            {
                ++slot[1];
                GCThirdQuestKillCountSend(o);
                return;
            }
    };
    if (!takesPart(*killer))
        return 0;
    if (killer->PartyNumber < 0)
    {
        if (killer->QuestMonsterKill.QuestIndex == -1)
            return 0;
        raise(*killer);
        return 1;
    }
    if (const PARTY_DATA* party = gParty.Get(killer->PartyNumber))
        for (const int32_t member : party->Number)
        {
            OBJECT_DATA* m = member >= 0 ? Player(member) : nullptr;
            if (m == nullptr || !takesPart(*m) || m->MapNumber != killer->MapNumber ||
                gObjCalDistance(killer, m) > kPartyKillRange || m->QuestMonsterKill.QuestIndex == -1)
                continue;
            raise(*m);
        }
    return 1;
}

bool CQuestInfo::RaiseThirdQuestCounters(OBJECT_DATA& obj, int monsterClass, bool all)
{
    bool rose = false;
    const ThirdCounter& counter = kThirdCounters[monsterClass - kFirstThirdQuestMonster];
    ForEachLoadedQuest([&](int i, const ClassQuestInfo& q) {
        for (int j = 0; j < q.jobCount; ++j)
        {
            const ClassQuestJob& job = q.jobs[j];
            if (!JobApplies(job, obj) || job.type != QUEST_JOB_MONSTER || job.itemCategory != monsterClass ||
                GetQuestState(&obj, i) != QUEST_STATE_ACCEPT)
                continue;
            uint8_t& count = obj.ClassQuest[counter.byte];
            if (count >= job.itemCount)
                continue;
            ++count;
            if (gConfigArdo.ThirdQuestMonsterCountMsg != 0)
                gObjSendFormattedNotice(obj.m_Index, "%s",
                                        FillDataText(gLanguage.GetText(counter.message),
                                                     {std::to_string(count), std::to_string(job.itemCount)})
                                            .c_str());
            rose = true;
            if (!all)
                return false;
        }
        return true;
    });
    return rose;
}

int CQuestInfo::OnThirdQuestMonsterKill(int monsterIndex)
{
    if (!gObjIndexInRange(monsterIndex) || !ThirdQuestMonster(gObj[monsterIndex].Class))
        return 0;
    const OBJECT_DATA& monster = gObj[monsterIndex];
    OBJECT_DATA* dealer = drops::TopDamageDealer(monster);
    if (dealer == nullptr || dealer->Type != OBJ_USER)
        return 0;
    const PARTY_DATA* party = PartyOf(*dealer);
    if (party == nullptr)
        return RaiseThirdQuestCounters(*dealer, monster.Class, false) ? 1 : 0;
    for (const int32_t member : party->Number)
    {
        OBJECT_DATA* m = member >= 0 ? Player(member) : nullptr;
        if (m != nullptr && m->MapNumber == dealer->MapNumber)
            RaiseThirdQuestCounters(*m, monster.Class, true);
    }
    return 0;
}

void CQuestInfo::GCThirdQuestKillCountSend(OBJECT_DATA& obj)
{
    if (obj.Type != OBJ_USER)
        return;
    uint8_t quest = 0;
    if (GetQuestState(&obj, 5) == QUEST_STATE_ACCEPT)
        quest = 5;
    else if (GetQuestState(&obj, 6) == QUEST_STATE_ACCEPT)
        quest = 6;
    else
        return;
    uint8_t frame[9] = {0xC1, 0x09, 0xF6, 0x1C, quest};
    for (const auto& slot : obj.QuestMonsterKill.Slot)
        if (ThirdQuestMonster(slot[0]))
            frame[5 + slot[0] - kFirstThirdQuestMonster] = static_cast<uint8_t>(slot[1]);
    ClientPacketSend(obj.m_Index, frame, sizeof frame);
}

void CQuestInfo::CGThirdQuestKillCountRecv(int index)
{
    OBJECT_DATA* obj = Player(index);
    if (obj == nullptr)
        return;
    int quest = -1;
    if (GetQuestState(obj, 5) == QUEST_STATE_ACCEPT)
        quest = 5;
    else if (GetQuestState(obj, 6) == QUEST_STATE_ACCEPT)
        quest = 6;
    const ClassQuestInfo* q = GetQuestInfo(quest);
    if (q == nullptr || obj->QuestMonsterKill.Loaded == 0 || obj->QuestMonsterKill.QuestIndex == -1)
        return;
    for (int j = 0; j < q->jobCount; ++j)
        if (q->jobs[j].type == QUEST_JOB_MONSTER && JobApplies(q->jobs[j], *obj))
        {
            GCThirdQuestKillCountSend(*obj);
            return;
        }
}

void CQuestUtil::GDReqQuestMonKillInfo(OBJECT_DATA& obj)
{
    QuestMonKillInfoRequest r;
    r.index = obj.m_Index;
    std::memcpy(r.name, obj.Name, 10);
    KestrinRequestSend(&r, sizeof r, obj.m_Index);
}

void CQuestUtil::DGAnsQuestMonKillInfo(const uint8_t* frame, int size)
{
    if (const LoadFailedFrame* failed = AsLoadFailedFrame(frame, size))
    {
        // Not loaded, so never saved over what is stored; the next kill-count send asks again.
        if (gObjIsUserIndex(failed->index))
            gLog.LogAddColor(LOG_RED, "[Quest] MonsterKillInfo [%s][%s] could not be read by the storage service: not "
                                      "loaded",
                             gObj[failed->index].AccountID, gObj[failed->index].Name);
        return;
    }
    if (size < static_cast<int>(sizeof(QuestMonKillInfoRecord)))
    {
        gLog.LogAdd("[Quest] MonsterKillInfo answer of %d bytes refused", size);
        return;
    }
    QuestMonKillInfoRecord r;
    std::memcpy(&r, frame, sizeof r);
    if (!gObjIndexInRange(r.index))
        return;
    OBJECT_DATA& obj = gObj[r.index];
    auto& info = obj.QuestMonsterKill;
    if (obj.Type != OBJ_USER || obj.Connected != PLAYER_PLAYING || obj.CloseCount > 0 || info.Loaded != 0)
        return;
    info.QuestIndex = r.quest;
    std::memcpy(info.Slot, r.slots, sizeof(info.Slot));
    info.Loaded = 1;
    gLog.LogAdd("[Quest] Set MonsterKillInfo [%s][%s](%d) (%d : %d/%d, %d/%d, %d/%d, %d/%d, %d/%d)", obj.AccountID,
                obj.Name, r.index, info.QuestIndex, info.Slot[0][0], info.Slot[0][1], info.Slot[1][0],
                info.Slot[1][1], info.Slot[2][0], info.Slot[2][1], info.Slot[3][0], info.Slot[3][1],
                info.Slot[4][0], info.Slot[4][1]);
}

void CQuestUtil::GDReqQuestMonKillInfoSave(OBJECT_DATA& obj)
{
    auto& info = obj.QuestMonsterKill;
    if (info.Loaded == 0)
        return;
    QuestMonKillInfoRecord r;
    r.index = obj.m_Index;
    std::memcpy(r.name, obj.Name, 10);
    r.quest = info.QuestIndex;
    std::memcpy(r.slots, info.Slot, sizeof(r.slots));
    KestrinSaveSend(&r, sizeof r, "");
    gLog.LogAdd("[Quest] Save MonsterKillInfo [%s][%s] (%d : %d/%d, %d/%d, %d/%d, %d/%d, %d/%d)", obj.AccountID,
                obj.Name, info.QuestIndex, info.Slot[0][0], info.Slot[0][1], info.Slot[1][0], info.Slot[1][1],
                info.Slot[2][0], info.Slot[2][1], info.Slot[3][0], info.Slot[3][1], info.Slot[4][0], info.Slot[4][1]);
}
