// Registrations for the cross-server battlefield, the copies of characters and their pets there, the
// names behind the copies and the tournament rewards owed to winners. The battlefield's connection also
// serves the character list of another queue: every use holds its lock.
#include "common/log.h"
#include "storage/core/battle_core_messages.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"

#include <array>

using namespace KsBattleCoreMsg;

namespace
{
constexpr uint8_t kResultMissing = 255;

// The Result column of the one row a procedure answers (255 when missing or when no row came).
uint8_t ResultOf(CQuery& q, bool ran)
{
    if (!ran || !KsFetchRow(q))
        return kResultMissing;
    const int result = q.GetInt("Result");
    return static_cast<uint8_t>(result == -1 ? kResultMissing : result);
}

struct RewardKind
{
    int kind;
    const char* get;
    const char* setGain;
    bool staged; // rows carry a stage (1 to 3)
};

// 1 chaos castle final, 2 devil square final, 3 chaos castle battle.
constexpr std::array<RewardKind, 3> kRewardKinds = {{
    {1, "EXEC Zolt_BattleCore_GetCCFReward '%s', '%s', %d",
     "EXEC Zolt_BattleCore_SetCCFGainReward '%s', '%s', %d", true},
    {2, "EXEC Zolt_BattleCore_GetDSFReward '%s', '%s', %d",
     "EXEC Zolt_BattleCore_SetDSFGainReward '%s', '%s', %d", true},
    {3, "EXEC Zolt_BattleCore_GetCCReward '%s', '%s', %d",
     "EXEC Zolt_BattleCore_SetCCGainReward '%s', '%s', %d", false},
}};

const RewardKind* FindKind(int kind)
{
    for (const RewardKind& k : kRewardKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}
}

void CKestrinProtocol::GDReqUBFCheckIsJoinedUser(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCheckJoined>(frame);
    DGCheckJoined a{};
    a.h.set(kHead, 0x01, sizeof a);
    a.index = r.index;
    a.battlefieldFlag = r.battlefieldFlag;
    {
        CsLock guard(ConnectionLock(KS_CONN_BATTLE_CORE));
        CQuery& q = Query(KS_CONN_BATTLE_CORE);
        // The procedure answers one row, registered or not: none is a read that failed.
        if (q.ExecQuery("EXEC Zolt_BattleCore_GetUserInfo '%s', '%s', %d, %d", KsName(r.account), KsName(r.name),
                        +r.group, +r.further) &&
            KsFetchRow(q))
        {
            a.result = static_cast<uint8_t>(q.GetInt("Result"));
            if (a.result != 0)
            {
                a.registerState = static_cast<uint8_t>(q.GetInt("RegisterState"));
                a.registerMonth = static_cast<uint8_t>(q.GetInt("RegisterMonth"));
                a.registerDay = static_cast<uint8_t>(q.GetInt("RegisterDay"));
            }
        }
        else
        {
            // Not "not registered": the world server would let the character register and be copied again.
            gLog.LogAddColor(LOG_RED, "[CKestrinProtocol::GDReqUBFCheckIsJoinedUser] the battlefield registration of "
                                      "[%s][%s] could not be read: answered as unread",
                             KsName(r.account).c_str(), KsName(r.name).c_str());
            a.result = kJoinedUnread;
        }
        q.Close();
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqUBFCheckIsJoinedUser");
}

void CKestrinProtocol::GDReqUBFJoinUser(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDJoin>(frame);
    DGResult a{};
    a.h.set(kHead, 0x02, sizeof a);
    a.index = r.index;
    {
        CsLock guard(ConnectionLock(KS_CONN_BATTLE_CORE));
        CQuery& q = Query(KS_CONN_BATTLE_CORE);
        const bool ran = q.ExecQuery("EXEC Zolt_BattleCore_JoinUser '%s', '%s', '%s', %d, %d, %d, %d",
                                     KsName(r.account), KsName(r.name), KsName(r.nameAgain), +r.group, +r.one,
                                     +r.month, +r.day) == 1;
        a.result = ResultOf(q, ran);
        if (a.result == 3)
            a.value = static_cast<int16_t>(q.GetInt("LeftSecond"));
        q.Close();
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqUBFJoinUser");
}

void CKestrinProtocol::GDReqUBFCopyCharacter(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCopy>(frame);
    DGResult a{};
    a.h.set(kHead, 0x03, sizeof a);
    a.index = r.index;
    {
        CsLock guard(ConnectionLock(KS_CONN_BATTLE_CORE));
        CQuery& q = Query(KS_CONN_BATTLE_CORE);
        const char* format = r.promotion != 0 ? "EXEC Zolt_BattleCore_CopyCharacter_Promotion '%s', '%s', %d"
                                              : "EXEC Zolt_BattleCore_CopyCharacter_Normal '%s', '%s', %d";
        a.result = ResultOf(q, q.ExecQuery(format, KsName(r.account), KsName(r.name), +r.group) == 1);
        q.Close();
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqUBFCopyCharacter");
}

void CKestrinProtocol::GDReqUBFSetGainReward(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDSetGainReward>(frame);
    DGResult a{};
    a.h.set(kHead, 0x05, sizeof a);
    a.index = r.index;
    if (const RewardKind* kind = FindKind(r.kind))
    {
        CsLock guard(ConnectionLock(KS_CONN_BATTLE_CORE));
        CQuery& q = Query(KS_CONN_BATTLE_CORE);
        a.result = ResultOf(q, q.ExecQuery(kind->setGain, KsName(r.account), KsName(r.name), +r.group) == 1);
        q.Close();
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqUBFSetGainReward");
}

void CKestrinProtocol::GDReqUBFGetReward(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDGetReward>(frame);
    DGGetReward a{};
    a.h.set(kHead, 0x06, sizeof a);
    a.index = r.index;
    a.kind = r.kind;
    if (const RewardKind* kind = FindKind(r.kind))
    {
        CsLock guard(ConnectionLock(KS_CONN_BATTLE_CORE));
        CQuery& q = Query(KS_CONN_BATTLE_CORE);
        if (q.ExecQuery(kind->get, KsName(r.account), KsName(r.name), +r.group))
        {
            // The rows count up to the first one that is not a result of 1.
            while (KsFetchRow(q) && q.GetInt("Result") == 1)
            {
                const int type = q.GetInt("RewardType");
                if (q.GetInt("RewardGain") == 1 || (type != 0 && type != 1))
                    continue;
                const int stage = kind->staged ? q.GetInt("Stage") : 1;
                if (stage < 1 || stage > 3)
                    continue;
                a.stageFlags[stage - 1] = 1;
                ++a.counts[stage - 1][type];
            }
        }
        q.Close();
    }
    a.any = a.stageFlags[0] || a.stageFlags[1] || a.stageFlags[2] ? 1 : 0;
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqUBFGetReward");
}

void CKestrinProtocol::GDReqUBFCancelUser(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCancel>(frame);
    const std::string account = KsName(r.account);
    const std::string name = KsName(r.name);
    DGResult a{};
    a.h.set(kHead, 0x07, sizeof a);
    a.index = r.index;
    {
        CsLock guard(ConnectionLock(KS_CONN_BATTLE_CORE));
        CQuery& q = Query(KS_CONN_BATTLE_CORE);
        // Cancel, copy deleted and the battlefield account's slot cleared: one change.
        const bool committed = q.RunInTransaction([&] {
            a.result = ResultOf(q, q.ExecQuery("EXEC Zolt_BattleCore_CancelUser '%s', '%s', %d", account, name,
                                               +r.group) == 1);
            q.Close();
            a.second = a.result;
            if (a.result != 1)
                return a.result != kResultMissing;
            a.second = ResultOf(q, q.ExecQuery("EXEC Zolt_BattleCore_DeleteCharacter '%s', '%s', %d", account,
                                               name, +r.group) == 1);
            q.Close();
            if (a.second != 1)
                return a.second != kResultMissing;
            int slotNumber = 0;
            if (!q.ExecQuery("SELECT * FROM [BattleCore].[dbo].AccountCharacter WHERE Id='%s'", account))
                return false;
            if (KsFetchRow(q))
            {
                char game[11] = {};
                for (int n = 1; n <= 5 && slotNumber == 0; ++n)
                {
                    const std::string column = "GameID" + std::to_string(n);
                    q.GetStr(column.c_str(), game, sizeof game);
                    if (name == game)
                        slotNumber = n;
                }
            }
            q.Close();
            if (slotNumber == 0)
                return true;
            const int ran = q.ExecQuery("UPDATE [BattleCore].[dbo].AccountCharacter SET GameID%d=NULL WHERE Id='%s'",
                                        slotNumber, account);
            q.Close();
            return ran == 1;
        });
        if (!committed)
            a.result = a.second = kResultMissing; // rolled back: nothing was cancelled
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqUBFCancelUser");
}

void CKestrinProtocol::GDReqUBFGetRealName(int slot, const uint8_t* frame, int size)
{
    const auto index = KsReadAt<int32_t>(frame, 4);
    const std::string name = KsTextAt(frame, size, 8);
    DGRealName a{};
    a.h.set(kHead, 0x08, sizeof a);
    a.index = index;
    KsPutText(a.name, name);
    a.serverCode = -1;
    {
        CsLock guard(ConnectionLock(KS_CONN_BATTLE_CORE));
        CQuery& q = Query(KS_CONN_BATTLE_CORE);
        if (q.ExecQuery("EXEC Zolt_BattleCore_GetRealName '%s'", name) && KsFetchRow(q))
        {
            char real[11] = {};
            q.GetStr("RealName", real, sizeof real);
            KsPutText(a.realName, real);
            a.serverCode = q.GetInt("ServerCode");
        }
        q.Close();
    }
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqUBFGetRealName");
}

void CKestrinProtocol::GDReqCopyPetItemInfo(int slot, const uint8_t* frame, int size)
{
    const auto head = KsRequest<GDCopyPetsHead>(frame);
    if (!KsListFits("CKestrinProtocol::GDReqCopyPetItemInfo", kPetHead, size, sizeof head, head.count, kPetEntry, slot))
        return;
    CsLock guard(ConnectionLock(KS_CONN_BATTLE_CORE));
    CQuery& q = Query(KS_CONN_BATTLE_CORE);
    // The pets of one copy go together.
    KsStoreEach(q, head.count, false, [&](int i) {
        const auto serial = KsReadAt<int64_t>(frame, kPetSerialAt + i * kPetEntry);
        return q.ExecQuery("EXEC Zolt_BattleCore_CopyPetItemInfo %I64d, %d", serial, +head.number);
    });
}
