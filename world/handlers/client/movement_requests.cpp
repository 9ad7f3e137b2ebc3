#include "world/handlers/client/movement_requests.h"
#include "world/wire/walk_directions.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "world/combat/calc_character.h"
#include "world/events/instanced/chaos_castle.h"
#include "world/events/instanced/chaos_castle_final.h"
#include "world/events/instanced/doppelganger.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/events/instanced/imperial_guardian.h"
#include "world/events/siege/castle_siege.h"
#include "world/events/world/ferea_boss_zone.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/objects/gate.h"
#include "world/objects/magic_slots.h"
#include "world/objects/map.h"
#include "world/objects/move_checks.h"
#include "world/objects/npc_talk_count.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/objects/object_tick.h"
#include "world/data/rule_values.h"
#include "world/objects/skill_lists.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/objects/warp_rules.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/map_senders.h"
#include "world/wire/client/notice_senders.h"
#include "world/wire/client/wire_bytes.h"
#include "world/data/skills/magic_inf.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

namespace
{
#pragma pack(push, 1)
struct PMSG_POSITION_SET // 10
{
    PBMSG_HEAD h;
    uint8_t X;
    uint8_t Y;
};
static_assert(sizeof(PMSG_POSITION_SET) == 5);

struct PMSG_TELEPORT // 1C
{
    PBMSG_HEAD h;
    uint8_t gap;
    uint16_t Gate;
    uint8_t X;
    uint8_t Y;
};
static_assert(sizeof(PMSG_TELEPORT) == 8);

struct PMSG_TARGET_TELEPORT // B0
{
    PBMSG_HEAD h;
    uint8_t TargetL;
    uint8_t TargetH;
    uint8_t X;
    uint8_t Y;
};
static_assert(sizeof(PMSG_TARGET_TELEPORT) == 7);

struct PMSG_MOVE_COMMAND // 8E 02
{
    PBMSG_HEAD2 h;
    uint32_t Key;
    uint16_t Warp;
    uint8_t Kind;
};
static_assert(sizeof(PMSG_MOVE_COMMAND) == 11);
#pragma pack(pop)

constexpr const char* kSource = "protocol.cpp";
constexpr int kWalkHead = 6; // C1 size D7 X Y and the byte of the first direction and the count
constexpr int kMaxWalkSteps = MAX_OBJECT_PATH - 1;
constexpr uint32_t kWalkGateMs = 100;
constexpr uint32_t kPositionGateMs = 300;
constexpr uint32_t kPushGateMs = 1000;
constexpr int kMaxWalkDistance = 30;
constexpr int kSiegeSteps = 256;
constexpr uint8_t kSiegeBlocked = 16;
constexpr uint8_t kActionBlocked = 122;
constexpr int kMaxMap = 116;
constexpr int kSkillTeleport = 6;
constexpr int kSkillPartyTeleport = 15;
constexpr int kInterfaceNpcTalk = 3;
constexpr int kInterfaceWarehouse = 6;

// What keeps a user from walking or teleporting.
bool HoldsStillBuff(const OBJECT_DATA& o)
{
    return HasBuffInSlots(o, {57, 61, 72, 146, 147, 241});
}

bool HoldsTeleportBuff(const OBJECT_DATA& o)
{
    return HasBuffInSlots(o, {61, 72});
}

bool InMapServerMove(const OBJECT_DATA& o)
{
    return o.MapServerMoveFlag != 0 || o.MapServerMoveRequested != 0;
}

bool IsLocked(const OBJECT_DATA& o)
{
    return o.Type == OBJ_USER && (o.lpUserData == nullptr || o.lpUserData->AccountUnlocked == 0);
}

// A connection that has not entered the world has no place to move: refused outright, with a line.
bool OutOfWorld(const OBJECT_DATA& o, const char* handler)
{
    if (o.Type != OBJ_USER || o.Connected == PLAYER_PLAYING)
        return false;
    gLog.LogAdd("[%s] [%d] refused: not in the world (state %d)", handler, o.m_Index, o.Connected.Value());
    return true;
}

bool InterfaceOpen(const OBJECT_DATA& o, int type)
{
    return o.m_IfState.use != 0 && o.m_IfState.type == static_cast<uint32_t>(type);
}

void ClearPath(OBJECT_DATA& o)
{
    std::fill(std::begin(o.PathX), std::end(o.PathX), 0);
    std::fill(std::begin(o.PathY), std::end(o.PathY), 0);
    std::fill(std::begin(o.PathDir), std::end(o.PathDir), 0);
    o.PathCount = 0;
    o.PathCur = 0;
    o.PathWalking = 0;
}

// The direction nibble of path cell i (1 .. count): byte 5 + (i + 1) / 2, high nibble for odd i.
int StepDirection(const uint8_t* packet, int i)
{
    const uint8_t b = packet[5 + (i + 1) / 2];
    return (i % 2 == 1) ? (b >> 4) : (b & 0x0F);
}

// A walk whose frame cannot hold its path, or whose path leaves the direction table, is refused.
bool WalkFrameIsSound(const uint8_t* packet, int length, int index)
{
    if (packet == nullptr || length < kWalkHead)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [CGPathMoveRecv] frame of %d bytes is shorter than its %d [%d]", length,
                         kWalkHead, index);
        return false;
    }
    const int steps = packet[5] & 0x0F;
    if (steps > kMaxWalkSteps)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [CGPathMoveRecv] walk of %d steps refused, a path holds %d [%d]", steps,
                         kMaxWalkSteps, index);
        return false;
    }
    const int needed = kWalkHead + (steps + 1) / 2;
    if (length < needed)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [CGPathMoveRecv] walk of %d steps in %d bytes, it needs %d [%d]", steps,
                         length, needed, index);
        return false;
    }
    bool sound = (packet[5] >> 4) < 8;
    for (int i = 1; i <= steps && sound; ++i)
        sound = StepDirection(packet, i) < 8;
    if (!sound)
        gLog.LogAddColor(LOG_RED, "error-L2 : [CGPathMoveRecv] walk with a direction outside 0-7 refused [%d]", index);
    return sound;
}

// The walk's viewers: users get the frame, entries of objects that left are emptied.
void WalkToWatchers(OBJECT_DATA& o, const void* frame, int size, bool needLive)
{
    if (o.WatcherList == nullptr)
        return;
    const int length = gObjViewportLength(o);
    const auto watcher = [&o](int k)
    {
        const VIEWPORT_ENTRY& e = o.WatcherList[k];
        return e.state == VIEWPORT_NEW || e.state == VIEWPORT_KNOWN ? int{e.index} : -1;
    };
    for (int i = 0; i < length; ++i)
    {
        ReadAheadClientSends(i, length, watcher);
        VIEWPORT_ENTRY& e = o.WatcherList[i];
        if ((e.state != VIEWPORT_NEW && e.state != VIEWPORT_KNOWN) || e.index < 0)
            continue;
        if (!gObjIndexInRange(e.index) || gObj[e.index].Connected < PLAYER_LOGGED)
        {
            e.index = -1;
            e.state = VIEWPORT_FREE;
            --o.WatcherCount;
            continue;
        }
        const OBJECT_DATA& w = gObj[e.index];
        if (w.Type == OBJ_USER && (!needLive || w.Live != 0))
            ClientPacketSend(e.index, frame, size);
    }
}

void MoveOccupied(OBJECT_DATA& o, int x, int y)
{
    if (IsValidMapNumber(o.MapNumber))
    {
        MapC[o.MapNumber].ClearOccupiedFlag(o.OccupiedX, o.OccupiedY);
        MapC[o.MapNumber].SetOccupiedFlag(x, y);
    }
    o.OccupiedX = static_cast<int16_t>(x);
    o.OccupiedY = static_cast<int16_t>(y);
}

void BlockedWalkSend(const OBJECT_DATA& o)
{
    uint8_t frame[9] = {0xC1, 0x09, 0x18};
    PutBE16(frame + 3, o.m_Index);
    frame[5] = o.Dir;
    frame[6] = kActionBlocked;
    ClientPacketSend(o.m_Index, frame, sizeof(frame));
}

// Steps one cell at a time towards the target on the castle-siege map; true when a blocked cell is met.
bool SiegePathBlocked(const OBJECT_DATA& o)
{
    if (!IsValidMapNumber(o.MapNumber))
        return false;
    int x = o.X;
    int y = o.Y;
    for (int step = 0; step < kSiegeSteps && (x != o.TX || y != o.TY); ++step)
    {
        x += (o.TX > x) - (o.TX < x);
        y += (o.TY > y) - (o.TY < y);
        if ((MapC[o.MapNumber].GetCellAttribute(x, y) & kSiegeBlocked) != 0)
            return true;
    }
    return false;
}

void TimeMarkSend(const OBJECT_DATA& o)
{
    uint8_t frame[16] = {0xC1, 0x10, 0xFA, 0x9F};
    PutLE16(frame + 4, o.m_Index);
    const uint64_t seconds = static_cast<uint64_t>(platform::Now());
    std::memcpy(frame + 8, &seconds, sizeof(seconds));
    ClientPacketSend(o.m_Index, frame, sizeof(frame));
}

void TeleportRefusal(const OBJECT_DATA& o, int map)
{
    GCTeleportSend(o.m_Index, 0, map, o.X, o.Y, o.Dir);
}

bool IsIllusionTempleMap(int map)
{
    return map >= 45 && map <= 50;
}

bool IsChaosCastleMap(int map)
{
    return (map >= 18 && map <= 23) || map == 53;
}

// The events that hold a user in place: true after the refusal went out.
bool EventRefusesTeleport(const OBJECT_DATA& o, int x, int y)
{
    const int map = o.MapNumber;
    const int index = o.m_Index;
    if (IsIllusionTempleMap(map))
    {
        const int state = g_IllusionTempleEvent.GetTempleState(map - 45);
        const int slot = o.IllusionTempleSlot;
        const bool activeSlot =
            map <= 49 && slot >= 0 && slot <= 9 && g_IllusionTempleEvent.IsUserSlotActive(map, slot);
        if (state == 1 || (state == 2 && (g_IllusionTempleEvent.CheckRelicsHolder(index) || activeSlot)))
        {
            TeleportRefusal(o, map);
            return true;
        }
    }
    if (IsChaosCastleMap(map) && g_ChaosCastle.GetCastleState(CChaosCastle::GetCastleIndexByMap(map)) == CC_STATE_PLAYEND)
    {
        TeleportRefusal(o, map);
        return true;
    }
    if (map == 97 && gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD && g_ChaosCastleFinal.GetCurrentState() == 3)
    {
        TeleportRefusal(o, 97);
        return true;
    }
    if (map >= 82 && map <= 90 && g_DoppleganerEvent.GetDoppelgangerState(index) != 2)
    {
        TeleportRefusal(o, map);
        return true;
    }
    if (map == 112 && g_FereaBossZone.IsInBossZone(index) && g_FereaBossZone.CheckTeleportTarget(index, x, y) == 1)
    {
        TeleportRefusal(o, 112);
        return true;
    }
    return false;
}

// The gate part of a teleport request; gate 0 only resets the viewport lists.
void GateMove(OBJECT_DATA& o, int gate)
{
    const int index = o.m_Index;
    if (o.MapNumber >= 69 && o.MapNumber <= 72)
    {
        const int zone = g_ImperialGuardian.GetUserZone(index);
        if (zone >= 0)
            g_ImperialGuardian.CGEnterPortalRecv(index, zone + 1);
    }
    if (InterfaceOpen(o, kInterfaceWarehouse))
        return;
    if (CGate::IsInGateArea(index, gate))
    {
        gObjMoveGate(index, gate);
        return;
    }
    gObjResetViewportLists(&o);
    if (rules::IsCastleSiegeServer() && o.MapNumber == 30 && g_CastleSiege.State == 7)
    {
        g_CastleSiege.ApplyJoinSideMark(index);
        g_CastleSiege.SendLeftTimeToUser(index);
    }
}

// Pays a teleport skill: true with the mana and stamina left when the skill is held and affordable.
bool PaySkill(OBJECT_DATA& o, int skill, int& mana, int& bp)
{
    CMagicInf* magic = gObjFindMagic(&o, skill);
    if (magic == nullptr)
        return false;
    mana = gObjCalcManaAfterSkill(&o, magic);
    bp = gObjCalcStaminaAfterSkill(&o, magic);
    return mana >= 0 && bp >= 0;
}

// C1 07 10: the object's index and its cell.
std::array<uint8_t, 7> PositionAnswer(const OBJECT_DATA& o)
{
    std::array<uint8_t, 7> answer = {0xC1, 0x07, 0x10};
    PutBE16(answer.data() + 3, o.m_Index);
    answer[5] = static_cast<uint8_t>(o.X);
    answer[6] = static_cast<uint8_t>(o.Y);
    return answer;
}

void MoveWindowAnswer(int index, uint8_t result)
{
    const uint8_t frame[5] = {0xC1, 0x05, 0x8E, 0x03, result};
    ClientPacketSend(index, frame, sizeof(frame));
}

// The program's own table of the move key: each key follows from the previous one.
constexpr uint32_t kMoveKeyTable[16] = {0x5A3C96E1, 0x1F2E3D4C, 0x93A7B5C1, 0x0D1C2B3A, 0x77E6D5C4, 0x3B2A1908,
                                        0xC4D3E2F1, 0x6E5F4D3C, 0x11223344, 0xA1B2C3D4, 0x5F6E7D8C, 0x2468ACE0,
                                        0x13579BDF, 0xF0E1D2C3, 0x8899AABB, 0x4C5D6E7F};
} // namespace

uint32_t NextMoveKey(uint32_t key)
{
    return (key ^ kMoveKeyTable[key & 0x0F]) * 0x0019660Du + 0x3C6EF35Fu;
}

void CGPathMoveRecv(const uint8_t* packet, int length, int index)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("error-L3 : move protocol index error %s %d", kSource, __LINE__);
        return;
    }
    if (!WalkFrameIsSound(packet, length, index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected != PLAYER_PLAYING || o.MapNumber > kMaxMap)
        return;
    if (IsLocked(o))
    {
        gObjRelocate(index, o.X, o.Y);
        return;
    }
    if (o.RegenOk > 0 || InMapServerMove(o))
        return;
    if (o.WalkNoticePending != 0)
    {
        o.WalkNoticePending = 0;
        NoticePacket notice;
        NoticeMake(notice, 1, gLanguage.GetText(146));
        ClientPacketSend(index, &notice, static_cast<int>(NoticeLength(notice)));
    }
    const uint32_t now = GetTickCount();
    if (now - o.PathTime < kWalkGateMs || o.Teleport != 0)
        return;
    if (HoldsStillBuff(o))
    {
        gObjRelocate(index, o.X, o.Y);
        return;
    }
    const int startX = packet[3];
    const int startY = packet[4];
    if (o.Type == OBJ_USER && (std::abs(o.X - startX) > kMaxWalkDistance || std::abs(o.Y - startY) > kMaxWalkDistance))
    {
        gObjRelocate(index, o.X, o.Y);
        gLog.LogAdd("[ANTI-HACK] (%s)(%s) Distance is over 30 tiles.", o.AccountID, o.Name);
        return;
    }

    o.PathTime = now;
    o.ActionStateWord &= 0xFF00;
    o.PathCur = 0;
    o.Dir = static_cast<uint8_t>(packet[5] >> 4);
    o.PathCount = packet[5] & 0x0F;
    std::fill(std::begin(o.PathX), std::end(o.PathX), 0);
    std::fill(std::begin(o.PathY), std::end(o.PathY), 0);
    std::fill(std::begin(o.PathDir), std::end(o.PathDir), 0);
    int x = startX;
    int y = startY;
    o.PathX[0] = static_cast<int16_t>(x);
    o.PathY[0] = static_cast<int16_t>(y);
    o.PathDir[0] = o.Dir;
    o.PathWalking = 1;
    if (o.PathCount > 0)
    {
        ++o.PathCount;
        o.PathCur = 1;
        for (int i = 1; i < o.PathCount; ++i)
        {
            const int dir = StepDirection(packet, i);
            x += DirectionTable[dir].dx;
            y += DirectionTable[dir].dy;
            o.PathX[i] = static_cast<int16_t>(x);
            o.PathY[i] = static_cast<int16_t>(y);
            o.PathDir[i] = static_cast<uint8_t>(dir);
        }
        const uint8_t attr = IsValidMapNumber(o.MapNumber) ? MapC[o.MapNumber].GetCellAttribute(o.PathX[1], o.PathY[1])
                                                           : uint8_t{MAP_ATTR_WALL};
        if ((attr & MAP_ATTR_BLOCKED) != 0)
        {
            ClearPath(o);
            gObjRelocate(index, o.X, o.Y);
            return;
        }
    }
    const int last = std::max(0, o.PathCount - 1);
    o.TX = o.PathX[last];
    o.TY = o.PathY[last];

    if (rules::IsCastleSiegeServer() && o.Type == OBJ_USER && SiegePathBlocked(o))
    {
        o.ActionStateWord = static_cast<uint16_t>((o.ActionStateWord & 0xFF00) | 1);
        ClearPath(o);
        gObjRelocate(index, o.X, o.Y);
        BlockedWalkSend(o);
        return;
    }

    bool refusedInPlace = false;
    if (o.Type == OBJ_USER)
    {
        if (o.SurvivalMoveMark == 255)
            o.SurvivalMoveMark = 0;
        if (o.SurvivalMoveFlag == 1)
            o.SurvivalMoveFlag = 0;
        if (gConfigread.ServerType == SERVER_TYPE_NORMAL && IsIllusionTempleMap(o.MapNumber) &&
            RelicActionRunning(o))
            CancelRelicAction(o);
        if (InterfaceOpen(o, kInterfaceNpcTalk))
        {
            o.m_IfState.use = 0;
            o.m_IfState.type = 0;
            o.TargetNpcNumber = -1;
            ReleaseNpcTalk(index);
        }
        if (!gObjIsMoveTargetNear(&o))
        {
            o.TX = o.X;
            o.TY = o.Y;
            o.PathCount = 0;
            o.PathCur = 0;
            refusedInPlace = true;
        }
    }
    uint8_t answer[8] = {0xC1, 0x08, 0xD7};
    PutBE16(answer + 3, index);
    answer[5] = static_cast<uint8_t>(o.TX);
    answer[6] = static_cast<uint8_t>(o.TY);
    answer[7] = static_cast<uint8_t>(o.Dir << 4);
    if (o.Type == OBJ_USER)
        ClientPacketSend(index, answer, sizeof(answer));
    WalkToWatchers(o, answer, sizeof(answer), true);

    MoveOccupied(o, o.TX, o.TY);
    // A walk refused in place leaves the walker on his cell, not on the start cell the request names.
    if (!refusedInPlace)
    {
        o.X = static_cast<int16_t>(startX);
        o.Y = static_cast<int16_t>(startY);
    }
    o.ActionStateWord &= 0x00FF;
    if (o.Type == OBJ_USER && platform::rand() % 5 == 0)
        TimeMarkSend(o);
}

void CGPositionSetRecv(const uint8_t* packet, int length, int index)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAdd("error : move protocol index error %s %d", kSource, __LINE__);
        return;
    }
    const auto* request = ClientFrameAs<PMSG_POSITION_SET>(packet, length, index, "CGPositionSetRecv");
    if (request == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    if (OutOfWorld(o, "CGPositionSetRecv"))
        return;
    const uint32_t now = GetTickCount();
    if (now - o.PositionSetTick < kPositionGateMs)
        return;
    o.PositionSetTick = now;
    if (o.Teleport != 0 || o.MapNumber > kMaxMap)
        return;
    // Every check before the cell is written: a refused request leaves the object where it is.
    if (IsChaosCastleMap(o.MapNumber) && now - o.ChaosCastlePushTick < kPushGateMs)
        return;
    if (o.MapNumber == 97 && now - o.SurvivalPushTick < kPushGateMs)
        return;
    // A user's cell beyond the walk's reach is refused and the client is told the cell he holds; the server's
    // own moves of a user come with the occupied cell already there.
    if (o.Type == OBJ_USER && !gObjIsCellInMoveReach(o, request->X, request->Y))
    {
        gLog.LogAdd("[ANTI-HACK] (%s)(%s) Position [%d,%d] refused: too far from [%d,%d]", o.AccountID, o.Name,
                    request->X, request->Y, o.X.Value(), o.Y.Value());
        const auto answer = PositionAnswer(o);
        ClientPacketSend(index, answer.data(), static_cast<int>(answer.size()));
        return;
    }
    o.X = request->X;
    o.Y = request->Y;
    if (gObjCheckPosition(&o) == 1)
        return;
    o.TX = o.X;
    o.TY = o.Y;
    if (!gObjIsMoveTargetNear(&o))
        return;
    gObjSetViewFrustum(o.X, o.Y, index);
    const auto answer = PositionAnswer(o);
    if (o.Type == OBJ_USER)
        ClientPacketSend(index, answer.data(), static_cast<int>(answer.size()));
    WalkToWatchers(o, answer.data(), static_cast<int>(answer.size()), true);
    MoveOccupied(o, o.X, o.Y);
}

void CGTeleportRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_TELEPORT>(packet, length, index, "CGTeleportRecv");
    if (request == nullptr || !gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (OutOfWorld(o, "CGTeleportRecv"))
        return;
    if (o.Type == OBJ_USER && HoldsTeleportBuff(o))
    {
        TeleportRefusal(o, o.MapNumber);
        return;
    }
    if (InMapServerMove(o) || o.m_bMapSvrMoveQuit != 0 || o.STATE == OBJ_STATE_LEAVING)
    {
        gLog.LogAdd("[CGTeleportRecv] MapServerMove User. Can't Move. return!! [%s], IP [%s] ", o.AccountID,
                    o.lpUserData != nullptr ? o.lpUserData->IpAddress : "");
        return;
    }
    int x = request->X;
    int y = request->Y;
    if (EventRefusesTeleport(o, x, y))
        return;
    if (request->Gate != 0)
    {
        GateMove(o, request->Gate);
        return;
    }
    if (!gObjCanTeleportTo(index, x, y))
    {
        gLog.LogAdd("[%s][%s] Try Teleport Not Move Area [%d,%d]", o.AccountID, o.Name, x, y);
        TeleportRefusal(o, o.MapNumber);
        return;
    }
    if (rules::IsCastleSiegeServer() && o.MapNumber == 30)
        for (int row : {113, 160, 203})
            if (o.Y <= row && y >= row && x < 144)
                y = o.Y;
    // The cell the castle rows leave is checked as the asked one was: it may be a wall of the user's own row.
    if (y != request->Y && !gObjCanTeleportTo(index, x, y))
    {
        gLog.LogAdd("[%s][%s] Try Teleport Not Move Area [%d,%d]", o.AccountID, o.Name, x, y);
        TeleportRefusal(o, o.MapNumber);
        return;
    }
    int mana = 0;
    int bp = 0;
    if (PaySkill(o, kSkillTeleport, mana, bp))
    {
        GCMagicAttackSend(&o, kSkillTeleport, index, 1);
        gObjTeleportOnMap(index, x, y);
        o.Mana = mana;
        o.BP = bp;
        GCManaSend(index, mana, REFILL_CURRENT, 0, bp);
    }
    GateMove(o, 0);
}

void CGTargetTeleportRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_TARGET_TELEPORT>(packet, length, index, "CGTargetTeleportRecv");
    if (request == nullptr || !gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (OutOfWorld(o, "CGTargetTeleportRecv") || HoldsTeleportBuff(o))
        return;
    const int target = request->TargetL | (request->TargetH << 8);
    const int x = request->X;
    const int y = request->Y;
    if (!gObjIsUserReady(target))
    {
        gLog.LogAdd("[%s][%s] Try Target Teleport Not Move Area [%d,%d]", o.AccountID, o.Name, x, y);
        return;
    }
    OBJECT_DATA& t = gObj[target];
    if (IsIllusionTempleMap(t.MapNumber) && g_IllusionTempleEvent.CheckRelicsHolder(target))
        return;
    if (o.PartyNumber < 0 || t.PartyNumber < 0 || o.PartyNumber != t.PartyNumber)
        return;
    int mana = 0;
    int bp = 0;
    if (!gObjCanTeleportTo(target, x, y) || !PaySkill(o, kSkillPartyTeleport, mana, bp))
    {
        gLog.LogAdd("[%s][%s] Try Target Teleport Not Move Area [%d,%d]", o.AccountID, o.Name, x, y);
        return;
    }
    GCMagicAttackSend(&o, kSkillPartyTeleport, target, 1);
    gObjTeleportOnMap(target, x, y);
    o.Mana = mana;
    o.BP = bp;
    GCManaSend(index, mana, REFILL_CURRENT, 0, bp);
}

void CGMoveCommandRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_MOVE_COMMAND>(packet, length, index, "CGMoveCommandRecv");
    if (request == nullptr || !gObjIndexInRange(index) || gObj[index].Type != OBJ_USER)
        return;
    OBJECT_DATA& o = gObj[index];
    const uint32_t expected = NextMoveKey(o.MoveKey);
    if (request->Key != expected)
    {
        MoveWindowAnswer(index, 12);
        return;
    }
    o.MoveKey = expected;
    if (o.Connected != PLAYER_PLAYING)
    {
        MoveWindowAnswer(index, 11);
        return;
    }
    if (o.Teleport != 0 || InterfaceOpen(o, kInterfaceNpcTalk))
    {
        MoveWindowAnswer(index, 2);
        return;
    }
    if (IsLocked(o))
    {
        MoveWindowAnswer(index, 0);
        return;
    }
    if (InMapServerMove(o) || o.m_bMapSvrMoveQuit != 0 || o.STATE == OBJ_STATE_LEAVING)
        return;
    if (o.PersonalShopOpen != 0 &&
        ((o.MapNumber == 30 && request->Warp == 0) || (o.MapNumber == 0 && request->Warp == 30)))
    {
        MoveWindowAnswer(index, 3);
        return;
    }
    if (InterfaceOpen(o, kInterfaceWarehouse) || o.DieRegen != 0 || o.RegenOk != 0)
    {
        MoveWindowAnswer(index, 2);
        return;
    }
    o.MoveKind = request->Kind;
    int gate = -1;
    switch (request->Kind)
    {
    case 2:
        gate = 504;
        break;
    case 3:
        gate = 505;
        break;
    case 4:
    case 5:
        gate = 508;
        break;
    case 6:
        gate = 506;
        break;
    case 7:
        gate = 507;
        break;
    default:
        MoveWindowAnswer(index, 0);
        gMoveCommand.WarpByNumber(&o, request->Warp);
        return;
    }
    const int cost = gMoveCommand.EventIconNotifyMoveCost;
    if (o.Money < cost)
    {
        GCNoticeSend("You don't have enough zen to move", index, 1);
        MoveWindowAnswer(index, 0);
        return;
    }
    o.Money -= cost;
    gObjMoveGate(index, gate);
    if (request->Kind == 5)
        gObjCalCharacter.Recalculate(index);
    GCMoneySend(index, static_cast<uint32_t>(o.Money));
}
