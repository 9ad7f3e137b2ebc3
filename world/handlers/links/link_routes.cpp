#include "world/handlers/links/link_routes.h"

#include "common/log.h"

#include <string>

namespace
{
LinkRouteProbe gProbe;

// The sub code a row reads, or -1 when the row does not apply to this kind of frame.
int SubCodeOf(const LinkRoute& route, const uint8_t* frame)
{
    switch (route.at)
    {
    case SubAt::None:
        return 0;
    case SubAt::Byte3:
        return frame[3];
    case SubAt::ByFrame:
        return IsC1Frame(frame) ? frame[3] : frame[4];
    case SubAt::C1Byte3:
        return IsC1Frame(frame) ? frame[3] : -1;
    case SubAt::C2Byte4:
        return IsC1Frame(frame) ? -1 : frame[4];
    case SubAt::Byte4:
        return frame[4];
    }
    return -1;
}

// The bytes a row needs before its sub code can be read.
int SubCodeEnd(const LinkRoute& route, const uint8_t* frame)
{
    switch (route.at)
    {
    case SubAt::None:
        return 0;
    case SubAt::Byte3:
        return 4;
    case SubAt::ByFrame:
        return IsC1Frame(frame) ? 4 : 5;
    case SubAt::C1Byte3:
        return IsC1Frame(frame) ? 4 : 0;
    case SubAt::C2Byte4:
        return IsC1Frame(frame) ? 0 : 5;
    case SubAt::Byte4:
        return 5;
    }
    return 0;
}
} // namespace

void LinkRefuseShortFrame(std::string_view link, const char* handler, uint8_t head, int size, int needed)
{
    gLog.LogAddColor(LOG_RED, "error-L2 : [%s] frame 0x%02X (%s) of %d bytes refused, its handler reads %d",
                     std::string(link).c_str(), head, handler, size, needed);
}

const LinkRoute* DispatchLinkFrame(std::string_view link, std::span<const LinkRoute> routes, uint8_t head,
                                   const uint8_t* frame, int size)
{
    if (frame == nullptr)
        return nullptr;
    if (size < kC1Head)
    {
        LinkRefuseShortFrame(link, "frame head", head, size, kC1Head);
        return nullptr;
    }
    for (const LinkRoute& route : routes)
    {
        if (route.head != head)
            continue;
        const int subEnd = SubCodeEnd(route, frame);
        if (subEnd > size)
        {
            LinkRefuseShortFrame(link, route.name, head, size, subEnd);
            return nullptr;
        }
        const int sub = SubCodeOf(route, frame);
        if (route.at != SubAt::None && (sub < route.subLow || sub > route.subHigh))
            continue;
        if (route.handler == nullptr)
            return nullptr;
        if (size < route.minSize)
        {
            LinkRefuseShortFrame(link, route.name, head, size, route.minSize);
            return nullptr;
        }
        if (!route.family && RunLinkProbe(link, route))
            return &route;
        route.handler(frame, size);
        return &route;
    }
    return nullptr;
}

bool RunLinkProbe(std::string_view link, const LinkRoute& route)
{
    return gProbe && gProbe(link, route);
}

void SetLinkRouteProbe(LinkRouteProbe probe)
{
    gProbe = std::move(probe);
}
