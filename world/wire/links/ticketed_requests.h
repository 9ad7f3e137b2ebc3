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

// The storage-service requests whose answers are handed to the asking user's connection, found by their head
// (and sub) code, with the offset of the slot's index in the request and in each answer. A request takes a ticket
// as it goes out on the storage link; its last answer takes the ticket back, answers before it look at it, and
// answers that follow the last (the option data after a character) belong to whoever the last one reached. The
// storage service answers the requests of one kind in their order, so a slot's oldest ticket of the kind is the
// answer's. Any thread; the tickets have a lock of their own.
enum class StorageAnswerRole : uint8_t
{
    Before, // more answers of the request follow
    Last,   // the request's last answer
    After,  // follows the last answer
};

struct StorageAnswerRoute
{
    uint8_t head;
    int16_t sub;     // -1: none (else byte 3 of a C1 frame, byte 4 of a C2 frame)
    uint16_t indexAt; // a 16-bit index
    StorageAnswerRole role;
};

struct StorageRequestKind
{
    const char* name;
    uint8_t head;
    int16_t sub;
    uint16_t indexAt;
    StorageAnswerRoute answers[3];
    int answerCount;
};

const StorageRequestKind* StorageRequestKinds(int& count);
// The storage link is about to send the frame, or did not send it after all.
void NoteStorageRequest(const uint8_t* frame, int size);
void WithdrawStorageRequest(const uint8_t* frame, int size);
// False when the answer's asking connection has gone (logged): the answer reaches no one.
bool StorageAnswerReachesAsker(const uint8_t* frame, int size);
// The storage link closed: what it was asked is not answered any more.
void ClearStorageTickets();
