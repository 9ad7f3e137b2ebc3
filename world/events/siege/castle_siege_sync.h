#pragma once
// The castle's state as the storage service synchronises it to every world server of the group: state,
// tax rates, owner guild, the tribute collected here, and the stored tax information.
// TODO(build): the rest of the synchronised castle comes with the castle siege and faction wars.
#include <cstdint>

class CCastleSiegeSync
{
public:
    int32_t CastleState = 0;
    int32_t TaxRateChaos = 0;
    int32_t TaxRateStore = 0;
    int32_t TaxHuntZone = 0;
    char OwnerGuild[16] = {};
    // Collected tax not yet handed to the storage service.
    int32_t TributeMoney = 0;
    // The castle's stored tax information, cleared on the storage service's order.
    int64_t TaxInfoMoney[2] = {};
    int32_t TaxInfoRate = 0;
    // 1 when the playing user is in the castle owner's guild, or his union master guild is the owner's
    int CheckCastleOwnerMember(int index);
    int CheckCastleOwnerUnionMember(int index);
    // the combination and shop tax rates in percent for the user (0 for the owner guild and its union)
    int GetMixTaxRate(int index);
    int GetShopTaxRate(int index);
    // collected tax added to the tribute money
    void AddTributeMoney(int amount);
};

extern CCastleSiegeSync g_CastleSiegeSync;
