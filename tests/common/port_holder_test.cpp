// The first line of a bind failure: the port, and who holds it as the system's tables show.
#include "common/port_holder.h"
#include "support/bound_socket.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <string>

TEST(PortHolder, TheLineNamesThePortAndItsHolder)
{
    uint16_t listened = 0, bound = 0;
    const int listener = BoundSocket(SOCK_STREAM, listened);
    const int quiet = BoundSocket(SOCK_STREAM, bound, false);
    ASSERT_GE(listener, 0);
    ASSERT_GE(quiet, 0);
    // A connection to the listener holds a port of its own.
    const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(listened);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
    sockaddr_in from{};
    socklen_t size = sizeof from;
    ASSERT_EQ(::getsockname(client, reinterpret_cast<sockaddr*>(&from), &size), 0);
    const uint16_t connected = ntohs(from.sin_port);

    EXPECT_EQ(PortHolderOf(listened), PortHolder::Listener);
    EXPECT_EQ(PortHolderOf(connected), PortHolder::Connections);
    EXPECT_EQ(PortHolderOf(bound), PortHolder::Nobody) << "a socket that neither listens nor connects is not listed";
    const std::string inUse = "Address already in use";
    const struct
    {
        uint16_t port;
        int error;
        std::string reason;
        std::string line;
    } cases[] = {
        {listened, EADDRINUSE, inUse, "is held by another program that listens on it (" + inUse + ")"},
        {connected, EADDRINUSE, inUse, "is held by an outgoing connection (" + inUse + ")"},
        {bound, EADDRINUSE, inUse, "is held by a socket of another program (" + inUse + ")"},
        {bound, EACCES, "Permission denied", "cannot be bound (Permission denied)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BindFailureLine(c.port, "ST_KESTRIN", c.error, c.reason),
                  "Port " + std::to_string(c.port) + " of ST_KESTRIN " + c.line);
    ::close(client);
    ::close(listener);
    ::close(quiet);
}
