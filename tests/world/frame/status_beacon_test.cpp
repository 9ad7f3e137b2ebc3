// The status datagram: its 14 bytes from the current values, before and after the client port opens.
#include "common/yx_udp.h"
#include "world/base/config_read.h"
#include "world/objects/status_beacon.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <vector>

namespace
{
using Bytes = std::vector<uint8_t>;

// A loopback datagram receiver on a free port.
class Receiver
{
public:
    Receiver()
    {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t length = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &length);
        port_ = ntohs(a.sin_port);
    }
    ~Receiver() { ::close(fd_); }
    uint16_t Port() const { return port_; }
    std::optional<Bytes> Next(int timeoutMs = 3000)
    {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) <= 0)
            return std::nullopt;
        uint8_t buffer[64];
        const ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
        if (n < 0)
            return std::nullopt;
        return Bytes(buffer, buffer + n);
    }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

class StatusBeaconTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        savedCode_ = gConfigread.ServerCode;
        gConfigread.ServerCode = 0x0102;
        gConfigread.PlayerCount = 50;
        gConfigread.NonPK = 0;
        gServerClosing = 0;
        ClientPortOpen = 0;
        ConnectedUserCount = 0;
    }
    void TearDown() override
    {
        StatusBeaconStop();
        gServerClosing = 0;
        ClientPortOpen = 0;
        ConnectedUserCount = 0;
        gConfigread.ServerCode = savedCode_;
    }
    int32_t savedCode_ = 0;
};
} // namespace

TEST_F(StatusBeaconTest, LoadByteTable)
{
    struct Case
    {
        int32_t open, users, players;
        uint8_t load;
    };
    const Case cases[] = {
        {1, 25, 50, 50}, {1, 0, 50, 0}, {0, 25, 50, 0x80}, {1, 50, 50, 100},
        {1, 7, 0, 0}, // no slots: no division
        {1, 600, 100, 0x58}, // 600 %: the low byte
    };
    for (const Case& c : cases)
    {
        ClientPortOpen = c.open;
        ConnectedUserCount = c.users;
        gConfigread.PlayerCount = c.players;
        EXPECT_EQ(BuildServerStatusPacket().LoadPercent, c.load) << c.open << " " << c.users << " " << c.players;
    }
}

TEST_F(StatusBeaconTest, SendsTheFourteenBytesBeforeAndAfterThePortOpens)
{
    Receiver receiver;
    YxUdp udp;
    ASSERT_TRUE(udp.CreateSocket());
    ASSERT_TRUE(udp.SetTarget("127.0.0.1", receiver.Port()));
    ConnectedUserCount = 25;
    gConfigread.NonPK = 1;
    ASSERT_TRUE(StatusBeaconStart(udp));

    const auto before = receiver.Next();
    ASSERT_TRUE(before);
    const Bytes closed = {0xC1, 14, 0x01, 0, 0x02, 0x01, 0x80, 0x01, 25, 0, 0, 0, 50, 0};
    EXPECT_EQ(*before, closed);

    ClientPortOpen = 1;
    std::optional<Bytes> after;
    do
        after = receiver.Next();
    while (after && (*after)[6] == 0x80);
    ASSERT_TRUE(after);
    const Bytes open = {0xC1, 14, 0x01, 0, 0x02, 0x01, 50, 0x01, 25, 0, 0, 0, 50, 0};
    EXPECT_EQ(*after, open);
}

TEST_F(StatusBeaconTest, TheDatagramOfTheOpenPortGoesAtOnce)
{
    Receiver receiver;
    YxUdp udp;
    ASSERT_TRUE(udp.CreateSocket());
    ASSERT_TRUE(udp.SetTarget("127.0.0.1", receiver.Port()));
    ASSERT_TRUE(StatusBeaconStart(udp));
    const auto closed = receiver.Next();
    ASSERT_TRUE(closed);
    EXPECT_EQ((*closed)[6], 0x80);

    // Well within the second until the next one.
    ClientPortOpen = 1;
    StatusBeaconSendNow();
    const auto open = receiver.Next(400);
    ASSERT_TRUE(open);
    EXPECT_EQ((*open)[6], 0);
}

TEST_F(StatusBeaconTest, StopsOnceTheServerCloses)
{
    Receiver receiver;
    YxUdp udp;
    ASSERT_TRUE(udp.CreateSocket());
    ASSERT_TRUE(udp.SetTarget("127.0.0.1", receiver.Port()));
    gServerClosing = 1;
    ASSERT_TRUE(StatusBeaconStart(udp));
    EXPECT_FALSE(receiver.Next(1500));
}
