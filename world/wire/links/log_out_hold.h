#pragma once
// A leave tells the login service that the account is free (GJ 0x05) only once the storage services confirmed every
// save this server sent before it: a confirmation of the storage link (and of the extended storage link, where the
// account has gens saves there not confirmed yet) follows them, and when they came back the log-out goes. Until then
// another world server's log-in of the account is refused as already connected, so that none loads a character as it
// was before its last save; a log-in of the account here waits behind the log-out and follows it on the login link,
// as it did. While a link is down the account stays held: its saves and the confirmation go on the next link. The
// loss of the login link drops what is held: the login service frees this server's accounts with it. Every road that
// frees an account here (log-out, close, kick, stop, the end of an offline shop or levelling, an offline shop's
// takeover from another server) comes here. Window thread, world lock.
#include "storage/core/login_messages.h"

#include <cstddef>
#include <string_view>

// GJ 0x05 of a leave: held until the account's saves are confirmed; sent at once while the login link is not ready.
void HoldLogOut(const PellamLoginMsg::GJUserClose& message);
// GJ 0x01 of a log-in of the account (the request carries it scrambled): sent now, or after the account's log-out.
void AccountRequestSend(const PellamLoginMsg::GJAccountRequest& request, std::string_view account);
// A service confirmed saves: the log-outs whose saves are all confirmed go, in their order.
void LogOutHoldSavesConfirmed();
// The account is in here again (the login service admitted it by a move, or its log-in took the place of its
// offline character): a log-out of it still held would log out the new user, and goes unsent. why ends the line.
void LogOutHoldAccountStays(std::string_view account, const char* why);
// The login link closed: the held log-outs and the log-ins behind them go.
void LogOutHoldLoginLinkClosed();
// The log-outs held (the stop waits for them).
size_t HeldLogOuts();
// Tests.
void ClearHeldLogOuts();
