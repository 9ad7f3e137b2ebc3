// The fortress's part in a death once it is shown.
#include "world/events/instanced/imperial_guardian.h"

#include "common/log.h"
#include "world/data/moments.h"
#include "world/data/object_data.h"
#include "world/data/value_ranges.h"

namespace
{
int ImperialGuardianZoneOf(const OBJECT_DATA& o)
{
    if (o.Type == OBJ_USER)
        return g_ImperialGuardian.GetUserZone(o.m_Index);
    return o.ImperialGuardianZone;
}
} // namespace

void ImperialGuardianOnDeath(Death& death)
{
    OBJECT_DATA& v = death.victim;
    OBJECT_DATA& a = death.attacker;
    OBJECT_DATA& k = death.killer;
    if (v.Type == OBJ_USER)
    {
        if (a.Type == OBJ_USER)
            return;
        if (a.Class == 523)
            gLog.LogAdd("[IMPERIALGUARDIAN] Player Killed by Trap [AccountID]:%s, [NAME]:%s, [ZONE]:%d", v.AccountID,
                        v.Name, ImperialGuardianZoneOf(v));
        if (IsInRange(a.Class, 504, 521))
            gLog.LogAdd("[IMPERIALGUARDIAN] Player Dead [Zone]:%d [AccountID]:%s, [NAME]:%s by Monster => %s(%d)",
                        ImperialGuardianZoneOf(v), v.AccountID, v.Name, a.Name, a.Class);
        return;
    }
    if (IsInRange(v.Class, 524, 528) && v.Class != 526)
        g_ImperialGuardian.DestroyGate(ImperialGuardianZoneOf(v), v.m_Index, k.m_Index);
    if (IsInRange(v.Class, 504, 521))
        gLog.LogAdd("[IMPERIALGUARDIAN] Monster Dead [TYPE]: %d,[NAME]: %s, [ZONE]:%d", v.Class, v.Name,
                    ImperialGuardianZoneOf(v));
    if (IsInRange(v.Class, 504, 511) || v.Class == 526)
        g_ImperialGuardian.OnBossKilled(&k, &v);
}
