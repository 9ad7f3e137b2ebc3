#pragma once
// The client packet dispatcher: every received client frame, in arrival order, under the world lock,
// reaches its handler through one table of head and sub codes.
#include <cstdint>
#include <span>
#include <vector>

// frame: the received frame (C3/C4 re-headed as C1/C2); length: its size, or the plain length after the
// head for an enciphered one (the dispatcher takes the size from the frame's own head); enciphered: 1 for
// a frame that arrived as C3/C4.
void ProtocolCore(uint8_t headCode, const uint8_t* frame, int length, int index, int enciphered);
// The same for a caller that holds the world lock already (the client engine's receive path).
void ProtocolCoreLocked(uint8_t headCode, const uint8_t* frame, int length, int index, int enciphered);

// Every client handler takes the whole frame, its size and the sender's index, and checks the size itself.
using ClientHandler = void (*)(const uint8_t* packet, int length, int index);

// A row whose target needs no more than the frame or the sender's index holds that target itself, through
// one of these: a function of the index (constants after it), or a frame or index method of a world object.
template <auto Target, auto... After>
void SenderTo(const uint8_t*, int, int index)
{
    Target(index, After...);
}

template <auto& Object, auto Method, auto... After>
void SenderToMember(const uint8_t*, int, int index)
{
    (Object.*Method)(index, After...);
}

template <auto Target, auto... After>
void FrameTo(const uint8_t* packet, int length, int index)
{
    Target(packet, length, index, After...);
}

template <auto& Object, auto Method>
void FrameToMember(const uint8_t* packet, int length, int index)
{
    (Object.*Method)(packet, length, index);
}

// Conditions the dispatcher tests before a row's handler; a failed one drops the frame silently.
enum ClientRowCondition : uint32_t
{
    ROW_ANY = 0,
    ROW_USER = 1u << 0,             // Type 1
    ROW_PLAYING = 1u << 1,          // Connected 3 and Type 1
    ROW_NOT_CLOSING = 1u << 2,      // no close countdown running
    ROW_BYTE4 = 1u << 3,            // byte 4 holds the row's value
    ROW_BATTLEFIELD = 1u << 4,      // ServerType 3
    ROW_NOT_CASTLE_SIEGE = 1u << 5, // ServerType other than 1
    ROW_PAST_LOGIN = 1u << 6,       // Connected above 2
    ROW_IN_PARTY = 1u << 7,         // PartyNumber 0 or more
    ROW_PACKET_TIME = 1u << 8,      // PacketCheckTime passes
};

constexpr int16_t ROW_NO_SUB = -1;

struct ClientPacketRow
{
    uint8_t head = 0;
    int16_t sub = ROW_NO_SUB;
    bool enciphered = false;
    const char* name = "";          // the handler as its owner names it
    uint32_t conditions = ROW_ANY;
    uint8_t byte4 = 0;              // the value ROW_BYTE4 asks for
    ClientHandler handler = nullptr; // null: its owner has not built it yet (the frame is dropped)
    // Also taken from a slot that takes only its leave (kicked, or saved for its server move); that slot's frames
    // of every other row are refused with a line.
    bool leave = false;
};

// The whole table, in head order; the tests walk it.
std::span<const ClientPacketRow> ClientPacketTable();
// The row that a head and sub select, null when there is none.
const ClientPacketRow* FindClientPacketRow(uint8_t head, uint8_t sub);

// Tests only: what reached the entry. Recording starts with the first clear; the server never clears.
struct ProtocolCoreCall
{
    uint8_t headCode = 0;
    int length = 0;
    int index = -1;
    int enciphered = 0;
    std::vector<uint8_t> frame;
};

// Copies of the calls so far (the world lock is taken), and their removal.
std::vector<ProtocolCoreCall> ProtocolCoreRecordedCalls();
void ProtocolCoreClearRecordedCalls();
// Ends the recording (and drops the calls) until the next clear.
void ProtocolCoreStopRecording();
