#include "world/events/world/automatic_query.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "world/base/config_read.h"
#include "world/wire/service_link_sockets.h"

#include <pugixml.hpp>

CAutomaticQuery g_AutomaticQuery;

namespace
{
#pragma pack(push, 1)
struct GDAutoQuery // C1 0F 10
{
    PBMSG_HEAD2 h;
    int32_t type;
};
#pragma pack(pop)
static_assert(sizeof(GDAutoQuery) == 8);

constexpr int kRunSeconds = 2;
}

void CAutomaticQuery::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[AutomaticQuery] Script file Load failed. (%s) (%s)"))
        return;
    const pugi::xml_node root = doc.child("AutomaticQuery");
    Enable = event_xml::Enabled(root, EVENT_SWITCH_AUTOMATIC_QUERY);
    QueryType = event_xml::Int(root, "Type");
    Schedule = event_xml::Schedule(root.child("Schedule"), "Time", "[AutomaticQuery]");
}

void CAutomaticQuery::Init()
{
    InitFrame(EVENT_SWITCH_AUTOMATIC_QUERY);
}

void CAutomaticQuery::Run()
{
    RunTwoStateTick(*this);
}

void CAutomaticQuery::ProcState_Waiting()
{
    if (SecondsLeft > 0)
        return;
    gLog.LogAddColor(0x8000, "[AutomaticQuery] It has been executed.");
    GDAutoQuery request{};
    request.h.set(0x0F, 0x10, sizeof(request));
    request.type = QueryType;
    wsKestrinLink.SendPacket(reinterpret_cast<const uint8_t*>(&request), sizeof(request));
    State = 2;
    Arm(kRunSeconds);
}

void CAutomaticQuery::ProcState_Running()
{
    if (SecondsLeft >= 1)
        return;
    gLog.LogAddColor(LOG_RED, "[AutomaticQuery] It has finished running.");
    State = 1;
    SyncStartTime();
}
