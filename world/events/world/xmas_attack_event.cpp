#include "world/events/world/xmas_attack_event.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/objects/scheduled_event.h"
#include "world/base/config_read.h"
#include "world/data/object_table.h"
#include "world/objects/buff_operations.h"

#include <pugixml.hpp>

#include <cstdlib>

namespace
{
constexpr int kSanta = 476;
constexpr int kElf = 466;
constexpr int kGift = 6722; // 13,66
constexpr uint32_t kZen = 10000;
constexpr int kBuffReach = 10;

const HerdInvasionKind kXMasKind = {"XMasAttack", EVENT_SWITCH_CHRISTMAS_ATTACK, "[XMas Event]", 210, true, 209, -1, true,
                                    "[Event Management] [Start] XMasAttack Event!"};

std::array<std::unique_ptr<MonsterHerd>, 3> XMasHerds()
{
    return {std::make_unique<CXMasMonsterHerd>(), std::make_unique<CXMasMonsterHerd>(),
            std::make_unique<CXMasMonsterHerd>()};
}

// Every playing user on Santa's map closer than ten cells gets the buff.
void BuffAround(const OBJECT_DATA& santa, int buff, int effect1, int value1, int effect2, int value2, int duration)
{
    for (int i = ObjectFirstUserIndex(); i < ObjectTableCount(); ++i)
    {
        OBJECT_DATA& u = gObj[i];
        if (u.Connected == PLAYER_PLAYING && u.Type == OBJ_USER && u.MapNumber == santa.MapNumber &&
            std::abs(u.X - santa.X) < kBuffReach && std::abs(u.Y - santa.Y) < kBuffReach)
            gObjAddBuffEffect(&u, buff, effect1, value1, effect2, value2, duration, 0, -1);
    }
}
} // namespace

CXMasAttackEvent g_XMasAttackEvent;

CXMasAttackEvent::CXMasAttackEvent() : HerdInvasionEvent(kXMasKind, XMasHerds()) {}

void CXMasAttackEvent::ReadExtra(const pugi::xml_node& root)
{
    const pugi::xml_node reward = root.child("Reward");
    DropRate = event_xml::Int(reward, "DropRate");
    SantaBuffDuration = event_xml::Int(reward, "SantaBuffDuration");
    RestBuffDuration = event_xml::Int(reward, "RestBuffDuration");
}

void CXMasMonsterHerd::AttackHook(OBJECT_DATA* member, OBJECT_DATA* target)
{
    RallyOnLeaderAttack(*this, member, target, 135);
}

void CXMasMonsterHerd::MemberDied(OBJECT_DATA* member)
{
    if (member == nullptr)
        return;
    if (member->Class == kSanta)
    {
        const int top = DropForTopDamager(*member, kGift, 0);
        const bool known = top >= 0;
        // Without a player who hurt him the first buff takes the values of the highest levels.
        const int level = known ? gObj[top].Level : 181;
        switch (platform::rand() % 3)
        {
        case 0:
            BuffAround(*member, 91, 2, level > 180 ? 105 : level / 3 + 45, 3, level > 180 ? 86 : level / 5 + 50,
                       g_XMasAttackEvent.SantaBuffDuration);
            break;
        case 1:
            BuffAround(*member, 92, 4, 500, 0, 0, g_XMasAttackEvent.RestBuffDuration);
            break;
        default:
            BuffAround(*member, 93, 5, 500, 0, 0, g_XMasAttackEvent.RestBuffDuration);
            break;
        }
        if (known)
            gLog.LogAdd("[XMas Event] Santa Clause Killed by [%s][%s], MapNumber:%d", gObj[top].AccountID,
                        gObj[top].Name, gObj[top].MapNumber.Value());
    }
    else if (member->Class == kElf)
    {
        if (platform::rand() % 100 < g_XMasAttackEvent.DropRate)
            DropForTopDamager(*member, kGift, 30);
        else
            DropHerdZen(*member, kZen);
    }
}
