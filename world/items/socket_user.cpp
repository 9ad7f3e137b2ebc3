// The OBJECT_DATA entry points of the socket application (the bodies are in socket_option_apply.h).
#include "world/items/socket_option.h"
#include "world/items/socket_option_apply.h"
#include "world/objects/object_data.h"

// TODO(build): each body below becomes one call of socket_apply with *lpObj once the object record holds
// the socket option list (SocketOptionList, 44 SocketOptionEntry), the socket sums (LifeRecoveryAdd,
// ManaRecoveryAdd, LifeOnKillAdd, ManaOnKillAdd, BPCostDecrease, CriticalDamageAdd, ExcellentDamageAdd,
// SocketSum18, SocketSetSum44, SocketSetSum45), the recalculation figures they write (DamageRightMin ...
// MagicDamageMax, MagicSpeed, DefenseSuccessRatePvM, DamageDecrease, AttackRating, MonsterZenBonus,
// ExcellentDamageRate, CriticalDamageRate, AddStrength ... AddEnergy) and USER_DATA SocketSum12, SocketSum26.

void CItemSocketOptionSystem::ClearUserSocketOptions(OBJECT_DATA* lpObj) const
{
    if (lpObj == nullptr)
        return;
    // TODO(build): socket_apply::ClearUserSocketOptions (*lpObj)
}

void CItemSocketOptionSystem::ResetUserSocketOptions(OBJECT_DATA* lpObj) const
{
    if (lpObj == nullptr)
        return;
    // TODO(build): socket_apply::ResetUserSocketOptions (*lpObj)
}

int CItemSocketOptionSystem::ApplySeedOptions(OBJECT_DATA* lpObj, int /*mode*/) const
{
    if (lpObj == nullptr)
        return 0;
    // TODO(build): return socket_apply::ApplySeedOptions (*this, *lpObj, mode)
    return 0;
}

void CItemSocketOptionSystem::ApplyBonusSocketOptions(OBJECT_DATA* lpObj) const
{
    if (lpObj == nullptr)
        return;
    // TODO(build): socket_apply::ApplyBonusSocketOptions (*this, *lpObj)
}

void CItemSocketOptionSystem::ApplyElementSetOptions(OBJECT_DATA* lpObj) const
{
    if (lpObj == nullptr)
        return;
    // TODO(build): socket_apply::ApplyElementSetOptions (*this, *lpObj)
}

void CItemSocketOptionSystem::ApplySocketOption(OBJECT_DATA* lpObj, int /*kind*/, int /*valueType*/,
                                                int /*value*/) const
{
    if (lpObj == nullptr)
        return;
    // TODO(build): socket_apply::ApplySocketOption (*lpObj, kind, valueType, value)
}

void CItemSocketOptionSystem::ApplySocketStatOption(OBJECT_DATA* lpObj, int /*kind*/, int /*valueType*/,
                                                    int /*value*/) const
{
    if (lpObj == nullptr)
        return;
    // TODO(build): socket_apply::ApplySocketStatOption (*lpObj, kind, valueType, value)
}
