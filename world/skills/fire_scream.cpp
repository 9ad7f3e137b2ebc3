// The hit effects of the fire scream skills (78 and the master skills 518 and 520) and the end of the cloak.
#include "platform/crt_random.h"
#include "world/data/world_state.h"
#include "world/base/config_read.h"
#include "world/objects/object_messages.h"
#include "world/data/rule_values.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/skill_addition_info.h"
#include "world/skills/skill_routine_common.h"
#include "world/skills/skill_use.h"

using namespace routine;

namespace
{
constexpr int kSplashMessage = 54;
constexpr int kCloakBuff = 18;

bool IsPlaying(const OBJECT_DATA& o)
{
    return o.Connected == PLAYER_PLAYING;
}

// Both stand in one chaos castle: the room its entry gives a player and its placing a monster (255 none).
bool InOneChaosCastle(const OBJECT_DATA& c, const OBJECT_DATA& t)
{
    return c.ChaosCastleIndex < CHAOS_CASTLE_COUNT && c.ChaosCastleIndex == t.ChaosCastleIndex;
}

bool SplashReaches(const OBJECT_DATA& a, const OBJECT_DATA& t, const OBJECT_DATA& c, int kind)
{
    if (IsUnownedMonsterEntry(c, kind) || IsGateClass(c.Class))
        return true;
    if (IsUser(t) && IsUser(a) && c.Type != OBJ_NPC)
        return true;
    if (InOneChaosCastle(c, t))
        return true;
    if (!rules::IsCastleSiegeServer() || kind == OBJ_NPC || c.MapNumber != SIEGE_MAP ||
        gWorldState.castleSiege.State != SIEGE_STATE_STARTSIEGE)
        return false;
    const int side = CastleSiegeSideOf(c.m_Index);
    return side != 0 && side != CastleSiegeSideOf(a.m_Index);
}
} // namespace

int CObjUseSkill::FireScreamHit(int caster, int target, CMagicInf* skill)
{
    OBJECT_DATA* a = At(caster);
    OBJECT_DATA* t = At(target);
    if (a == nullptr || t == nullptr || (!IsPlaying(*a) && !IsPlaying(*t)) || !IsUser(*a) || a->Class != 4)
        return 0;
    Hit(*a, *t, skill);
    return 1;
}

int CObjUseSkill::CheckFireScreamExplosion(OBJECT_DATA* attacker, OBJECT_DATA* target, CMagicInf* skill, int damage)
{
    if (attacker == nullptr || target == nullptr || skill == nullptr)
        return 0;
    const int number = skill->m_Skill;
    if (number != 78 && number != 518 && number != 520)
        return 0;
    int extra = 0;
    if (number == 520 && skill->m_Level >= 1 && skill->m_Level <= gMasterLevelSkillTreeSystem.MaxSkillLevel)
        extra = static_cast<int>(
            gMasterLevelSkillTreeSystem.GetMasterSkillValue(gMagicDamage.Row(number).Damage, skill->m_Level));
    return FireScreamExplosion(attacker, target, damage, extra);
}

int CObjUseSkill::FireScreamExplosion(OBJECT_DATA* attacker, OBJECT_DATA* target, int damage, int extra)
{
    if (attacker == nullptr || target == nullptr || (!IsPlaying(*attacker) && !IsPlaying(*target)))
        return 0;
    if (platform::rand() % 10000 > gSkillAdditionInfo.FireScreamExplosionRate)
        return 0;
    int v = damage / 10;
    if (v <= 0)
        return 1;
    if (extra > 0)
        v += extra;
    OBJECT_DATA& a = *attacker;
    ForEachSeenBy(a, kAllEntries, [&](int, const VIEWPORT_ENTRY& entry, OBJECT_DATA& c) {
        if (&c != &a && SplashReaches(a, *target, c, entry.type) &&
            Distance(c, *target) <= gSkillAdditionInfo.FireScreamExplosionAttackDistance)
            gObjQueueMessage(&a, kSplashMessage, c.m_Index, 100, v);
        return true;
    });
    return 1;
}

int CObjUseSkill::RemoveCloak(int index)
{
    OBJECT_DATA* o = At(index);
    if (o != nullptr && gObjHasBuffEffect(o, kCloakBuff))
        gObjRemoveBuffEffect(o, kCloakBuff);
    return 1;
}
