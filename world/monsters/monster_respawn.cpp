// A dead monster comes back after its regen time: where, with what element and life, or not at all.
#include "platform/crt_random.h"
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/drops/item_monster_spawner.h"
#include "world/base/config_read.h"
#include "world/monsters/monster_actions.h"
#include "world/monsters/monster_bosses.h"
#include "world/monsters/monster_common.h"
#include "world/objects/monster_set_base.h"
#include "world/monsters/raklion_monster_mng.h"
#include "world/objects/cell_queries.h"
#include "world/objects/free_cells.h"
#include "world/objects/map.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_queries.h"
#include "world/data/rule_values.h"

namespace
{
constexpr int kRandomElement = 6;
constexpr int kWandererClass = 43;
constexpr int kWandererMaps[] = {0, 2, 3};
constexpr int kSiegeNearAttribute = 62;

// A killed monster of the attack event, the golden invasion or the dragons: it leaves its event's list, since the
// respawn deletes it and the slot's next monster is not the event's.
bool ForgetEventInvasionMonster(int index)
{
    bool forgotten = false;
    gMomentEventMonsterForgotten.Raise(index, forgotten);
    return forgotten;
}

// Classes whose events bring them back; the respawn leaves them as they are.
bool LeftToTheirEvent(int cls)
{
    if (InClassRange(cls, 504, 521) || InClassRange(cls, 523, 528) || cls == 681 || cls == 690 ||
        InClassRange(cls, 658, 668) || InClassRange(cls, 733, 735))
        return true;
    return gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR &&
           (InClassRange(cls, 586, 602) || InClassRange(cls, 627, 641));
}

// The cell the monster comes back on, put in place with its occupied mark and start cell.
void PlaceAt(OBJECT_DATA& o, int map, int x, int y)
{
    if (IsValidMapNumber(o.MapNumber))
        MapC[o.MapNumber].ClearOccupiedFlag(o.OccupiedX, o.OccupiedY);
    o.MapNumber = static_cast<uint16_t>(map);
    o.X = o.TX = o.MoveTargetX = o.OccupiedX = static_cast<int16_t>(x);
    o.Y = o.TY = o.MoveTargetY = o.OccupiedY = static_cast<int16_t>(y);
    o.StartX = static_cast<uint8_t>(x);
    o.StartY = static_cast<uint8_t>(y);
    if (IsValidMapNumber(map))
        MapC[map].SetOccupiedFlag(x, y);
}

// Step 8 of the respawn: the cell by map and class; false when the monster stays dead.
bool ChooseCell(OBJECT_DATA& o)
{
    const int cls = o.Class;
    const int map = o.MapNumber;
    if (InClassRange(cls, 678, 680) || InClassRange(cls, 560, 561))
        return false;
    if (map == 9 || map == 32)
    {
        int16_t x = o.X;
        int16_t y = o.Y;
        if (gMomentEventMapRespawnCell.Ask(o, x, y))
            PlaceAt(o, map, x, y);
        return true;
    }
    if (map == 40)
        return true;
    if (map == 102)
        return false;
    if (map == 116)
        return !(cls == 42 || cls == 80 || cls == 82 || cls == 501);
    if (InClassRange(cls, 605, 607))
        return true;
    if (const std::optional<EventRespawn> back = gMomentEventListRespawn.Ask(o))
    {
        if (*back == EventRespawn::AtStartCell)
            PlaceAt(o, map, o.StartX, o.StartY);
        return true;
    }
    if (ItemMonsterSpawner::GetInstance().IsSpotMonster(o.m_Index))
    {
        PlaceAt(o, map, o.StartX, o.StartY);
        gObjMonsterSetMood(o, MONSTER_MOOD_CHASING, 1);
        return true;
    }
    int16_t x = o.X;
    int16_t y = o.Y;
    // A monster of the Raklion list comes back near its record's cell, not at a spawn spot of that number.
    if (o.PosInRaklionList != 0)
    {
        if (g_RaklionMonsterMng.FindFreeCell(o.PosNum, map, x, y) != 0)
        {
            PlaceAt(o, map, x, y);
            return true;
        }
        MarkDeadAgain(o);
        return false;
    }
    if (gMSetBase.PickSpawnCell(o.PosNum, map, x, y) != 0)
    {
        PlaceAt(o, map, x, y);
        if (const MonsterSpawnSpot* spot = gMSetBase.Spot(o.PosNum); spot != nullptr && spot->Element > 0)
            o.ElementNumber = spot->Element;
        return true;
    }
    if (o.Attribute == kSiegeNearAttribute && rules::IsCastleSiegeServer())
    {
        uint8_t nearX = static_cast<uint8_t>(o.X);
        uint8_t nearY = static_cast<uint8_t>(o.Y);
        if (GetRandomEmptyCell(map, nearX, nearY, 5, 5) != 0)
        {
            PlaceAt(o, map, nearX, nearY);
            return true;
        }
    }
    MarkDeadAgain(o);
    return false;
}
} // namespace

int gObjMonsterRespawn(int index)
{
    OBJECT_DATA* monster = ObjectAt(index);
    if (monster == nullptr)
        return 0;
    OBJECT_DATA& o = *monster;
    const int cls = o.Class;

    gObjSendDisappearToViewers(&o);
    gObjRemoveFromOthersViewports(&o);
    o.ActionFlags &= ~MONSTER_ACT_ATTACKING;
    o.ActionFlags &= 0xFFFF0000u;
    o.MoodCounter = 0;
    o.TargetNumber = -1;
    o.ActionDelay = 5000;
    o.PathCount = o.PathCur = 0;
    o.PathWalking = 0;
    o.BossPhase = 0;

    if (cls == LORD_SILVESTER_CLASS)
        LordSilvesterRespawn(o);
    else if (cls == 716)
    {
        o.ElementNumber = kRandomElement;
        gMomentCoreBossRespawns.Raise(o);
    }
    if (o.ElementNumber == kRandomElement)
        o.ElementNumber = platform::rand() % 5 + 1;

    if (cls == kWandererClass)
    {
        const int map = kWandererMaps[platform::rand() % 3];
        int16_t x = 0;
        int16_t y = 0;
        if (!GetRandomFreePositionInBox(map, 10, 10, 240, 240, x, y))
        {
            MarkDeadAgain(o);
            return 0;
        }
        PlaceAt(o, map, x, y);
    }
    if (ForgetEventInvasionMonster(index))
    {
        gObjDel(index);
        return 0;
    }
    if (InClassRange(o.Attribute, 51, 58))
    {
        o.Live = 1;
        gObjViewportScanAdd(index);
        gObjViewportListProtocolCreate(&o);
        return 0;
    }
    if (InClassRange(cls, 460, 462) && gWorldState.raklion.State != 10)
        return 0;
    if (cls == 459 || ((cls == 457 || cls == 458) && o.MapNumber == 58))
    {
        MarkDeadAgain(o);
        return 0;
    }
    if (LeftToTheirEvent(cls))
        return 0;
    const bool keepsCell = InClassRange(o.X, 20, 48) && InClassRange(o.Y, 106, 140);
    if (keepsCell && InClassRange(cls, 730, 738))
        return 0;
    if (!keepsCell && cls != kWandererClass && !ChooseCell(o))
        return 0;

    gObjMonsterHitDamageReset(&o);
    const bool crywolfRuns = o.MapNumber == 34 && InClassRange(gWorldState.crywolf.EventState, 2, 5);
    if (!crywolfRuns && gWorldState.crywolf.ScaleMonsterLife != 0)
        o.Life = o.MaxLife = o.BaseHP * gWorldState.crywolf.MonsterLifePercent / 100;
    if (InClassRange(cls, 605, 607))
        gMomentTwinkleRespawns.Raise(index);
    return 1;
}
