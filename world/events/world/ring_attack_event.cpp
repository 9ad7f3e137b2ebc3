#include "world/events/world/ring_attack_event.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/objects/scheduled_event.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/data/object_table.h"
#include "world/base/data_text.h"
#include "world/wire/client/notice_senders.h"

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
    if (member->Class == kWizard)
    {
        const int top = DropForTopDamager(*member, kRingBox, 0);
        if (top < 0)
            return;
        const OBJECT_DATA& killer = gObj[top];
        GCNoticeSendAll(
            FillDataText(gLanguage.GetText(kKilledText), {killer.Name, gLanguage.GetMapName(member->MapNumber)}).c_str());
        gLog.LogAdd("[Ring Event] White Wizard Killed by [%s][%s], MapNumber:%d", killer.AccountID, killer.Name,
                    killer.MapNumber.Value());
    }
    else if (member->Class == 136 || member->Class == 137)
    {
        if (platform::rand() % 100 > 29)
            DropHerdZen(*member, kZen);
        else
            DropForTopDamager(*member, kRing, 30);
    }
}
