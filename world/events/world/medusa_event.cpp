#include "world/events/world/medusa_event.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/base/config_read.h"
#include "world/monsters/monster_bosses.h"
#include "world/data/object_table.h"

#include <pugixml.hpp>

namespace
{
constexpr int kMap = 56;
constexpr int kBossClass = 561;
constexpr BossRespawnConstants kConstants{EVENT_SWITCH_MEDUSA,
                                      790,
                                      791,
                                      "[Medusa Event]",
                                      "[Medusa Event][MedusaBossInit] Create Boss..",
                                      "[Medusa Event][SetMedusaRegenTime] Regen successfull..",
                                      nullptr};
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

CMedusaEvent g_MedusaEvent;

CMedusaEvent::CMedusaEvent() : BossRespawnEvent(kConstants)
{
}

void CMedusaEvent::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "[Medusa Event] Script file Load failed. (%s) (%s)"))
        return;
    LoadCommon(doc.child("MedusaEvent"));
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

void MedusaOnDeathMessage(MonsterDeathMessage& message)
{
    if (message.monster.Class == MEDUSA_CLASS)
        g_MedusaEvent.SetMedusaRegenTime();
}
