#include "world/wire/service_link_sockets.h"

#include "world/wire/links/ticketed_requests.h"

wsPellamCli wsPellamLink;
// Its requests for a user's connection take their tickets as they go out.
wsPellamCli wsKestrinLink{LinkRequestHooks{NoteStorageRequest, WithdrawStorageRequest}};
wsPellamCli wsQuorinLink;

bool gPellamLoggedIn = false;
bool gKestrinLoggedIn = false;
bool gQuorinLoggedIn = false;

namespace
{
std::optional<bool> gKestrinReadyForTest;
} // namespace

bool KestrinLinkReady()
{
    if (gKestrinReadyForTest)
        return *gKestrinReadyForTest;
    return gKestrinLoggedIn && wsKestrinLink.IsUp();
}

void SetKestrinLinkReadyForTest(std::optional<bool> ready)
{
    gKestrinReadyForTest = ready;
}

bool PellamLinkReady()
{
    return gPellamLoggedIn && wsPellamLink.IsUp();
}

bool QuorinLinkReady()
{
    return gQuorinLoggedIn && wsQuorinLink.IsUp();
}
