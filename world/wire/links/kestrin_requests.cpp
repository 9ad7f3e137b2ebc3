#include "world/wire/links/kestrin_requests.h"

#include "common/map_server_table.h"
#include "platform/local_time.h"
#include "world/base/config_read.h"
#include "world/base/link_text.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/data/object_table.h"
#include "world/wire/service_link_sockets.h"

KsLinkMsg::ServerLogin BuildServerLogin()
{
    KsLinkMsg::ServerLogin login{};
    login.h.set(KsLinkMsg::kServerLogin, sizeof(login));
    login.one = 1;
    login.port = static_cast<uint16_t>(gConfigread.ValdorPort);
    PutText(login.serverName, gConfigread.ServerName);
    login.serverCode = static_cast<uint16_t>(gConfigread.ServerCode);
    PutLinkKey(login.linkKey, gConfigread.LinkKey);
    return login;
}

void KsServerLoginSend()
{
    const KsLinkMsg::ServerLogin login = BuildServerLogin();
    wsKestrinLink.SendPacket(&login, sizeof(login));
}

void GDReqCharacterInfo(int index, const char* account, const char* name)
{
    KsLinkMsg::CharacterInfoRequest request{};
    request.h.set(KsLinkMsg::kCharacterInfo, sizeof(request));
    PutField(request.account, account);
    PutField(request.name, name);
    request.index = static_cast<uint16_t>(index);
    // Behind the character's saves that still wait: the load is of what they store.
    KestrinRequestSend(&request, sizeof(request), index);
}

void GDReqMapSrvGroupServerCount()
{
    const auto group = static_cast<uint16_t>(static_cast<int16_t>(g_MapServerManager.GetMapSvrGroup()));
    const uint8_t request[6] = {0xC1, 0x06, 0xC3, 0x00, static_cast<uint8_t>(group & 0xFF),
                                static_cast<uint8_t>(group >> 8)};
    wsKestrinLink.SendPacket(request, sizeof(request));
}

void GDReqSavePlayerKill(int killerIndex, int victimIndex)
{
    if (!gObjIndexInRange(killerIndex) || !gObjIndexInRange(victimIndex))
        return;
    KsLinkMsg::PlayerKillerRecord record{};
    record.h.set(KsLinkMsg::kPlayerKiller, sizeof(record));
    PutText(record.victim, gObj[victimIndex].Name);
    PutText(record.killer, gObj[killerIndex].Name);
    record.killedAt = platform::Now();
    // A stored record: it waits while the link is down, kept as it came; its moment makes a resend the same row.
    KestrinSaveSend(&record, sizeof(record), "");
}

namespace
{
template <class Record>
void FillPShopPrice(Record& record, uint8_t head, int index, int source)
{
    record.h.set(head, sizeof(record));
    PutText(record.account, gObj[index].AccountID);
    PutText(record.name, gObj[index].Name);
    record.source = source;
}
} // namespace

void GDReqPShopPriceDelete(int index, int source)
{
    if (!gObjIndexInRange(index))
        return;
    KsLinkMsg::PShopPriceDelete request{};
    FillPShopPrice(request, KsLinkMsg::kPShopPriceDelete, index, source);
    wsKestrinLink.SendPacket(&request, sizeof(request));
}

void GDReqPShopPriceMove(int index, int source, int target)
{
    if (!gObjIndexInRange(index))
        return;
    KsLinkMsg::PShopPriceMove request{};
    FillPShopPrice(request, KsLinkMsg::kPShopPriceMove, index, source);
    request.target = target;
    wsKestrinLink.SendPacket(&request, sizeof(request));
}
