#include "world/wire/links/log_out_hold.h"

#include "common/log.h"
#include "world/wire/links/character_messages.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/service_link_sockets.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <iterator>
#include <string>
#include <vector>

namespace PL = PellamLoginMsg;
namespace KM = KsCharacterLinkMsg;

namespace
{
struct HeldLogOut
{
    uint32_t ticket = 0; // of the confirmation on its way; 0: none is (the storage link is not ready)
    PL::GJUserClose message{};
    std::vector<PL::GJAccountRequest> logIns; // of the account on this server, to follow the log-out
};

std::deque<HeldLogOut> gHeld;
uint32_t gLastTicket = 0;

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

// The held log-out after it.
std::deque<HeldLogOut>::iterator Release(std::deque<HeldLogOut>::iterator held)
{
    wsPellamLink.SendPacket(&held->message, sizeof(held->message));
    SendLogIns(*held);
    return gHeld.erase(held);
}

// Behind the saves sent before it; false when the save queue could not keep it.
bool SendConfirmation(HeldLogOut& held)
{
    KM::SavesConfirm m{};
    m.h.set(KM::kSavesConfirm, sizeof(m));
    std::memcpy(m.account, held.message.account, sizeof(m.account));
    if (++gLastTicket == 0)
        ++gLastTicket;
    m.ticket = gLastTicket;
    if (!KestrinAfterSavesSend(&m, sizeof(m)))
        return false;
    held.ticket = m.ticket;
    return true;
}

// A confirmation the save queue cannot keep would hold the account until the link comes again: the saves before it
// are as stored as they will be, and the log-out goes now, as before. The held log-out after it.
std::deque<HeldLogOut>::iterator ConfirmationNotKept(std::deque<HeldLogOut>::iterator held)
{
    gLog.LogAddColor(LOG_RED, "[LogOut] the confirmation of (%s)'s saves was not kept: the log-out goes now",
                     AccountOf(*held).c_str());
    return Release(held);
}
} // namespace

void HoldLogOut(const PL::GJUserClose& message)
{
    if (!PellamLinkReady())
    {
        wsPellamLink.SendPacket(&message, sizeof(message));
        return;
    }
    gHeld.push_back({0, message, {}});
    if (!KestrinLinkReady())
    {
        gLog.LogAddColor(LOG_ORANGE, "[LogOut] (%s) stays logged in until the storage link is back and its saves are "
                                     "confirmed",
                         AccountOf(gHeld.back()).c_str());
        return;
    }
    if (!SendConfirmation(gHeld.back()))
        ConfirmationNotKept(std::prev(gHeld.end()));
}

void AccountRequestSend(const PL::GJAccountRequest& request, std::string_view account)
{
    if (HeldLogOut* held = LatestOf(account))
        held->logIns.push_back(request);
    else
        wsPellamLink.SendPacket(&request, sizeof(request));
}

void DGSavesConfirmed(const uint8_t* frame, int size)
{
    KM::SavesConfirm answer{};
    std::memcpy(&answer, frame, std::min<size_t>(sizeof(answer), static_cast<size_t>(size)));
    auto held = std::find_if(gHeld.begin(), gHeld.end(),
                             [&](const HeldLogOut& h) { return h.ticket != 0 && h.ticket == answer.ticket; });
    if (held == gHeld.end())
    {
        gLog.LogAdd("[LogOut] a confirmation of saves (%u) was dropped: no log-out waits for it", answer.ticket);
        return;
    }
    Release(held);
}

void LogOutHoldAccountArrived(std::string_view account)
{
    std::erase_if(gHeld, [&](const HeldLogOut& held) {
        if (!PL::SameAccount(AccountOf(held), account))
            return false;
        gLog.LogAdd("[LogOut] the held log-out of (%s) goes unsent: the account arrived here by a move",
                    AccountOf(held).c_str());
        SendLogIns(held);
        return true;
    });
}

void LogOutHoldStorageLinkReady()
{
    for (auto held = gHeld.begin(); held != gHeld.end();)
        held = held->ticket != 0 || SendConfirmation(*held) ? std::next(held) : ConfirmationNotKept(held);
}

void LogOutHoldStorageLinkClosed()
{
    for (HeldLogOut& held : gHeld)
        held.ticket = 0;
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
