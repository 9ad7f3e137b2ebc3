// The self-defence rights: a player who attacks a player first gives the victim the right to fight back
// without becoming a murderer, for 60 seconds after the last hit.
#include "common/log.h"
#include "platform/ticks.h"
#include "world/objects/death_penalty.h"
#include "world/data/object_table.h"
#include "world/objects/world_texts.h"

namespace
{
constexpr int kTextSelfDefenseSet = 27;
constexpr int kTextSelfDefenseEnded = 28;

// Tick counts wrap after 49 days; an expiry compares by the signed distance.
bool HasExpired(uint32_t expiry, uint32_t now)
{
    return static_cast<int32_t>(now - expiry) > 0;
}
} // namespace

bool gObjHasSelfDefenseEntry(const OBJECT_DATA* lpObj, int index)
{
    if (lpObj == nullptr || !gObjIndexInRange(index))
        return false;
    for (int entry : lpObj->SelfDefense)
        if (entry == index)
            return true;
    return false;
}

void gObjAddSelfDefenseTarget(OBJECT_DATA* lpAggressor, int victimIndex)
{
    if (lpAggressor == nullptr || !gObjIndexInRange(victimIndex))
        return;
    OBJECT_DATA& a = *lpAggressor;
    OBJECT_DATA& v = gObj[victimIndex];
    if (v.PkLevel > PK_LEVEL_WARNED || gObjHasSelfDefenseEntry(&v, a.m_Index))
        return;
    const uint32_t now = GetTickCount();
    for (int i = 0; i < MAX_SELF_DEFENSE; ++i)
        if (a.SelfDefense[i] == victimIndex)
        {
            a.SelfDefenseTime[i] = now + SELF_DEFENSE_MS;
            return;
        }
    for (int i = MAX_SELF_DEFENSE - 1; i >= 0; --i)
    {
        if (a.SelfDefense[i] != -1)
            continue;
        a.SelfDefense[i] = victimIndex;
        a.SelfDefenseTime[i] = now + SELF_DEFENSE_MS;
        a.LastFightTick = now;
        WorldNoticeTextNames(a.m_Index, kTextSelfDefenseSet, {a.Name, v.Name});
        WorldNoticeTextNames(v.m_Index, kTextSelfDefenseSet, {a.Name, v.Name});
        gLog.LogAdd("[%s][%s] Set SelfDefence [%s][%s]", a.AccountID, a.Name, v.AccountID, v.Name);
        return;
    }
    gLog.LogAdd("Self-defense count exceeds");
}

void gObjExpireSelfDefense(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    const uint32_t now = GetTickCount();
    for (int i = 0; i < MAX_SELF_DEFENSE; ++i)
    {
        const int target = o.SelfDefense[i];
        if (target < 0 || !HasExpired(o.SelfDefenseTime[i], now))
            continue;
        o.SelfDefense[i] = -1;
        o.SelfDefenseTime[i] = 0;
        if (!gObjIndexInRange(target))
            continue;
        OBJECT_DATA& t = gObj[target];
        WorldNoticeTextNames(o.m_Index, kTextSelfDefenseEnded, {o.Name});
        WorldNoticeTextNames(t.m_Index, kTextSelfDefenseEnded, {o.Name});
        gLog.LogAdd("[%s][%s] ReSet SelfDefence [%s][%s]", o.AccountID, o.Name, t.AccountID, t.Name);
    }
}
