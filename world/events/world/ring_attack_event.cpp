#include "world/events/world/ring_attack_event.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/events/world/scheduled_event.h"
#include "world/frame/config_read.h"
#include "world/frame/language_system.h"
#include "world/items/item_attribute.h"
#include "world/links/item_create.h"
#include "world/monsters/monster_hit_damage.h"
#include "world/objects/map.h"
#include "world/objects/object_table.h"
#include "world/protocol/data_text.h"
#include "world/protocol/notice_senders.h"

namespace
{
constexpr int kWizard = 135;
constexpr int kRingBox = 7181; // 14,13
constexpr int kRing = 6676;    // 13,20
constexpr uint32_t kZen = 10000;
constexpr int kKilledText = 101;

const HerdInvasionKind kRingKind = {"WhiteWizard", EVENT_SWITCH_RING_ATTACK, "[Ring Event]", 102, false, 103, 104,
                                    false, "[Event Management] [Start] RingAttack Event!"};

std::array<std::unique_ptr<MonsterHerd>, 3> RingHerds()
{
    return {std::make_unique<CRingMonsterHerd>(), std::make_unique<CRingMonsterHerd>(),
            std::make_unique<CRingMonsterHerd>()};
}

int KnownCode(int code)
{
    return code >= 0 && code < MAX_ITEM_CODE && ItemAttribute[code].Loaded != 0 ? code : -1;
}
} // namespace

CRingAttackEvent g_RingAttackEvent;

CRingAttackEvent::CRingAttackEvent() : HerdInvasionEvent(kRingKind, RingHerds()) {}

void CRingMonsterHerd::AttackHook(OBJECT_DATA* member, OBJECT_DATA* target)
{
    RallyOnLeaderAttack(*this, member, target, kWizard);
}

void CRingMonsterHerd::MemberDied(OBJECT_DATA* member)
{
    if (member == nullptr)
        return;
    const int top = gObjMonsterGetTopHitDamageUser(member);
    const bool known = gObjIndexInRange(top);
    const auto x = static_cast<uint8_t>(member->X);
    const auto y = static_cast<uint8_t>(member->Y);
    if (member->Class == kWizard)
    {
        ItemCreate(known ? top : member->m_Index, member->MapNumber, x, y, KnownCode(kRingBox), 0, 0, 0, 0, 0,
                   static_cast<int16_t>(known ? top : -1), 0, 0, 0, nullptr, 0);
        if (!known)
            return;
        const OBJECT_DATA& killer = gObj[top];
        GCNoticeSendAll(
            FillDataText(gLanguage.GetText(kKilledText), {killer.Name, gLanguage.GetMapName(member->MapNumber)}).c_str());
        gLog.LogAdd("[Ring Event] White Wizard Killed by [%s][%s], MapNumber:%d", killer.AccountID, killer.Name,
                    killer.MapNumber);
    }
    else if (member->Class == 136 || member->Class == 137)
    {
        if (platform::rand() % 100 > 29)
            MapC[member->MapNumber].PlaceMoney(kZen, x, y);
        else
            ItemCreate(known ? top : member->m_Index, member->MapNumber, x, y, KnownCode(kRing), 0, 30, 0, 0, 0,
                       static_cast<int16_t>(known ? top : -1), 0, 0, 0, nullptr, 0);
    }
}
