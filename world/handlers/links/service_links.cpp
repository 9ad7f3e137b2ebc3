#include "world/handlers/links/service_links.h"

#include "common/log.h"
#include "platform/main_loop.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/main_window_handle.h"
#include "world/objects/status_beacon.h"
#include "world/data/moments.h"
#include "world/items/period_item.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/wire/links/pellam_requests.h"
#include "world/wire/links/quorin_requests.h"
#include "world/handlers/links/map_server_move_save.h"
#include "world/handlers/links/service_login_state.h"
#include "world/wire/links/log_out_hold.h"
#include "world/wire/links/quorin_save_queue.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/links/ticketed_requests.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/party_senders.h"

namespace
{
// The login link's loss, not a shutdown, marked the server as closing.
bool gClosingForLoginLoss = false;
// The stop shut the links' sending sides: a close is the service's confirmation, and nothing connects again.
bool gLinksFinishing = false;

#pragma pack(push, 1)
// The friend-state notice to a user (C1 0E C4); a zero name with state 0xFC: the friend service is down.
struct FriendStateNotice
{
    PBMSG_HEAD h;
    char name[10];
    uint8_t state;
};
#pragma pack(pop)
static_assert(sizeof(FriendStateNotice) == 14);
constexpr uint8_t kFriendServiceDown = 0xFC;

// What differs between the three links on a connect: port, notice message, dispatcher, log-in message and
// log lines; and the address each was last asked to connect to.
struct LinkPlan
{
    enum Finish
    {
        NotShut,
        Shut,      // waiting for the service's close
        Confirmed, // the service closed its side
    };
    wsPellamCli& link;
    int (*port)();
    uint32_t message;
    void (*core)(uint8_t headCode, const uint8_t* frame, int size);
    void (*logInSend)();
    bool& loggedIn;
    const char* connectedLine; // the address, then the port
    const char* failedLine;
    std::string address;
    Finish finish = NotShut;
};

LinkPlan gPellamPlan{wsPellamLink,
                     [] { return static_cast<int>(gConfigread.PellamPort); },
                     WM_PELLAM_LINK,
                     PellamProtocolCore,
                     PellamServerLoginSend,
                     gPellamLoggedIn,
                     "Pellam Connected (%s)",
                     "Pellam connect fail IP [ %s ] PORT [ %d ]",
                     {}};
LinkPlan gKestrinPlan{wsKestrinLink,
                      [] { return static_cast<int>(gConfigread.KestrinPort); },
                      WM_KS_LINK,
                      KsProtocolCore,
                      KsServerLoginSend,
                      gKestrinLoggedIn,
                      "Kestrin connect IP [ %s ] PORT [ %d ]",
                      "Kestrin connect fail IP [ %s ] PORT [ %d ]",
                      {}};
LinkPlan gQuorinPlan{wsQuorinLink,
                     [] { return static_cast<int>(gConfigread.QuorinPort); },
                     WM_QUORIN_LINK,
                     QuorinProtocolCore,
                     QuorinServerLoginSend,
                     gQuorinLoggedIn,
                     "ExKestrin connect IP [ %s ] PORT [ %d ]",
                     "ExKestrin connect fail IP [ %s ] PORT [ %d ]",
                     {}};

// Opens the link's socket on the main window and starts its connect: true when it is up, connecting or
// started. The outcome comes as the link's connect notice.
bool ConnectLink(LinkPlan& plan, const char* address)
{
    if (plan.link.IsUp() || plan.link.IsConnecting())
        return true;
    if (gLinksFinishing)
        return false;
    plan.address = address != nullptr ? address : "";
    plan.link.CreateSocket(MainWindow());
    plan.link.SetProtocolCore(plan.core);
    if (plan.link.Connect(address, static_cast<uint16_t>(plan.port()), plan.message))
        return true;
    gLog.LogAdd(plan.failedLine, plan.address.c_str(), plan.port());
    return false;
}

// The connect notice: a link that came up sends its log-in message first.
void LinkConnected(LinkPlan& plan, bool connected)
{
    if (connected)
    {
        plan.loggedIn = false;
        plan.logInSend();
        gLog.LogAdd(plan.connectedLine, plan.address.c_str(), plan.port());
    }
    else
    {
        gLog.LogAdd(plan.failedLine, plan.address.c_str(), plan.port());
    }
    gMomentLinkConnectDone.Raise(plan.link, connected);
}

// Read and write notices are the same on every link; the connect and close notices run the link's own.
void LinkEvent(LinkPlan& plan, intptr_t notice, void (*closed)())
{
    wsPellamCli& link = plan.link;
    switch (NoticeEvent(notice))
    {
    case FD_CONNECT:
        // A notice that comes after the link was closed again counts as a failed connect.
        LinkConnected(plan, NoticeError(notice) == 0 && link.IsUp() == 1);
        break;
    case FD_READ:
        link.RecvData();
        break;
    case FD_WRITE:
        link.FlushSendQueue();
        break;
    case FD_CLOSE:
        link.DispatchHeld(); // what the service sent before its close still counts
        closed();
        break;
    default:
        break;
    }
}

// A link the stop shut closed from the service's side: what went out on it ran there.
bool FinishedLinkClosed(LinkPlan& plan, const char* service)
{
    if (!gLinksFinishing)
        return false;
    plan.link.CloseSocket();
    plan.loggedIn = false;
    if (plan.finish == LinkPlan::Shut)
    {
        plan.finish = LinkPlan::Confirmed;
        gLog.LogAdd("[Stop] the %s closed the link: it ran all that was sent on it", service);
    }
    return true;
}

void PellamLinkClosed()
{
    if (FinishedLinkClosed(gPellamPlan, "login service"))
        return;
    gLog.LogAddColor(LOG_RED, "Valdor closed because Authentication server is closed.");
    const bool wasOpen = gServerClosing.load() == 0;
    gObjDisconnectAllUsers();
    if (wasOpen)
        gClosingForLoginLoss = true;
    wsPellamLink.CloseSocket();
    gPellamLoggedIn = false;
    LogOutHoldLoginLinkClosed();
}

void KestrinLinkClosed()
{
    if (FinishedLinkClosed(gKestrinPlan, "storage service"))
        return;
    wsKestrinLink.CloseSocket();
    gKestrinLoggedIn = false;
    ClearStorageTickets();
    KestrinSaveQueueLinkClosed();
    gLog.LogAddColor(LOG_RED, "Valdor closed because Kestrin is closed.");
    MapServerMoveSavesLinkClosed();
}

// A playing user loses what the extended storage service kept for him: the friend list and the matching.
void QuorinLinkLostForUser(int index)
{
    FriendStateNotice notice{};
    notice.h.set(0xC4, sizeof(notice));
    notice.state = kFriendServiceDown;
    ClientPacketSend(index, &notice, sizeof(notice));
    gObj[index].FriendListState = 1;
    USER_DATA* user = gObj[index].lpUserData;
    if (user == nullptr)
        return;
    if (user->PartyMatchingRegistered == 1)
    {
        if (gObj[index].PartyNumber < 0)
        {
            static const uint8_t kMatchingEnded[4] = {0xC1, 0x04, 0x43, 0x01};
            ClientPacketSend(index, kMatchingEnded, sizeof(kMatchingEnded));
        }
        else
        {
            GCPartyListSend(index);
        }
    }
    user->PartyMatchingNumber = -1;
    user->PartyMatchingRegistered = 0;
    user->PartyMatchingLeader = 0;
    user->PartyMatchingCount = 0;
    user->GuildMatchingState = 0;
}

void QuorinLinkClosed()
{
    if (FinishedLinkClosed(gQuorinPlan, "extended storage service"))
        return;
    gLog.LogAddColor(LOG_RED, "Valdor closed because Kestrin is closed.");
    wsQuorinLink.CloseSocket();
    gQuorinLoggedIn = false;
    QuorinSaveQueueLinkClosed();
    if (gObj != nullptr)
    {
        for (int index = 0; index < ObjectTableCount(); ++index)
        {
            const OBJECT_DATA& obj = gObj[index];
            if (obj.Type == OBJ_USER && obj.Connected == PLAYER_PLAYING && obj.CloseCount <= 0)
                QuorinLinkLostForUser(index);
        }
    }
    gLog.LogAdd("Error-L1 : Fennick Down (State Send Ok)");
    gLog.LogAddColor(LOG_RED, "Error-L1 : Fennick Down (State Send Ok)");
}

// A service's log-in answer accepted this server.
void ServiceLoginAccepted(int32_t& accepted)
{
    ++AuthenticatedServiceCount;
    accepted = 1;
    if (MainLoop* window = MainWindow())
        window->SendMessage(WM_SERVICE_LOGIN);
}
} // namespace

bool ConnectPellamLink(const char* address)
{
    return ConnectLink(gPellamPlan, address);
}

bool ConnectKsLink(const char* address)
{
    // The period-item records are stored through this link; their requests wait with the saves.
    gPeriodItemEx.SetStorageSender([](const void* frame, int length) { return KestrinSaveSend(frame, length, ""); });
    return ConnectLink(gKestrinPlan, address);
}

bool ConnectQuorinLink(const char* address)
{
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
        return true;
    return ConnectLink(gQuorinPlan, address);
}

void OnPellamLinkEvent(intptr_t notice)
{
    LinkEvent(gPellamPlan, notice, PellamLinkClosed);
}

void OnKsLinkEvent(intptr_t notice)
{
    LinkEvent(gKestrinPlan, notice, KestrinLinkClosed);
    // Saves that waited for room in the send queue follow what it just took.
    if (NoticeEvent(notice) == FD_WRITE)
        KestrinSaveQueueFlush();
}

void OnQuorinLinkEvent(intptr_t notice)
{
    LinkEvent(gQuorinPlan, notice, QuorinLinkClosed);
    if (NoticeEvent(notice) == FD_WRITE)
        QuorinSaveQueueFlush();
}

void PellamLoginAccepted()
{
    gPellamLoggedIn = true;
    if (gClosingForLoginLoss)
    {
        // The loss of the login service disconnected everyone and stopped the accept, the per-second pass
        // and the status datagram; with the service back the server takes players again.
        gClosingForLoginLoss = false;
        gServerClosing = 0;
        if (gUdpSoc.HasSocket())
        {
            StatusBeaconStop();
            StatusBeaconStart(gUdpSoc);
        }
        gLog.LogAddColor(LOG_ORANGE, "[Pellam] the login service accepted this server again: players may connect");
    }
    ServiceLoginAccepted(PellamAuthenticated);
}

void KestrinLoginAccepted()
{
    gKestrinLoggedIn = true;
    ServiceLoginAccepted(KestrinAuthenticated);
    KestrinSaveQueueFlush();
}

void QuorinLoginAccepted()
{
    gQuorinLoggedIn = true;
    QuorinSaveQueueFlush();
}

void CloseServiceLinks()
{
    wsPellamLink.CloseSocket();
    wsKestrinLink.CloseSocket();
    wsQuorinLink.CloseSocket();
    gPellamLoggedIn = false;
    gKestrinLoggedIn = false;
    gQuorinLoggedIn = false;
}

void ServiceLinksBeginStop()
{
    gClosingForLoginLoss = false;
}

size_t ServiceLinkBacklog()
{
    size_t bytes = KestrinSaveQueueBytes();
    for (const wsPellamCli* link : {&wsPellamLink, &wsKestrinLink, &wsQuorinLink})
        bytes += static_cast<size_t>(link->QueuedBytes());
    return bytes;
}

namespace
{
void ShutLink(LinkPlan& plan)
{
    if (plan.link.IsConnecting())
        plan.link.CloseSocket();
    else if (plan.link.ShutdownSend())
        plan.finish = LinkPlan::Shut;
}
} // namespace

void FinishServiceLinks()
{
    gLinksFinishing = true;
    ShutLink(gKestrinPlan);
    ShutLink(gQuorinPlan);
}

void FinishLoginLink()
{
    ShutLink(gPellamPlan);
}

ServiceLinksFinish ServiceLinksFinishState()
{
    ServiceLinksFinish state;
    for (const LinkPlan* plan : {&gPellamPlan, &gKestrinPlan, &gQuorinPlan})
    {
        if (plan->finish != LinkPlan::Shut)
            continue;
        // A link closed on our side (a send or receive error) gets no close from its service any more.
        if (plan->link.IsUp())
            ++state.waiting;
        else
            ++state.lost;
        if (plan == &gKestrinPlan)
            state.storageWaiting = plan->link.IsUp();
    }
    return state;
}
