#include "world/events/world/santa_village.h"

#include "world/objects/object_data.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_table.h"

#include <pugixml.hpp>

CSantaVillage g_SantaVillage;

namespace
{
constexpr int kMap = 62;
constexpr int kNpcClass = 465;
constexpr int kStartNotice = 892;
constexpr int kEndNotice = 893;
constexpr int kLorenciaGate = 17;
}

void CSantaVillage::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[SantaVillage] Script file Load failed. (%s) (%s)"))
        return;
    const pugi::xml_node root = doc.child("SantaVillage");
    Enable = root && event_xml::Flag(root, "Enable") ? 1 : 0;
    Duration = event_xml::Int(root, "NpcTime");
    MoveUserToLorencia = event_xml::Int(root, "MoveUserToLorencia");
    const pugi::xml_node npc = root.child("Npc");
    MinReset = event_xml::Int(npc, "MinReset");
    FirstPrizeMaxCount = event_xml::Int(npc, "FirstPrizeMaxCount");
    SecondPrizeMaxCount = event_xml::Int(npc, "SecondPrizeMaxCount");
    Schedule = event_xml::Schedule(root.child("Schedule"), "Time", "[SantaVillage]");
}

void CSantaVillage::ResetEvent()
{
    InitFrame(-1);
}

void CSantaVillage::Run()
{
    RunTwoStateTick(*this);
}

void CSantaVillage::ProcState_Waiting()
{
    if (SecondsLeft > 0)
        return;
    EventNoticeToAll(kStartNotice);
    State = 2;
    SpawnNpc();
    Arm(Duration * 60);
}

void CSantaVillage::ProcState_Running()
{
    if (SecondsLeft > 0)
        return;
    EventNoticeToAll(kEndNotice);
    if (MoveUserToLorencia == 1)
        for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
            if (gObj[i].MapNumber == kMap && gObj[i].Connected == PLAYER_PLAYING)
                gObjMoveGate(i, kLorenciaGate);
    State = 1;
    DeleteEventObject(ObjectIndex);
    SyncStartTime();
}

void CSantaVillage::SpawnNpc()
{
    if (gObjIndexInRange(ObjectIndex))
        return;
    ObjectIndex = PutUpEventObject({kMap, 230, 39, 230, 39, 1, kNpcClass});
}
