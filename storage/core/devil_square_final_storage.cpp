// The devil square final: a party's entry, its points, the renewed rankings, the winners and their
// rewards. The battlefield's reward step is a dispatcher step.
#include "common/packet_cursor.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/tournament_final_messages.h"

#include <vector>

using namespace KsTournamentFinalMsg;

namespace
{
uint8_t ByteOr255(int value)
{
    return static_cast<uint8_t>(value == -1 ? 255 : value);
}
}

void CKestrinProtocol::GDReqDSFCanPartyEnter(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDDevilCanEnter>(frame);
    DGDevilCanEnter a{};
    a.h.set(kDevilHead, 0x00, sizeof a);
    a.index = r.index;
    a.enterCount = 255;
    a.result = 255;
    CQuery& q = Query(KS_CONN_DEVIL_SQUARE_FINAL);
    if (q.ExecQuery("EXEC Zolt_DevilSquareFinal_CanPartyEnter '%s', '%s', '%s', '%s', %d", KsName(r.account1),
                    KsName(r.name1), KsName(r.account2), KsName(r.name2), +r.type) &&
        KsFetchRow(q))
    {
        a.enterCount = ByteOr255(q.GetInt("EnterCount"));
        a.result = ByteOr255(q.GetInt("Result"));
    }
    q.Close();
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqDSFCanPartyEnter");
}

void CKestrinProtocol::GDSaveDSFPartyPoint(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDDevilSave>(frame);
    CQuery& q = Query(KS_CONN_DEVIL_SQUARE_FINAL);
    if (q.ExecQuery("EXEC Zolt_DevilSquareFinal_Save '%s', '%s', %d, '%s', '%s', %d, %d, %d, %d", KsName(r.account1),
                    KsName(r.name1), +r.level1, KsName(r.account2), KsName(r.name2), +r.level2, +r.points, +r.type,
                    +r.flag))
        q.Fetch();
    q.Close();
}

void CKestrinProtocol::GDReqDSFPartyRankRenew(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDDevilType>(frame);
    CQuery& q = Query(KS_CONN_DEVIL_SQUARE_FINAL);
    if (q.ExecQuery("EXEC Zolt_DevilSquareFinal_Renew %d", +r.type))
        q.Fetch();
    q.Close();
    DGDevilRenew a{};
    a.h.set(kDevilHead, 0x03, sizeof a);
    a.one = 1; // also when the renewal failed
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqDSFPartyRankRenew");
}

void CKestrinProtocol::GDReqDSFGoFinalParty(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDDevilType>(frame);
    std::vector<DevilRankEntry> entries;
    CQuery& q = Query(KS_CONN_DEVIL_SQUARE_FINAL);
    if (q.ExecQuery("EXEC Zolt_DevilSquareFinal_GetRank_r %d", +r.type))
    {
        while (entries.size() < kDevilRanksMax && KsFetchRow(q))
        {
            DevilRankEntry& e = entries.emplace_back();
            e = DevilRankEntry{};
            q.GetStr("mUserName1", e.name1, sizeof e.name1);
            q.GetStr("mUserName2", e.name2, sizeof e.name2);
            e.serverCode1 = static_cast<int16_t>(q.GetInt("mServerCode1"));
            e.serverCode2 = static_cast<int16_t>(q.GetInt("mServerCode2"));
            e.rank = ByteOr255(q.GetInt("mRank"));
            e.type = r.type;
            e.points = q.GetInt("mPoint");
            e.year = q.GetInt("mYear");
            e.month = static_cast<uint8_t>(q.GetInt("mMonth"));
            e.day = static_cast<uint8_t>(q.GetInt("mDay"));
        }
    }
    q.Close();
    DGDevilRankingHead head{};
    head.h.set(kDevilHead, 0x05, static_cast<uint16_t>(sizeof head + entries.size() * sizeof(DevilRankEntry)));
    head.count = static_cast<uint8_t>(entries.size());
    head.type = r.type;
    PacketWriter w;
    w.Put(head).PutBytes(entries.data(), entries.size() * sizeof(DevilRankEntry));
    peers_.Send(slot, w.Data(), static_cast<int>(w.Size()), "CKestrinProtocol::GDReqDSFGoFinalParty");
}

void CKestrinProtocol::GDReqSetDSFWinnerInformation(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDDevilWinner>(frame);
    CQuery& q = Query(KS_CONN_DEVIL_SQUARE_FINAL);
    if (q.ExecQuery("EXEC Zolt_DevilSquareFinal_SetReward '%s', '%s', %d, %d, %d, %d, %d, %d", KsName(r.account),
                    KsName(r.name), +r.characterClass, +r.type, +r.year, +r.month, +r.dayFrom, +r.dayTo))
        q.Fetch();
    q.Close();
}

void CKestrinProtocol::GDReqDSFGetReward(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDDevilGetReward>(frame);
    DGDevilGetReward a{};
    a.h.set(kDevilHead, 0x07, sizeof a);
    a.index = r.index;
    a.result = 255;
    CQuery& q = Query(KS_CONN_DEVIL_SQUARE_FINAL);
    if (q.ExecQuery("EXEC Zolt_DevilSquareFinal_GetReward '%s', '%s', %d, %d, %d", KsName(r.account), KsName(r.name),
                    +r.year, +r.month, +r.day) &&
        KsFetchRow(q))
        a.result = ByteOr255(q.GetInt("Result"));
    q.Close();
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqDSFGetReward");
}
