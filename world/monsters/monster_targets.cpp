// Whom a monster turns to: the nearest object of a kind it sees, or the nearest murderer for a guard.
#include "world/monsters/monster_actions.h"
#include "world/monsters/monster_common.h"
#include "world/objects/map.h"
#include "world/objects/map_attribute.h"
#include "world/wire/client/party.h"


namespace
{
constexpr int kMurdererPkLevel = 4;

bool IsTargetable(OBJECT_DATA& t, int objectType)
{
    return t.Type == objectType && t.Live != 0 && !InClassRange(t.Class, 100, 109) && t.Class != 523 &&
           !(t.Type == OBJ_MONSTER && t.SummonIndex >= 0) && !gObjHasBuffEffect(&t, 98) && !IsHiddenGameMaster(t) &&
           t.Teleport == 0;
}

int PkLevelOf(const OBJECT_DATA& u)
{
    return u.PartyNumber >= 0 ? gParty.GetPartyPkLevel(u.PartyNumber) : u.PkLevel;
}

// The nearest of the seen objects that pass the test, nearer than the monster's view range.
template <typename Accept>
int Nearest(OBJECT_DATA& o, Accept accept)
{
    int best = -1;
    int bestDistance = o.ViewRange;
    ForEachSeen(o, [&](const VIEWPORT_ENTRY&, OBJECT_DATA& t) {
        if (!accept(t))
            return;
        const int d = EuclidCells(o.X - t.X, o.Y - t.Y);
        if (d < bestDistance)
        {
            best = t.m_Index;
            bestDistance = d;
        }
    });
    return best;
}
} // namespace

int gObjMonsterFindNearestTarget(OBJECT_DATA* lpObj, int objectType)
{
    if (lpObj == nullptr)
        return -1;
    return Nearest(*lpObj, [objectType](OBJECT_DATA& t) { return IsTargetable(t, objectType); });
}

int gObjMonsterFindNearestMurderer(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || gMapAttribute.Get(lpObj->MapNumber).MapNonPK)
        return -1;
    return Nearest(*lpObj, [](OBJECT_DATA& u) {
        return u.Type == OBJ_USER && IsMapInRange(u.MapNumber) && PkLevelOf(u) > kMurdererPkLevel &&
               !IsSafeCell(u);
    });
}
