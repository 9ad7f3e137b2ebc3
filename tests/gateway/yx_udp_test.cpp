#include "common/server_status_packet.h"
#include "common/yx_udp.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace
{
struct Frame
{
    uint8_t head;
    std::vector<uint8_t> bytes;
    std::string sender;
};

class UdpFramingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(udp_.CreateSocket());
        ASSERT_TRUE(udp_.Bind(0));
        udp_.SetCallback([this](uint8_t head, const uint8_t* frame, int size, const char* sender) {
            frames_.push_back({head, std::vector<uint8_t>(frame, frame + size), sender});
        });
    }
    void Feed(const std::vector<uint8_t>& bytes, const std::string& sender = "10.0.0.1")
    {
        udp_.ProcessDatagram(bytes.data(), static_cast<int>(bytes.size()), sender);
    }

    YxUdp udp_;
    std::vector<Frame> frames_;
};

const std::vector<uint8_t> kStatus = {0xC1, 14, 0x01, 0, 7, 0, 50, 1, 25, 0, 0, 0, 50, 0};

TEST_F(UdpFramingTest, TwoFramesInOneDatagramAreBothHandedOn)
{
    std::vector<uint8_t> two = kStatus;
    two.insert(two.end(), {0xC2, 0x00, 0x05, 0x02, 0xAA});
    Feed(two);
    ASSERT_EQ(frames_.size(), 2u);
    EXPECT_EQ(frames_[0].bytes, kStatus);
    EXPECT_EQ(frames_[0].sender, "10.0.0.1");
    EXPECT_EQ(frames_[1].head, 0x02);
    EXPECT_EQ(udp_.HeldBytes(), 0);
}

TEST_F(UdpFramingTest, BadDatagramsDropEverythingHeld)
{
    const std::vector<std::vector<uint8_t>> bad = {
        {0xC3, 14, 0x01, 0, 7, 0, 50, 1, 25, 0, 0, 0, 50, 0}, // enciphered kinds are not read here
        {0xC1, 0x00, 0x01},
        {0xC1, 0x02, 0x01},
        {0xC2, 0xFF, 0xFF, 0x01}, // could never fit the buffer: it would block the intake
    };
    for (const auto& b : bad)
    {
        Feed(b);
        EXPECT_EQ(udp_.HeldBytes(), 0);
    }
    EXPECT_TRUE(frames_.empty());
    // Bytes after a good frame that make no frame go too.
    std::vector<uint8_t> tail = kStatus;
    tail.insert(tail.end(), {0x55, 0x01, 0x02});
    Feed(tail);
    EXPECT_EQ(frames_.size(), 1u);
    EXPECT_EQ(udp_.HeldBytes(), 0);
}

TEST_F(UdpFramingTest, APartialFrameIsFinishedOnlyByTheSameSender)
{
    std::vector<uint8_t> head(kStatus.begin(), kStatus.begin() + 5);
    std::vector<uint8_t> tail(kStatus.begin() + 5, kStatus.end());
    Feed(head, "10.0.0.1");
    Feed(tail, "10.0.0.1");
    ASSERT_EQ(frames_.size(), 1u);
    EXPECT_EQ(frames_[0].bytes, kStatus);
    // Another sender's bytes never complete a frame begun by someone else.
    Feed(head, "10.0.0.66");
    Feed(kStatus, "10.0.0.1");
    ASSERT_EQ(frames_.size(), 2u);
    EXPECT_EQ(frames_[1].bytes, kStatus);
    EXPECT_EQ(frames_[1].sender, "10.0.0.1");
}

int FreeUdpPort()
{
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

TEST(YxUdpTest, TheSendSideReachesTheReceiveThread)
{
    int port = FreeUdpPort();
    YxUdp receiver;
    ASSERT_TRUE(receiver.CreateSocket());
    ASSERT_TRUE(receiver.Bind(port));
    std::mutex m;
    std::condition_variable cv;
    std::vector<Frame> got;
    receiver.SetCallback([&](uint8_t head, const uint8_t* frame, int size, const char* sender) {
        std::lock_guard lock(m);
        got.push_back({head, std::vector<uint8_t>(frame, frame + size), sender});
        cv.notify_all();
    });
    ASSERT_TRUE(receiver.StartThread());

    YxUdp sender;
    ServerStatusPacket status{};
    EXPECT_FALSE(sender.SendData(&status, sizeof status)); // no socket, no target yet
    ASSERT_TRUE(sender.CreateSocket());
    EXPECT_FALSE(sender.SendData(&status, sizeof status));
    EXPECT_FALSE(sender.SetTarget("no-such-host.invalid", port));
    ASSERT_TRUE(sender.SetTarget("localhost", port));
    status.h.set(SERVER_STATUS_HEADCODE, sizeof status);
    status.ServerCode = 3;
    status.LoadPercent = SERVER_STATUS_LOAD_CLOSED;
    ASSERT_TRUE(sender.SendData(&status, sizeof status));

    std::unique_lock lock(m);
    ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(5), [&] { return !got.empty(); }));
    EXPECT_EQ(got[0].head, SERVER_STATUS_HEADCODE);
    ASSERT_EQ(got[0].bytes.size(), 14u);
    EXPECT_EQ(got[0].bytes[4], 3);
    EXPECT_EQ(got[0].bytes[6], 0x80);
    EXPECT_EQ(got[0].sender, "127.0.0.1");
    lock.unlock();
    // Close ends the thread promptly, with the socket still open.
    receiver.Close();
    EXPECT_TRUE(receiver.HasSocket());
}
}
