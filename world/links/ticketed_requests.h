#pragma once
// Requests of a user slot whose answer comes back from a login or storage service, tagged with the connection
// (the client engine's generation) they came from. The answer names only the slot and the account, and the slot
// may hold a new connection by the time it comes: the ticket tells whose answer it is. Window thread, world lock.
#include <cstdint>
#include <string_view>

enum class AnswerKind : uint8_t
{
    Login,         // the account check of a log-in
    MapServerAuth, // the admission of a user moving in from another world server
};

enum class AnswerOwner : uint8_t
{
    Current, // asked by the slot's connection of now
    Gone,    // asked by a connection that has closed since
    Nobody,  // no request of the slot for that account is waiting
};

// Before the request goes out.
void IssueAnswerTicket(AnswerKind kind, int index, std::string_view account);
// Takes the oldest waiting ticket of the slot for the account.
AnswerOwner TakeAnswerTicket(AnswerKind kind, int index, std::string_view account);
// Tests only.
void ClearAnswerTickets();
