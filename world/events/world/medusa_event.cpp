#include "world/events/world/medusa_event.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/frame/config_read.h"
#include "world/objects/object_table.h"

#include <pugixml.hpp>

CMedusaEvent g_MedusaEvent;

namespace
{
constexpr int kMap = 56;
constexpr int kBossClass = 561;
constexpr int kStartNotice = 790;
constexpr int kEndNotice = 791;
constexpr COLORREF kGreen = 0x8000;

struct Place
{
    int x, y, targetX, targetY;
};
constexpr Place kPlaces[] = {
    {50, 103, 57, 114},
    {127, 162, 136, 171},
    {149, 10, 162, 19},
    {178, 114, 184, 129},
};
}

void CMedusaEvent::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[Medusa Event] Script file Load failed. (%s) (%s)"))
        return;
    const pugi::xml_node root = doc.child("MedusaEvent");
    Enable = event_xml::Enabled(root, EVENT_SWITCH_MEDUSA);
    Duration = event_xml::Int(root, "EventTime");
    RespawnDieBossType = event_xml::Int(root, "RespawnDieBossType");
    if (RespawnDieBossType != 0 && RespawnDieBossType != 1)
    {
        gLog.LogAddColor(LOG_RED, "[Medusa Event] RespawnDieBossType %d is neither 0 nor 1: respawn mode taken",
                         RespawnDieBossType);
        RespawnDieBossType = 1;
    }
    BossRegenTime = event_xml::Int(root, "BossRegenTime");
    Schedule = event_xml::Schedule(root.child("Schedule"), "Time", "[Medusa Event]");
}

void CMedusaEvent::Init()
{
    InitFrame(EVENT_SWITCH_MEDUSA);
}

void CMedusaEvent::Run()
{
    RunTwoStateTick(*this);
}

void CMedusaEvent::ProcState_Waiting()
{
    StartWhenDue([] { EventNoticeToAll(kStartNotice); }, [this] { SpawnBoss(); });
}

void CMedusaEvent::ProcState_Running()
{
    EndWhenDue([] { EventNoticeToAll(kEndNotice); });
}

void CMedusaEvent::SpawnBoss()
{
    if (gObjIndexInRange(ObjectIndex))
        return;
    const Place& p = kPlaces[platform::rand() % 4];
    const int index = PutUpEventObject({kMap, p.x, p.y, p.targetX, p.targetY, 2, kBossClass});
    if (index < 0)
        return;
    ObjectIndex = index;
    gLog.LogAddColor(kGreen, "[Medusa Event] Spawned in: Swamp of Calmess(%d , %d, %d, %d)", p.x, p.y, p.targetX,
                     p.targetY);
}

void CMedusaEvent::MedusaBossInit()
{
    if (!EventSwitchOn(EVENT_SWITCH_MEDUSA))
    {
        Enable = 0;
        return;
    }
    if (Enable != 1)
        return;
    SpawnBoss();
    EventNoticeToAll(kStartNotice);
    gLog.LogAdd("[Medusa Event][MedusaBossInit] Create Boss..");
    RegenPending = 0;
}

void CMedusaEvent::SetMedusaRegenTime()
{
    // In scheduled mode a dead boss stays down until the running state ends.
    if (RespawnDieBossType != 1)
        return;
    DeleteEventObject(ObjectIndex);
    EventNoticeToAll(kEndNotice);
    RegenPending = 1;
    DeathTick = GetTickCount();
    gLog.LogAdd("[Medusa Event][SetMedusaRegenTime] Regen successfull..");
}

void CMedusaEvent::CheckRegen()
{
    if (RespawnDieBossType != 1 || Enable != 1 || RegenPending == 0)
        return;
    if (GetTickCount() - DeathTick > static_cast<uint32_t>(BossRegenTime) * 60000u)
        MedusaBossInit();
}
