// The doppelganger's monsters: the waves that walk a party slot's path, the killers, the ice walker mission,
// the magic circle, the herd of every group and the stepping of the monsters on the event maps.
#include "world/events/instanced/doppelganger.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/combat/obj_attack.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/base/random.h"
#include "world/monsters/monster_actions.h"
#include "world/data/monsters/monster_attr.h"
#include "world/monsters/monster_common.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/objects/object_tick.h"
#include "world/objects/push_back.h"
#include "world/objects/scheduled_event.h"
#include "world/objects/viewport.h"
#include "world/wire/client/combat_senders.h"
#include "world/objects/buff_operations.h"
#include "world/data/moments.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kAngerKiller = 529;
constexpr int kKiller = 530;
constexpr int kIceWalker = 531;
constexpr int kCircleZone = 22;
constexpr int kMaxMap = 116;
constexpr uint8_t kClosedCell = MAP_ATTR_SAFE | MAP_ATTR_WALL | MAP_ATTR_VOID;

bool OnEventMap(const OBJECT_DATA& o)
{
    return o.MapNumber >= 82 && o.MapNumber <= 90;
}

bool IsKiller(int monsterClass)
{
    return monsterClass == kKiller || monsterClass == kAngerKiller;
}

uint8_t CellAttribute(int map, int x, int y)
{
    if (!IsValidMapNumber(map) || x < 0 || y < 0 || x >= MapC[map].Width() || y >= MapC[map].Height())
        return MAP_ATTR_WALL;
    return MapC[map].GetCellAttribute(x, y);
}

void ZoneMiddle(const DoppelgangerZone& z, int& x, int& y)
{
    x = z.StartX + (z.EndX - z.StartX) / 2;
    y = z.StartY + (z.EndY - z.StartY) / 2;
}
}

int CDoppelGangerMonsterHerdRenewal::SetZoneArea(int map, int slot, int zone, int advancing)
{
    if (map < 0 || map > kMaxMap || slot < 0 || slot >= DOPPELGANGER_SLOTS || zone < 0 || zone >= DOPPELGANGER_ZONES)
        return 0;
    map_ = map;
    radius_ = 4;
    CurrentZone = StartZone = zone;
    Advancing = advancing;
    int x = 0;
    int y = 0;
    ZoneMiddle(g_DoppleganerEvent.PosInfo.Path[slot][zone], x, y);
    centerX_ = x;
    centerY_ = y;
    configured_ = 1;
    return 1;
}

int CDoppelGangerMonsterHerdRenewal::StepCentre(int slot)
{
    const int target = Advancing != 0 ? std::min(CurrentZone + 1, kCircleZone) : CurrentZone;
    if (slot < 0 || slot >= DOPPELGANGER_SLOTS || target < 0 || target >= DOPPELGANGER_ZONES)
        return 0;
    int x = 0;
    int y = 0;
    ZoneMiddle(g_DoppleganerEvent.PosInfo.Path[slot][target], x, y);
    if ((CellAttribute(map_, x, y) & kClosedCell) != 0)
        return 0;
    centerX_ = x;
    centerY_ = y;
    return 1;
}

int CDoppelGangerMonsterHerdRenewal::PickSpawnCell(uint8_t& x, uint8_t& y) const
{
    if (configured_ == 0 || map_ < 0 || map_ > kMaxMap || !IsValidMapNumber(map_))
        return 0;
    auto offset = [this] {
        const int d = platform::rand() % (radius_ + 1);
        return platform::rand() % 2 == 0 ? -d : d;
    };
    for (int i = 0; i < 100; ++i)
    {
        const uint8_t cx = static_cast<uint8_t>(centerX_ + offset());
        const uint8_t cy = static_cast<uint8_t>(centerY_ + offset());
        if (cx < MapC[map_].Width() && cy < MapC[map_].Height() &&
            (MapC[map_].GetCellAttribute(cx, cy) & ~MAP_ATTR_OCCUPIED) == 0)
        {
            x = cx;
            y = cy;
            return 1;
        }
    }
    return 0;
}

int CDoppelGangerMonsterHerdRenewal::AddMonsterEx(int room, int slot, int monsterClass, int seeksTargets, int level,
                                                  int life, int damageMin, int damageMax, int defence)
{
    uint8_t x = 0;
    uint8_t y = 0;
    if (configured_ == 0 || PickSpawnCell(x, y) == 0)
        return -1;
    const int index = gObjAddMonster(82 + room);
    if (index < 0)
    {
        gLog.LogAdd("[DoppelgangerRenewal] AddMonsterEx Fail(%d) [Class: %d][%d][%d, %d]", index, monsterClass,
                    82 + room, x, y);
        return -1;
    }
    if (!CDoppelGangerRenewal::PlaceRoomObject(index, room, slot, monsterClass, x, y))
        return -1;
    OBJECT_DATA& o = gObj[index];
    CDoppelGangerRenewal::SetRoomObjectStats(o, level, life, damageMin, damageMax, defence);
    o.MagicDefense = defence;
    o.Dir = static_cast<uint8_t>(platform::rand() % 8);
    o.IsInHerd = 1;
    o.IsAggressive = static_cast<uint8_t>(seeksTargets);
    o.Herd = this;
    CsLock lock(lock_);
    members_.insert_or_assign(index, MonsterHerdMember{index, monsterClass, x, y, 0});
    return index;
}

bool CDoppelGangerMonsterHerdRenewal::AnyMemberLive() const
{
    for (int index : MemberIndexes())
        if (gObjIndexInRange(index) && gObj[index].Live != 0)
            return true;
    return false;
}

namespace
{
constexpr int kFastShade = 533;

// Idle: a pending attack is dropped, a random step, the killers' strike, then the search for a user to chase.
void IdleTick(CDoppelGangerMonsterHerdRenewal& herd, OBJECT_DATA& o)
{
    if ((o.ActionFlags & MONSTER_ACT_ATTACKING) != 0)
    {
        o.ActionDelay = 100;
        o.ActionFlags &= ~MONSTER_ACT_ATTACKING;
        o.TargetNumber = -1;
    }
    if (o.MoveRange > 0 && !HasAnyBuff(o, {146, 147, 57}))
        herd.MemberMove(&o);
    if (IsKiller(o.Class))
        g_DoppleganerEvent.KillerAreaAttack(o.m_Index);
    if (o.IsAggressive == 0)
        return;
    const int target = gObjMonsterFindNearestTarget(&o, OBJ_USER);
    if (target < 0)
        return;
    o.TargetNumber = static_cast<int16_t>(target);
    if (o.Class == kFastShade)
    {
        gObjMonsterSetMood(o, MONSTER_MOOD_CHASING, 30);
        o.ActionFlags &= ~MONSTER_ACT_MOVING;
        o.ActionDelay = 1000;
        o.PathWalking = 0;
    }
    else
    {
        gObjMonsterSetMood(o, MONSTER_MOOD_CHASING, 10);
    }
}

// The action time runs down by one per tick; at 0 the member is idle again.
void CountDownToIdle(OBJECT_DATA& o)
{
    if (o.MoodCounter > 0)
        --o.MoodCounter;
    if (o.MoodCounter == 0)
        gObjMonsterSetMood(o, MONSTER_MOOD_IDLE, 0);
}

// Wait: no attack and no move for 400 ms.
void WaitTick(OBJECT_DATA& o)
{
    CountDownToIdle(o);
    o.ActionFlags &= ~(MONSTER_ACT_ATTACKING | MONSTER_ACT_MOVING);
    o.ActionDelay = 400;
}

void FaceTarget(OBJECT_DATA& o, const OBJECT_DATA& t)
{
    o.Dir = GetDirectionFromDelta(t.X - o.X, t.Y - o.Y);
}

// Act: the chase of the target, step by step, and the attack once it is in reach.
void ActTick(CDoppelGangerMonsterHerdRenewal& herd, OBJECT_DATA& o)
{
    if (IsKiller(o.Class))
        gObjMonsterSetMood(o, MONSTER_MOOD_IDLE, 0);
    CountDownToIdle(o);
    if (!gObjIndexInRange(o.TargetNumber) || o.PathWalking != 0)
        return;
    OBJECT_DATA& t = gObj[o.TargetNumber];
    if (gObjCalDistance(&o, &t) > gObjMonsterReach(o))
    {
        if (gObjMonsterPickApproachCell(&o) == 0)
        {
            herd.MemberMove(&o);
            gObjMonsterSetMood(o, MONSTER_MOOD_WAITING, 10);
        }
        else if (IsValidMapNumber(o.MapNumber) &&
                 MapC[o.MapNumber].HasClearLine(o.X, o.Y, o.MoveTargetX, o.MoveTargetY))
        {
            o.ActionFlags |= MONSTER_ACT_MOVING;
            o.ActionDelay = 100;
            FaceTarget(o, t);
        }
        else
        {
            herd.MemberMove(&o);
            gObjMonsterSetMood(o, MONSTER_MOOD_IDLE, 10);
        }
        return;
    }
    if (t.MapNumber > kMaxMap)
    {
        gLog.LogAddColor(LOG_RED, "[ERROR] MAX_MAP_RANGE (MonsterHerd DG) == FALSE (%d)", t.MapNumber.Value());
        return;
    }
    if (!IsValidMapNumber(t.MapNumber) || MapC[t.MapNumber].HasClearLine(o.X, o.Y, t.X, t.Y) == 0)
        return;
    if ((MapC[t.MapNumber].GetCellAttribute(t.X, t.Y) & MAP_ATTR_SAFE) != 0)
        o.TargetNumber = -1; // it stays in act, without a target
    else
        o.ActionFlags |= MONSTER_ACT_ATTACKING;
    FaceTarget(o, t);
    o.ActionDelay = 100;
}
}

void CDoppelGangerMonsterHerdRenewal::MemberTick(OBJECT_DATA* member)
{
    if (member == nullptr)
        return;
    OBJECT_DATA& o = *member;
    if (o.TargetNumber == -1)
        gObjMonsterSetMood(o, MONSTER_MOOD_IDLE, 0);
    switch (gObjMonsterMood(o))
    {
    case MONSTER_MOOD_IDLE:
        IdleTick(*this, o);
        break;
    case MONSTER_MOOD_CHASING:
        ActTick(*this, o);
        break;
    case MONSTER_MOOD_WAITING:
        WaitTick(o);
        break;
    default:
        break; // a group member knows no other state
    }
}

void CDoppelGangerMonsterHerdRenewal::AttackHook(OBJECT_DATA* member, OBJECT_DATA* target)
{
    if (member == nullptr || target == nullptr || gObjHasBuffEffect(member, 57))
        return;
    if (member->Connected == PLAYER_PLAYING && member->Type == OBJ_USER && target->Connected == PLAYER_PLAYING)
        member->ActionDelay = 1000;
}

int CDoppelGangerRenewal::FindFreeHerd(int room, int slot)
{
    DoppelgangerPartySlot& s = rooms_[room].Slots[slot];
    CsLock lock(s.HerdLock);
    for (int herd = 0; herd < DOPPELGANGER_HERDS; ++herd)
        if (s.Herds[herd].MemberCount() == 0)
            return herd;
    gLog.LogAdd("[DoppelgangerRenewal] Error Not Enought HerdIndex");
    return -1;
}

int CDoppelGangerRenewal::StrengthOf(int room, int slot) const
{
    return rooms_[room].Slots[slot].FullStrength == 1 ? 1 : 2;
}

int CDoppelGangerRenewal::SpawnMonster(int room, int slot, int herd, int monsterClass, int seeksTargets)
{
    if (herd < 0 || herd >= DOPPELGANGER_HERDS || monsterClass < 529 || monsterClass > 539)
        return -1;
    const MONSTER_ATTRIBUTE* attr = MonsterRows[monsterClass - 529];
    const DoppelgangerMonsterRow* row = EventInfo.Row(room);
    // A class the monster table lacks, or a room without a row of factors, spawns nothing.
    if (attr == nullptr || row == nullptr)
        return -1;
    DoppelgangerPartySlot& s = rooms_[room].Slots[slot];
    const int g = StrengthOf(room, slot);
    const int level = static_cast<int>(attr->Level * row->LevelFactor);
    int life = static_cast<int>(attr->HP * row->LifeFactor * g);
    if (monsterClass == kKiller && s.KillerState == 3)
        life = s.KillerLife;
    if (monsterClass == kAngerKiller && s.AngerKillerState == 3)
        life = s.AngerKillerLife;
    const int index = s.Herds[herd].AddMonsterEx(
        room, slot, monsterClass, seeksTargets, level, life, static_cast<int>(attr->DamageMin * row->AttackFactor * g),
        static_cast<int>(attr->DamageMax * row->AttackFactor * g), static_cast<int>(attr->Defense * row->DefenceFactor * g));
    if (index < 0)
    {
        gLog.LogAdd("Error AddMonsterEx Index is %d", index);
        return -1;
    }
    const OBJECT_DATA& o = gObj[index];
    if (monsterClass == kIceWalker)
    {
        for (HeldObject& entry : s.IceWalkers)
            if (entry < 0)
            {
                entry = index;
                break;
            }
        gLog.LogAdd("[DoppelgangerRenewal] Iceworker monster Regen [%d][%d, %d] (%d)", o.MapNumber.Value(), o.X.Value(),
                    o.Y.Value(), index);
    }
    else if (monsterClass == kAngerKiller)
    {
        s.AngerKillerLife = life;
        s.AngerKillerState = 2;
        gLog.LogAdd("[DoppelgangerRenewal] AngerKiller monster Regen [%d][%d, %d] (%d)", o.MapNumber.Value(),
                    o.X.Value(), o.Y.Value(), index);
    }
    else if (monsterClass == kKiller)
    {
        s.KillerLife = life;
        s.KillerState = 2;
        gLog.LogAdd("[DoppelgangerRenewal] Killer monster Regen [%d][%d, %d] (%d)", o.MapNumber.Value(), o.X.Value(),
                    o.Y.Value(), index);
    }
    return index;
}

void CDoppelGangerRenewal::SpawnWaveMonsters(int room, int slot, int herd)
{
    for (int i = 0; i < 3; ++i)
    {
        const int d = static_cast<int>(LargeRandomNext() % 6);
        const uint32_t e = LargeRandomNext();
        const int monsterClass = d == 5 ? 539 : 533 + d;
        SpawnMonster(room, slot, herd, monsterClass, d == 0 || e % 1000 < 700 ? 1 : 0);
    }
}

void CDoppelGangerRenewal::SpawnIceWalkers(int room, int slot, int herd)
{
    for (int i = 0; i < 4; ++i)
        SpawnMonster(room, slot, herd, kIceWalker, 1);
}

void CDoppelGangerRenewal::GCIceWalkerSend(int room, int slot, int appeared, int zone)
{
    const uint8_t frame[6] = {0xC1, 0x06, 0xBF, 0x11, static_cast<uint8_t>(appeared ? 0 : 1),
                              static_cast<uint8_t>(zone)};
    SendToSlot(room, slot, frame, sizeof frame);
}

void CDoppelGangerRenewal::GCMagicCircleSend(int room, int slot)
{
    const uint8_t frame[6] = {0xC1, 0x06, 0xBF, 0x14, 3,
                              static_cast<uint8_t>(rooms_[room].Slots[slot].CircleCount)};
    SendToSlot(room, slot, frame, sizeof frame, true);
}

void CDoppelGangerRenewal::GCPartyTextSend(int room, int slot, int message)
{
    NoticePacket notice;
    NoticeMake(notice, 0, gLanguage.GetText(message));
    SendToSlot(room, slot, &notice, static_cast<int>(NoticeLength(notice)));
}

void CDoppelGangerRenewal::MonsterWaveProc(int room, uint32_t now)
{
    DoppelgangerRoom& r = rooms_[room];
    for (int slot = 0; slot < DOPPELGANGER_SLOTS; ++slot)
    {
        DoppelgangerPartySlot& s = r.Slots[slot];
        if (s.Registered == 0 || now - s.WaveTick <= 2999)
            continue;
        const int herd = FindFreeHerd(room, slot);
        if (herd < 0)
            return;
        CDoppelGangerMonsterHerdRenewal& h = s.Herds[herd];
        h.SetZoneArea(82 + room, slot, 0, 1);
        h.ReturnZone = 0;
        SpawnWaveMonsters(room, slot, herd);
        if (s.KillerState == 3)
            SpawnMonster(room, slot, herd, kKiller, 0);
        if (s.AngerKillerState == 3)
            SpawnMonster(room, slot, herd, kAngerKiller, 0);
        s.WaveTick = now;
        const uint32_t seconds = (now - r.StateTick) / 1000;
        bool iceWalkers = false;
        if ((s.Wave == 0 && seconds > 59) || (s.Wave == 1 && seconds > 239))
        {
            s.KillerState = 1;
            SpawnMonster(room, slot, herd, kKiller, 0);
            ++s.Wave;
        }
        else if (s.Wave == 2 && seconds > 359)
        {
            ++s.Wave;
            iceWalkers = true;
        }
        else if (s.Wave == 3 && seconds > 419)
        {
            s.AngerKillerState = 1;
            SpawnMonster(room, slot, herd, kAngerKiller, 0);
            ++s.Wave;
        }
        h.Begin();
        if (!iceWalkers)
            continue;
        const int herd2 = FindFreeHerd(room, slot);
        if (herd2 < 0)
            return;
        const int zone = (platform::rand() % 10000) % 16 + 3;
        CDoppelGangerMonsterHerdRenewal& ice = s.Herds[herd2];
        ice.SetZoneArea(82 + room, slot, zone, 0);
        ice.ReturnZone = zone;
        s.IceWalkerResolved = 0;
        GCIceWalkerSend(room, slot, 1, zone);
        s.IceWalkerTick = now;
        SpawnIceWalkers(room, slot, herd2);
        ice.Begin();
    }
}

void CDoppelGangerRenewal::IceWalkerProc(int room, int slot)
{
    DoppelgangerPartySlot& s = rooms_[room].Slots[slot];
    if (s.Registered == 0)
        return;
    if (s.IceWalkerResolved == 0 && GetTickCount() - s.IceWalkerTick > 60000)
    {
        s.FullStrength = 0;
        GCPartyTextSend(room, slot, 339);
        for (HeldObject& entry : s.IceWalkers)
            if (const int walker = entry; walker >= 0)
            {
                gObj[walker].Live = 0;
                DeleteEventObject(entry);
            }
        s.IceWalkerResolved = 1;
        GCIceWalkerSend(room, slot, 0, 0);
        gLog.LogAdd("[Doppelganger] Iceworker Disappear Mission Fail");
    }
    for (CDoppelGangerMonsterHerdRenewal& herd : s.Herds)
    {
        if (!herd.IsActive())
        {
            if (herd.MemberCount() != 0)
            {
                herd.End();
                herd.Hook23(0);
            }
        }
        else if (!herd.AnyMemberLive())
            herd.Deactivate(); // its members go a second later with the next pass
    }
}

void CDoppelGangerRenewal::IceWalkerDie(int room, int slot, int index)
{
    if (!ValidRoomSlot(room, slot))
        return;
    DoppelgangerPartySlot& s = rooms_[room].Slots[slot];
    for (HeldObject& entry : s.IceWalkers)
        if (entry == index)
            entry = -1;
    for (const HeldObject& entry : s.IceWalkers)
        if (entry >= 0)
            return;
    s.IceWalkerResolved = 1;
    s.FullStrength = 1;
    GCPartyTextSend(room, slot, 338);
    GCIceWalkerSend(room, slot, 0, 0);
    for (const DoppelgangerMember& m : s.Members)
    {
        if (g_EventMapPointIntegration.Enable != 1 || !gObjIndexInRange(m.Index))
            continue;
        OBJECT_DATA& o = gObj[m.Index];
        if (o.Connected <= PLAYER_LOGGED || o.Type != OBJ_USER || o.Level < 400 || o.ChangeUp < 2)
            continue;
        o.EventMapPoints += g_EventMapPointIntegration.DoppelgangerIceWalkerKillPoint;
        gLog.LogAdd("[EventMap_Integration][DoppelgangerRenewal][icewalkerkill] ACC:%s, NAME:%s, AllPnt:%d, AddPnt:%d",
                    o.AccountID, o.Name, o.EventMapPoints, g_EventMapPointIntegration.DoppelgangerIceWalkerKillPoint);
    }
    const uint8_t cleared[4] = {0xC1, 0x04, 0x92, 255};
    SendToSlot(room, slot, cleared, sizeof cleared);
    gLog.LogAdd("[Doppelganger] Iceworker Die - Mission Clear");
}

void CDoppelGangerRenewal::CheckMagicCircle(int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const int room = o.DoppelgangerRoom;
    const int slot = o.DoppelgangerSlot;
    if (!ValidRoomSlot(room, slot))
        return;
    const int zone = GetZoneIndex(slot, o.X, o.Y);
    if (o.IsInHerd == 0 || o.Herd == nullptr)
        return;
    DoppelgangerPartySlot& s = rooms_[room].Slots[slot];
    auto* herd = static_cast<MonsterHerd*>(o.Herd);
    if (zone == kCircleZone && o.Class != kIceWalker)
    {
        o.Live = 0;
        ++s.CircleCount;
        gLog.LogAdd("[DoppelgangerRenewal] Monster MagicCircle in: %d, MonsterType(%d) [ROOM_INDEX]:%d, "
                    "[PARTY_INDEX]:%d",
                    s.CircleCount, o.Class, room, slot);
        gObjAddBuffEffect(&o, 105, 0, 0, 0, 0, 10, 0, -1);
        GCMagicCircleSend(room, slot);
        if (o.Class == kKiller)
        {
            s.KillerState = 3;
            s.KillerLife = static_cast<int>(o.Life);
        }
        else if (o.Class == kAngerKiller)
        {
            s.AngerKillerState = 3;
            s.AngerKillerLife = static_cast<int>(o.Life);
        }
        if (s.CircleCount == 3)
        {
            s.Failed = 1;
            s.FailTick = GetTickCount();
            PartyFailCleanup(room, slot);
            for (const DoppelgangerMember& m : s.Members)
                if (gObjIndexInRange(m.Index))
                    GCEventFailSend(m.Index, 1);
        }
        return;
    }
    const int current = herd->Hook21();
    if (current < zone)
        herd->Hook23(herd->Hook24() != 0 ? std::min(zone + 1, kCircleZone) : herd->Hook22());
    if (o.Class == kIceWalker)
        return;
    const int foremost = s.ForemostMonster;
    const bool keep = gObjIndexInRange(foremost) && gObj[foremost].Live != 0 && s.ForemostZone >= zone;
    if (!keep)
    {
        s.ForemostMonster = index;
        s.ForemostZone = static_cast<uint8_t>(zone);
    }
}

void CDoppelGangerRenewal::PartyFailCleanup(int room, int slot)
{
    StopHerds(room, slot);
    DeleteLarvae(room, slot);
}

void CDoppelGangerRenewal::KillerAreaAttack(int killer)
{
    if (!gObjIndexInRange(killer))
        return;
    OBJECT_DATA& k = gObj[killer];
    const int room = k.DoppelgangerRoom;
    if (room < 0 || room >= DOPPELGANGER_ROOMS || k.X < 0 || k.X > 255 || k.Y < 0 || k.Y > 255)
        return;
    for (const DoppelgangerPartySlot& s : rooms_[room].Slots)
        for (const DoppelgangerMember& m : s.Members)
        {
            if (!gObjIndexInRange(m.Index))
                continue;
            OBJECT_DATA& t = gObj[m.Index];
            if (t.Connected < PLAYER_PLAYING || std::abs(t.X - k.X) > 2 || std::abs(t.Y - k.Y) > 2)
                continue;
            gObjAttack.ResolveAttack(&k, &t, nullptr, 0, 0, 0, 0, 0, 0, 0);
            gObjPushBack(&t, &k);
        }
}

void CDoppelGangerRenewal::KillerSkillAttack(int killer, int skill, int target)
{
    if (!gObjIndexInRange(killer))
        return;
    GCMagicAttackSend(&gObj[killer], skill, target, 1);
    KillerAreaAttack(killer);
}

void CDoppelGangerRenewal::AddRoomKill(int killerIndex)
{
    if (!gObjIndexInRange(killerIndex))
        return;
    const OBJECT_DATA& k = gObj[killerIndex];
    if (ValidRoomSlot(k.DoppelgangerRoom, k.DoppelgangerSlot))
        ++rooms_[k.DoppelgangerRoom].Slots[k.DoppelgangerSlot].KillCount;
}

void CDoppelGangerRenewal::SetKillerState(int room, int slot, int state)
{
    if (ValidRoomSlot(room, slot))
        rooms_[room].Slots[slot].KillerState = static_cast<uint8_t>(state);
}

void CDoppelGangerRenewal::SetAngerKillerState(int room, int slot, int state, int /*index*/)
{
    if (ValidRoomSlot(room, slot))
        rooms_[room].Slots[slot].AngerKillerState = static_cast<uint8_t>(state);
}

void CDoppelGangerRenewal::MoveMosterProc()
{
    const uint32_t now = GetTickCount();
    for (int index = 0; index < ObjectTableCount(); ++index)
    {
        OBJECT_DATA& o = gObj[index];
        if (o.Connected != PLAYER_PLAYING || o.STATE != OBJ_STATE_PRESENT || !OnEventMap(o))
            continue;
        // The general mover leaves these maps alone: the users on them are stepped and their view placed here
        // too, or they would see nothing of the room they stand in.
        const bool monster = index < gConfigread.MonsterCount && o.Type == OBJ_MONSTER;
        if (!monster && o.Type != OBJ_USER)
            continue;
        bool held = false;
        for (int buff : {57, 61, 146, 147, 72})
            held = held || gObjHasBuffEffect(&o, buff);
        const int cur = o.PathCur;
        if (o.PathCount > 0 && !held && cur >= 0 && cur < 14)
        {
            if (monster && o.IsInHerd != 0)
                o.MoveDelay = 250;
            // a user walks at the pace the general mover gives him
            const int speed = monster ? o.MoveDelay : static_cast<int>(MOVE_DELAY_DEFAULT_MS);
            const int base = o.SlowMove != 0 ? 300 : 0;
            const uint32_t delay = (o.PathDir[cur] % 2) != 0 ? static_cast<uint32_t>(base + speed)
                                                               : static_cast<uint32_t>((speed + base) * 1.3);
            const bool blocked = (CellAttribute(o.MapNumber, o.PathX[cur], o.PathY[cur]) & MAP_ATTR_BLOCKED) != 0;
            if (now - o.PathTime > delay && !(o.Type == OBJ_USER && blocked))
            {
                o.X = o.PathX[cur];
                o.Y = o.PathY[cur];
                o.Dir = o.PathDir[cur];
                o.PathTime = now;
                if (++o.PathCur >= o.PathCount)
                {
                    o.PathCount = 0;
                    o.PathCur = 0;
                    o.PathWalking = 0;
                }
            }
        }
        gObjSetViewFrustum(o.X, o.Y, index);
    }
}

void DoppelgangerOnMonsterDies(Death& death)
{
    OBJECT_DATA& v = death.victim;
    if (v.MapNumber < 82 || v.MapNumber > 90)
        return;
    const int room = v.DoppelgangerRoom;
    const int slot = v.DoppelgangerSlot;
    if (v.Class == 531)
    {
        gLog.LogAdd("[Doppelganger] Iceworker Die");
        g_DoppleganerEvent.IceWalkerDie(room, slot, v.m_Index);
    }
    else if (v.Class == 530)
    {
        gLog.LogAdd("[Doppelganger] Killer Monster Die MiddleTreasureBox Create");
        g_DoppleganerEvent.SetKillerState(room, slot, 4);
        g_DoppleganerEvent.CreateMiddleTreasureBoxes(room, slot, v.X, v.Y);
    }
    else if (v.Class == 529)
    {
        gLog.LogAdd("[Doppelganger] AngerKiller Monster Die MiddleTreasureBox Create");
        g_DoppleganerEvent.SetAngerKillerState(room, slot, 4, v.m_Index);
        g_DoppleganerEvent.CreateMiddleTreasureBoxes(room, slot, v.X, v.Y);
    }
}
