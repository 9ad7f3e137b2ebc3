// The crywolf event of a server group: its running values relayed to the group, its event and
// occupation states stored per group.
#include "common/log.h"
#include "storage/core/crywolf_messages.h"
#include "storage/core/kestrin_protocol.h"
#include "storage/core/ks_peers.h"

#include <cstring>

using namespace KsCrywolfMsg;

void CKestrinProtocol::DGAnsCrywolfSync(int slot, const uint8_t* frame, int)
{
    GDSync req;
    std::memcpy(&req, frame, sizeof req);
    DGSync relay{};
    relay.h.set(kSync, 0x01, sizeof relay);
    relay.values = req.values;
    KsRelayToGroup(peers_, slot, req.serverGroup, reinterpret_cast<const uint8_t*>(&relay), sizeof relay,
                   "CKestrinProtocol::DGAnsCrywolfSync");
}

void CKestrinProtocol::DGAnsCrywolfInfoLoad(int slot, const uint8_t* frame, int)
{
    GDInfoLoad req;
    std::memcpy(&req, frame, sizeof req);
    DGInfoLoad answer{};
    answer.h.set(kInfoLoad, sizeof answer);
    CQuery& q = Query(KS_CONN_CRYWOLF);
    const bool ran = q.ExecQuery("EXEC YX_CW_InfoLoad %d", +req.serverGroup) != 0;
    const SQLRETURN r = ran ? q.Fetch() : SQL_ERROR;
    if (r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO)
    {
        answer.found = 1;
        answer.occupation = q.GetInt("CRYWOLF_OCCUFY");
        answer.state = q.GetInt("CRYWOLF_STATE");
    }
    else if (r != SQL_NO_DATA)
    {
        // Not "no row": the world server would take occupation 0 and store it over the stored one.
        gLog.LogAddColor(LOG_RED, "[CKestrinProtocol::DGAnsCrywolfInfoLoad] the crywolf states of group %d could not "
                                  "be read: answered as unread",
                         +req.serverGroup);
        answer.found = kInfoUnread;
    }
    q.Close();
    peers_.Send(slot, reinterpret_cast<const uint8_t*>(&answer), sizeof answer,
                "CKestrinProtocol::DGAnsCrywolfInfoLoad");
}

void CKestrinProtocol::DGAnsCrywolfInfoSave(int slot, const uint8_t* frame, int)
{
    GDInfoSave req;
    std::memcpy(&req, frame, sizeof req);
    DGInfoSave answer{};
    answer.h.set(kInfoSave, sizeof answer);
    CQuery& q = Query(KS_CONN_CRYWOLF);
    int ran = q.ExecQuery("EXEC YX_CW_InfoSave %d, %d, %d", +req.serverGroup, +req.state, +req.occupation);
    answer.result = ran ? 1 : 0;
    q.Close();
    peers_.Send(slot, reinterpret_cast<const uint8_t*>(&answer), sizeof answer,
                "CKestrinProtocol::DGAnsCrywolfInfoSave");
}
