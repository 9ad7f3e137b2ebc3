#pragma once
// The castle's state as the storage service synchronises it to every world server of the group: state,
// tax rates and owner guild; the tribute collected here, sent every 180 seconds.
#include "world/data/moments.h"
#include "world/data/world_state.h"

#include <atomic>
#include <cstdint>
#include <optional>

class CCastleSiegeSync : public CastleSiegeSyncWorldState
{
public:
    virtual ~CCastleSiegeSync() = default;

    char OwnerGuild[16] = {};
    // Collected tax not yet handed to the storage service; changed only atomically.
    std::atomic<int32_t> TributeMoney{0};
    // What the last send took out of it, until the storage service answered.
    std::atomic<int32_t> TributeInFlight{0};
    int32_t TributeSeconds = 0;

    // 1 when the playing user is in the castle owner's guild, or his union master guild is the owner's
    int CheckCastleOwnerMember(int index);
    int CheckCastleOwnerUnionMember(int index);
    // the combination and shop tax rates in percent for the user (0 for the owner guild and its union)
    int GetMixTaxRate(int index);
    int GetShopTaxRate(int index);
    // Collected tax added to the tribute money, unless the sum would pass 2,000,000,000; the sum computed.
    int AddTributeMoney(int amount);
    // Every second: the tribute goes to the storage service each 180th second that money is waiting.
    void SendTributeMoney();
    // The storage answer to a tribute send (result 0: the money goes back to the tribute).
    void TributeAnswered(int32_t result);
};

extern CCastleSiegeSync g_CastleSiegeSync;

// May a user take the warp: the castle warp (24) is closed during the battle and to all but the owners and
// their union.
std::optional<MoveRefusal> CastleSiegeSyncMayWarpThere(OBJECT_DATA& obj, int warp);

// The user is of the owner's guild or of its union.
std::optional<EventSaysYes> CastleSiegeSyncOwnerMember(int index);
