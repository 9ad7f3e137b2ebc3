#include "world/events/world/kundun_event.h"

#include "world/base/config_read.h"
#include "world/monsters/monster_bosses.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"

#include <pugixml.hpp>

namespace
{
constexpr int kMap = 36;
constexpr int kX = 26;
constexpr int kY = 76;
constexpr BossRespawnConstants kConstants{EVENT_SWITCH_KUNDUN,
                                      792,
                                      793,
                                      "[KundunEvent]",
                                      "[KundunEvent][KundunBossInit] Create Boss..",
                                      "[KundunEvent][SetKundunRegenTime] Regen successfull..",
                                      "[KundunEvent][ChkKundunRegen] Successfull.."};
}

CKundunEvent g_KundunEvent;

CKundunEvent::CKundunEvent() : BossRespawnEvent(kConstants)
{
}

void CKundunEvent::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[KundunEvent] Script file Load failed. (%s) (%s)"))
        return;
    const pugi::xml_node root = doc.child("KundunEvent");
    LoadCommon(root);
    LogSaveTime = event_xml::Int(root, "LogSaveTime");
    const pugi::xml_node refill = root.child("KundunRefill");
    HP = event_xml::Int(refill, "HP");
    HPSec = event_xml::Int(refill, "HPSec");
    HPTime = event_xml::Int(refill, "HPTime");
}

void CKundunEvent::SpawnBoss()
{
    if (gObjIndexInRange(ObjectIndex))
        return;
    const int index = PutUpEventObject({kMap, kX, kY, kX, kY, 255, KUNDUN_CLASS});
    if (index >= 0)
        ObjectIndex = index;
}

void CKundunEvent::SendNotice(int kind)
{
    if (kind == 1)
        EventNoticeToAll(792);
    else if (kind == 2)
        EventNoticeToAll(793);
}

std::optional<SecondPassed> KundunOnMonsterSecond(OBJECT_DATA& obj, int index, uint32_t /*now*/)
{
    if (obj.Class == 275)
        KundunHpRefill(index, g_KundunEvent.HPSec);
    return std::nullopt;
}

void KundunOnDeathMessage(MonsterDeathMessage& message)
{
    if (message.monster.Class == KUNDUN_CLASS)
        g_KundunEvent.SetKundunRegenTime();
}
