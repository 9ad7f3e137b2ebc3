// The battle's mini-map: every three seconds each side's guild master on the castle map gets the cells of his
// side's players and of the standing gates and statues.
#include "world/events/siege/castle_siege.h"

#include "world/base/client_engine.h"
#include "world/data/object_data.h"
#include "world/data/object_grid.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"

#include <cstring>
#include <vector>

namespace
{
constexpr int kMaxPoints = 1000;
constexpr int kMaxNpcs = 150;

std::vector<uint8_t> C2Frame(uint8_t head, int32_t count, const uint8_t* body, size_t bodySize)
{
    std::vector<uint8_t> frame(8 + bodySize, 0);
    frame[0] = 0xC2;
    frame[1] = static_cast<uint8_t>(frame.size() >> 8);
    frame[2] = static_cast<uint8_t>(frame.size());
    frame[3] = head;
    std::memcpy(frame.data() + 4, &count, 4);
    if (bodySize != 0)
        std::memcpy(frame.data() + 8, body, bodySize);
    return frame;
}
}

void CCastleSiege::SendSideMiniMaps()
{
    if (!BasicGuildInfoLoadOK)
        return;
    std::map<int, _CS_MINIMAP_DATA> sides;
    {
        CsLock lock(BasicGuildLock);
        for (const auto& [name, entry] : BasicGuilds)
        {
            _CS_MINIMAP_DATA& side = sides[entry.iCSGUID];
            std::memcpy(side.szGuild, name.data(), std::min<size_t>(name.size(), 8));
        }
    }
    if (sides.empty())
        return;
    std::vector<uint8_t> npcs;
    {
        CsLock lock(NpcLock);
        for (const _CS_NPC_DATA& n : NpcRecords)
        {
            if (npcs.size() >= 3 * kMaxNpcs || (n.iNPC_NUM != 277 && n.iNPC_NUM != 283) || !CsNpcObjectStands(n))
                continue;
            const OBJECT_DATA& o = gObj[n.iNPC_OBJECT];
            npcs.insert(npcs.end(), {static_cast<uint8_t>(n.iNPC_NUM == 277 ? 0 : 1), static_cast<uint8_t>(o.X),
                                     static_cast<uint8_t>(o.Y)});
        }
    }
    CsLock lock(MiniMapLock);
    SideMiniMaps = std::move(sides);
    gObjForEachInPlayOnMap(30, ObjectFirstUserIndex(), ObjectTableCount(), [&](int i) {
        const OBJECT_DATA& o = gObj[i];
        if (o.Type != OBJ_USER || o.lpUserData == nullptr || o.CastleSide == 0)
            return;
        const auto it = SideMiniMaps.find(o.CastleSide);
        if (it == SideMiniMaps.end() || it->second.iPointCount >= kMaxPoints)
            return;
        _CS_MINIMAP_DATA& side = it->second;
        if (o.lpUserData->GuildStatus == 128 && std::strncmp(o.lpUserData->GuildName, side.szGuild, 8) == 0)
            side.iMasterIndex = i;
        else
            side.btPoints[static_cast<size_t>(side.iPointCount++)] = {static_cast<uint8_t>(o.X),
                                                                     static_cast<uint8_t>(o.Y)};
    });
    for (const auto& [sideNumber, side] : SideMiniMaps)
    {
        if (!gObjIsConnected(side.iMasterIndex))
            continue;
        const auto points = C2Frame(0xB6, side.iPointCount, side.btPoints[0].data(),
                                    2 * static_cast<size_t>(side.iPointCount));
        ClientPacketSend(side.iMasterIndex, points.data(), static_cast<int>(points.size()));
        const auto list = C2Frame(0xBB, static_cast<int32_t>(npcs.size() / 3), npcs.data(), npcs.size());
        ClientPacketSend(side.iMasterIndex, list.data(), static_cast<int>(list.size()));
    }
}
