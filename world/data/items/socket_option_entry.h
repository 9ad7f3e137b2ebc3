#pragma once
// One entry of a user's socket option list: the socket option block of the object record holds 44 of them.
#include <cstdint>

constexpr int MAX_SOCKET_OPTION_ENTRY = 44;

struct SocketOptionEntry
{
    uint16_t Kind = 255; // 255 free
    uint8_t ValueType = 0;
    uint16_t ValueSum = 0;
    uint8_t Count = 0;
};
