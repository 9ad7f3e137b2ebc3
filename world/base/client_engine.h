#pragma once
// The world server's TCP engine for game clients: one accept thread, worker threads running the socket
// completions. Each user slot has a context with a receive buffer, a send buffer and a second buffer that
// queues frames while a send is in flight. Received bytes are cut into frames, C3/C4 bodies deciphered and
// re-headed, the clients' XOR step undone and the frames counted against the per-second packet limit on the
// receiving thread; then, under the world lock, each frame is handed to ProtocolCore, up to the kick of a
// connection over the limit. A read whose frames the dispatcher would only count takes no world lock.
#include "world/base/client_engine_packet_count.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

constexpr int32_t kClientBufferSize = 32768;
constexpr int32_t kCipherBufferSize = 14048;
constexpr int32_t kMaxClientFrame = 2047; // received frames of 2048 bytes or more are refused
constexpr int32_t kMaxWorkerThreads = 16;

enum ClientIoOperation : int32_t
{
    CLIENT_IO_RECV = 0,
    CLIENT_IO_SEND = 1,
};

struct ClientIoPart
{
    ClientIoPart() : Buffer(static_cast<size_t>(kClientBufferSize)) {}
    std::vector<uint8_t> Buffer;       // kClientBufferSize bytes: held bytes (receive), or the write in flight
    std::vector<uint8_t> SecondBuffer; // send part only: kClientBufferSize bytes of frames not written yet
    int32_t SecondFill = 0;            // bytes waiting in the second buffer
    int32_t Total = 0;                 // bytes of the write in flight
    int32_t Done = 0;                  // bytes already written, or bytes held (receive part)
    int32_t Operation = CLIENT_IO_RECV;
    int32_t Pending = 0;               // 1 while a write is in flight
};

struct ClientSocket;

// One per user slot, made when the slot is first taken and reached through OBJECT_DATA::ConnectionContext.
// Frames are queued under the world lock; the thread that queued them writes each connection's queue in
// one call once it lets the world lock go, so no socket call waits inside the world lock. Frames that a read
// of another connection, or its close, queued (its neighbours' walks and lines, the notice that one left) are
// gathered instead: they go out with the connection's own next answer or pass, at the latest kGatherMs later,
// so that one write carries many.
struct ClientIoContext
{
    ClientIoContext();
    ~ClientIoContext();
    ClientIoContext(const ClientIoContext&) = delete;
    ClientIoContext& operator=(const ClientIoContext&) = delete;

    std::unique_ptr<ClientSocket> SocketHandle;
    int32_t Index = -1;
    ClientIoPart Recv;
    ClientIoPart Send;
    // Guards the receive part: the thread of a receive cuts its frames out under it alone, outside the world
    // lock, and lets it go before taking the world lock for their dispatch; others take it inside the world
    // lock (never the other way round).
    std::mutex RecvLock;
    // Held by the one thread writing the connection's queue, around its send call (which runs without the socket
    // lock), and by whoever closes or replaces the socket, so that no send runs on a descriptor being closed.
    // Taken before the socket lock, after the receive lock.
    std::mutex WriteLock;
    // Guards the send part, the flags below and every call on the socket but the writer's send; taken inside
    // the world lock, or alone by the writes. The fields written under it are also written under the world lock.
    // The thread dispatching a read of this connection keeps it from the read's first answer to the read's end.
    std::mutex SocketLock;
    // Where the next queued frame goes, as last seen: only a hint for reading ahead (ReadAheadClientQueue), stale
    // after a drop or a buffer's release, never dereferenced.
    std::atomic<const uint8_t*> SendTail{nullptr};
    // Completions of an earlier connection of this slot carry an older number and are dropped. Changed under
    // the socket lock and the world lock (an accept: the receive lock too); read by a receive under its lock.
    std::atomic<uint64_t> Generation{0};
    bool SocketValid = false;
    // Set by CloseClient: nothing more is taken in or queued; what is queued goes out, then the sending
    // side is shut (SendShut) and the socket closes when the peer closes or the wait runs out.
    bool Closing = false;
    bool SendShut = false;
    bool WriteListed = false; // on a thread's list of connections to write after the world lock
    bool Gathered = false;    // on the list of connections written at the next gathering write
    bool DropLogged = false;  // a frame for this closing connection was dropped (logged once)
    // The peer has closed (its read ended, or a write failed): what is queued and what comes is dropped
    // without a line, counted in ClientWrites(), until the socket is released.
    bool PeerGone = false;
    bool GoneCounted = false; // something was dropped for it, counted among the connections
    // Frames of the current second against the packet limit; reset at each accept.
    PacketCounter PacketCount;
    uint64_t Writes = 0;      // writes handed to the socket, each with all that was queued before it
};

// How long a closing connection may take to deliver what was queued for it and see the peer close.
constexpr int kCloseDrainMs = 2000;
// The longest a gathered frame waits for its write.
constexpr int kGatherMs = 100;
// A connection whose queue holds this many bytes takes no more gathered frames: its queue goes out when the
// world lock is let go, with room left for what comes meanwhile.
constexpr int32_t kGatherFill = kClientBufferSize / 4;

// Stores the port (0: any free port), starts the accept thread and waits until it listens or gave up;
// false when the port could not be bound or listened on.
bool IocpServerStart(uint16_t port);
// The port the engine listens on, 0 while it does not.
uint16_t IocpServerPort();
// Stops accepting, closes every client socket and ends the threads (shutdown and tests).
void IocpServerStop();

// Sends one frame to the object's connection, any thread. C3/C4 frames are enciphered first.
bool ClientPacketSend(int index, const void* frame, int length);
// A connection to write once the world lock goes, and the engine it was listed under: a stopped engine's
// contexts may be gone.
struct ClientListedWrite
{
    ClientIoContext* ctx;
    uint64_t epoch;
};
// What a pass worker queued for the users of its own slice, side by side with the other slices, while the pass's
// holder keeps the world lock and waits for them; the holder takes it over once they are done.
struct ClientSliceSends
{
    std::vector<ClientListedWrite> listed;
    uint64_t frames = 0;
};
enum class SliceSend
{
    Done,     // queued or refused as ClientPacketSend would
    OnHolder, // left to ClientPacketSend on the holder (it logs, closes, enciphers or is observed), with every
              // later frame of that user
};
// Whether the pass workers may send now: an engine runs and no test observes the frames.
bool ClientSendsInSlices();
// On a pass worker, for a user of its own slice only.
SliceSend ClientPacketSendInSlice(int index, const void* frame, int length, ClientSliceSends& sends);
// On the holder after the slices, under the world lock: their connections are written with this thread's when it
// lets the lock go, their frames counted.
void ClientSliceSendsDone(ClientSliceSends& sends);

// A send to a user reads a few cache lines of his object and of his connection and writes the end of its queue,
// cold when a frame goes to the dozens of users around a walker. A loop over many users names the user
// kSendReadAheadFar sends ahead to the first, the one kSendReadAheadNear ahead to the second and the one
// kSendReadAheadQueue ahead to the third, so that those lines load while it sends. Under the world lock, or on a
// pass worker while its holder waits; an index out of range or without a connection is passed over.
constexpr int kSendReadAheadFar = 8;
constexpr int kSendReadAheadNear = 4;
constexpr int kSendReadAheadQueue = 2;
void ReadAheadClientSend(int index);
void ReadAheadClientConnection(int index);
// The end of the connection's queue, which the frame's copy writes.
void ReadAheadClientQueue(int index);
// indexAt(k): the user the loop sends to at its step k, or -1.
template <class IndexAt> void ReadAheadClientSends(int step, int steps, IndexAt indexAt)
{
    if (step + kSendReadAheadFar < steps)
        ReadAheadClientSend(indexAt(step + kSendReadAheadFar));
    if (step + kSendReadAheadNear < steps)
        ReadAheadClientConnection(indexAt(step + kSendReadAheadNear));
    if (step + kSendReadAheadQueue < steps)
        ReadAheadClientQueue(indexAt(step + kSendReadAheadQueue));
}

// Without the world lock, by a thread that takes it again and again: waits until the receives that wait for the
// lock had it, for at most a close's hold or so.
void LetWaitingReceivesIn();

// Closes a user's connection after what was queued for it went out (at most kCloseDrainMs); the slot is
// freed when the I/O side notices.
void CloseClient(int index);
// True while the connection of the slot is closing: its frames are no longer read or sent.
bool ClientClosing(int index);
// The number of the slot's connection (new at every accept and close); 0 for a slot without a context.
uint64_t ClientConnectionGeneration(int index);
// The I/O side's close, under the world lock.
void CloseClientContext(ClientIoContext* context);
// The connection of a user who went offline (an offline shop, offline levelling): its socket closes once its last
// frames went out, the character stays in the world. The caller sets the offline state first.
void CloseOfflineConnection(int index);
// Cuts the held bytes of the receive part into frames and dispatches them, under the world lock, while no
// receive of the connection is under way; false: close the connection. (The engine's own receives cut the
// frames before they take the world lock.)
bool IocpRecvParse(ClientIoPart* recv, int index);

// The buffers of a context whose connection is gone and whose slot has stayed free go back; the next accept
// on the slot builds them again. Nothing happens while the socket is open or a write is in flight.
void ClientIoReleaseIdleBuffers(ClientIoContext* context);

// The per-second pass's reset of the packet counter of a user slot, whatever its state; takes the world lock.
void ClientPacketCountSecondStep(int index);

// Tests only: while an observer is set, every frame that ClientPacketSend accepts for a user slot goes to
// the observer instead of a connection, and the send reports success. An empty observer ends it.
using ClientPacketObserver = std::function<void(int index, const uint8_t* frame, int length)>;
void SetClientPacketObserverForTest(ClientPacketObserver observer);
