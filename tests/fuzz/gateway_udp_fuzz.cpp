// The gateway's status intake: datagrams cut into C1/C2 frames, status frames applied to the server
// table when their sender may speak for the server.
// The input is a row of datagrams, each: one byte for the sender (even: the servers' listed address,
// odd: an address the gateway does not know), two bytes of length (high byte first), the datagram.
// A last datagram shorter than its length takes what is left.
#include "tests/fuzz/gateway_harness.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    YxUdp& intake = fuzz::FreshStatusIntake();
    size_t at = 0;
    while (size - at >= 3)
    {
        const char* sender = (data[at] & 1) == 0 ? "127.0.0.1" : "10.9.8.7";
        const size_t length = std::min(static_cast<size_t>(data[at + 1] << 8 | data[at + 2]), size - at - 3);
        at += 3;
        intake.ProcessDatagram(data + at, static_cast<int>(length), sender);
        at += length;
    }
    return 0;
}
