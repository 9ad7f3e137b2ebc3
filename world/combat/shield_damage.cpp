// The shield's share of a hit between users.
#include "common/log.h"
#include "world/combat/attack_common.h"
#include "world/combat/dark_spirit.h"
#include "world/base/config_ardo.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/pet_window_senders.h"

#include <algorithm>

using namespace attack;

namespace
{
constexpr int kShieldBrokenEffect = 17;
// Harmony slots: the attacker's shield decrease and shield ignore, the target's shield increase.
constexpr int kSlotShieldDecrease = 8;
constexpr int kSlotShieldIgnore = 9;
constexpr int kSlotShieldIncrease = 18;

bool HidesBrokenShield(int map)
{
    return (map >= 18 && map <= 23) || map == 53 || map == 97;
}
}

int gObjGetShieldDamage(OBJECT_DATA* attacker, OBJECT_DATA* target, int damage)
{
    if (attacker == nullptr || target == nullptr || gConfigArdo.ShieldSystemOn == 0 || damage <= 0 ||
        !BothUsers(*attacker, *target))
        return 0;
    OBJECT_DATA& a = *attacker;
    OBJECT_DATA& t = *target;
    const int decrease = HarmonySlot(a, kSlotShieldDecrease);
    const int increase = HarmonySlot(t, kSlotShieldIncrease);
    const int ignore = HarmonySlot(a, kSlotShieldIgnore);
    int rate = std::clamp(increase - decrease + gConfigArdo.DamageDevideToSD, 0, 100);
    // The target's accessory counter against a shield ignore lowers the ignore chance.
    if (ignore > 0 && RandomBelow(100) < ignore - t.AccessoryBonus172)
        rate = 0;
    if (decrease != 0 || increase != 0 || ignore != 0)
        gLog.LogAdd("[JewelOfHarmony][PvP System] Attacker:[%s][%s]-SD Decrease[%d] SD Ignore[%d] Defender:[%s][%s] SD "
                    "Increase Option[%d] - SD Rate[%d]",
                    a.AccountID, a.Name, decrease, ignore, t.AccountID, t.Name, increase, rate);
    int shield = damage * rate / 100;
    if (t.Shield < shield)
    {
        const int life = damage - t.Shield;
        if (t.Shield > 0 && life > (t.MaxLife + t.AddLife) * 20 / 100 && !HidesBrokenShield(t.MapNumber))
            GCObjectEffectSend(t.m_Index, kShieldBrokenEffect);
        shield = t.Shield;
    }
    return shield;
}
