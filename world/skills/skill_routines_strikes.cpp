// The strikes that reach more than their target: the charged nova, the frustum and spear strikes, the strike
// around a target, the electric spark with its party cost, and the chain lightning.
#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/objects/attack_checks.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/skill_hit_box.h"
#include "world/skills/skill_routine_common.h"
#include "world/skills/skill_use.h"
#include "world/wire/client/party.h"

#include <cstdlib>

using namespace routine;

namespace
{
constexpr int kNovaStart = 58;

bool InCasterFrustum(const OBJECT_DATA& caster, const OBJECT_DATA& c)
{
    return gObjIsPointInFrustum(c.X, c.Y, caster.m_Index) != 0;
}

int StartNova(OBJECT_DATA& k)
{
    DrainSkillState& charge = k.lpUserData->DrainSkillA;
    if (charge.Active != 0)
    {
        gLog.LogAdd("[%s][%s] Nova skill already casted", k.AccountID, k.Name);
        return 0;
    }
    charge.StartTick = GetTickCount();
    charge.Active = 1;
    charge.Stage = 0;
    Announce(k, kNovaStart, k.m_Index);
    return 1;
}

int ReleaseNova(OBJECT_DATA& k, const SkillCall& call)
{
    DrainSkillState& charge = k.lpUserData->DrainSkillA;
    if (charge.Active == 0)
    {
        gLog.LogAdd("[%s][%s] Nova skill didn't cast", k.AccountID, k.Name);
        return 0;
    }
    charge.Active = 0;
    charge.StartTick = 0;
    const int reach = gMagicDamage.GetSkillDistance(SkillOf(call));
    ForEachCandidate(k, kAllEntries, call.target, IsTargetRuleA, [&](OBJECT_DATA& c, const VIEWPORT_ENTRY&) {
        if (Distance(k, c) <= reach)
            DelayedHit(k, c.m_Index, SkillOf(call), 600);
        return true;
    });
    Announce(k, 40, k.m_Index);
    return 1;
}

bool NearCell(const OBJECT_DATA& c, const OBJECT_DATA& t, int reach)
{
    return std::abs(c.X - t.X) <= reach && std::abs(c.Y - t.Y) <= reach;
}

// C1 10 BF 0A: the three links of a chain, to the caster and the users that see it.
void SendChain(OBJECT_DATA& k, int skill, const int (&links)[3])
{
    uint8_t frame[16] = {0xC1, 0x10, 0xBF, 0x0A};
    frame[4] = static_cast<uint8_t>(skill >> 8);
    frame[5] = static_cast<uint8_t>(skill);
    frame[6] = static_cast<uint8_t>(k.m_Index);
    frame[7] = static_cast<uint8_t>(k.m_Index >> 8);
    frame[8] = 3;
    for (int i = 0; i < 3; ++i)
    {
        frame[10 + 2 * i] = static_cast<uint8_t>(links[i]);
        frame[11 + 2 * i] = static_cast<uint8_t>(links[i] >> 8);
    }
    if (IsUser(k))
        ClientPacketSend(k.m_Index, frame, sizeof(frame));
    ForEachSeenBy(k, kAllEntries, [&](int, const VIEWPORT_ENTRY& entry, OBJECT_DATA&) {
        if (entry.type == OBJ_USER)
            ClientPacketSend(entry.index, frame, sizeof(frame));
        return true;
    });
}
} // namespace

int SkillNova(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr || !IsUser(*k) || k->lpUserData == nullptr)
        return 0;
    return call.target == kNovaStart ? StartNova(*k) : ReleaseNova(*k, call);
}

int SkillFrustumStrike(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    OBJECT_DATA* t = At(call.target);
    if (k == nullptr || t == nullptr)
        return 0;
    SetSkillFrustum(k->m_Index, SkillAngleToward(*k, *t), 1.5, 3);
    Announce(*k, 43, t->m_Index);
    for (int pass = 0; pass < 3; ++pass)
    {
        ForEachCandidate(*k, kAllEntries, t->m_Index, IsTargetRuleA, [&](OBJECT_DATA& c, const VIEWPORT_ENTRY&) {
            if (pass > 0 && platform::rand() % 3 != 0)
                return true;
            if (InCasterFrustum(*k, c))
                Hit(*k, c, call.skill, 0, call.combo);
            return true;
        });
    }
    return 1;
}

int CObjUseSkill::SkillStrike44(int caster, int target, CMagicInf* skill)
{
    OBJECT_DATA* k = At(caster);
    OBJECT_DATA* t = At(target);
    if (k == nullptr || t == nullptr || !IsUser(*k))
        return 0;
    Announce(*k, 631, t->m_Index);
    Hit(*k, *t, skill, 1);
    return 1;
}

int SkillStrike44Routine(const SkillCall& call)
{
    return CObjUseSkill::SkillStrike44(call.caster, call.target, call.skill);
}

int SkillSpearStrike(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    OBJECT_DATA* t = At(call.target);
    if (k == nullptr || t == nullptr)
        return 0;
    Announce(*k, 60, t->m_Index);
    if (k->RightHandSkill66 == 0)
    {
        Hit(*k, *t, call.skill);
        return 1;
    }
    const int angle = SkillAngleToward(*k, *t);
    ForEachCandidate(*k, kAllEntries, t->m_Index, IsTargetRuleA, [&](OBJECT_DATA& c, const VIEWPORT_ENTRY&) {
        if (gSkillSpearHitBox.HitCheck(angle, k->X, k->Y, c.X, c.Y) != 0)
            Hit(*k, c, call.skill);
        return true;
    });
    return 1;
}

int SkillChainAround(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    OBJECT_DATA* t = At(call.target);
    if (k == nullptr || t == nullptr)
        return 0;
    Announce(*k, 61, t->m_Index);
    Hit(*k, *t, call.skill);
    ForEachCandidate(*k, kAllEntries, t->m_Index, IsTargetRuleA, [&](OBJECT_DATA& c, const VIEWPORT_ENTRY&) {
        // The generator's range (0..32767) keeps the product inside an int.
        if (&c != t && Distance(c, *t) <= 2)
            DelayedHit(*k, c.m_Index, 61, platform::rand() * 17 % 300 + 500);
        return true;
    });
    return 1;
}

int CObjUseSkill::PayPartyCost(int caster)
{
    OBJECT_DATA* k = At(caster);
    if (k == nullptr || k->PartyNumber < 0 || !gParty.IsParty(k->PartyNumber))
        return 0;
    int charged = 0;
    for (int slot = 0; slot < 5; ++slot)
    {
        OBJECT_DATA* m = At(gParty.GetMemberIndex(k->PartyNumber, slot));
        if (m == nullptr || m == k || m->MapNumber != k->MapNumber || Distance(*k, *m) >= 10)
            continue;
        m->Life -= static_cast<int>(m->Life * 20 / 100);
        m->Mana -= static_cast<int>(m->Mana * 5 / 100);
        GCReFillSend(m->m_Index, static_cast<int>(m->Life), 0xFF, 0, m->Shield);
        GCManaSend(m->m_Index, static_cast<int>(m->Mana), 0xFF, 0, m->BP);
        ++charged;
    }
    return charged;
}

int SkillElectricSpark(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr)
        return 0;
    const int angle = SkillAngleFromTargetPos(call.targetPos);
    int queued = 0;
    ForEachCandidate(*k, kAllEntries, call.target, IsTargetRuleA, [&](OBJECT_DATA& c, const VIEWPORT_ENTRY&) {
        if (gSkillElectHitBox.HitCheck(angle, k->X, k->Y, c.X, c.Y) != 0)
        {
            DelayedHit(*k, c.m_Index, SkillOf(call), 500);
            ++queued;
        }
        return true;
    });
    if (queued > 0)
        CObjUseSkill::PayPartyCost(k->m_Index);
    return 1;
}

int SkillChainLightning(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr)
        return 0;
    Announce(*k, 215, call.target);
    OBJECT_DATA* t = At(call.target);
    if (t == nullptr || gObjIsSkillInReach(k->m_Index, t->m_Index, 215) == 0)
        return 0;
    int t2 = -1;
    int t3 = -1;
    int nearest = -1;
    int far = -1;
    bool stopped = false;
    ForEachCandidate(*k, kAllEntries, t->m_Index, IsTargetRuleA, [&](OBJECT_DATA& c, const VIEWPORT_ENTRY&) {
        if (NearCell(c, *t, 1))
        {
            t2 = c.m_Index;
            if (far >= 0)
                stopped = true;
            else
                nearest = c.m_Index;
        }
        else if (NearCell(c, *t, 2))
        {
            t3 = c.m_Index;
            if (nearest >= 0)
                stopped = true;
            else
                far = c.m_Index;
        }
        return !stopped;
    });
    if (!stopped)
        t3 = far >= 0 ? far : nearest;
    if (t2 < 0)
        t2 = t3 = t->m_Index;
    const int links[3] = {t->m_Index, t2, t3};
    SendChain(*k, 215, links);
    for (int i = 0; i < 3; ++i)
        DelayedHit(*k, links[i], 215, 200 * (i + 1), i + 1);
    return 1;
}
