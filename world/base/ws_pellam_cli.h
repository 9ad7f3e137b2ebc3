#pragma once
// One TCP link of the world server to a service: an 819200-byte send queue for what the socket could not
// take at once, an 819200-byte receive buffer cut into C1/C2 frames handed to the link's dispatcher.
// Notices (read, write, close) arrive as window messages on the window thread.
#include "world/base/my_winsock_base.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// What the frame cutter of a link found in the bytes it holds.
struct LinkFrameCut
{
    enum Status
    {
        Rest,     // every whole frame taken; what is left starts an incomplete one
        BadHead,  // not a C1/C2 head, or a frame shorter than its head: used is its offset
        ZeroSize, // a size of 0 at offset used
        Stopped,  // the taker stopped the cut
    };
    Status status = Rest;
    int used = 0; // bytes of the whole frames taken
};
using LinkFrameTaker = std::function<bool(uint8_t headCode, const uint8_t* frame, int size)>;
// Cuts the whole C1/C2 frames at the start of data[0, held) and hands each to take (false stops the cut).
LinkFrameCut CutLinkFrames(const uint8_t* data, int held, const LinkFrameTaker& take);

// Told of every frame a link is about to send (outside the link's lock, before its answer can come), and of one
// that then did not go out.
struct LinkRequestHooks
{
    std::function<void(const uint8_t* frame, int length)> sending;
    std::function<void(const uint8_t* frame, int length)> notSent;
};

class wsPellamCli : public MyWinsockBase
{
public:
    static constexpr int kBufferSize = 819200;
    using Dispatcher = std::function<void(uint8_t headCode, const uint8_t* frame, int size)>;

    explicit wsPellamCli(LinkRequestHooks hooks = {});
    ~wsPellamCli() override;

    void SetProtocolCore(Dispatcher dispatcher);
    static constexpr int kConnectTimeoutMs = 8000; // under the 10 s of the retry timer

    // Starts the connect of the socket made by CreateSocket; false when it cannot start. Its notices come
    // as message id (wParam the socket, lParam the event): first FD_CONNECT with the error (0: connected,
    // the link is up), then reads, writes and the close.
    bool Connect(const char* host, uint16_t port, uint32_t messageId);
    // Any thread.
    bool SendPacket(const void* frame, int length);
    // On a write notice.
    bool FlushSendQueue();
    // On a read notice: 1 for a receive failure or a closed peer, 3 while fewer than 3 bytes are held,
    // 0 otherwise. Hands on frames for at most kDispatchSliceMs (the notice holds the world lock): the rest
    // stays held, and a read notice posted at once goes on with it, after what else waits for the lock.
    int RecvData();
    static constexpr int kDispatchSliceMs = 10;
    // On a close notice, before the close: hands on every whole frame still held.
    void DispatchHeld();

    // The time a connect may take before it ends as failed (kConnectTimeoutMs unless set).
    void SetConnectTimeoutMs(int ms);

    int QueuedBytes() const;
    int HeldBytes() const;
    // Shuts the sending side of the socket (the peer reads the end of the stream); reads go on until the peer
    // closes, and a frame sent after it is dropped (the link stays). False when the link is not up.
    bool ShutdownSend();

private:
    bool SendFrame(const void* frame, int length);
    void StartConnect(const boost::asio::ip::tcp::endpoint& endpoint);
    void ConnectDone(int error);
    void ArmRead();
    void ArmWrite();
    void PostNotice(intptr_t event);
    bool QueueRest(const uint8_t* rest, int left, int sent);
    int CutHeld(bool sliced);

    std::vector<uint8_t> sendQueue_;
    int sendLength_ = 0;
    std::vector<uint8_t> recvBuffer_;
    int recvHeld_ = 0;
    bool framesLeft_ = false; // the last cut stopped at its slice's end with whole frames still held
    Dispatcher dispatcher_;
    uint32_t messageId_ = 0;
    int connectTimeoutMs_ = kConnectTimeoutMs;
    bool sendShut_ = false;
    const LinkRequestHooks requestHooks_;
    // The socket generation a wait is armed for; a closed socket's waits do not count.
    uint64_t readArmedFor_ = UINT64_MAX;
    uint64_t writeArmedFor_ = UINT64_MAX;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
