#pragma once
// Who holds a TCP port that a listener could not take, and the line that says so: the first line of every program's
// bind failure, so that the operator reads the port and its holder before anything else.
#include <cstdint>
#include <string>

// Who holds a TCP port, from /proc/net/tcp and tcp6: a listener wins over connections.
enum class PortHolder
{
    Nobody,
    Connections,
    Listener,
};
PortHolder PortHolderOf(uint16_t port);

// "Port N of WHAT is held by ... (REASON)" when the bind failed with EADDRINUSE, "Port N of WHAT cannot be bound
// (REASON)" for any other error.
std::string BindFailureLine(uint16_t port, const char* what, int error, const std::string& reason);
