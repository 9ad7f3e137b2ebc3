#pragma once
// A leave tells the login service that the account is free (GJ 0x05) only once the storage service has run the saves
// this server sent before it: a confirmation of our own (C1 0D) follows them on the storage link, and its answer lets
// the log-out go. Until then another world server's log-in of the account is refused as already connected, so that
// none loads a character as it was before its last save; a log-in of the account here waits behind the log-out and
// follows it on the login link, as it did. While the storage link is down the account stays held, and the
// confirmation goes once the link is back. The loss of the login link drops what is held: the login service frees
// this server's accounts with it. Window thread, world lock.
#include "storage/core/login_messages.h"

#include <cstddef>
#include <string_view>

// GJ 0x05 of a leave: held until the account's saves are confirmed; sent at once while the login link is not ready.
void HoldLogOut(const PellamLoginMsg::GJUserClose& message);
// GJ 0x01 of a log-in of the account (the request carries it scrambled): sent now, or after the account's log-out.
void AccountRequestSend(const PellamLoginMsg::GJAccountRequest& request, std::string_view account);
// The storage service's answer to a confirmation (C1 14 0D).
void DGSavesConfirmed(const uint8_t* frame, int size);
// The login service admitted the account here by a move: a log-out of it still held would log out the arriving user,
// and goes.
void LogOutHoldAccountArrived(std::string_view account);
// The storage service accepted the link's log-in: the confirmations that did not go out (or were lost with the link)
// follow the saves that waited.
void LogOutHoldStorageLinkReady();
// The storage link closed: what it was asked is not answered any more.
void LogOutHoldStorageLinkClosed();
// The login link closed: the held log-outs and the log-ins behind them go.
void LogOutHoldLoginLinkClosed();
// The log-outs held (the stop waits for them).
size_t HeldLogOuts();
// Tests.
void ClearHeldLogOuts();
