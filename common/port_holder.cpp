#include "common/port_holder.h"

#include "platform/format.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

PortHolder PortHolderOf(uint16_t port)
{
    PortHolder holder = PortHolder::Nobody;
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"})
    {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line); // the heading
        while (std::getline(in, line))
        {
            // "sl local_address rem_address st ...": the local address ends in ":PORT" in hex, st 0A is a listener.
            std::istringstream fields(line);
            std::string number, local, remote, state;
            if (!(fields >> number >> local >> remote >> state))
                continue;
            const size_t colon = local.rfind(':');
            if (colon == std::string::npos || std::strtoul(local.c_str() + colon + 1, nullptr, 16) != port)
                continue;
            if (state == "0A")
                return PortHolder::Listener;
            holder = PortHolder::Connections;
        }
    }
    return holder;
}

std::string BindFailureLine(uint16_t port, const char* what, int error, const std::string& reason)
{
    if (error != EADDRINUSE)
        return platform::StringPrintf("Port %u of %s cannot be bound (%s)", port, what, reason.c_str());
    const char* holder = "a socket of another program";
    switch (PortHolderOf(port))
    {
    case PortHolder::Listener:
        holder = "another program that listens on it";
        break;
    case PortHolder::Connections:
        holder = "an outgoing connection";
        break;
    case PortHolder::Nobody:
        break;
    }
    return platform::StringPrintf("Port %u of %s is held by %s (%s)", port, what, holder, reason.c_str());
}
