#include "world/objects/potion_use.h"

#include "platform/ticks.h"
#include "world/base/config_ardo.h"
#include "world/data/items/item.h"
#include "world/data/object_data.h"
#include "world/wire/client/life_mana_senders.h"

#include <algorithm>

bool ApplyPotion(const PotionSettings& settings, OBJECT_DATA& user, int itemCode, uint32_t now,
                 uint32_t& lastPotionTick)
{
    if (settings.CheckAutoPotionHack != 0 &&
        static_cast<uint32_t>(now - lastPotionTick) < static_cast<uint32_t>(settings.CheckAutoPotionHackTolerance))
        return false;
    lastPotionTick = now;

    PotionRates rates = PotionRatesFor(settings, itemCode);
    double maxLife = user.MaxLife + user.AddLife;
    double maxMana = user.MaxMana + user.AddMana;
    int32_t maxShield = user.MaxShield + user.AddShield;
    int32_t maxBP = user.MaxBP + user.AddBP;
    double life = maxLife * rates.Life / 100.0;
    double mana = static_cast<int64_t>(maxMana * rates.Mana / 100.0);
    int64_t shield = static_cast<int64_t>(maxShield) * rates.Shield / 100;

    user.Life = std::min(user.Life + life, maxLife);
    user.Shield = static_cast<int32_t>(std::min<int64_t>(user.Shield + shield, maxShield));
    user.Mana = std::min(user.Mana + mana, maxMana);
    if (user.BP > maxBP)
        user.BP = maxBP;
    return true;
}

bool CConfigArdo::PotionUse(OBJECT_DATA* user, CItem* potion)
{
    if (!user || !potion)
        return false;
    const int index = user->m_Index;
    if (!ApplyPotion(*this, *user, potion->m_Code, GetTickCount(), user->LastPotionTick))
    {
        GCReFillSend(index, static_cast<int>(user->Life), POTION_REFILL_REFUSED, 1, user->Shield);
        return false;
    }
    GCReFillSend(index, static_cast<int>(user->Life), POTION_REFILL_CURRENT, 0, user->Shield);
    GCManaSend(index, static_cast<int>(user->Mana), POTION_REFILL_CURRENT, 0, user->BP);
    return true;
}
