#include "world/events/world/worm_trainer.h"

#include "common/log.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/data/object_table.h"

#include <pugixml.hpp>

#include <algorithm>

CWormTrainer g_WormTrainer;

namespace
{
constexpr int kDefaultEventTime = 30;
}

void CWormTrainer::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[Worm Trainer] Script file Load failed. (%s) (%s)"))
        return;
    const pugi::xml_node root = doc.child("WormTrainer");
    Schedule.clear();
    Spawns.clear();
    Enable = event_xml::Enabled(root, EVENT_SWITCH_WORM_TRAINER);
    Duration = event_xml::Int(root, "EventTime", kDefaultEventTime);
    Schedule = event_xml::Schedule(root.child("Schedule"), "Time", "[Worm Trainer]");
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Monster"), "Spawn"))
    {
        WormTrainerSpawn s;
        s.MobID = event_xml::Int(row, "MobID");
        s.MapNumber = event_xml::Int(row, "MapNumber");
        s.MobX = event_xml::Int(row, "MobX");
        s.MobY = event_xml::Int(row, "MobY");
        s.LockX = event_xml::Int(row, "LockX");
        s.LockY = event_xml::Int(row, "LockY");
        s.LockX2 = event_xml::Int(row, "LockX2");
        s.LockY2 = event_xml::Int(row, "LockY2");
        Spawns.push_back(s);
    }
}

void CWormTrainer::Init()
{
    InitFrame(EVENT_SWITCH_WORM_TRAINER, [this] { ClearMonsters(); });
}

void CWormTrainer::Run()
{
    RunTwoStateTick(*this);
}

void CWormTrainer::SyncStartTime()
{
    if (!NextStart())
    {
        State = 0;
        return;
    }
    gLog.LogAdd("[Worm Trainer] Sync Start Time. [%d] min remain", SecondsLeft / 60);
}

void CWormTrainer::ProcState_Waiting()
{
    if (SecondsLeft > 0)
        return;
    for (const WormTrainerSpawn& s : Spawns)
        EventNoticeTextToAll(std::string("[Worm Trainer] Appeared in ") + gLanguage.GetMapName(s.MapNumber));
    State = 2;
    SpawnMonsters();
    Arm(Duration * 60);
    gLog.LogAdd("[Worm Trainer] SetState START");
}

void CWormTrainer::ProcState_Running()
{
    if (SecondsLeft > 0)
        return;
    EventNoticeTextToAll("[Worm Trainer] Disappeared!");
    State = 1;
    ClearMonsters();
}

void CWormTrainer::SpawnMonsters()
{
    if (!MonsterIndexes.empty())
        return;
    for (const WormTrainerSpawn& s : Spawns)
    {
        const int index = PutUpEventObject({s.MapNumber, s.MobX, s.MobY, s.MobX, s.MobY, 255, s.MobID});
        if (index < 0)
            return;
        MonsterIndexes.push_back(index);
    }
}

void CWormTrainer::ClearMonsters()
{
    for (HeldObject& index : MonsterIndexes)
        DeleteEventObject(index);
    MonsterIndexes.clear();
    SyncStartTime();
    gLog.LogAdd("[Worm Trainer] SetState EMPTY");
}

bool CWormTrainer::IsProtectedMonster(int monsterClass, int map, int x, int y) const
{
    return std::any_of(Spawns.begin(), Spawns.end(), [&](const WormTrainerSpawn& s) {
        return s.MapNumber == map && s.MobID == monsterClass && x >= s.LockX && x <= s.LockX2 && y >= s.LockY &&
               y <= s.LockY2;
    });
}
