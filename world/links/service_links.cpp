#include "world/links/service_links.h"

#include "common/log.h"
#include "world/frame/config_read.h"
#include "world/frame/main_window.h"

wsPellamCli wsPellamLink;
wsPellamCli wsKestrinLink;
wsPellamCli wsQuorinLink;

namespace
{
// Opens a link's socket on the main window; false when it cannot connect.
bool OpenLink(wsPellamCli& link, const char* address, int port, uint32_t message, wsPellamCli::Dispatcher core)
{
    link.CreateSocket(MainWindow());
    link.SetProtocolCore(std::move(core));
    return link.Connect(address, static_cast<uint16_t>(port), message);
}

void LinkSocketNotice(wsPellamCli& link, intptr_t event)
{
    switch (event & 0xFFFF)
    {
    case FD_READ:
        link.RecvData();
        break;
    case FD_WRITE:
        link.FlushSendQueue();
        break;
    case FD_CLOSE:
        link.CloseSocket();
        break;
    default:
        break;
    }
}
} // namespace

bool PellamLinkConnect(const char* address)
{
    if (wsPellamLink.IsUp())
        return true;
    if (!OpenLink(wsPellamLink, address, gConfigread.PellamPort, WM_PELLAM_LINK, PellamProtocolCore))
        return false;
    // TODO(build): the server registration to the login service (service links).
    gLog.LogAdd("Pellam Connected (%s)", address);
    return true;
}

bool KestrinLinkConnect(const char* address)
{
    if (wsKestrinLink.IsUp())
        return true;
    if (!OpenLink(wsKestrinLink, address, gConfigread.KestrinPort, WM_KS_LINK, KsProtocolCore))
    {
        gLog.LogAdd("Kestrin connect fail IP [ %s ] PORT [ %d ]", address, gConfigread.KestrinPort);
        return false;
    }
    // TODO(build): KsServerLoginSend, the storage log-in (service links).
    gLog.LogAdd("Kestrin connect IP [ %s ] PORT [ %d ]", address, gConfigread.KestrinPort);
    return true;
}

bool QuorinLinkConnect(const char* address)
{
    if (wsQuorinLink.IsUp() || gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
        return true;
    if (!OpenLink(wsQuorinLink, address, gConfigread.QuorinPort, WM_QUORIN_LINK, QuorinProtocolCore))
    {
        gLog.LogAdd("ExKestrin connect fail IP [ %s ] PORT [ %d ]", address, gConfigread.QuorinPort);
        return false;
    }
    // TODO(build): QuorinServerLoginSend, the extended storage log-in (service links).
    gLog.LogAdd("ExKestrin connect IP [ %s ] PORT [ %d ]", address, gConfigread.QuorinPort);
    return true;
}

void PellamLinkSocketNotice(intptr_t event)
{
    // TODO(build): the close notice's log line and gObjDisconnectAllUsers (service links).
    LinkSocketNotice(wsPellamLink, event);
}

void KestrinLinkSocketNotice(intptr_t event)
{
    // TODO(build): the close notice's log line (service links).
    LinkSocketNotice(wsKestrinLink, event);
}

void QuorinLinkSocketNotice(intptr_t event)
{
    // TODO(build): the close notice's log line and the users' friend and matching reset (service links).
    LinkSocketNotice(wsQuorinLink, event);
}

void PellamProtocolCore(uint8_t /*headCode*/, const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the login-service answers, among them the authentication answer that sets
    // PellamAuthenticated, counts AuthenticatedServiceCount and sends message 1029 (service links).
}

void KsProtocolCore(uint8_t /*headCode*/, const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the storage answers, among them the log-in answer that sets KestrinAuthenticated,
    // counts AuthenticatedServiceCount and sends message 1029 (service links).
}

void QuorinProtocolCore(uint8_t /*headCode*/, const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the extended storage answers (service links).
}

void CloseServiceLinks()
{
    wsPellamLink.CloseSocket();
    wsKestrinLink.CloseSocket();
    wsQuorinLink.CloseSocket();
}
