#include "world/objects/object_state.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/data/moments.h"
#include "world/base/client_engine.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/wire/client/extended_character_messages.h"
#include "world/wire/client/inventory_list_senders.h"
#include "world/wire/links/pellam_requests.h"
#include "world/objects/death_penalty.h"
#include "world/objects/gate.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/map.h"
#include "world/objects/map_attribute.h"
#include "world/objects/minimap.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_predicates.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/objects/viewport_pass.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/map_senders.h"
#include "world/wire/client/notice_senders.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/buff_script_loader.h"
#include "world/data/social/guild_record.h"

#include <initializer_list>

namespace
{
constexpr uint32_t kTeleportDelayMs = 100;
constexpr uint32_t kIllusionObjectShowMs = 2000;
constexpr uint32_t kSiegeAttribute62Ms = 600000;
constexpr int kIllusionObjectClass = 707;
constexpr int kGoldTimeBuff = 247;
constexpr int kBossZoneMap = 112;

using rules::InRange;

bool IsMonsterOrNpc(const OBJECT_DATA& o)
{
    return o.Type == OBJ_MONSTER || o.Type == OBJ_NPC;
}

using rules::IsBot;

bool IsTempleMap(int map)
{
    return InRange(map, 45, 50);
}

void PlaceOnMapChange(OBJECT_DATA& o, int index)
{
    gLog.LogAdd("[gObjStateSetCreate] Regenok [%s][%s], %d", o.AccountID, o.Name, REGEN_OK_LOADED);
    o.X = o.TX = o.RegenMapX;
    o.Y = o.TY = o.RegenMapY;
    o.MapNumber = o.RegenMapNumber;
    o.STATE = OBJ_STATE_CREATED;
    o.RegenOk = REGEN_OK_PLACED;
    gObjSetViewFrustum(o.X, o.Y, index);
    gMomentMapChangeArrival.Raise(o, index);
}

void FinishTeleport(OBJECT_DATA& o, int index)
{
    o.Teleport = TELEPORT_DONE;
    o.TX = o.X;
    o.TY = o.Y;
    gObjSetViewFrustum(o.X, o.Y, index);
    if (o.Type == OBJ_USER)
    {
        GCTeleportSend(index, 0, o.MapNumber, o.X, o.Y, o.Dir);
        gObjViewportListProtocolCreate(&o);
        GCInventoryListSend(index);
        gMomentTeleportArrival.Raise(o, index);
        o.Teleport = TELEPORT_NONE;
    }
    else if (o.Type == OBJ_NPC && o.Class == 229)
    {
        o.STATE = OBJ_STATE_CREATED;
        o.PathWalking = 0;
    }
    else if (o.Type == OBJ_MONSTER)
    {
        gObjViewportScanRemove(index);
        gObjViewportScanAdd(index);
        gObjViewportListProtocolCreate(&o);
        o.Teleport = TELEPORT_NONE;
        o.TargetNumber = -1;
        o.PathWalking = 0;
    }
    else if (o.SummonIndex < 0)
    {
        const int rx = platform::rand() % 6;
        const int ry = platform::rand() % 6;
        o.X = static_cast<int16_t>(o.X - 3 + rx);
        o.Y = static_cast<int16_t>(o.Y - 3 + ry);
        o.TX = o.X;
        o.TY = o.Y;
    }
    else
    {
        gObjViewportListProtocolCreate(&o);
        o.PathWalking = 0;
    }
}

// What the state pass does with a dead object before any respawn.
enum class DeathStep
{
    Respawn,
    Skip, // handed elsewhere or staying dead this tick
};

DeathStep HandOverDeadObject(OBJECT_DATA& o, int index)
{
    if (gMomentDueBackTaken.Ask(o, index))
        return DeathStep::Skip;
    const int cls = o.Class;
    if (IsMonsterOrNpc(o) && (InRange(cls, 504, 521) || InRange(cls, 523, 528)))
    {
        o.Life = o.MaxLife;
        o.DieRegen = DIE_REGEN_NONE;
        return DeathStep::Skip;
    }
    if ((gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR && (InRange(cls, 586, 602) || InRange(cls, 627, 641))) ||
        InRange(cls, 560, 561))
    {
        o.DieRegen = DIE_REGEN_NONE;
        return DeathStep::Skip;
    }
    return DeathStep::Respawn;
}

void Revive(OBJECT_DATA& o)
{
    o.Shield = o.MaxShield + o.AddShield;
    o.Live = 1;
    o.Life = o.MaxLife + o.AddLife;
    o.Mana = o.MaxMana + o.AddMana;
    for (int buff : {55, 56, 57})
        gObjRemoveBuffEffect(&o, buff);
    o.Teleport = TELEPORT_NONE;
    // What the last hit left behind (its attacker, the action delay and its flag, the path it broke off) would
    // otherwise follow the object into its new life.
    o.LastAttacker = nullptr;
    o.ExtraActionDelay = 0;
    o.DelayLevel = 0;
    o.PathCount = 0;
    o.PathWalking = 0;
    gObjExpireSelfDefense(&o);
    gObjRemoveBuffsByClearType(&o, 6);
    gObjResetViewportLists(&o);
}

// Gate n: the gate's map and cell when it is defined and gives one, else the place stays as it is.
bool TakeGate(OBJECT_DATA& o, int gate)
{
    if (!CGate::IsValidGateNumber(gate))
        return false;
    int16_t x = o.X;
    int16_t y = o.Y;
    uint16_t map = o.MapNumber;
    uint8_t dir = o.Dir;
    int16_t level = 0;
    if (CGate::PickGateDestination(gate, x, y, map, dir, level) < 0)
        return false;
    o.X = x;
    o.Y = y;
    o.MapNumber = map;
    o.Dir = dir;
    return true;
}

void TakeTown(OBJECT_DATA& o, int map)
{
    o.MapNumber = static_cast<uint16_t>(map);
    FillPlacePair(o.X, o.Y, [&](int16_t& x, int16_t& y) { return MapC[map].GetRegenCell(map, x, y); });
}

void TakeOwnRegenCell(OBJECT_DATA& o, int map)
{
    if (IsValidMapNumber(map))
        FillPlacePair(o.X, o.Y, [&](int16_t& x, int16_t& y) { return MapC[map].GetRegenCell(map, x, y); });
}

void TakeNearbyCell(OBJECT_DATA& o)
{
    if (IsValidMapNumber(o.MapNumber))
        FillPlacePair(o.X, o.Y, [&](int16_t& x, int16_t& y) { return MapC[o.MapNumber].GetRandomNearbyCell(x, y); });
}

struct GateRow
{
    int first;
    int last;
    int gate;
};

// The death maps that respawn through one fixed gate.
constexpr GateRow kRespawnGates[] = {
    {37, 37, 138}, {38, 38, 139},  {40, 40, 570},  {41, 42, 118},  {56, 56, 273},  {57, 57, 287},
    {63, 63, 294}, {5, 5, 571},    {80, 81, 335},  {91, 91, 417},  {95, 95, 417},  {100, 100, 417},
    {110, 110, 417}, {112, 112, 509}, {113, 113, 522}, {116, 116, 572},
};

struct TownRow
{
    int first;
    int last;
    int town;
};

constexpr TownRow kRespawnTowns[] = {
    {0, 1, 0}, {10, 17, 2}, {52, 52, 2}, {24, 29, 2}, {36, 36, 2}, {97, 97, 79}, {102, 102, 79},
};

} // namespace

void gObjChooseUserRespawnPlace(OBJECT_DATA& o)
{
    const int deathMap = o.MapNumber;
    if (!gMomentRespawnPlace.Ask(o, deathMap))
        TakeOwnRegenCell(o, deathMap);
}

std::optional<DueBackClaim> gObjRespawnByKillerOrDuelRoom(OBJECT_DATA& o, int deathMap)
{
    const int index = o.m_Index;
    if (o.KillerType == KILLER_TYPE_DUEL)
    {
        if (!gObjIndexInRange(o.DuelPartner))
            TakeNearbyCell(o);
        return DueBackClaim::Taken;
    }
    // a guild war's soccer match places its own players before
    if (o.KillerType == KILLER_TYPE_GUILD_WAR)
    {
        TakeNearbyCell(o);
        return DueBackClaim::Taken;
    }
    const std::optional<CellRect> room = deathMap == 6 ? gMomentDuelRoomOf.Ask(index) : std::nullopt;
    if (room)
    {
        const auto [left, top, right, bottom] = *room;
        o.X = static_cast<int16_t>(left + (right > left ? platform::rand() % (right - left) : 0));
        o.Y = static_cast<int16_t>(top + (bottom > top ? platform::rand() % (bottom - top) : 0));
        o.MapNumber = 6;
        WorldNoticeText(index, 413);
        return DueBackClaim::Taken;
    }
    return std::nullopt;
}

bool gObjRespawnThroughGate(OBJECT_DATA& obj, int gate)
{
    return TakeGate(obj, gate);
}

void gObjRespawnInTown(OBJECT_DATA& obj, int map)
{
    TakeTown(obj, map);
}

void gObjRespawnOnOwnRegenCell(OBJECT_DATA& obj, int map)
{
    TakeOwnRegenCell(obj, map);
}

std::optional<DueBackClaim> gObjRespawnOnSamePlaceOrFixed(OBJECT_DATA& obj, int deathMap)
{
    if (gMapAttribute.Get(deathMap).RegenOnSamePlace == 1)
        return DueBackClaim::Taken;
    for (const TownRow& row : kRespawnTowns)
        if (InRange(deathMap, row.first, row.last))
        {
            TakeTown(obj, row.town);
            return DueBackClaim::Taken;
        }
    for (const GateRow& row : kRespawnGates)
        if (InRange(deathMap, row.first, row.last))
        {
            TakeGate(obj, row.gate);
            return DueBackClaim::Taken;
        }
    return std::nullopt;
}

std::optional<DueBackClaim> gObjRespawnByMapRules(OBJECT_DATA& obj, int deathMap)
{
    if (InRange(deathMap, 18, 23) || deathMap == 53)
        TakeTown(obj, gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD ? 79 : 2);
    else if (deathMap == 6)
    {
        // A user whose guild is at war keeps to the arena's own regen cell.
        const GUILD_DATA* guild = obj.lpUserData != nullptr ? obj.lpUserData->lpGuild : nullptr;
        if (guild != nullptr && guild->WarState != 0)
            TakeOwnRegenCell(obj, deathMap);
        else
            TakeGate(obj, 50);
    }
    else if (deathMap == 31 && rules::IsCastleSiegeServer())
        TakeGate(obj, 106);
    else
        return std::nullopt;
    return DueBackClaim::Taken;
}

std::optional<DueBackClaim> gObjDueBackRemoved(OBJECT_DATA& obj, int index)
{
    const int cls = obj.Class;
    const bool siegeBoss = obj.Attribute == 62 && (cls == 295 || InRange(cls, 300, 303));
    const bool siegeExpired = obj.Attribute == 62 && GetTickCount() - obj.SecondTick > kSiegeAttribute62Ms;
    const bool deleteNow = obj.Attribute == 60 || InRange(cls, 678, 680) ||
                           (rules::IsCastleSiegeServer() && (obj.Attribute == 61 || siegeBoss || siegeExpired));
    if (deleteNow)
        gObjDel(index);
    else if (cls == kIllusionObjectClass)
        gObjRemoveSummonedMonster(obj.SummonIndex);
    else if (obj.Attribute == 65)
        gObjRemoveBuffField(index);
    else
        return std::nullopt;
    return DueBackClaim::Taken;
}

void gObjRespawnGameMasterMark(OBJECT_DATA& obj, int /*index*/)
{
    if (obj.Authority == 32)
        gObjAddBuffEffect(&obj, 28, 0, 0, 0, 0, -10, 0, -1);
}

void gObjKillByTimeLimit(OBJECT_DATA& obj)
{
    obj.Live = 0;
    obj.STATE = OBJ_STATE_DYING;
    obj.DieTick = GetTickCount();
    obj.DieRegen = DIE_REGEN_WAITING;
    obj.TargetNumber = 0;
    gObjClearSkillElements(obj);
}

void gObjSetBossZoneBuff(OBJECT_DATA& obj)
{
    if (obj.MapNumber == kBossZoneMap)
        gObjAddPeriodBuffEffect(&obj, gBuffScriptLoader.GetPeriodBuffData(kGoldTimeBuff), BUFF_DURATION_ENDLESS);
    else if (gObjHasBuffEffect(&obj, kGoldTimeBuff))
        gObjRemoveBuffEffect(&obj, kGoldTimeBuff);
}

void gObjStateSetCreate(int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected < PLAYER_PLAYING)
        return;
    const uint32_t now = GetTickCount();
    if (o.DieRegen == DIE_REGEN_WAITING &&
        static_cast<int64_t>(now - o.DieTick) > static_cast<int64_t>(o.RegenDelay) + 1000)
    {
        gObjRemoveBuffsByClearType(&o, 6);
        o.DieRegen = DIE_REGEN_DUE;
        o.STATE = OBJ_STATE_DEAD_OUT_OF_SIGHT;
    }
    if (o.Type == OBJ_USER)
    {
        if (o.STATE == OBJ_STATE_DEAD_OUT_OF_SIGHT)
        {
            gMomentFiguresDue.Raise(index);
            GCReFillSend(index, static_cast<int>(o.MaxLife + o.AddLife), 0xFE, 0, o.MaxShield + o.AddShield);
        }
        else if (now - o.SecondTick >= 1000)
            o.SecondTick = now;
    }
    if (o.Teleport == TELEPORT_STARTED)
    {
        if (o.DieRegen != DIE_REGEN_NONE)
            o.Teleport = TELEPORT_NONE;
        else if (now - o.TeleportTick > kTeleportDelayMs)
            o.Teleport = TELEPORT_DUE;
    }
    if (o.Teleport == TELEPORT_DUE)
        FinishTeleport(o, index);
    if (o.RegenOk == REGEN_OK_LOADED && o.Type == OBJ_USER)
        PlaceOnMapChange(o, index);
}

void gObjStateSetProcess()
{
    if (gObj == nullptr)
        return;
    const int count = ObjectTableCount();
    const int16_t ownServer = g_MapServerManager.OwnServerCode();
    for (int i = 0; i < count; ++i)
    {
        OBJECT_DATA& o = gObj[i];
        if (o.Connected < PLAYER_PLAYING)
            continue;
        const uint32_t now = GetTickCount();
        if (o.STATE == OBJ_STATE_CREATED)
        {
            if (o.Class != kIllusionObjectClass || now - o.SpawnTick > kIllusionObjectShowMs)
                o.STATE = OBJ_STATE_PRESENT;
            if (o.RegenOk == REGEN_OK_PLACED)
                o.RegenOk = REGEN_OK_NONE;
        }
        if (o.Teleport == TELEPORT_DONE)
            o.Teleport = TELEPORT_NONE;
        if (o.DieRegen != DIE_REGEN_DUE)
            continue;
        if (o.DeleteOnDeath != 0)
        {
            gObjDel(i);
            continue;
        }
        const uint16_t deathMap = o.MapNumber;
        const int16_t deathX = o.X;
        const int16_t deathY = o.Y;
        o.DieCountdownKillerIsUser = 0;
        if (o.Type != OBJ_USER && HandOverDeadObject(o, i) == DeathStep::Skip)
            continue;

        Revive(o);
        if (o.Type == OBJ_USER)
        {
            o.RecuperationTick =
                gUseCharacterAutoRecuperationSystem != 0 && o.Level <= gCharacterRecuperationMaxLevel ? now : 0;
            o.ShieldRegenTick = now;
            if (!IsBot(o))
            {
                gMomentRavenRests.Raise(i);
            }
            gObjChooseUserRespawnPlace(o);
            const int16_t answer = g_MapServerManager.CheckMoveMapSvr(i, o.MapNumber, o.MapServerMoveServerCode);
            if (answer != ownServer)
            {
                const uint16_t chosenMap = o.MapNumber;
                const auto chosenX = static_cast<uint8_t>(o.X);
                const auto chosenY = static_cast<uint8_t>(o.Y);
                o.MapNumber = deathMap;
                o.X = deathX;
                o.Y = deathY;
                if (answer == -1)
                {
                    gLog.LogAddColor(LOG_RED,
                                     "[MapServerMng] Map Server Move Fail : CheckMoveMapSvr() == -1 [%s][%s] (%d)",
                                     o.AccountID, o.Name, i);
                    continue;
                }
                GJMapServerMoveSend(i, answer, chosenMap, chosenX, chosenY, chosenMap);
                continue;
            }
            o.TX = o.X;
            o.TY = o.Y;
            gObjSetViewFrustum(o.X, o.Y, i);
            GCCharacterRespawnSend(&o);
            gObjViewportListProtocolCreate(&o);
            gSendNPCInfo.SendTypeOneObjects(i, o.MapNumber);
            gSendNPCInfo.SendTypeTwoObjects(i, o.MapNumber);
            gMomentRespawned.Raise(o, i);
        }
        else
        {
            if (!gMomentMonsterBack.Ask(i))
                continue; // refused: revived in its fields, unseen, tried again next tick
            gObjSetViewFrustum(o.X, o.Y, i);
            if (o.Class == 380 && IsTempleMap(o.MapNumber))
                gLog.LogAdd("[Illusion Temple] (%d) Status Regen OK (%d: %d/%d)", o.MapNumber.Value() - 44,
                            o.MapNumber.Value(), o.X.Value(), o.Y.Value());
        }
        o.DieRegen = DIE_REGEN_NONE;
        o.STATE = OBJ_STATE_CREATED;
    }
    for (MapClass& map : MapC)
        map.ItemStateProcess();
}

void gObjStateTimerPass()
{
    if (gObj == nullptr)
        return;
    const int count = ObjectTableCount();
    for (int i = 0; i < count; ++i)
        gObjStateSetCreate(i);
    gObjViewportScanRemoveAll();
    gObjViewportScanAddAll();
    gObjViewportListProtocolAll();
    gObjStateSetProcess();
}

void gObjPersonalStoreAndUnionPass()
{
    if (gObj == nullptr)
        return;
    const int count = ObjectTableCount();
    gMomentShopViewportPass.Raise(count);
    for (int i = ObjectFirstUserIndex(); i < count; ++i)
        gObjCheckUnionChange(i);
}
