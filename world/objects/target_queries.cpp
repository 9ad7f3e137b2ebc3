#include "world/objects/target_queries.h"

#include "world/data/moments.h"
#include "world/base/client_engine.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/wire/client/party.h"

#include <algorithm>

namespace
{
constexpr int kPartySlots = 5;

void ReleaseRavenTarget(int owner, int target)
{
    gMomentRavenTargetGone.Raise(owner, target);
}
} // namespace

OBJECT_DATA* gObjFindUserByName(const char* name)
{
    if (gServerClosing == 1)
        return nullptr;
    const int index = gObjFindUserIndexByName(name);
    return index >= 0 ? &gObj[index] : nullptr;
}

void gObjRecalcClassVitalityValue(int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    switch (o.Class)
    {
    case 1:
        o.ClassVitalityValue = o.Vitality + 2 * o.Level + 60;
        break;
    case 2:
        o.ClassVitalityValue = o.Vitality + o.Level + 80;
        break;
    case 0:
    case 3:
    case 4:
    case 6:
    case 7:
        o.ClassVitalityValue = o.Vitality + o.Level + 110;
        break;
    default:
        o.ClassVitalityValue = 0;
        break;
    }
}

int gObjIsInDuel(const OBJECT_DATA* lpObj)
{
    return lpObj != nullptr && lpObj->Type == OBJ_USER && gObjIndexInRange(lpObj->DuelPartner) ? 1 : 0;
}

int gObjAreDuelPartners(const OBJECT_DATA* a, const OBJECT_DATA* b)
{
    if (a == nullptr || b == nullptr || a->Type != OBJ_USER || b->Type != OBJ_USER)
        return 0;
    return a->DuelPartner == b->m_Index && b->DuelPartner == a->m_Index ? 1 : 0;
}

void gObjReleaseDuelTargets(OBJECT_DATA* a, OBJECT_DATA* b)
{
    ReleaseRavenTarget(a->m_Index, b->m_Index);
    ReleaseRavenTarget(b->m_Index, a->m_Index);
    gMomentAttackTargetsDropped.Raise(*a);
    gMomentAttackTargetsDropped.Raise(*b);
}

void gObjResetDuelPair(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr || !gObjIndexInRange(lpObj->DuelPartner))
        return;
    OBJECT_DATA& o = *lpObj;
    OBJECT_DATA& partner = gObj[o.DuelPartner];
    o.DuelPartner = -1;
    o.DuelRequestTarget = -1;
    o.DuelScore = 0;
    o.DuelActivityTick = 0;
    if (o.Type == OBJ_USER && !gObjIsBot(&o) && gObjIsUserIndex(o.m_Index))
        gObjReleaseDuelTargets(&o, &partner);
    partner.DuelRequestedBy = -1;
    partner.DuelPartner = -1;
    partner.DuelRequestTarget = -1;
    partner.DuelActivityTick = 0;
}

void gObjSetKillCounter(int index, int mode)
{
    if (!gObjIndexInRange(index) || gObj[index].Connected != PLAYER_PLAYING)
        return;
    OBJECT_DATA& o = gObj[index];
    if (mode == 1 && o.KillCounter != 255)
        ++o.KillCounter;
    else if (mode == 0)
        o.KillCounter = 0;
    const uint8_t frame[5] = {0xC1, 0x05, 0xB8, 0x01, o.KillCounter};
    ClientPacketSend(index, frame, sizeof(frame));
}

int gObjGetPartyMaxLevel(int partyNumber)
{
    int best = -1;
    for (int slot = 0; slot < kPartySlots; ++slot)
    {
        const int member = gParty.GetMemberIndex(partyNumber, slot);
        if (member <= 0 || !gObjIndexInRange(member) || gObj[member].Type != OBJ_USER)
            continue;
        best = std::max(best, gObj[member].Level + gObj[member].mLevel);
    }
    return best;
}
