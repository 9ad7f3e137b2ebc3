#pragma once
// Where a received client frame goes, as the client engine's reading threads carry it to the dispatch.
#include <cstdint>

struct ProtocolRoute
{
    enum Kind : uint8_t
    {
        Nothing,        // no frame
        TooShort,       // recorded, not dispatched
        Invalid,        // a head without a row
        NoSubCode,      // a head with sub codes, too short to hold one
        UnknownSubCode, // a sub code without a row
        Row,
    };
    Kind kind = Nothing;
    int16_t row = -1;
    int32_t size = 0; // from the frame's own head, never more than the bytes handed in
};
