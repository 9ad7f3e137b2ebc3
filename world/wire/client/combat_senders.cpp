#include "world/wire/client/combat_senders.h"

#include "world/base/client_engine.h"
#include "world/data/moments.h"
#include "world/data/object_predicates.h"
#include "world/data/object_table.h"
#include "world/wire/client/wire_bytes.h"
#include "world/data/skills/magic_damage.h"

#include <algorithm>
#include <iterator>

namespace
{
// Skills that stay between the caster and himself on the chaos-castle maps.
constexpr int kCastleQuietMasterSkills[] = {356, 360, 363, 403, 404, 413, 417, 420,
                                            422, 423, 425, 430, 433, 569, 572, 573};
constexpr int kCastleQuietSkills[] = {16, 26, 27, 28, 48, 266, 267, 268};

bool Contains(const int* begin, const int* end, int value)
{
    return std::find(begin, end, value) != end;
}

using rules::IsUser;

// A summoned monster answers for its summoner.
int Resolve(int index)
{
    const OBJECT_DATA& o = gObj[index];
    if (o.Type == OBJ_MONSTER && gObjIndexInRange(o.SummonIndex))
        return o.SummonIndex;
    return index;
}

void ToViewport(const OBJECT_DATA& o, const void* frame, int size)
{
    if (o.WatcherList == nullptr)
        return;
    for (int i = 0; i < MAX_VIEWPORT; ++i)
    {
        const VIEWPORT_ENTRY& entry = o.WatcherList[i];
        if (entry.state != 0 && entry.type == OBJ_USER)
            ClientPacketSend(entry.index, frame, size);
    }
}

void ToSelf(const OBJECT_DATA& o, const void* frame, int size)
{
    if (o.Type == OBJ_USER)
        ClientPacketSend(o.m_Index, frame, size);
}

// The walk request that stops a walking user where he stands.
void StopWalk(int index)
{
    const OBJECT_DATA& o = gObj[index];
    uint8_t frame[13] = {0xC1, 0x0D, 0xD7, static_cast<uint8_t>(o.X), static_cast<uint8_t>(o.Y)};
    gMomentPathMoveAsked.Raise(frame, sizeof(frame), index);
}
} // namespace

bool IsChaosCastleMapSet(int map)
{
    return (map >= 18 && map <= 23) || map == 53 || map == 97;
}

void GCDamageSend(int attacker, int target, int damage, int interrupt, int damageKind, int shieldDamage,
                  uint8_t extraCode)
{
    if (!gObjIndexInRange(attacker) || !gObjIndexInRange(target))
        return;
    uint8_t frame[20] = {0xC1, 0x14, 0xDF};
    PutIndexWithFlag(frame + 3, target, interrupt != 0);
    PutBE16(frame + 5, damage & 0xFFFF);
    PutBE16(frame + 7, damageKind);
    PutBE16(frame + 9, shieldDamage);
    PutLE32(frame + 12, static_cast<uint32_t>(damage));
    frame[16] = extraCode;

    const OBJECT_DATA& t = gObj[target];
    if (interrupt != 0 && t.Type == OBJ_USER && t.PathCur > 0 && damage > 0)
        StopWalk(target);

    const int from = Resolve(attacker);
    const int to = Resolve(target);
    if (IsUser(to))
    {
        ClientPacketSend(to, frame, sizeof(frame));
        if (gObj[from].Type == OBJ_MONSTER && damage > 0)
            gMomentHuntDamageTaken.Raise(to, from, damage);
    }
    if (IsUser(from) && gObj[to].Type == OBJ_MONSTER && damage > 0)
        gMomentHuntAttackDamage.Raise(from, to, damage);
    if (IsUser(from))
        ClientPacketSend(from, frame, sizeof(frame));
}

void GCElementalDamageSend(int attacker, int target, int damage, uint8_t element, uint8_t kind)
{
    if (!gObjIndexInRange(attacker) || !gObjIndexInRange(target))
        return;
    uint8_t frame[16] = {0xC1, 0x10, 0xD8};
    PutBE16(frame + 3, target);
    frame[5] = element;
    PutLE32(frame + 8, static_cast<uint32_t>(damage));
    frame[12] = kind;

    const int to = Resolve(target);
    if (IsUser(to))
        ClientPacketSend(to, frame, sizeof(frame));
    if (gObj[attacker].Type == OBJ_MONSTER && damage >= 1 && IsUser(to))
        gMomentHuntElementalDamageTaken.Raise(to, attacker, damage);
    if (gObj[to].Type == OBJ_MONSTER && damage > 0 && IsUser(attacker))
        gMomentHuntElementalDamage.Raise(attacker, to, damage);
    if (IsUser(attacker))
        ClientPacketSend(attacker, frame, sizeof(frame));
}

void GCKillExpSend(int index, int monster, uint32_t experience, int damage, int flag)
{
    uint8_t frame[12] = {0xC3, 0x0C, 0x9C};
    PutIndexWithFlag(frame + 3, monster, flag != 0);
    PutLE16(frame + 6, static_cast<int>(experience >> 16));
    PutLE16(frame + 8, static_cast<int>(experience & 0xFFFF));
    PutBE16(frame + 10, damage);
    ClientPacketSend(index, frame, sizeof(frame));
}

void GCObjectDieSend(OBJECT_DATA* lpObj, int index, int skill, int killer)
{
    if (lpObj == nullptr)
        return;
    uint8_t frame[9] = {0xC1, 0x09, 0x17};
    PutBE16(frame + 3, index);
    frame[6] = static_cast<uint8_t>(skill);
    PutBE16(frame + 7, killer);
    ToViewport(*lpObj, frame, sizeof(frame));
    ToSelf(*lpObj, frame, sizeof(frame));
}

void GCActionSend(OBJECT_DATA* lpObj, uint8_t action, int index, int target)
{
    if (lpObj == nullptr)
        return;
    uint8_t frame[9] = {0xC1, 0x09, 0x18};
    PutBE16(frame + 3, index);
    frame[5] = lpObj->Dir;
    frame[6] = action;
    PutBE16(frame + 7, target);
    ToViewport(*lpObj, frame, sizeof(frame));
}

void GCMagicAttackSend(OBJECT_DATA* lpObj, int skill, int target, int flag)
{
    if (lpObj == nullptr)
        return;
    uint8_t frame[9] = {0xC3, 0x09, 0x19};
    PutBE16(frame + 3, lpObj->m_Index);
    PutBE16(frame + 5, skill);
    PutIndexWithFlag(frame + 7, target, flag != 0);
    ToSelf(*lpObj, frame, sizeof(frame));
    if (IsChaosCastleMapSet(lpObj->MapNumber))
    {
        const int useType = skill > 799 ? -1 : gMagicDamage.GetSkillUseType(skill);
        const bool master = useType == 3 || useType == 4;
        const bool quiet =
            master ? Contains(std::begin(kCastleQuietMasterSkills), std::end(kCastleQuietMasterSkills), skill)
                   : Contains(std::begin(kCastleQuietSkills), std::end(kCastleQuietSkills), skill);
        if (quiet)
            return;
    }
    ToViewport(*lpObj, frame, sizeof(frame));
}

void GCRageAttackSend(OBJECT_DATA* lpObj, int skill, int target)
{
    if (lpObj == nullptr)
        return;
    uint8_t frame[9] = {0xC3, 0x09, 0x4A};
    PutBE16(frame + 3, lpObj->m_Index);
    PutBE16(frame + 5, skill);
    PutIndexWithFlag(frame + 7, target, true);
    ToSelf(*lpObj, frame, sizeof(frame));
    ToViewport(*lpObj, frame, sizeof(frame));
}

void GCMagicCancelSend(OBJECT_DATA* lpObj, int skill)
{
    if (lpObj == nullptr)
        return;
    uint8_t frame[7] = {0xC1, 0x07, 0x1B};
    PutLE16(frame + 3, skill);
    PutBE16(frame + 5, lpObj->m_Index);
    ToSelf(*lpObj, frame, sizeof(frame));
    ToViewport(*lpObj, frame, sizeof(frame));
}

void GCMonsterSkillSend(OBJECT_DATA* lpObj, OBJECT_DATA* target, int skill)
{
    if (lpObj == nullptr || target == nullptr)
        return;
    uint8_t frame[10] = {0xC1, 0x0A, 0x69, 0};
    PutLE16(frame + 4, skill);
    PutLE16(frame + 6, lpObj->m_Index);
    PutLE16(frame + 8, target->m_Index);
    ToSelf(*lpObj, frame, sizeof(frame));
    ToViewport(*lpObj, frame, sizeof(frame));
}

void GCBuffStateSend(OBJECT_DATA* lpObj, uint8_t code, uint8_t buff)
{
    if (lpObj == nullptr)
        return;
    uint8_t frame[7] = {0xC1, 0x07, 0x07, code};
    PutBE16(frame + 4, lpObj->m_Index);
    frame[6] = buff;
    ToSelf(*lpObj, frame, sizeof(frame));
    if (!IsChaosCastleMapSet(lpObj->MapNumber))
        ToViewport(*lpObj, frame, sizeof(frame));
}
