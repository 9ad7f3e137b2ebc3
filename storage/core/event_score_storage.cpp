// The scores of the instanced events (devil square, blood castle, illusion temple, chaos castle) and
// the blood castle entries a character has left, on the ranking database.
#include "common/log.h"
#include "storage/core/event_score_messages.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"

using namespace KsEventScoreMsg;

namespace
{
// The server as its group (code / 20 + 1) and its place in the group (code % 20 + 1).
int GroupOf(int32_t code)
{
    return code / 20 + 1;
}

int PlaceOf(int32_t code)
{
    return code % 20 + 1;
}

// The 64-bit experience goes into the line and the statement as its low 32 bits, signed.
int32_t Low32(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}
}

void CKestrinProtocol::GDReqDevilSquareScoreSave(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDDevilSquareScore>(frame);
    const std::string account = KsName(r.p.account);
    const std::string name = KsName(r.p.name);
    const int32_t code = r.p.serverCode;
    gLog.LogAdd("[DEVIL] SERVER:%d-%d, SQUARE:%d, ACCNT:%s, CHAR:%s, CLASS:%d, SCORE:%d", GroupOf(code),
                PlaceOf(code), r.square, account.c_str(), name.c_str(), r.classCode, r.score);
    CQuery& q = Query(KS_CONN_EVENT_SCORE);
    q.ExecQuery("EXEC SP_POINT_ACCUMULATION '%d', '%d', '%s', '%s', '%d', '%d'", GroupOf(code), +r.square, account,
                name, +r.classCode, +r.score);
    q.Close();
}

void CKestrinProtocol::GDReqBloodCastleEnterCount(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDBloodCastleEnterCount>(frame);
    DGBloodCastleEnterCount a{};
    a.p = r.p;
    a.p.h.set(kHead, 0x02, sizeof a);
    a.index = r.index;
    CQuery& q = Query(KS_CONN_EVENT_SCORE);
    const bool ran = q.ExecQuery("EXEC SP_LEFT_ENTERCOUNT_BC '%s', '%s', '%d'", KsName(r.p.account),
                                 KsName(r.p.name), +r.p.serverCode) == 1;
    a.leftEnterCount = ran && KsFetchRow(q) ? q.GetInt("LeftEnterCount") : -1;
    q.Close();
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqBloodCastleEnterCount");
}

void CKestrinProtocol::GDReqBloodCastleScoreSave(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDBloodCastleScore>(frame);
    const std::string account = KsName(r.p.account);
    const std::string name = KsName(r.p.name);
    const int32_t code = r.p.serverCode;
    gLog.LogAdd("[BLOOD] SERVER:%d-%d, BRIDGE:%d, ACCNT:%s, CHAR:%s, CLASS:%d, SCORE:%d, LEFTTIME:%d, ALIVEPARTY:%d",
                GroupOf(code), PlaceOf(code), r.bridge, account.c_str(), name.c_str(), r.classCode, r.score,
                r.timeLeft, r.partyAlive);
    CQuery& q = Query(KS_CONN_EVENT_SCORE);
    q.ExecQuery("EXEC SP_POINT_ACCM_BC_5TH '%d', '%d', '%s', '%s', '%d', '%d', '%d', '%d'", GroupOf(code), +r.bridge,
                account, name, +r.classCode, +r.score, +r.timeLeft, +r.partyAlive);
    q.Close();
}

void CKestrinProtocol::GDReqIllusionTempleScoreSave(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDIllusionTempleScore>(frame);
    const std::string account = KsName(r.p.account);
    const std::string name = KsName(r.p.name);
    const int32_t code = r.p.serverCode;
    const int32_t experience = Low32(r.experience);
    gLog.LogAdd("[ILLUSION] SERVER:%d-%d, TEMPLE:%d ACCNT:%s, CHAR:%s, CLASS:%d, SCORE:%d, KILLCOUNT:%d, RELICS:%d, "
                "EXPERIENCE:%d, ISWINNER:%d",
                GroupOf(code), PlaceOf(code), r.temple, account.c_str(), name.c_str(), r.classCode, r.score,
                r.killCount, r.relics, experience, r.winner);
    CQuery& q = Query(KS_CONN_EVENT_SCORE);
    q.ExecQuery("EXEC SP_POINT_ACCM_IT '%d', '%d', '%s', '%s', '%d', '%d', '%d', '%d', '%d', '%d'", GroupOf(code),
                +r.temple, account, name, +r.classCode, +r.score, +r.killCount, +r.relics, experience, +r.winner);
    q.Close();
}

void CKestrinProtocol::GDReqChaosCastleScoreSave(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDChaosCastleScore>(frame);
    const std::string account = KsName(r.p.account);
    const std::string name = KsName(r.p.name);
    const int32_t code = r.p.serverCode;
    const int32_t experience = Low32(r.experience);
    gLog.LogAdd("[CHAOS] SERVER:%d-%d, CASTLE:%d, ACCNT:%s CHAR:%s, CLASS:%d, PKILL:%d, MKILL:%d, EXPERIENCE:%d, "
                "WINNER:%d",
                GroupOf(code), PlaceOf(code), r.castle, account.c_str(), name.c_str(), r.classCode, r.playerKills,
                r.monsterKills, experience, r.winner);
    CQuery& q = Query(KS_CONN_EVENT_SCORE);
    q.ExecQuery("EXEC SP_POINT_ACCM_CC '%d', '%d', '%s', '%s', '%d', '%d', '%d', '%d', '%d'", GroupOf(code),
                +r.castle, account, name, +r.classCode, +r.playerKills, +r.monsterKills, experience, +r.winner);
    q.Close();
}
