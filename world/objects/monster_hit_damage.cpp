// Who damaged a monster and by how much: 40 entries, the stale ones freed when room is needed, the largest
// sum named as the kill credit.
#include "common/log.h"
#include "world/objects/monster_hit_damage.h"
#include "world/objects/monster_object_common.h"

#include <algorithm>
#include <cstdlib>

namespace
{
constexpr int kStaleCells = 20;
constexpr uint32_t kStaleMs = 20000;

bool IsStale(const OBJECT_DATA& monster, const HitDamageEntry& e, uint32_t now)
{
    const OBJECT_DATA* a = ObjectAt(e.Index);
    return a == nullptr || a->Connected != PLAYER_PLAYING || a->MapNumber != monster.MapNumber ||
           std::abs(a->X - monster.X) > kStaleCells || std::abs(a->Y - monster.Y) > kStaleCells ||
           now - e.LastHitTick > kStaleMs;
}

int CappedDamage(const OBJECT_DATA& monster, int64_t damage)
{
    return static_cast<int>(std::min<int64_t>(damage, static_cast<int64_t>(monster.MaxLife)));
}
} // namespace

void gObjMonsterHitDamageReset(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || lpObj->HitDamage == nullptr)
        return;
    std::fill(lpObj->HitDamage, lpObj->HitDamage + MAX_HIT_DAMAGE, HitDamageEntry{});
    lpObj->HitDamageCount = 0;
}

int gObjMonsterHitDamageClean(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || lpObj->HitDamage == nullptr)
        return -1;
    const uint32_t now = GetTickCount();
    int lastFreed = -1;
    for (int i = 0; i < MAX_HIT_DAMAGE; ++i)
    {
        HitDamageEntry& e = lpObj->HitDamage[i];
        if (e.Index < 0 || !IsStale(*lpObj, e, now))
            continue;
        e = HitDamageEntry{};
        --lpObj->HitDamageCount;
        lastFreed = i;
    }
    return lastFreed;
}

void gObjMonsterSetHitDamage(OBJECT_DATA* lpObj, int attacker, int damage)
{
    if (lpObj == nullptr || lpObj->HitDamage == nullptr || !gObjIndexInRange(attacker))
        return;
    const uint32_t now = GetTickCount();
    HitDamageEntry* list = lpObj->HitDamage;
    for (int i = 0; i < MAX_HIT_DAMAGE; ++i)
    {
        if (list[i].Index == attacker)
        {
            list[i].Damage = CappedDamage(*lpObj, static_cast<int64_t>(list[i].Damage) + damage);
            list[i].LastHitTick = now;
            return;
        }
    }
    int slot = -1;
    for (int i = 0; i < MAX_HIT_DAMAGE && slot < 0; ++i)
        if (list[i].Index < 0)
            slot = i;
    if (slot < 0)
        slot = gObjMonsterHitDamageClean(lpObj);
    if (slot < 0)
    {
        gLog.LogAdd("error-L2 : Hit Damage Set error");
        return;
    }
    list[slot].Index = static_cast<int16_t>(attacker);
    list[slot].Damage = CappedDamage(*lpObj, damage);
    list[slot].LastHitTick = now;
    ++lpObj->HitDamageCount;
}

int gObjMonsterGetTopHitDamageUser(const OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || lpObj->HitDamage == nullptr)
        return -1;
    int top = -1;
    int topDamage = 0;
    for (int i = 0; i < MAX_HIT_DAMAGE; ++i)
    {
        const HitDamageEntry& e = lpObj->HitDamage[i];
        if (e.Index < 0)
            continue;
        if (top < 0 || e.Damage > topDamage)
        {
            top = e.Index;
            topDamage = e.Damage;
        }
    }
    return top;
}
