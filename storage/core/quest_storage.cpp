// The quest system's current quest and its five kill counters, and the custom quest chain's step.
#include "common/log.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/quest_messages.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kQuestConnection = 6;
constexpr int kCustomQuestConnection = 7;

constexpr const char* kQuestColumns[KsQuestMsg::kValues] = {
    "QuestID",    "MonsterID1",        "MonsterKillCount1", "MonsterID2",        "MonsterKillCount2", "MonsterID3",
    "MonsterKillCount3", "MonsterID4", "MonsterKillCount4", "MonsterID5",        "MonsterKillCount5",
};

// The 10-character name of a quest message; empty (after the line) when it has no character.
std::string QuestName(const char (&field)[10])
{
    std::string name(field, strnlen(field, sizeof field));
    if (name.empty())
        gLog.LogAdd("[QuestUtil][%s] fail - %s %d", name.c_str(), __FILE__, __LINE__);
    return name;
}
}

void CKestrinProtocol::DGSendQuestMonKillInfo(int slot, const uint8_t* frame, int)
{
    using namespace KsQuestMsg;
    const auto r = KsRequest<GDLoad>(frame);
    QuestState a{};
    a.h.set(kStateHead, sizeof a);
    a.index = r.index;
    std::copy_n(r.name, sizeof r.name, a.name);
    std::fill(std::begin(a.values), std::end(a.values), -1);
    const std::string name = QuestName(r.name);
    if (!name.empty())
    {
        CQuery& q = Query(kQuestConnection);
        const bool ran = q.ExecQuery("EXEC QUEST_PLAYER_INFOLOAD '%s'", name) != 0;
        const SQLRETURN fetched = ran ? q.Fetch() : SQL_ERROR;
        if (fetched == SQL_SUCCESS || fetched == SQL_SUCCESS_WITH_INFO)
            for (int i = 0; i < kValues; ++i)
                a.values[i] = q.GetInt(kQuestColumns[i]);
        q.Close();
        // Counters that cannot be read are no quest without kills: the world server's save would store them so.
        if (fetched != SQL_SUCCESS && fetched != SQL_SUCCESS_WITH_INFO && fetched != SQL_NO_DATA)
            return KsSendLoadFailed(peers_, slot, kStateHead, r.index, name, "quest kill counters",
                                    "CKestrinProtocol::DGSendQuestMonKillInfo");
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::DGSendQuestMonKillInfo");
}

void CKestrinProtocol::GDReqQuestInfoSave(int, const uint8_t* frame, int)
{
    using namespace KsQuestMsg;
    const auto r = KsRequest<QuestState>(frame);
    const std::string name = QuestName(r.name);
    if (name.empty())
        return;
    const int32_t* v = r.values;
    CQuery& q = Query(kQuestConnection);
    q.ExecQuery("EXEC QUEST_PLAYER_INFOSAVE '%s', %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d", name, v[0], v[1], v[2],
                v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10]);
    q.Close();
}

void CKestrinProtocol::GDCustomQuestRecv(int slot, const uint8_t* frame, int)
{
    using namespace KsCustomQuestMsg;
    GDStep r{};
    std::memcpy(&r, frame, kLoadSize); // the request ends after the name
    DGStep a{};
    a.h.set(kHead, 0x01, sizeof a);
    a.index = r.index;
    KsPutText(a.name, KsName(r.name));
    CQuery& q = Query(kCustomQuestConnection);
    const bool ran = q.ExecQuery("SELECT * FROM CustomQuest WHERE Name='%s'", KsName(r.name)) != 0;
    const SQLRETURN fetched = ran ? q.Fetch() : SQL_ERROR;
    if (fetched == SQL_SUCCESS || fetched == SQL_SUCCESS_WITH_INFO)
        a.step = q.GetInt("quest");
    else if (fetched != SQL_NO_DATA)
        a.step = kStepUnread;
    q.Close();
    if (a.step < 0)
    {
        gLog.LogAddColor(LOG_RED, "[CKestrinProtocol::GDCustomQuestRecv] the custom quest step of [%s] could not be "
                                  "read: answered as a failed load",
                         KsName(r.name).c_str());
        a.step = kStepUnread;
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDCustomQuestRecv");
}

void CKestrinProtocol::GDReqCustomQuestSave(int, const uint8_t* frame, int)
{
    using namespace KsCustomQuestMsg;
    const auto r = KsRequest<GDStep>(frame);
    const std::string name = KsName(r.name);
    CQuery& q = Query(kCustomQuestConnection);
    // The look-up and the write are one change: a row is never written twice.
    q.RunInTransaction([&] {
        return KsLookUpThenWrite(
            q, [&] { return q.ExecQuery("SELECT * FROM CustomQuest WHERE Name='%s'", name); },
            [&](bool exists) {
                return exists ? q.ExecQuery("Update CustomQuest SET quest = %d WHERE Name = '%s'", +r.step, name)
                              : q.ExecQuery("INSERT INTO CustomQuest (Name,quest) VALUES ('%s',%d)", name, +r.step);
            });
    });
}
