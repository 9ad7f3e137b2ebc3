#include "world/wire/links/log_out_hold.h"

#include "common/log.h"
#include "world/wire/links/save_marks.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/service_link_sockets.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

namespace PL = PellamLoginMsg;

namespace
{
struct HeldLogOut
{
    SaveMarks marks;
    PL::GJUserClose message{};
    std::vector<PL::GJAccountRequest> logIns; // of the account on this server, to follow the log-out
};

std::deque<HeldLogOut> gHeld;

std::string AccountOf(const HeldLogOut& held)
{
    return PL::FieldText(held.message.account, PL::kAccountSize);
}

// The latest held log-out of the account, as the login service compares accounts.
HeldLogOut* LatestOf(std::string_view account)
{
    auto found = std::find_if(gHeld.rbegin(), gHeld.rend(),
                              [&](const HeldLogOut& held) { return PL::SameAccount(AccountOf(held), account); });
    return found != gHeld.rend() ? &*found : nullptr;
}

void SendLogIns(const HeldLogOut& held)
{
    for (const PL::GJAccountRequest& request : held.logIns)
        wsPellamLink.SendPacket(&request, sizeof(request));
}
} // namespace

void HoldLogOut(const PL::GJUserClose& message)
{
    if (!PellamLinkReady())
    {
        wsPellamLink.SendPacket(&message, sizeof(message));
        return;
    }
    HeldLogOut held{{}, message, {}};
    const std::string account = AccountOf(held);
    held.marks = SaveMarks::AskFor(account.c_str());
    if (!KestrinLinkReady())
        gLog.LogAddColor(LOG_ORANGE, "[LogOut] (%s) stays logged in until the storage link is back and its saves are "
                                     "confirmed",
                         account.c_str());
    else if (held.marks.gens != 0 && !QuorinLinkReady())
        gLog.LogAddColor(LOG_ORANGE, "[LogOut] (%s) stays logged in until the extended storage link is back and its "
                                     "gens saves are confirmed",
                         account.c_str());
    gHeld.push_back(std::move(held));
}

void AccountRequestSend(const PL::GJAccountRequest& request, std::string_view account)
{
    if (HeldLogOut* held = LatestOf(account))
        held->logIns.push_back(request);
    else
        wsPellamLink.SendPacket(&request, sizeof(request));
}

void LogOutHoldSavesConfirmed()
{
    // Held in the order of their marks: past the first whose storage mark is not reached, none is.
    for (auto held = gHeld.begin(); held != gHeld.end() && KestrinSavesReached(held->marks.storage);)
    {
        if (!held->marks.Reached())
        {
            ++held;
            continue;
        }
        wsPellamLink.SendPacket(&held->message, sizeof(held->message));
        SendLogIns(*held);
        held = gHeld.erase(held);
    }
}

void LogOutHoldAccountStays(std::string_view account, const char* why)
{
    std::erase_if(gHeld, [&](const HeldLogOut& held) {
        if (!PL::SameAccount(AccountOf(held), account))
            return false;
        gLog.LogAdd("[LogOut] the held log-out of (%s) goes unsent: %s", AccountOf(held).c_str(), why);
        SendLogIns(held);
        return true;
    });
}

void LogOutHoldLoginLinkClosed()
{
    if (!gHeld.empty())
        gLog.LogAdd("[LogOut] %zu held log-out(s) dropped: the login service frees this server's accounts with the "
                    "link",
                    gHeld.size());
    gHeld.clear();
}

size_t HeldLogOuts()
{
    return gHeld.size();
}

void ClearHeldLogOuts()
{
    gHeld.clear();
}
