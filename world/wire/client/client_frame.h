#pragma once
// A received client frame as the fixed record its handler reads: null, with a log line naming the handler,
// when the frame is shorter than the record. Every handler reads its fields through it.
#include "common/log.h"
#include "common/packet_cursor.h"

#include <cstddef>
#include <cstdint>

template <class T>
const T* ClientFrameAs(const uint8_t* packet, int length, int index, const char* handler)
{
    const T* record = packet != nullptr && length > 0 ? FrameAs<T>(packet, static_cast<size_t>(length)) : nullptr;
    if (record == nullptr)
        gLog.LogAddColor(LOG_RED, "error-L2 : [%s] frame of %d bytes is shorter than its %d [%d]", handler, length,
                         static_cast<int>(sizeof(T)), index);
    return record;
}
