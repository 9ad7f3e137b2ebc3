#include "world/monsters/monster_herd.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/monsters/monster_actions.h"
#include "world/data/monsters/monster_attr.h"
#include "world/monsters/monster_common.h"
#include "world/monsters/monster_requests.h"
#include "world/objects/map.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_queries.h"

namespace
{
constexpr int kMaxRadius = 15;
constexpr int kCellTries = 100;
constexpr uint8_t kClosed = MAP_ATTR_SAFE | MAP_ATTR_WALL | MAP_ATTR_VOID;

bool IsPlayingMonster(const OBJECT_DATA* o)
{
    return o != nullptr && o->Type == OBJ_MONSTER && o->Connected == PLAYER_PLAYING;
}

int AxisOffset(int radius)
{
    const int offset = platform::rand() % (radius + 1);
    return platform::rand() % 2 == 0 ? -offset : offset;
}
} // namespace

MonsterHerd::~MonsterHerd()
{
    // A member object must not keep pointing at a herd that is gone.
    for (int index : MemberIndexes())
    {
        OBJECT_DATA* o = ObjectAt(index);
        if (o != nullptr && o->Herd == this)
        {
            o->IsInHerd = 0;
            o->Herd = nullptr;
        }
    }
}

int MonsterHerd::Configure(int map, int radius, int x, int y)
{
    if (!IsMapInRange(map) || x < 0 || x > 254 || y < 0 || y > 254 || radius < 0 || radius > kMaxRadius)
        return 0;
    if ((MapC[map].GetCellAttribute(x, y) & kClosed) != 0)
        return 0;
    map_ = map;
    radius_ = radius;
    centerX_ = x;
    centerY_ = y;
    configured_ = 1;
    return 1;
}

int MonsterHerd::SpawnMember(int monsterClass, int mayRespawn, int aggressive)
{
    if (configured_ == 0)
        return 0;
    uint8_t x = 0;
    uint8_t y = 0;
    if (PickSpawnCell(x, y) == 0)
        return 0;
    const int index = gObjAddMonster(map_);
    if (index < 0)
        return 0;
    OBJECT_DATA& o = gObj[index];
    o.PosNum = -1;
    o.X = o.TX = o.OccupiedX = o.MoveTargetX = x;
    o.Y = o.TY = o.OccupiedY = o.MoveTargetY = y;
    o.StartX = x;
    o.StartY = y;
    o.MapNumber = static_cast<uint16_t>(map_);
    const MONSTER_ATTRIBUTE* attr = gMAttr.FindByClass(monsterClass);
    if (attr == nullptr)
    {
        gObjDel(index);
        return 0;
    }
    o.Level = static_cast<int16_t>(attr->Level);
    if (gObjInitMonsterByClass(index, monsterClass) == 0)
    {
        gObjDel(index);
        return 0;
    }
    o.RegenDelay = 1000;
    o.Dir = static_cast<uint8_t>(platform::rand() % 8);
    o.IsInHerd = 1;
    o.IsAggressive = static_cast<uint8_t>(aggressive);
    o.Herd = this;
    CsLock lock(lock_);
    members_.insert_or_assign(index, MonsterHerdMember{index, monsterClass, x, y, mayRespawn});
    return 1;
}

void MonsterHerd::SetRange(int radius)
{
    if (radius >= 0 && radius <= kMaxRadius)
        radius_ = radius;
}

void MonsterHerd::SetCenter(int x, int y)
{
    MoveCenter(x, y);
}

int MonsterHerd::Begin()
{
    if (configured_ == 0 || active_ != 0)
        return 0;
    active_ = 1;
    return 1;
}

void MonsterHerd::End()
{
    active_ = 0;
    CsLock lock(lock_);
    for (const auto& [index, member] : members_)
        if (OwnsMember(index))
            gObjDel(index);
    members_.clear();
}

int MonsterHerd::IsWithinRange(int index) const
{
    const OBJECT_DATA* o = ObjectAt(index);
    if (!IsPlayingMonster(o))
        return 0;
    const int dx = o->X - centerX_;
    const int dy = o->Y - centerY_;
    return radius_ * radius_ >= dx * dx + dy * dy ? 1 : 0;
}

int MonsterHerd::GetCenter(uint8_t& x, uint8_t& y) const
{
    if (configured_ == 0)
        return 0;
    x = static_cast<uint8_t>(centerX_);
    y = static_cast<uint8_t>(centerY_);
    return 1;
}

int MonsterHerd::PickSpawnCell(uint8_t& x, uint8_t& y) const
{
    if (configured_ == 0 || !IsValidMapNumber(map_))
        return 0;
    const MapClass& map = MapC[map_];
    for (int i = 0; i < kCellTries; ++i)
    {
        const uint8_t cx = static_cast<uint8_t>(centerX_ + AxisOffset(radius_));
        const uint8_t cy = static_cast<uint8_t>(centerY_ + AxisOffset(radius_));
        if (cx < map.Width() && cy < map.Height() && map.GetCellAttribute(cx, cy) == 0)
        {
            x = cx;
            y = cy;
            return 1;
        }
    }
    return 0;
}

int MonsterHerd::IsCellFree(int x, int y) const
{
    if (!IsValidMapNumber(map_) || x < 0 || y < 0 || x >= MapC[map_].Width() || y >= MapC[map_].Height())
        return 0;
    return (MapC[map_].GetCellAttribute(x, y) & kClosed) == 0 ? 1 : 0;
}

int MonsterHerd::MoveCenter(int x, int y)
{
    if (configured_ == 0 || !IsValidMapNumber(map_))
        return 0;
    // Outside the grid reads as wall.
    if ((MapC[map_].GetCellAttribute(x, y) & kClosed) != 0)
        return 0;
    centerX_ = x;
    centerY_ = y;
    return 1;
}

int MonsterHerd::MemberDropHook(OBJECT_DATA* /*member*/)
{
    return 0;
}

bool MonsterHerd::FindMember(int index, MonsterHerdMember& out) const
{
    const OBJECT_DATA* o = ObjectAt(index);
    if (!IsPlayingMonster(o) || !OwnsMember(index))
        return false;
    CsLock lock(lock_);
    const auto it = members_.find(index);
    if (it == members_.end())
        return false;
    out = it->second;
    return true;
}

bool MonsterHerd::OwnsMember(int index) const
{
    const OBJECT_DATA* o = ObjectAt(index);
    return o != nullptr && o->Connected > PLAYER_EMPTY && o->Herd == this;
}

std::vector<int> MonsterHerd::MemberIndexes() const
{
    CsLock lock(lock_);
    std::vector<int> indexes;
    indexes.reserve(members_.size());
    for (const auto& [index, member] : members_)
        if (OwnsMember(index))
            indexes.push_back(index);
    return indexes;
}

size_t MonsterHerd::MemberCount() const
{
    CsLock lock(lock_);
    return members_.size();
}

void MonsterHerd::Help(OBJECT_DATA* member, int attacker, int idleChance, int busyChance)
{
    const OBJECT_DATA* a = ObjectAt(attacker);
    if (!IsPlayingMonster(member) || a == nullptr || a->Connected != PLAYER_PLAYING || active_ == 0)
        return;
    for (int index : MemberIndexes())
    {
        OBJECT_DATA* other = ObjectAt(index);
        if (other == nullptr || other == member || other->Live == 0 || other->STATE != OBJ_STATE_PRESENT ||
            other->Herd != this)
            continue;
        const int chance = ObjectAt(other->TargetNumber) == nullptr ? idleChance : busyChance;
        if (platform::rand() % 100 < chance)
        {
            other->TargetNumber = static_cast<int16_t>(attacker);
            gObjMonsterSetMood(*other, MONSTER_MOOD_CHASING, 50);
        }
    }
}

void MonsterHerd::OnMemberHit(OBJECT_DATA* member, int attacker)
{
    Help(member, attacker, 70, 30);
}

void MonsterHerd::RallyMembers(OBJECT_DATA* member, int target, int chance)
{
    Help(member, target, chance, chance);
}

void MonsterHerd::MemberTick(OBJECT_DATA* member)
{
    if (member == nullptr)
        return;
    OBJECT_DATA& o = *member;
    switch (gObjMonsterMood(o))
    {
    case MONSTER_MOOD_CHASING: {
        if (o.MoodCounter > 0 && --o.MoodCounter == 0)
            gObjMonsterSetMood(o, MONSTER_MOOD_IDLE, 0);
        OBJECT_DATA* t = ObjectAt(o.TargetNumber);
        if (t == nullptr || o.PathWalking != 0)
            break;
        if (!IsMapInRange(o.MapNumber))
        {
            gLog.LogAdd("[ERROR] MAX_MAP_RANGE (MonsterHerd) == FALSE (%d)", o.MapNumber.Value());
            return;
        }
        const MapClass& map = MapC[o.MapNumber];
        if (gObjCalDistance(&o, t) > gObjMonsterReach(o))
        {
            if (gObjMonsterPickApproachCell(member) != 0 && map.HasClearLine(o.X, o.Y, o.MoveTargetX, o.MoveTargetY))
            {
                o.ActionFlags |= MONSTER_ACT_MOVING;
                o.ActionDelay = 400;
                gObjMonsterFace(o, *t);
            }
            else
            {
                MemberMove(member);
                gObjMonsterSetMood(o, MONSTER_MOOD_WAITING, 10);
            }
        }
        else if (map.HasClearLine(o.X, o.Y, t->X, t->Y))
        {
            if (IsSafeCell(*t))
            {
                gObjMonsterSetMood(o, MONSTER_MOOD_CHASING, 30);
                o.TargetNumber = -1;
            }
            else
            {
                o.ActionFlags |= MONSTER_ACT_ATTACKING;
                o.MoodCounter = static_cast<uint8_t>(20 + platform::rand() % 30);
            }
            gObjMonsterFace(o, *t);
            o.ActionDelay = o.AttackSpeed;
        }
        break;
    }
    case MONSTER_MOOD_FLEEING:
        break; // members do not flee
    case MONSTER_MOOD_WAITING:
        if (o.MoodCounter > 0 && --o.MoodCounter == 0)
            gObjMonsterSetMood(o, MONSTER_MOOD_IDLE, 0);
        o.ActionFlags &= ~(MONSTER_ACT_ATTACKING | MONSTER_ACT_MOVING);
        o.ActionDelay = 400;
        break;
    default:
        if ((o.ActionFlags & MONSTER_ACT_ATTACKING) != 0)
        {
            o.ActionFlags &= ~MONSTER_ACT_ATTACKING;
            o.ActionDelay = 500;
            o.TargetNumber = -1;
        }
        if (platform::rand() % 2 == 0)
        {
            o.ActionFlags |= MONSTER_ACT_RESTING;
            o.ActionDelay = 500;
        }
        else if (o.MoveRange > 0 && !HasAnyBuff(o, {57, 146, 147, 241}))
        {
            MemberMove(member);
        }
        break;
    }
    if (o.IsAggressive != 0)
    {
        const int found = gObjMonsterFindNearestTarget(member, OBJ_USER);
        if (found >= 0)
        {
            o.TargetNumber = static_cast<int16_t>(found);
            gObjMonsterSetMood(o, MONSTER_MOOD_CHASING, 30);
        }
    }
}

void MonsterHerd::MemberMove(OBJECT_DATA* member)
{
    if (member == nullptr || gObjHasBuffEffect(member, 57) || !IsPlayingMonster(member))
        return;
    OBJECT_DATA& o = *member;
    o.ActionDelay = 1000;
    for (int i = 0; i < 10; ++i)
    {
        uint8_t x = 0;
        uint8_t y = 0;
        if (PickSpawnCell(x, y) == 0)
            continue;
        o.ActionFlags &= ~MONSTER_ACT_ATTACKING;
        gObjMonsterSetMood(o, MONSTER_MOOD_IDLE, 0);
        o.ActionFlags |= MONSTER_ACT_MOVING;
        o.TargetNumber = -1;
        o.MoveTargetX = x;
        o.MoveTargetY = y;
        o.ActionDelay = 500;
        return;
    }
}

void MonsterHerd::AttackHook(OBJECT_DATA* /*member*/, OBJECT_DATA* /*target*/) {}

void MonsterHerd::MemberDied(OBJECT_DATA* /*member*/) {}

int MonsterHerd::RegenMember(OBJECT_DATA* member)
{
    if (!IsPlayingMonster(member) || member->IsInHerd == 0 || member->Herd != this)
        return 0;
    MonsterHerdMember record;
    if (!FindMember(member->m_Index, record) || record.MayRespawn == 0)
        return 0;
    OBJECT_DATA& o = *member;
    o.Live = 1;
    o.EventByte = 0;
    o.Life = o.MaxLife + o.AddLife;
    o.Mana = o.MaxMana + o.AddMana;
    gObjRemoveBuffsByClearType(&o, 1);
    gObjSendDisappearToViewers(&o);
    gObjResetViewportLists(&o);
    o.ActionFlags &= 0xFFFF0000u;
    o.MoodCounter = 0;
    o.ActionDelay = 5000;
    o.TargetNumber = -1;
    for (int i = 0; i < kCellTries; ++i)
    {
        uint8_t x = 0;
        uint8_t y = 0;
        if (PickSpawnCell(x, y) == 0)
            continue;
        if (IsValidMapNumber(o.MapNumber))
            MapC[o.MapNumber].ClearOccupiedFlag(o.OccupiedX, o.OccupiedY);
        o.X = o.TX = o.OccupiedX = o.MoveTargetX = x;
        o.Y = o.TY = o.OccupiedY = o.MoveTargetY = y;
        o.StartX = x;
        o.StartY = y;
        if (IsValidMapNumber(o.MapNumber))
            MapC[o.MapNumber].SetOccupiedFlag(x, y);
        gObjMonsterHitDamageReset(&o);
        gObjSetViewFrustum(x, y, o.m_Index);
        o.DieRegen = DIE_REGEN_NONE;
        o.STATE = OBJ_STATE_CREATED;
        return 1;
    }
    MarkDeadAgain(o);
    return 0;
}

int MonsterHerd::Hook21()
{
    return 0;
}

int MonsterHerd::Hook22()
{
    return 0;
}

void MonsterHerd::Hook23(int /*value*/) {}

int MonsterHerd::Hook24()
{
    return 0;
}

std::optional<DueBackClaim> gObjDueBackWithItsGroup(OBJECT_DATA& obj, int /*index*/)
{
    // A monster of a monster AI group comes back with its group.
    if (obj.Type == OBJ_MONSTER && obj.CurrentAI != 0 && obj.AIRegenType != 0)
        return DueBackClaim::Taken;
    if (obj.IsInHerd != 0 && obj.Herd != nullptr)
    {
        static_cast<MonsterHerd*>(obj.Herd)->RegenMember(&obj);
        return DueBackClaim::Taken;
    }
    return std::nullopt;
}
