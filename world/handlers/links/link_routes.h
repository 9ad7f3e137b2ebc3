#pragma once
// The answer tables of the three service links: the head code and, for families, the sub code choose the
// handler of a received frame. Each row names the bytes its handler reads; a shorter frame is refused with
// an "error-L2" line before any field is read. Frames no row takes are ignored without a line.
#include "world/wire/links/link_frames.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

using LinkHandler = void (*)(const uint8_t* frame, int size);

// A row whose target is a method of one of the world's objects holds that method itself: one that takes the
// frame and its size, or one that the answer only sets off.
template <auto& Object, auto Method>
void AnswerToMember(const uint8_t* frame, int size)
{
    (Object.*Method)(frame, size);
}

template <auto& Object, auto Method>
void AnswerCallsMember(const uint8_t*, int)
{
    (Object.*Method)();
}

// Where a family reads its sub code.
enum class SubAt : uint8_t
{
    None,    // no sub code
    Byte3,   // byte 3 whatever the frame
    ByFrame, // byte 3 of a C1 frame, byte 4 of a C2 frame
    C1Byte3, // byte 3, C1 frames only
    C2Byte4, // byte 4, C2 frames only
    Byte4,   // byte 4 whatever the frame
};

struct LinkRoute
{
    uint8_t head;
    SubAt at;
    uint8_t subLow; // the sub codes subLow..subHigh take this row
    uint8_t subHigh;
    int minSize;         // the bytes the handler reads
    LinkHandler handler; // null: the frame is dropped on purpose
    const char* name;    // the handler's name
    bool family = false; // the handler dispatches again by its own sub codes
};

// Bytes of the smallest frame of each kind: the head alone, the head with a sub code.
constexpr int kC1Head = 3;
constexpr int kC1Sub = 4;
constexpr int kC2Head = 4;
constexpr int kC2Sub = 5;

// The first row that takes the frame, checked against its length and run; null when none takes it (or
// when it was refused as short).
const LinkRoute* DispatchLinkFrame(std::string_view link, std::span<const LinkRoute> routes, uint8_t head,
                                   const uint8_t* frame, int size);

// The "error-L2" refusal of a frame shorter than what its handler reads.
void LinkRefuseShortFrame(std::string_view link, const char* handler, uint8_t head, int size, int needed);

// Tests see each routed frame before its handler; a probe that answers true keeps the handler from running.
using LinkRouteProbe = std::function<bool(std::string_view link, const LinkRoute& route)>;
void SetLinkRouteProbe(LinkRouteProbe probe);
// For a dispatcher's own sub tables: true when a probe took the row (its handler is not to run).
bool RunLinkProbe(std::string_view link, const LinkRoute& route);
