// The chaos castle final: entry permission and the rankings of a tournament type, and a notice relayed
// to every world server of a group. Its saves, renewals and battlefield rewards are dispatcher steps.
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/tournament_final_messages.h"

#include <memory>

using namespace KsTournamentFinalMsg;

void CKestrinProtocol::GDReqChaosCastleFinalPermission(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDChaosPermission>(frame);
    DGChaosPermission a{};
    a.h.set(kChaosHead, 0xA3, sizeof a);
    a.index = r.index;
    CQuery& q = Query(KS_CONN_CHAOS_CASTLE_FINAL);
    const bool ran = q.ExecQuery("EXEC Zolt_ChaosCastleFinal_GetPermission '%s', %d", KsName(r.name), +r.type) == 1;
    a.permission = KsFirstColumn(q, ran, -1);
    q.Close();
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqChaosCastleFinalPermission");
}

void CKestrinProtocol::GDReqChaosCastleFinalLoad(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDChaosRanking>(frame);
    auto a = std::make_unique<DGChaosRanking>();
    std::memset(a.get(), 0, sizeof(DGChaosRanking));
    a->h.set(kChaosRankHead, sizeof(DGChaosRanking));
    CQuery& q = Query(KS_CONN_CHAOS_CASTLE_FINAL);
    const char* format =
        r.listKind == 1 ? "EXEC Zolt_ChaosCastleFinal_GetRank_r %d" : "EXEC Zolt_ChaosCastleFinal_GetRank %d";
    if (q.ExecQuery(format, +r.type))
    {
        while (a->count < kChaosRanksMax && KsFetchRow(q))
        {
            ChaosRankEntry& e = a->entries[a->count++];
            q.GetStr("mName", e.name, sizeof e.name);
            const int rank = q.GetInt("mRank");
            e.rank = static_cast<uint8_t>(rank == -1 ? 255 : rank);
            e.points = q.GetInt("mPoint");
        }
    }
    q.Close();
    KsSendRecord(peers_, slot, *a, "CKestrinProtocol::GDReqChaosCastleFinalLoad");
}

void CKestrinProtocol::GDReqChaosCastleFinalSendMsgAllSvr(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDChaosNotice>(frame);
    DGChaosNotice relay{};
    relay.h.set(kChaosHead, 0xA4, sizeof relay);
    relay.value = r.value;
    relay.noticeType = r.noticeType;
    KsRelayToGroup(peers_, slot, r.group, reinterpret_cast<const uint8_t*>(&relay), sizeof relay,
                   "CKestrinProtocol::GDReqChaosCastleFinalSendMsgAllSvr");
}
