#include "world/objects/boss_entrance.h"

#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/objects/map.h"
#include "world/data/object_grid.h"
#include "world/data/object_table.h"

#include <iterator>

LordSilvesterState gLordSilvester;

namespace
{
struct Rect
{
    uint8_t x1, y1, x2, y2;
};

constexpr Rect kEntrance[] = {{119, 93, 122, 95},   {131, 95, 134, 97},   {149, 107, 151, 110},
                              {140, 129, 142, 132}, {122, 128, 124, 131}, {110, 118, 112, 122}};

void MarkEntrance(bool wall)
{
    uint8_t* grid = MapC[LORD_SILVESTER_MAP].Grid();
    if (grid == nullptr)
        return;
    for (const Rect& r : kEntrance)
        for (int y = r.y1; y <= r.y2; ++y)
            for (int x = r.x1; x <= r.x2; ++x)
            {
                uint8_t& cell = grid[y * MAP_GRID_SIDE + x];
                cell = static_cast<uint8_t>(wall ? cell | MAP_ATTR_WALL : cell & ~MAP_ATTR_WALL);
            }
}
} // namespace

void LordSilvesterLockEntrance()
{
    MarkEntrance(true);
}

void LordSilvesterUnlockEntrance()
{
    MarkEntrance(false);
}

bool LordSilvesterEntranceLocked()
{
    return gLordSilvester.Locked.load() != 0;
}

void GCLordSilvesterEntranceSend(int userIndex, uint8_t value)
{
    PMSG_LORD_SILVESTER_ENTRANCE frame{};
    frame.value = value;
    for (size_t i = 0; i < std::size(kEntrance); ++i)
    {
        frame.rects[i * 4] = kEntrance[i].x1;
        frame.rects[i * 4 + 1] = kEntrance[i].y1;
        frame.rects[i * 4 + 2] = kEntrance[i].x2;
        frame.rects[i * 4 + 3] = kEntrance[i].y2;
    }
    if (userIndex != -1)
    {
        ClientPacketSend(userIndex, &frame, sizeof(frame));
        return;
    }
    gObjForEachInPlayOnMap(LORD_SILVESTER_MAP, gConfigread.MonsterCount, ObjectTableCount(),
                           [&](int i) { ClientPacketSend(i, &frame, sizeof(frame)); });
}

void GCLordSilvesterEntranceStateSend(int userIndex)
{
    GCLordSilvesterEntranceSend(userIndex, LordSilvesterEntranceLocked() ? 0 : 1);
}
