// The automatic attack driver: it plays the character by feeding the same requests a game client would send
// into the client handlers. It runs from the object tick, which holds the world lock like every timer callback,
// so the handlers never run beside a client worker.
#include "world/economy/custom_attack.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "platform/ticks.h"
#include "world/data/moments.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/socket_option.h"
#include "world/objects/map.h"
#include "world/objects/map_item.h"
#include "world/data/object_data.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/objects/skill_lists.h"
#include "world/objects/viewport.h"
#include "world/objects/world_texts.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/skill_use.h"
#include "world/wire/client/party.h"

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

namespace
{
constexpr int kNoTarget = 100;     // distances start here; a target is found below it
constexpr int kMultiTargets = 10;  // the several-targets request lists at most this many
constexpr int kBagEnd = 204;       // potions are drunk from the bag below this position, or from 236
constexpr int kPentagramSlot = 236;
constexpr int kMoneyCode = 7183;
constexpr int kLastPlainCode = 16383;
constexpr int kLifePotions[3] = {7171, 7170, 7169};
constexpr int kManaPotions[3] = {7174, 7173, 7172};

uint8_t Hi(int v)
{
    return static_cast<uint8_t>((v >> 8) & 0xFF);
}

uint8_t Lo(int v)
{
    return static_cast<uint8_t>(v & 0xFF);
}

uint8_t Direction(int x1, int y1, int x2, int y2)
{
    double degrees = std::atan2(static_cast<double>(y2 - y1), static_cast<double>(x2 - x1)) * 180.0 /
                         std::numbers::pi + 90.0;
    if (degrees < 0)
        degrees += 360.0;
    return static_cast<uint8_t>(static_cast<int>(degrees * 255.0 / 360.0));
}

bool HasBuffNumber(const OBJECT_DATA& u, int buff)
{
    if (buff < 0 || buff > 255)
        return false;
    for (const BuffSlot& slot : u.Buffs)
    {
        if (slot.BuffIndex == buff)
            return true;
    }
    return false;
}


// A monster entry of the user's viewport that the skill may target.
const OBJECT_DATA* TargetableMonster(OBJECT_DATA& u, const VIEWPORT_ENTRY& e)
{
    if (e.state == VIEWPORT_FREE || e.type != OBJ_MONSTER || !gObjIndexInRange(e.index))
        return nullptr;
    if (!CObjUseSkill::CheckSkillTarget(&u, e.index, -1, e.type))
        return nullptr;
    return &gObj[e.index];
}
} // namespace

bool CCustomAttack::InSafeZone(const OBJECT_DATA& u)
{
    const uint8_t attribute =
        IsValidMapNumber(u.MapNumber) ? MapC[u.MapNumber].GetCellAttribute(u.X, u.Y) : uint8_t{MAP_ATTR_WALL};
    return (attribute & MAP_ATTR_SAFE) != 0;
}

void CCustomAttack::Tick(OBJECT_DATA* user)
{
    if (user == nullptr || user->AutoAttackOn == 0)
        return;
    OBJECT_DATA& u = *user;
    if (InSafeZone(u))
    {
        StopAutoAttack(user);
        return;
    }
    if (u.AutoAttackTicksLeft > 0 && --u.AutoAttackTicksLeft == 0)
    {
        WorldNoticeText(u.m_Index, 764);
        StopAutoAttack(user);
        return;
    }
    if (gObjFindMagic(user, u.AutoAttackSkill) == nullptr)
    {
        StopAutoAttack(user);
        return;
    }
    DrinkPotion(u, PotionLifeDelay, u.Life, u.MaxLife + u.AddLife, RatePotionLife, kLifePotions);
    DrinkPotion(u, PotionManaDelay, u.Mana, u.MaxMana + u.AddMana, RatePotionMana, kManaPotions);
    const uint32_t now = GetTickCount();
    if (now - u.AutoBuffLastTick > AutoBuffDelay)
    {
        CastBuffs(u);
        u.AutoBuffLastTick = now;
    }
    const uint32_t elapsed = now - u.AutoAttackLastTick;
    const int speed = 5 * u.AttackSpeed;
    const uint32_t least = speed > 1500 ? 0u : static_cast<uint32_t>(1500 - speed);
    if (elapsed >= least)
    {
        if (elapsed < AutoAttackDelay)
            return;
        u.AutoAttackLastTick = now;
        const int skill = u.AutoAttackSkill;
        const int target = FindNearestTarget(u, skill);
        const int cls = u.Class;
        const auto& list = AttackSkills[cls >= 0 && cls < OFFLEVEL_CLASS_COUNT ? cls : 0];
        const auto type = list.find(skill);
        if (target >= 0 && cls >= 0 && cls < OFFLEVEL_CLASS_COUNT && type != list.end())
        {
            if (type->second == AUTO_SKILL_TARGET)
                UseSkillTarget(u, target, skill);
            else if (type->second == AUTO_SKILL_MULTI)
                UseMultiSkill(u, target, skill);
            else if (type->second == AUTO_SKILL_DURATION)
                UseDurationSkill(u, target, skill);
        }
    }
    gObjViewportScanAdd(u.m_Index);
}

void CCustomAttack::DrinkPotion(OBJECT_DATA& u, uint32_t delay, double value, double maximum, int rate,
                                const int (&codes)[3]) const
{
    if (GetTickCount() - u.LastPotionTick < delay || maximum <= 0 || value * 100.0 / maximum >= rate)
        return;
    for (const int code : codes)
    {
        const int position = gObjInventoryFindItem(u.m_Index, code, -1);
        if (position < 0)
            continue;
        if (position < kBagEnd || position == kPentagramSlot)
        {
            const uint8_t request[6] = {0xC1, 0x06, 0x26, static_cast<uint8_t>(position), 255, 0};
            gMomentUseItemAsked.Raise(request, sizeof(request), u.m_Index);
        }
        return;
    }
}

bool CCustomAttack::CastOnSelf(OBJECT_DATA& u, int skill) const
{
    if (gObjFindMagic(&u, skill) == nullptr || HasBuffNumber(u, skill))
        return false;
    UseSkillTarget(u, u.m_Index, skill);
    return true;
}

void CCustomAttack::CastBuffs(OBJECT_DATA& u) const
{
    const auto castAndShare = [&](int skill) {
        CastOnSelf(u, skill);
        BuffParty(u, skill);
    };
    switch (u.Class)
    {
    case 2:
        if (!HasBuffNumber(u, 6) && !HasBuffNumber(u, 143))
            CastOnSelf(u, 77);
        castAndShare(27);
        castAndShare(28);
        if (gObjFindMagic(&u, 26) != nullptr)
            CObjUseSkill::ApplyHealSkill(u.m_Index, u.m_Index);
        castAndShare(430);
        castAndShare(433);
        break;
    case 0:
        CastOnSelf(u, 233);
        CastOnSelf(u, 16);
        break;
    case 4:
        CastOnSelf(u, 64);
        break;
    case 1:
        CastOnSelf(u, 48);
        break;
    case 5:
        CastOnSelf(u, 217);
        break;
    case 6:
        for (const int skill : {266, 267, 268})
            CastOnSelf(u, skill);
        break;
    case 7:
        CastOnSelf(u, 273);
        CastOnSelf(u, 278);
        break;
    default:
        break;
    }
}

int CCustomAttack::FindNearestTarget(OBJECT_DATA& u, int skill) const
{
    if (u.SightList == nullptr)
        return -1;
    int best = kNoTarget;
    int found = -1;
    for (int i = 0; i < MAX_VIEWPORT; ++i)
    {
        const OBJECT_DATA* t = TargetableMonster(u, u.SightList[i]);
        if (t == nullptr)
            continue;
        const int distance = gObjCalDistance(&u, t);
        if (distance >= best)
            continue;
        if (CObjUseSkill::CheckSkillRange(skill, u.X, u.Y, t->X, t->Y) ||
            CObjUseSkill::IsWithinDistance6(u.X, u.Y, t->X, t->Y))
        {
            best = distance;
            found = t->m_Index;
        }
    }
    return best < kNoTarget ? found : -1;
}

void CCustomAttack::UseSkillTarget(OBJECT_DATA& u, int target, int skill) const
{
    const uint8_t request[8] = {0xC1, 0x08, 0x19, Hi(target), Hi(skill), Lo(target), Lo(skill), 0};
    gMomentMagicAttackAsked.Raise(request, sizeof(request), u.m_Index);
}

void CCustomAttack::UseDurationSkill(OBJECT_DATA& u, int target, int skill) const
{
    if (!gObjIndexInRange(target))
        return;
    const OBJECT_DATA& t = gObj[target];
    const uint8_t request[13] = {0xC1, 0x0D, 0x1E, static_cast<uint8_t>(t.X), Hi(skill), static_cast<uint8_t>(t.Y),
                                 Lo(skill), Direction(u.X, u.Y, t.X, t.Y), Hi(target), 0, Lo(target),
                                 Direction(t.X, t.Y, u.X, u.Y), 0};
    gMomentDurationMagicAsked.Raise(request, sizeof(request), u.m_Index);
}

void CCustomAttack::UseMultiSkill(OBJECT_DATA& u, int target, int skill) const
{
    UseDurationSkill(u, target, skill);
    if (u.SightList == nullptr)
        return;
    std::vector<int> targets;
    for (int i = 0; i < MAX_VIEWPORT && static_cast<int>(targets.size()) < kMultiTargets; ++i)
    {
        const OBJECT_DATA* t = TargetableMonster(u, u.SightList[i]);
        if (t != nullptr && CObjUseSkill::IsWithinDistance6(u.X, u.Y, t->X, t->Y))
            targets.push_back(t->m_Index);
    }
    if (targets.empty())
        return;
    // The head: skill high byte, count, skill low byte, x, serial, y; then three bytes per target.
    std::vector<uint8_t> request = {0xC1, 0, 0xD3, Hi(skill), static_cast<uint8_t>(targets.size()), Lo(skill),
                                    static_cast<uint8_t>(u.X), 0, static_cast<uint8_t>(u.Y)};
    for (const int t : targets)
        request.insert(request.end(), {Hi(t), 0, Lo(t)});
    request[1] = static_cast<uint8_t>(request.size());
    gMomentMultiSkillAttackAsked.Raise(request.data(), static_cast<int>(request.size()), u.m_Index);
}

void CCustomAttack::BuffParty(OBJECT_DATA& u, int skill) const
{
    if (u.SightList == nullptr || u.PartyNumber < 0 || !gParty.IsParty(u.PartyNumber))
        return;
    for (int i = 0; i < MAX_VIEWPORT; ++i)
    {
        const VIEWPORT_ENTRY& e = u.SightList[i];
        if (e.state == VIEWPORT_FREE || !gObjIndexInRange(e.index))
            continue;
        OBJECT_DATA& member = gObj[e.index];
        const bool owned = gObjIndexInRange(member.SummonIndex) && member.Type != OBJ_USER;
        if ((e.type != OBJ_USER && !owned) || gObjCalDistance(&u, &member) >= kNoTarget)
            continue;
        const OBJECT_DATA& party = owned ? gObj[member.SummonIndex] : member;
        if (party.PartyNumber != u.PartyNumber)
            continue;
        if (CObjUseSkill::CheckSkillRange(skill, u.X, u.Y, member.X, member.Y) ||
            CObjUseSkill::IsWithinDistance6(u.X, u.Y, member.X, member.Y))
            SendSkillAttack(u, skill, member);
    }
}

void CCustomAttack::SendSkillAttack(OBJECT_DATA& u, int skill, OBJECT_DATA& member) const
{
    CMagicInf* magic = gObjFindMagic(&u, skill);
    if (magic == nullptr)
    {
        gLog.LogAdd("[OffLevel][SendSkillAttack] [%s][%s] Skill %d not found", u.AccountID, u.Name, skill);
        return;
    }
    if (member.Live == 0 || member.RegenOk != 0 || !IsInSkillReach(u, member, skill))
        return;
    CObjUseSkill::UseSkillOnTarget(u.m_Index, member.m_Index, magic);
}

bool CCustomAttack::IsInSkillReach(const OBJECT_DATA& u, const OBJECT_DATA& target, int skill)
{
    if (skill == 40 || skill == 392)
        return true;
    if (skill > 799)
        return false;
    const int reach = gMagicDamage.GetSkillDistance(skill) + 1;
    return std::abs(u.X - target.X) <= reach && std::abs(u.Y - target.Y) <= reach;
}

bool CCustomAttack::WantsPickUp(const CItem& item) const
{
    const int code = item.m_Code;
    if (PickUpItems.contains(code))
        return true;
    if (code == kMoneyCode && PickUpZen == 1)
        return true;
    if (item.m_Excellent != 0 && PickUpExc == 1)
        return true;
    if (code >= 0 && !gItemSocketOptionSystem.IsSocketItem(item) && (item.m_SetOption & 0x33) != 0 &&
        PickUpAncient == 1)
        return true;
    return code >= 0 && code <= kLastPlainCode && ItemAttribute[code].Type == 2 && PickUpSocket == 1;
}

void CCustomAttack::CheckPickUp(int index, const CMapItem& item, int itemIndex)
{
    if (!WantsPickUp(item))
        return;
    const uint8_t request[5] = {0xC1, 0x05, 0x22, Hi(itemIndex), Lo(itemIndex)};
    gMomentItemGetAsked.Raise(request, sizeof(request), index);
}
