#include "world/objects/object_moves.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/ticks.h"
#include "world/data/moments.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/wire/links/matching_requests.h"
#include "world/wire/links/pellam_requests.h"
#include "world/objects/boss_entrance.h"
#include "world/objects/gate.h"
#include "world/objects/inventory_pets.h"
#include "world/objects/map.h"
#include "world/objects/map_attribute.h"
#include "world/objects/minimap.h"
#include "world/objects/npc_talk_count.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/objects/target_queries.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/map_senders.h"
#include "world/wire/client/party_senders.h"
#include "world/wire/client/wire_bytes.h"
#include "world/objects/buff_operations.h"
#include "world/wire/client/party.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace
{
constexpr const char* kSource = "user";
constexpr int kMaxMap = 116;
constexpr int kMoveProtectSeconds = 10;
constexpr int kPartySlots = 5;
constexpr uint8_t kDelayedWarpGate = 255;
constexpr uint8_t kTeleportGate = 1;
constexpr int kConcealBuff = 18;

// Items of the ride position and the ring positions that the flying rules test.
constexpr int kUniria = 6658;
constexpr int kDinorant = 6659;
constexpr int kDarkHorse = 6660;
constexpr int kFenrir = 6693;
constexpr std::initializer_list<int> kTransformRings = {6666, 6695, 6696, 6697, 6724};

bool IsEventDestination(int map)
{
    return map == 9 || rules::InRange(map, 11, 23) || map == 32 || rules::InRange(map, 45, 50) || map == 52 || map == 53 ||
           rules::InRange(map, 69, 72) || rules::InRange(map, 82, 90) || map == 97 || map == 102;
}

bool WearsTransformRing(const OBJECT_DATA& o)
{
    for (int position : RING_POSITIONS)
        if (rules::InList(gObjItemCodeAt(o, position), kTransformRings))
            return true;
    return false;
}

bool CanFly(const OBJECT_DATA& o)
{
    return gObjItemCodeAt(o, WINGS_POSITION) >= 0 || rules::InList(gObjRiddenItemCode(o), {kDinorant, kDarkHorse, kFenrir});
}

USER_DATA* UserOf(OBJECT_DATA& o)
{
    return o.Type == OBJ_USER ? o.lpUserData : nullptr;
}

void SendPartyMatchingState(int index, int32_t state)
{
    uint8_t frame[8] = {0xC1, 0x08, 0xEF, 0x09};
    std::memcpy(frame + 4, &state, sizeof(state));
    ClientPacketSend(index, frame, sizeof(frame));
}

// Leaving a map: the cell it held there is free again, and the object holds the arrival cell.
void HoldArrivalCell(OBJECT_DATA& o, int map, int x, int y)
{
    if (IsValidMapNumber(o.MapNumber))
        MapC[o.MapNumber].ClearOccupiedFlag(o.OccupiedX, o.OccupiedY);
    if (IsValidMapNumber(map))
        MapC[map].SetOccupiedFlag(x, y);
    o.OccupiedX = static_cast<int16_t>(x);
    o.OccupiedY = static_cast<int16_t>(y);
}

void SetRegenPlace(OBJECT_DATA& o, int map, int x, int y)
{
    o.RegenMapNumber = static_cast<uint16_t>(map);
    o.RegenMapX = static_cast<uint8_t>(x);
    o.RegenMapY = static_cast<uint8_t>(y);
}

enum class ListsToEmpty
{
    Both,
    OwnList, // only the list of what the user sees
};

// The common refusal: the user is placed again on his own cell once his client has reloaded it.
int Stay(OBJECT_DATA& o, int gate, ListsToEmpty lists = ListsToEmpty::Both)
{
    SetRegenPlace(o, o.MapNumber, o.X, o.Y);
    if (lists == ListsToEmpty::Both)
        gObjResetViewportLists(&o);
    else
        gObjClearSightList(&o);
    GCTeleportSend(o.m_Index, gate, o.MapNumber, o.X, o.Y, o.Dir);
    gObjViewportListProtocolCreate(&o);
    o.RegenOk = 1;
    return 0;
}

int StayWithNotice(OBJECT_DATA& o, int gate, int text, ListsToEmpty lists = ListsToEmpty::Both)
{
    WorldNoticeText(o.m_Index, text);
    return Stay(o, gate, lists);
}

int Refuse(OBJECT_DATA& o, int gate, const MoveRefusal& refusal)
{
    const ListsToEmpty lists = refusal.ownListOnly ? ListsToEmpty::OwnList : ListsToEmpty::Both;
    return refusal.text >= 0 ? StayWithNotice(o, gate, refusal.text, lists) : Stay(o, gate, lists);
}

// A move refused by the destination, level or state rules: the client reloads the place where it stands.
int RefusedMove(OBJECT_DATA& o, int gate)
{
    GCTeleportSend(o.m_Index, gate, o.MapNumber, o.X, o.Y, o.Dir);
    // Without it the client's reload would place the user on the place of an earlier move.
    SetRegenPlace(o, o.MapNumber, o.X, o.Y);
    o.RegenOk = 1;
    gMomentGateMoveRefused.Raise(o);
    return 0;
}

int PartyMemberCount(int party)
{
    int count = 0;
    for (int slot = 0; slot < kPartySlots; ++slot)
        if (gParty.GetMemberIndex(party, slot) >= 0)
            ++count;
    return count;
}

// Leaving a party event map: the party is told of the change, or broken up when only the user is left.
void ReleasePartyOnEventExit(OBJECT_DATA& o)
{
    const int party = o.PartyNumber;
    if (party < 0)
        return;
    if (PartyMemberCount(party) > 1)
    {
        GCPartyListSendAllMembers(party);
        return;
    }
    static const uint8_t kPartyGone[4] = {0xC1, 0x04, 0x43, 0x00};
    for (int slot = 0; slot < kPartySlots; ++slot)
    {
        const int member = gParty.GetMemberIndex(party, slot);
        if (member < 0)
            continue;
        gParty.DelPartyMember(party, member, gObjIndexInRange(member) ? gObj[member].DBNumber : -1, 1);
        GDReqDeletePartyUser(member, gObjIndexInRange(member) ? gObj[member].Name : "");
        if (gObjIsConnected(member) && gObj[member].Connected == PLAYER_PLAYING)
            ClientPacketSend(member, kPartyGone, sizeof(kPartyGone));
    }
    gParty.DestroyParty(party);
}

void RunEventExits(OBJECT_DATA& o, int destination)
{
    const int map = o.MapNumber;
    if (destination == map)
        return;
    gMomentLeaveMap.Raise(o, destination);
    if (rules::InRange(map, 82, 90))
        ReleasePartyOnEventExit(o);
    if (rules::InRange(map, 69, 72))
        ReleasePartyOnEventExit(o);
}

// Asks the map-server table for the server of another map; true when the move was handed to another server
// (or refused for want of one).
bool HandedToOtherServer(OBJECT_DATA& o, int map, int x, int y, bool levelAllows, int16_t& answer)
{
    answer = g_MapServerManager.CheckMoveMapSvr(o.m_Index, map, o.MapServerMoveServerCode);
    if (answer == static_cast<int16_t>(gConfigread.ServerCode))
        return false;
    if (answer == -1)
    {
        gLog.LogAddColor(LOG_RED, "[MapServerMng] Map Server Move Fail : CheckMoveMapSvr() == -1 [%s][%s] (%d)",
                         o.AccountID, o.Name, o.m_Index);
        return true;
    }
    if (!levelAllows)
        return false;
    GJMapServerMoveSend(o.m_Index, answer, static_cast<uint16_t>(map), static_cast<uint8_t>(x),
                        static_cast<uint8_t>(y), map);
    return true;
}

// The part of a map change every mover shares once the object has its new place.
void ShowAtNewPlace(OBJECT_DATA& o, int gate, int map, int x, int y)
{
    // The next personal-shop pass tells of every open shop in sight again.
    o.PersonalShopViewReset = 1;
    gObjSendDisappearToViewers(&o);
    GCTeleportSend(o.m_Index, gate, map, x, y, o.Dir);
    gObjViewportListProtocolCreate(&o);
    gObjResetViewportLists(&o);
    SetRegenPlace(o, map, x, y);
    o.RegenOk = 1;
}

void SetPlace(OBJECT_DATA& o, int map, int x, int y)
{
    // A move takes the user away from the NPC he talked to.
    if (o.Type == OBJ_USER)
        ReleaseNpcTalk(o.m_Index);
    HoldArrivalCell(o, map, x, y);
    o.X = o.TX = static_cast<int16_t>(x);
    o.Y = o.TY = static_cast<int16_t>(y);
    o.MapNumber = static_cast<uint16_t>(map);
    o.TargetNumber = 0;
    o.Teleport = 0;
}

void StopMacro(OBJECT_DATA& o)
{
    o.MacroActive = 0;
}

void CancelMining(OBJECT_DATA& o)
{
    if (o.Type == OBJ_USER)
        gMomentWorkInPlaceStops.Raise(o.m_Index);
}

// The steps of gObjMoveGate before any rule can refuse.
void PrepareGateMove(OBJECT_DATA& o)
{
    const int index = o.m_Index;
    if (o.DelayedMoveCountdown != 0)
    {
        o.DelayedMoveCountdown = 0;
        o.DelayedMoveMap = o.DelayedMoveX = o.DelayedMoveY = 0;
        WorldNoticeText(index, 146);
    }
    if (o.Type == OBJ_USER && !gObjIsBot(&o))
        gMomentRavenRests.Raise(index);
    gMomentGateMoveStarts.Raise(o);
    CancelMining(o);
}

// The destination rules between the gens zones and the map-server check (steps 13-26 of the move);
// -1 when they let the user on, else the result of the refusal.
int DestinationRefusal(OBJECT_DATA& o, int gate, int resolved, int destination)
{
    const int index = o.m_Index;
    USER_DATA* user = UserOf(o);
    if (gMomentBattleZoneMap.Ask(o.MapNumber) && user != nullptr)
    {
        if (user->GensAttackTick != 0 &&
            GetTickCount() - user->GensAttackTick <
                static_cast<uint32_t>(gMomentBattleZoneStaySeconds.Ask().value_or(0)) * 1000)
            return Stay(o, gate);
        user->GensAttackTick = 0;
    }
    if (gMomentBattleZoneMap.Ask(destination) && !(o.Type == OBJ_USER && gMomentBattleZoneOpenTo.Ask(o, destination)))
        return StayWithNotice(o, gate, 414);
    if (o.PersonalShopOpen != 0 &&
        ((o.MapNumber == 0 && destination == 30) || (o.MapNumber == 30 && destination == 0)))
    {
        gLog.LogAdd("[PSHOP ITEM CLONNING] Move Failed : %d (%s %s)", resolved, o.AccountID, o.Name);
        return Stay(o, gate);
    }
    if (IsEventDestination(destination))
        for (int buff : {1, 2, 3, 4, 5, 8, 135, 136, 140, 142, 161})
            gObjRemoveBuffEffect(&o, buff);
    RunEventExits(o, destination);
    if (const std::optional<MoveRefusal> refusal = gMomentMayMoveThere.Ask(o, gate, resolved, destination))
        return Refuse(o, gate, *refusal);
    const int vipLevel = gMapAttribute.Get(destination).VipLevel;
    if (user != nullptr && user->VipType < vipLevel)
    {
        WorldNoticeTextNumber(index, 415, vipLevel);
        return Stay(o, gate, ListsToEmpty::OwnList);
    }
    if (user != nullptr && user->PartyMatchingRegistered != 0 &&
        (destination == 53 || destination == 63 || destination == 96 || rules::InRange(destination, 18, 23)))
    {
        SetRegenPlace(o, o.MapNumber, o.X, o.Y);
        gObjResetViewportLists(&o);
        GCTeleportSend(index, gate, o.MapNumber, o.X, o.Y, o.Dir);
        SendPartyMatchingState(index, -1);
        return 0;
    }
    if (destination == 39 && !rules::IsCastleSiegeServer() && (!CanFly(o) || WearsTransformRing(o)))
        return StayWithNotice(o, gate, 153, ListsToEmpty::OwnList);
    if (gMapAttribute.Get(destination).BlockEntry == 1)
        return StayWithNotice(o, gate, 153, ListsToEmpty::OwnList);
    return -1;
}

// The level the resolved gate asks of this user, and whether he has it.
bool HasGateLevel(const OBJECT_DATA& o, int destination, int gateLevel, int& needed)
{
    needed = gateLevel;
    const bool reduced = o.Class == 3 || o.Class == 4 || o.Class == 6 || o.Class == 7;
    if (reduced && destination != 56 && rules::InRange(needed, 1, 400))
        needed = needed / 3 * 2;
    return o.Level + o.mLevel >= needed;
}

void PartyMatchingOnEventEntry(OBJECT_DATA& o, int destination)
{
    USER_DATA* user = UserOf(o);
    if (user == nullptr || user->PartyMatchingRegistered == 0 ||
        !(rules::InRange(destination, 82, 90) || rules::InRange(destination, 69, 72)))
        return;
    if (user->PartyMatchingLeader != 0)
        GDReqCancelPartyMatching(o.m_Index, 0);
    else
        SendPartyMatchingState(o.m_Index, -2);
}
} // namespace

std::optional<MoveRefusal> gObjMountRefusal(OBJECT_DATA& o, int /*gate*/, int /*resolved*/, int destination)
{
    if (destination == 7 && gObjIsRiding(o))
    {
        if (gObjRiddenItemCode(o) == kUniria)
            return MoveRefusal{3};
        if (gObjRiddenItemCode(o) == kDinorant)
            return MoveRefusal{153};
    }
    if (destination == 10)
    {
        if (!CanFly(o) || gObjRiddenItemCode(o) == kUniria || WearsTransformRing(o))
            return MoveRefusal{153, true};
        if (o.SummonIndex >= 0)
            gObjDismissSummonForFlight(o.m_Index);
    }
    return std::nullopt;
}

bool gObjMoveToCell(OBJECT_DATA& obj, int x, int y)
{
    const int heldX = obj.OccupiedX;
    const int heldY = obj.OccupiedY;
    const int heldMap = obj.MapNumber;
    const bool onMap = IsValidMapNumber(obj.MapNumber);
    if (onMap)
    {
        MapC[obj.MapNumber].ClearOccupiedFlag(heldX, heldY);
        MapC[obj.MapNumber].SetOccupiedFlag(x, y);
    }
    obj.OccupiedX = static_cast<int16_t>(x);
    obj.OccupiedY = static_cast<int16_t>(y);
    const uint8_t position[5] = {0xC1, 0x05, 0x10, static_cast<uint8_t>(x), static_cast<uint8_t>(y)};
    gMomentPositionSetAsked.Raise(position, sizeof(position), obj.m_Index);
    if (obj.X == x && obj.Y == y)
        return true;
    // The handler's position check sent the object through a gate: it holds its arrival cell now.
    if (obj.MapNumber != heldMap)
        return false;
    // The handler dropped the position: the bit goes back to the cell the object still holds.
    if (onMap)
    {
        MapC[obj.MapNumber].ClearOccupiedFlag(obj.OccupiedX, obj.OccupiedY);
        MapC[obj.MapNumber].SetOccupiedFlag(heldX, heldY);
    }
    obj.OccupiedX = static_cast<int16_t>(heldX);
    obj.OccupiedY = static_cast<int16_t>(heldY);
    return false;
}

int gObjMoveGate(int index, int gate)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("error : %s %d", kSource, __LINE__);
        return 0;
    }
    OBJECT_DATA& o = gObj[index];
    PrepareGateMove(o);
    if (o.RegenOk != 0)
    {
        gLog.LogAdd("Regen OK %s %d", kSource, __LINE__);
        return Stay(o, gate);
    }
    if (!CGate::IsValidGateNumber(gate))
    {
        gLog.LogAdd("Cannnot find gate number %d (%s %d)", gate, kSource, __LINE__);
        return Stay(o, gate);
    }
    if (rules::InRange(gate, 58, 61))
    {
        if (o.DevilSquareInvitation == 0)
        {
            gLog.LogAdd("[DevilSquare] [%s][%s] Not Used DevilSquare Invitation In DevilSquare", o.AccountID, o.Name);
            return 0;
        }
        o.DevilSquareInvitation = 0;
    }

    int16_t x = o.X;
    int16_t y = o.Y;
    uint16_t map = o.MapNumber;
    uint8_t dir = o.Dir;
    int16_t gateLevel = 0;
    const int resolved = CGate::PickGateDestination(gate, x, y, map, dir, gateLevel);
    bool refused = false;
    if (resolved < 0)
    {
        gLog.LogAdd("error : %d (%s %d)", gate, kSource, __LINE__);
        map = o.MapNumber;
        refused = true;
    }
    const int destination = map;
    gMomentGateDestination.Raise(o, gate, destination);
    if (destination == LORD_SILVESTER_MAP)
        GCLordSilvesterEntranceStateSend(index);

    const int refusal = DestinationRefusal(o, gate, resolved, destination);
    if (refusal >= 0)
        return refusal;

    int needed = 0;
    if (!refused && !HasGateLevel(o, destination, gateLevel, needed))
    {
        WorldNoticeTextNumber(index, 30, needed);
        refused = true;
    }
    if (o.m_IfState.use != 0 || o.DieRegen != 0)
        refused = true;
    if ((o.SkinClass == 404 || o.SkinClass == 405) && !rules::InRange(destination, 45, 50))
    {
        o.SkinClass = -1;
        gObjResetViewportLists(&o);
        gObjViewportListProtocolCreate(&o);
    }
    if (refused)
        return RefusedMove(o, gate);

    if (destination != o.MapNumber)
    {
        if (destination > kMaxMap)
        {
            gLog.LogAdd("error-L3 : %s %d", kSource, __LINE__);
            return 0;
        }
        int16_t answer = 0;
        const bool levelAllows = CGate::CheckGateLevel(index, gate) == 1;
        if (HandedToOtherServer(o, destination, x, y, levelAllows, answer))
            return 0;
        if (answer != static_cast<int16_t>(gConfigread.ServerCode))
        {
            Stay(o, gate);
            gMomentGateMoveRefused.Raise(o);
            return 0;
        }
    }
    if (const std::optional<MoveRefusal> refusal = gMomentGateArrivalPlace.Ask(o, gate, destination, x, y))
        return Refuse(o, gate, *refusal);

    if (USER_DATA* user = UserOf(o))
        user->LastGateUsed = static_cast<int16_t>(gate);
    const int oldMap = o.MapNumber;
    o.STATE = OBJ_STATE_LEAVING;
    gLog.LogAdd("[MoveMap][%s][%s] : (Before:Map:%d X:%d Y:%d) -> (New Map:%d X:%d Y:%d)", o.AccountID, o.Name,
                o.MapNumber.Value(), o.X.Value(), o.Y.Value(), destination, x, y);
    SetPlace(o, destination, x, y);
    o.Dir = dir;
    PartyMatchingOnEventEntry(o, destination);
    StopMacro(o);
    ShowAtNewPlace(o, gate, destination, x, y);
    if (destination != oldMap)
    {
        gSendNPCInfo.SendTypeOneObjects(index, destination);
        gSendNPCInfo.SendTypeTwoObjects(index, destination);
    }
    gMomentEnterMap.Raise(o);
    if (o.Type == OBJ_USER)
    {
        o.MoveProtectSeconds = kMoveProtectSeconds;
        gMomentGateMoveDone.Raise(o, destination);
        if (gObjHasBuffEffect(&o, kConcealBuff) && destination != 30)
            gObjSendDisappearToViewers(&o);
    }
    return 1;
}

void gObjTeleport(int index, int map, int x, int y)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (map > kMaxMap)
    {
        gLog.LogAdd("error-L3 : %s %d", kSource, __LINE__);
        return;
    }
    if (map != o.MapNumber)
    {
        int16_t answer = 0;
        if (HandedToOtherServer(o, map, x, y, true, answer))
            return;
    }
    if (o.m_IfState.use != 0 && o.m_IfState.type == 1)
    {
        const uint8_t cancel[3] = {0xC1, 0x03, 0x3D};
        gMomentTradeCancelAsked.Raise(cancel, sizeof(cancel), index);
    }
    if (o.m_IfState.use != 0 && o.m_IfState.type == 6)
    {
        const uint8_t close[3] = {0xC1, 0x03, 0x82};
        gMomentWarehouseCloseAsked.Raise(close, sizeof(close), index);
    }
    o.STATE = OBJ_STATE_LEAVING;
    SetPlace(o, map, x, y);
    CancelMining(o);
    StopMacro(o);
    ShowAtNewPlace(o, kTeleportGate, map, x, y);
}

void gObjTeleportOnMap(int index, int x, int y)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.MapNumber > kMaxMap || o.Teleport != 0)
        return;
    ReleaseNpcTalk(index);
    o.TeleportTick = GetTickCount();
    HoldArrivalCell(o, o.MapNumber, x, y);
    o.X = o.TX = static_cast<int16_t>(x);
    o.Y = o.TY = static_cast<int16_t>(y);
    o.TargetNumber = 0;
    o.Teleport = 1;
    o.AppearFlag = 1;
    gObjSendDisappearToViewers(&o);
}

void gObjFinishDelayedWarp(int index, int map, int x, int y)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (map == o.MapNumber)
    {
        uint8_t effect[9] = {0xC3, 0x09, 0x19};
        PutBE16(effect + 3, index);
        PutBE16(effect + 5, 6);
        PutBE16(effect + 7, index);
        ClientPacketSendToSelfAndWatchers(o, effect, sizeof(effect));
        gObjTeleportOnMap(index, x, y);
        return;
    }
    if (map > kMaxMap)
    {
        gLog.LogAdd("error-L3 : %s %d", kSource, __LINE__);
        return;
    }
    // A map another server hosts is reached only through that server.
    int16_t answer = 0;
    if (HandedToOtherServer(o, map, x, y, true, answer))
        return;
    SetPlace(o, map, x, y);
    o.PersonalShopViewReset = 1;
    gObjResetViewportLists(&o);
    GCTeleportSend(index, kDelayedWarpGate, map, x, y, o.Dir);
    gObjViewportListProtocolCreate(&o);
    SetRegenPlace(o, map, x, y);
    o.RegenOk = 1;
}

int gObjRelocate(int index, int x, int y)
{
    if (!gObjIndexInRange(index))
        return 0;
    OBJECT_DATA& o = gObj[index];
    if (o.MapNumber > kMaxMap)
        return 0;
    gObjMoveToCell(o, x, y);
    return 0;
}

void gObjMapServerJoinSend(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    if (o.Connected != PLAYER_CONNECTED)
    {
        gLog.LogAdd("%s is not connected", o.AccountID);
        CloseClient(o.m_Index);
        return;
    }
    GJMapServerAuthSend(o.m_Index, o.AccountID, o.Name, o.MoveAuthCodes[0], o.MoveAuthCodes[1], o.MoveAuthCodes[2],
                        o.MoveAuthCodes[3]);
    gLog.LogAdd("[MapServerMng] Map Server Join Send : [%s][%s](%d)", o.AccountID, o.Name, o.m_Index);
    std::memset(o.MoveAuthClientValue, 0, sizeof(o.MoveAuthClientValue));
    std::memset(o.MoveAuthCodes, 0, sizeof(o.MoveAuthCodes));
}
