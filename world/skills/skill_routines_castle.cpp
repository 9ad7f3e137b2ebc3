// The castle skills: they work only on the siege maps 30 and 31.
#include "common/log.h"
#include "world/base/config_ardo.h"
#include "world/objects/object_moves.h"
#include "world/data/user_data.h"
#include "world/objects/buff_operations.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/skill_hit_box.h"
#include "world/skills/skill_routine_common.h"

using namespace routine;

namespace
{
constexpr int kStunBuff = 61;
constexpr int kCloakBuff = 18;

struct CastleCall
{
    OBJECT_DATA* caster = nullptr;
    OBJECT_DATA* target = nullptr; // null when the call's target is not a valid index
};

// The caster on a castle map; null caster otherwise.
CastleCall Castle(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr || !OnCastleMaps(*k))
        return {};
    return {k, At(call.target)};
}

// Every user of the caster's viewport below the distance from it.
template <class Visit> void ForEachUserNear(OBJECT_DATA& k, int distance, Visit visit)
{
    ForEachSeenBy(k, kAllEntries, [&](int, const VIEWPORT_ENTRY& entry, OBJECT_DATA& u) {
        if (entry.type == OBJ_USER && Distance(k, u) < distance)
            visit(u);
        return true;
    });
}

int GuildOf(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->GuildNumber : 0;
}

// Half of the total mana; the total stays 32 bits wide, so a large mana keeps its sign.
int HalfMana(const OBJECT_DATA& o)
{
    const auto total = static_cast<int32_t>(o.MaxMana + o.AddMana);
    return total * 50 / 100;
}
} // namespace

int SkillCastle45(const SkillCall& call)
{
    const CastleCall c = Castle(call);
    if (c.caster == nullptr || c.target == nullptr)
        return 0;
    Announce(*c.caster, 45, c.target->m_Index);
    DelayedHit(*c.caster, c.target->m_Index, 45, 500);
    DelayedHit(*c.caster, c.target->m_Index, 45, 700);
    return 1;
}

int SkillCastle46(const SkillCall& call)
{
    const CastleCall c = Castle(call);
    if (c.caster == nullptr || c.target == nullptr)
        return 0;
    Announce(*c.caster, 46, c.target->m_Index);
    DelayedHit(*c.caster, c.target->m_Index, 46, 800);
    return 1;
}

int SkillCastle57(const SkillCall& call)
{
    const CastleCall c = Castle(call);
    if (c.caster == nullptr || c.target == nullptr)
        return 0;
    Announce(*c.caster, 57, c.target->m_Index);
    Hit(*c.caster, *c.target, call.skill);
    DelayedHit(*c.caster, c.target->m_Index, 57, 100);
    return 1;
}

int SkillCastleStun(const SkillCall& call)
{
    const CastleCall c = Castle(call);
    if (c.caster == nullptr)
        return 0;
    OBJECT_DATA& k = *c.caster;
    ResetKillCount(k);
    if (gConfigArdo.StunSkillNormal != 0)
        return 1;
    const int angle = SkillAngleFromTargetPos(call.targetPos);
    ForEachSeenBy(k, kAllEntries, [&](int, const VIEWPORT_ENTRY& entry, OBJECT_DATA& e) {
        if ((entry.type != OBJ_USER && entry.type != OBJ_MONSTER) || Distance(k, e) > 4 ||
            gSkillElectHitBox.HitCheck(angle, k.X, k.Y, e.X, e.Y) == 0)
            return true;
        const bool resists =
            e.MasterEffects.StrongMindRate > 0 && gMasterLevelSkillTreeSystem.CheckStrongMindResist(&k, &e) != 0;
        if (!resists)
            AddBuff(e, kStunBuff, 0, 0, 0, 0, 2);
        Announce(k, 67, e.m_Index);
        gObjRelocate(e.m_Index, e.X, e.Y);
        return true;
    });
    return 1;
}

int SkillCastle68(const SkillCall& call)
{
    const CastleCall c = Castle(call);
    if (c.caster == nullptr)
        return 0;
    OBJECT_DATA& k = *c.caster;
    ResetKillCount(k);
    Announce(k, 68, k.m_Index);
    ForEachUserNear(k, 6, [&](OBJECT_DATA& u) {
        if (gObjHasBuffEffect(&u, kStunBuff))
            gObjRemoveBuffEffect(&u, kStunBuff);
        Announce(k, 68, u.m_Index);
    });
    return 1;
}

int SkillCastle69(const SkillCall& call)
{
    const CastleCall c = Castle(call);
    if (c.caster == nullptr)
        return 0;
    OBJECT_DATA& k = *c.caster;
    ResetKillCount(k);
    AddBuff(k, 9, 5, HalfMana(k), 0, 0, 60);
    Announce(k, 69, k.m_Index);
    const int guild = GuildOf(k);
    ForEachUserNear(k, 5, [&](OBJECT_DATA& u) {
        if (guild <= 0 || GuildOf(u) != guild)
            return;
        AddBuff(u, 9, 5, HalfMana(u), 0, 0, 60);
        Announce(k, 69, u.m_Index);
    });
    return 1;
}

int SkillCastleCloak(const SkillCall& call)
{
    const CastleCall c = Castle(call);
    if (c.caster == nullptr || c.target == nullptr)
        return 0;
    OBJECT_DATA& k = *c.caster;
    OBJECT_DATA& t = *c.target;
    if (!IsUser(t))
    {
        gLog.LogAdd("[ANTI-HACK][Cloaking Skill] [%s][%s] Invalid Targeting  TargetType [%d] TargetClass [%d]",
                    k.AccountID, k.Name, t.Type, t.Class);
        return 0;
    }
    ResetKillCount(k);
    Announce(k, 70, k.m_Index);
    AddBuff(t, kCloakBuff, 0, 0, 0, 0, 60);
    Announce(k, 70, t.m_Index);
    return 1;
}

int SkillCastle71(const SkillCall& call)
{
    const CastleCall c = Castle(call);
    if (c.caster == nullptr)
        return 0;
    OBJECT_DATA& k = *c.caster;
    if ((k.Authority & 0x20) != 0 && gObjHasBuffEffect(&k, kCloakBuff))
        return 0;
    ResetKillCount(k);
    Announce(k, 71, k.m_Index);
    ForEachUserNear(k, 5, [&](OBJECT_DATA& u) {
        gObjRemoveBuffEffect(&u, kCloakBuff);
        Announce(k, 71, u.m_Index);
    });
    return 1;
}

int SkillCastle72(const SkillCall& call)
{
    const CastleCall c = Castle(call);
    if (c.caster == nullptr)
        return 0;
    OBJECT_DATA& k = *c.caster;
    ResetKillCount(k);
    Announce(k, 72, k.m_Index);
    ForEachUserNear(k, 5, [&](OBJECT_DATA& u) { Announce(k, 72, u.m_Index); });
    return 1;
}

int SkillCastle73(const SkillCall& call)
{
    const CastleCall c = Castle(call);
    if (c.caster == nullptr || c.target == nullptr)
        return 0;
    Announce(*c.caster, 73, c.target->m_Index);
    Hit(*c.caster, *c.target, call.skill);
    return 1;
}

int SkillCastle74(const SkillCall& call)
{
    const CastleCall c = Castle(call);
    if (c.caster == nullptr || c.target == nullptr)
        return 0;
    Announce(*c.caster, 74, c.target->m_Index);
    DelayedHit(*c.caster, c.target->m_Index, 74, 500);
    return 1;
}

int SkillCastle75(const SkillCall& call)
{
    const CastleCall c = Castle(call);
    if (c.caster == nullptr)
        return 0;
    OBJECT_DATA& k = *c.caster;
    AddBuff(k, 19, 0, 0, 0, 0, 10);
    Announce(k, 75, k.m_Index);
    ForEachUserNear(k, 5, [&](OBJECT_DATA& u) {
        AddBuff(u, 19, 0, 0, 0, 0, 10);
        Announce(k, 75, u.m_Index);
    });
    return 1;
}
