// The mining attempt a character left unfinished, settled at its next log-in: one record per character.
#include "common/log.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/mine_messages.h"

#include <cstring>

using namespace KsMineMsg;

void CKestrinProtocol::GDReqMineModifyUPTUserInfo(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDModify>(frame);
    const std::string name = KsName(r.name);
    CQuery& q = Query(KS_CONN_MINE);
    int ran = 0;
    if (r.mode == 0)
        ran = q.ExecQuery("EXEC Zolt_MineSystem_Insert_UPTUserInfo '%s', %d, %d", name, +r.twinkleType, +r.stage);
    else if (r.mode == 1)
        ran = q.ExecQuery("EXEC Zolt_MineSystem_Delete_UPTUserInfo '%s'", name);
    if (ran)
        q.Fetch();
    q.Close();
    DGModify a{};
    a.h.set(kHead, 0x00, sizeof a);
    a.index = r.index;
    a.mode = r.mode;
    a.one = 1;
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqMineModifyUPTUserInfo");
}

void CKestrinProtocol::GDReqMineCheckIsUPTWhenUserConnect(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDCheck>(frame);
    DGCheck a{};
    a.h.set(kHead, 0x01, sizeof a);
    a.index = r.index;
    CQuery& q = Query(KS_CONN_MINE);
    const std::string name = KsName(r.name);
    if (!q.ExecQuery("EXEC Zolt_MineSystem_Select_UPTUserInfo '%s'", name))
    {
        // Not "no record": the world server would let a new mining replace the one kept here.
        gLog.LogAddColor(LOG_RED, "[CKestrinProtocol::GDReqMineCheckIsUPTWhenUserConnect] the unfinished mining of "
                                  "[%s] could not be read: answered as unread",
                         name.c_str());
        a.exists = kCheckUnread;
        std::memcpy(a.name, r.name, sizeof a.name);
    }
    else if (KsFetchRow(q))
    {
        a.exists = 1;
        q.GetStr("CharacterName", a.name, sizeof a.name);
        a.twinkleType = static_cast<int16_t>(q.GetInt("TwinkleType"));
        a.stage = q.GetInt("CurrentStage");
    }
    q.Close();
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqMineCheckIsUPTWhenUserConnect");
}
