#include "world/events/world/boss_respawn_event.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/data/object_table.h"

#include <pugixml.hpp>

void BossRespawnEvent::LoadCommon(const pugi::xml_node& root)
{
    Enable = event_xml::Enabled(root, constants_->eventSwitch);
    Duration = event_xml::Int(root, "EventTime");
    RespawnDieBossType = event_xml::Int(root, "RespawnDieBossType");
    if (RespawnDieBossType != 0 && RespawnDieBossType != 1)
    {
        gLog.LogAddColor(LOG_RED, "%s RespawnDieBossType %d is neither 0 nor 1: respawn mode taken", constants_->tag,
                         RespawnDieBossType);
        RespawnDieBossType = 1;
    }
    BossRegenTime = event_xml::Int(root, "BossRegenTime");
    Schedule = event_xml::Schedule(root.child("Schedule"), "Time", constants_->tag);
}

void BossRespawnEvent::Init()
{
    InitFrame(constants_->eventSwitch);
}

void BossRespawnEvent::Run()
{
    RunTwoStateTick(*this);
}

void BossRespawnEvent::ProcState_Waiting()
{
    StartWhenDue([this] { EventNoticeToAll(constants_->startNotice); }, [this] { SpawnBoss(); });
}

void BossRespawnEvent::ProcState_Running()
{
    EndWhenDue([this] { EventNoticeToAll(constants_->endNotice); });
}

void BossRespawnEvent::BossInit()
{
    if (!EventSwitchOn(constants_->eventSwitch))
    {
        Enable = 0;
        return;
    }
    if (Enable != 1)
        return;
    SpawnBoss();
    EventNoticeToAll(constants_->startNotice);
    gLog.LogAdd("%s", constants_->initLog);
    RegenPending = 0;
}

void BossRespawnEvent::SetRegenTime()
{
    // In scheduled mode a dead boss stays down until the running state ends.
    if (RespawnDieBossType != 1)
        return;
    DeleteEventObject(ObjectIndex);
    EventNoticeToAll(constants_->endNotice);
    RegenPending = 1;
    DeathTick = GetTickCount();
    gLog.LogAdd("%s", constants_->regenLog);
}

void BossRespawnEvent::CheckRegen()
{
    if (RespawnDieBossType != 1 || Enable != 1 || RegenPending == 0)
        return;
    if (GetTickCount() - DeathTick <= static_cast<uint32_t>(BossRegenTime) * 60000u)
        return;
    BossInit();
    if (constants_->checkLog != nullptr)
        gLog.LogAdd("%s", constants_->checkLog);
}
