#include "world/skills/skill_routine_common.h"

#include "world/data/moments.h"
#include "world/data/monsters/monster_ai_agro.h"
#include "world/objects/object_messages.h"
#include "world/objects/object_queries.h"
#include "world/objects/target_queries.h"
#include "world/data/user_data.h"
#include "world/wire/client/combat_senders.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_inf.h"
#include "world/wire/client/party.h"

#include <algorithm>
#include <cmath>

namespace routine
{
namespace
{
constexpr int kPartySlots = 5;
}

OBJECT_DATA* At(int index)
{
    return gObjIndexInRange(index) ? &gObj[index] : nullptr;
}

int SkillOf(const SkillCall& call)
{
    return call.skill != nullptr ? call.skill->m_Skill : -1;
}

void Announce(OBJECT_DATA& caster, int skill, int target, int success)
{
    GCMagicAttackSend(&caster, skill, target, success);
}

void Hit(OBJECT_DATA& caster, OBJECT_DATA& target, CMagicInf* slot, int announce, int combo, int hitNumber)
{
    gMomentAttackDue.Raise(&caster, &target, slot, announce, 0, 0, combo, static_cast<uint8_t>(hitNumber), 0, 0);
}

void DelayedHit(OBJECT_DATA& caster, int target, int skill, int delayMs, int parameter, int code)
{
    gObjQueueDelayedMessage(&caster, code, target, delayMs, skill, parameter);
}

bool AddBuff(OBJECT_DATA& o, int buff, int type1, int value1, int type2, int value2, int duration,
             int replacedNotice, int caster)
{
    return gObjAddBuffEffect(&o, buff, type1, value1, type2, value2, duration, replacedNotice, caster);
}

void Recalculate(OBJECT_DATA& o)
{
    gMomentFiguresDue.Raise(o.m_Index);
}

std::vector<OBJECT_DATA*> PartyNear(OBJECT_DATA& caster, int distance)
{
    std::vector<OBJECT_DATA*> members;
    if (caster.PartyNumber < 0 || !gParty.IsParty(caster.PartyNumber))
    {
        members.push_back(&caster);
        return members;
    }
    for (int slot = 0; slot < kPartySlots; ++slot)
    {
        OBJECT_DATA* m = At(gParty.GetMemberIndex(caster.PartyNumber, slot));
        if (m == nullptr)
            continue;
        if (m == &caster || (m->MapNumber == caster.MapNumber && Distance(caster, *m) < distance))
            members.push_back(m);
    }
    // A party record that lost its caster still works on him.
    if (std::find(members.begin(), members.end(), &caster) == members.end())
        members.push_back(&caster);
    return members;
}

bool HasOwner(const OBJECT_DATA& o)
{
    return o.Type != OBJ_USER && gObjIndexInRange(o.SummonIndex);
}

bool IsUserOrOwned(const OBJECT_DATA& o)
{
    return IsUser(o) || HasOwner(o);
}

bool IsBotCaster(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr && o.lpUserData->IsBot != 0;
}

int BotBuffTime(const OBJECT_DATA& bot, int skill)
{
    return gMomentBotBuffTime.Ask(bot.m_Index, skill).value_or(0);
}

OBJECT_DATA* BotBuffUser(const OBJECT_DATA& bot)
{
    return At(bot.BotBuffUser);
}

bool OnCastleMaps(const OBJECT_DATA& o)
{
    return o.MapNumber == 30 || o.MapNumber == 31;
}

bool IsSelfOnlySupportMap(int map)
{
    return (map >= 18 && map <= 23) || map == 53 || map == 97;
}

void ResetKillCount(OBJECT_DATA& caster)
{
    if (caster.Type == OBJ_USER)
        gObjSetKillCounter(caster.m_Index, 0);
}

void CreditAggro(OBJECT_DATA& caster, int value)
{
    ForEachSeenBy(caster, kAllEntries, [&](int, const VIEWPORT_ENTRY&, OBJECT_DATA& m) {
        if (m.Type == OBJ_MONSTER && m.CurrentAI != 0 && m.AgroTable != nullptr)
            m.AgroTable->AddAggro(caster.m_Index, value);
        return true;
    });
}

int Distance(const OBJECT_DATA& a, const OBJECT_DATA& b)
{
    return gObjCalDistance(&a, &b);
}

int PointDistance(const OBJECT_DATA& o, int x, int y)
{
    if (o.X == x && o.Y == y)
        return 0;
    const auto dx = static_cast<float>(o.X - x);
    const auto dy = static_cast<float>(o.Y - y);
    return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

bool InSeenBy(OBJECT_DATA& caster, int index, int* kind)
{
    bool found = false;
    ForEachSeenBy(caster, kAllEntries, [&](int, const VIEWPORT_ENTRY& entry, OBJECT_DATA&) {
        if (entry.index != index)
            return true;
        found = true;
        if (kind != nullptr)
            *kind = entry.type;
        return false;
    });
    return found;
}
} // namespace routine
