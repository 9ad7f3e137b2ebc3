#include "world/app/status_bar.h"

#include "platform/format.h"
#include "platform/main_loop.h"
#include "world/events/instanced/chaos_castle.h"
#include "world/events/instanced/devil_square.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/base/config_read.h"
#include "world/objects/monster_set_base.h"
#include "world/objects/object_census.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"

namespace
{
struct UserModeCounts
{
    int32_t offTraders = 0;
    int32_t offLevelers = 0;
    int32_t autoParty = 0;
};

UserModeCounts CountUserModes()
{
    UserModeCounts counts;
    const int32_t end = ObjectTableCount();
    for (int32_t i = ObjectFirstUserIndex(); gObj != nullptr && i < end; ++i)
    {
        const OBJECT_DATA& obj = gObj[i];
        if (obj.Connected != PLAYER_PLAYING || obj.Type != OBJ_USER)
            continue;
        if (obj.OffTrade != 0)
            ++counts.offTraders;
        if (obj.OffLevel != 0)
            ++counts.offLevelers;
        // A user who takes party joins by password is the one the auto party counts.
        if (obj.lpUserData != nullptr && obj.lpUserData->PartyPasswordOn != 0)
            ++counts.autoParty;
    }
    return counts;
}
} // namespace

std::array<std::string, STATUS_BAR_PARTS> StatusBarTexts()
{
    using platform::StringPrintf;
    const UserModeCounts modes = CountUserModes();
    const int32_t groundItems = gObjViewportLiveItemCount();
    const int32_t templeMinutes =
        g_IllusionTempleEvent.Enable != 0 ? g_IllusionTempleEvent.FirstTemple().GetMinutesToNextStart() : 0;

    std::array<std::string, STATUS_BAR_PARTS> parts;
    parts[0] = StringPrintf("Players: %d/%d", ConnectedUserCount.load(), gConfigread.PlayerCount);
    parts[1] = StringPrintf("Monsters: (A/L/M) %d/%d/%d", gObjOtherObjectCount.load(), gMSetBase.m_Count,
                            gConfigread.MonsterCount);
    parts[2] = StringPrintf("Items: %d", groundItems);
    parts[3] = StringPrintf("Off-Traders %d", modes.offTraders);
    parts[4] = StringPrintf("Off-Levelers: %d", modes.offLevelers);
    parts[5] = StringPrintf("Auto Party: %d", modes.autoParty);
    parts[6] = g_ChaosCastle.EntryOpen == 1 ? std::string("CC: Open")
                                            : StringPrintf("CC: %d minutes", g_ChaosCastle.GetMinutesToNextStart(0));
    parts[7] = templeMinutes != 0 ? StringPrintf("ITR: %d minutes", templeMinutes) : std::string("ITR: Open");
    switch (g_DevilSquare.State)
    {
    case 1:
        parts[8] = "DS: Open";
        break;
    case 2:
        parts[8] = "DS: Playing";
        break;
    default:
        parts[8] = StringPrintf("DS: %d minutes", g_DevilSquare.RemainMinutes);
        break;
    }
    return parts;
}

void UpdateStatusBar(MainLoop& loop)
{
    const auto parts = StatusBarTexts();
    for (size_t i = 0; i < parts.size(); ++i)
        loop.SetStatusText(i, parts[i]);
}
