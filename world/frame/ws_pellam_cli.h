#pragma once
// One TCP link of the world server to a service: an 819200-byte send queue for what the socket could not
// take at once, an 819200-byte receive buffer cut into C1/C2 frames handed to the link's dispatcher.
// Notices (read, write, close) arrive as window messages on the window thread.
#include "world/frame/my_winsock_base.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class wsPellamCli : public MyWinsockBase
{
public:
    static constexpr int kBufferSize = 819200;
    using Dispatcher = std::function<void(uint8_t headCode, const uint8_t* frame, int size)>;

    wsPellamCli();
    ~wsPellamCli() override;

    void SetProtocolCore(Dispatcher dispatcher);
    // Connects the socket made by CreateSocket; its notices come as message id (wParam the socket,
    // lParam the event).
    bool Connect(const char* host, uint16_t port, uint32_t messageId);
    // Any thread.
    bool SendPacket(const void* frame, int length);
    // On a write notice.
    bool FlushSendQueue();
    // On a read notice: 1 for a receive failure or a closed peer, 3 while fewer than 3 bytes are held,
    // 0 otherwise.
    int RecvData();

    int QueuedBytes() const;
    int HeldBytes() const;

private:
    void ArmRead();
    void ArmWrite();
    void PostNotice(intptr_t event);
    bool QueueRest(const uint8_t* rest, int left, int sent);

    std::vector<uint8_t> sendQueue_;
    int sendLength_ = 0;
    std::vector<uint8_t> recvBuffer_;
    int recvHeld_ = 0;
    Dispatcher dispatcher_;
    uint32_t messageId_ = 0;
    // The socket generation a wait is armed for; a closed socket's waits do not count.
    uint64_t readArmedFor_ = UINT64_MAX;
    uint64_t writeArmedFor_ = UINT64_MAX;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
