// The channels of a server group reach each other through the storage service: a whisper, the number of
// the group's world servers, an order to disconnect an account wherever it plays. The account's security
// code is stored here too.
#include "storage/core/channel_messages.h"
#include "storage/core/feature_storage.h"
#include "storage/core/kestrin_protocol.h"

using namespace KsChannelMsg;

void CKestrinProtocol::GDReqWishperOtherChannel(int slot, const uint8_t* frame, int)
{
    auto relay = KsRequest<Whisper>(frame);
    // The relay's own head: the sender's size field need not be the frame's.
    relay.h.set(kWhisperHead, sizeof relay);
    relay.originSlot = slot;
    KsRelayToGroup(peers_, slot, relay.group, reinterpret_cast<const uint8_t*>(&relay), sizeof relay,
                   "CKestrinProtocol::GDReqWishperOtherChannel");
}

void CKestrinProtocol::GDReqMapSrvGroupServerCount(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDServerCount>(frame);
    const int type = peers_.Peer(slot).type;
    int count = 0;
    for (int s = 0; s < peers_.SlotCount(); ++s)
    {
        const KsPeerInfo p = peers_.Peer(s);
        if (p.used && p.type == type && static_cast<uint16_t>(p.serverGroup) == r.group)
            ++count;
    }
    DGServerCount a{};
    a.h.set(kGroupHead, 0x01, sizeof a);
    a.count = static_cast<int16_t>(count);
    KsSendRecord(peers_, slot, a, "CKestrinProtocol::GDReqMapSrvGroupServerCount");
}

void CKestrinProtocol::GDDisconnectOtherChannel(int slot, const uint8_t* frame, int)
{
    const auto r = KsRequest<Disconnect>(frame);
    Disconnect relay{};
    relay.h.set(kGroupHead, 0x04, sizeof relay);
    KsPutText(relay.account, KsName(r.account));
    relay.group = r.group;
    KsRelayToGroup(peers_, slot, r.group, reinterpret_cast<const uint8_t*>(&relay), sizeof relay,
                   "CKestrinProtocol::GDDisconnectOtherChannel");
}

void CKestrinProtocol::GDReqSetSecurityCode(int, const uint8_t* frame, int)
{
    const auto r = KsRequest<GDSecurityCode>(frame);
    CQuery& q = Query(KS_CONN_ACCOUNT);
    q.ExecQuery("UPDATE AccountCharacter SET SecCode=%d WHERE Id='%s'", +r.code, KsName(r.account));
    q.Close();
}
