#include "world/events/world/santa_village.h"

#include "world/data/object_data.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"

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
    Enable = event_xml::Enabled(root, -1);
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
    StartWhenDue([] { EventNoticeToAll(kStartNotice); }, [this] { SpawnNpc(); });
}

void CSantaVillage::ProcState_Running()
{
    EndWhenDue([this] {
        EventNoticeToAll(kEndNotice);
        if (MoveUserToLorencia == 1)
            for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < ObjectTableCount(); ++i)
                if (gObj[i].MapNumber == kMap && gObj[i].Connected == PLAYER_PLAYING)
                    gObjMoveGate(i, kLorenciaGate);
    });
}

void CSantaVillage::SpawnNpc()
{
    if (gObjIndexInRange(ObjectIndex))
        return;
    ObjectIndex = PutUpEventObject({kMap, 230, 39, 230, 39, 1, kNpcClass});
}
