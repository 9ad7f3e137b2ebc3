// Three small counters: today's entries of a character into each instanced event map (with the battle
// notice relayed to a group), the play-time event state of an account, and the blood castle score.
#include "common/log.h"
#include "storage/core/event_map_messages.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/play_time_event_db_set.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace KsEventMapMsg;

namespace
{
constexpr int kEntryConnection = 13;
constexpr int kBloodCastleConnection = 48;
constexpr int kPlayTimeConnection = 49;
}

void CKestrinProtocol::GD_Req_Get_EventMapEnterCount(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCountGet>(frame);
    const std::string name = KsName(r.name);
    DGCount a{};
    a.h.set(kHead, 0xFB, sizeof a);
    std::copy_n(r.name, sizeof r.name, a.name);
    a.index = r.index;
    int ret = 0;
    CQuery& q = Query(kEntryConnection);
    if (!q.ExecQuery("YX_EventMapEnterCount_Get '%s'", name))
    {
        gLog.LogAdd("error-L3 : [EventMapEnterCount] YX_EventMapEnterCount_Get #1 %s %d", __FILE__, __LINE__);
        ret = -1;
    }
    else if (const SQLRETURN fetched = q.Fetch(); fetched == SQL_NO_DATA)
    {
        // A character without a row has not entered anything today: zeros, so that he is let in.
    }
    else if (fetched != SQL_SUCCESS && fetched != SQL_SUCCESS_WITH_INFO)
    {
        gLog.LogAdd("error-L3 : [EventMapEnterCount] YX_EventMapEnterCount_Get #2 %d %s %d", static_cast<int>(fetched),
                    __FILE__, __LINE__);
        ret = -2;
    }
    else
        for (int i = 0; i < kEvents && i < q.ColCount(); ++i)
        {
            const char* value = q.ColValue(i);
            a.counts[i] = value ? static_cast<uint8_t>(std::strtol(value, nullptr, 10)) : 255;
        }
    q.Close();
    if (ret != 0)
    {
        gLog.LogAdd("[GD_Req_Get_EventMapEnterCount] NAME:[%s] nReturn:%d", name.c_str(), ret);
        return;
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GD_Req_Get_EventMapEnterCount");
}

void CKestrinProtocol::GD_Req_Set_EventMapEnterCount(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCountSet>(frame);
    const uint8_t* c = r.counts;
    const std::string name = KsName(r.name);
    const int16_t writer = AskerOf(slot).code;
    CQuery& q = Query(kEntryConnection);
    // Which server stored the counts, and when: a reset it sends again erases only what it stored since.
    const bool ran = q.RunInTransaction([&] {
        const int set = q.ExecQuery("YX_EventMapEnterCount_Set '%s', %d, %d, %d ,%d ,%d ,%d ", name, +c[0], +c[1],
                                    +c[2], +c[3], +c[4], +c[5]);
        q.Close();
        const int stamped = set && q.ExecQuery("UPDATE T_EventMapEnterLimit SET SetBy=%d, SetAt=GETDATE() WHERE "
                                               "Name='%s'",
                                               +writer, name);
        q.Close();
        return stamped != 0;
    });
    if (ran)
        return;
    gLog.LogAdd("error-L3 : [EventMapEnterCount] YX_EventMapEnterCount_Set #1 %s %d", __FILE__, __LINE__);
    gLog.LogAdd("Error - [GD_Req_Set_EventMapEnterCount] SetEventMapEnterCount");
}

void CKestrinProtocol::GD_ReqEventMapIntegration_AllNotify(int, const uint8_t* frame, int)
{
    auto notice = KsRequest<BattleNotice>(frame);
    notice.h.set(kHead, 0xFE, sizeof notice);
    gLog.LogAdd("[GD_ReqEventMapIntegration_AllNotify] BattleType :%d ,BattleStatus %d", +notice.battleType,
                +notice.battleState);
    // Every slot of the group, whatever its service.
    for (int s = 0; s < peers_.SlotCount(); ++s)
        if (peers_.Peer(s).serverGroup == static_cast<int16_t>(notice.serverGroup))
            KsSendRecord(peers_, s, notice, "CKestrinProtocol::GD_ReqEventMapIntegration_AllNotify");
}

void CKestrinProtocol::GDReqLoadPlayTimeEventInfo(int slot, const uint8_t* frame, int)
{
    PlayTime a{};
    std::memcpy(&a, frame, kPlayTimeLoadSize);
    a.h.set(kPlayTimeHead, 0x03, sizeof a);
    CQuery& q = Query(kPlayTimeConnection);
    const bool loaded = q.ExecQuery("YX_PlayTimeEventLoad '%s'", KsName(a.account)) && KsFetchRow(q);
    if (loaded)
    {
        // The grade is the first column, the play time the second.
        const char* grade = q.ColValue(0);
        a.grade = grade ? static_cast<uint8_t>(std::strtol(grade, nullptr, 10)) : 255;
        a.playTime = KsSecondColumn(q);
    }
    q.Close();
    if (!loaded)
    {
        gLog.LogAdd("[CPlayTimeEventDBSet] getPlayTimeEventInfo #1 %s %d", __FILE__, __LINE__);
        gLog.LogAdd("Error - [GDReqLoadPlayTimeEventInfo] getPlayTimeEventInfo ");
        return;
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqLoadPlayTimeEventInfo");
}

int CPlayTimeEventDBSet::setPlayTimeEventInfo(CQuery& q, const char* account, uint8_t grade, int32_t playTime)
{
    const bool saved = q.ExecQuery("YX_PlayTimeEventSave '%s', %d, %d", account, +grade, playTime) && KsFetchRow(q);
    q.Close();
    if (saved)
        gLog.LogAdd("[CPlayTimeEventDBSet] setPlayTimeEventInfo save successful");
    else
        gLog.LogAdd("[CPlayTimeEventDBSet] error-L3: setPlayTimeEventInfo #1 %s %d", __FILE__, __LINE__);
    return saved ? 1 : 0;
}

void CKestrinProtocol::GDReqBloodCastleRankingSave(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDBloodCastleScore>(frame);
    const std::string name = KsName(r.name);
    CQuery& q = Query(kBloodCastleConnection);
    // The look-up and the write are one change: a new character's row is made once.
    q.RunInTransaction([&] {
        return KsLookUpThenWrite(
            q, [&] { return q.ExecQuery("SELECT Name FROM RankingBloodCastle WHERE Name='%s'", name); },
            [&](bool exists) {
                return exists ? q.ExecQuery("UPDATE RankingBloodCastle SET Score=Score+%d WHERE Name='%s'", +r.score,
                                            name)
                              : q.ExecQuery("INSERT INTO RankingBloodCastle (Name,Score) VALUES ('%s',%d)", name,
                                            +r.score);
            });
    });
}
