#include "world/data/combat/combo_attack.h"

#include "platform/ticks.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/data/skills/magic_damage.h"

#include <algorithm>
#include <iterator>

CComboAttack gComboAttack;

namespace
{
constexpr uint32_t kStepWindowMs = 3000;

constexpr int kStarters[] = {19, 20, 21, 22, 23, 326, 327, 328, 329, 631};
constexpr int kFollowUps[] = {41, 42, 43, 232, 332, 333, 337, 340, 343, 344, 346, 723};
// Follow-ups only while the skill table marks them as master skills.
constexpr int kMasterFollowUps[] = {330, 331, 336, 339, 342};

bool Listed(const int* begin, const int* end, int skill)
{
    return std::find(begin, end, skill) != end;
}
} // namespace

int CComboAttack::GetComboStage(int skill) const
{
    if (skill < 0 || skill >= MAX_SKILL)
        return -1;
    if (Listed(std::begin(kStarters), std::end(kStarters), skill))
        return 0;
    if (Listed(std::begin(kFollowUps), std::end(kFollowUps), skill))
        return 1;
    if (Listed(std::begin(kMasterFollowUps), std::end(kMasterFollowUps), skill) && gMagicDamage.IsMasterSkill(skill))
        return 1;
    return -1;
}

namespace
{
ComboState* ComboOf(int index)
{
    if (!gObjIndexInRange(index) || gObj[index].Type != OBJ_USER || gObj[index].lpUserData == nullptr)
        return nullptr;
    return &gObj[index].lpUserData->Combo;
}
} // namespace

bool CComboAttack::IsChainRunning(int index) const
{
    const ComboState* c = ComboOf(index);
    return c != nullptr && c->FirstSkill != ComboState::kNone;
}

void CComboAttack::ResetComboState(int index)
{
    if (ComboState* c = ComboOf(index))
        c->Reset();
}

int CComboAttack::CheckComboStage(int index, int skill)
{
    if (!gObjIndexInRange(index))
        return 0;
    OBJECT_DATA& obj = gObj[index];
    if (obj.Type != OBJ_USER || obj.lpUserData == nullptr || obj.lpUserData->Combo.Permission == 0)
        return 0;
    ComboState& c = obj.lpUserData->Combo;
    switch (GetComboStage(skill))
    {
    case 0:
        c.Progress = 0;
        c.Expiry = GetTickCount() + kStepWindowMs;
        c.FirstSkill = static_cast<uint16_t>(skill);
        return 0;
    case 1:
        break;
    default:
        c.Progress = -1;
        c.Expiry = 0;
        c.FirstSkill = ComboState::kNone;
        return 0;
    }
    if (c.FirstSkill == ComboState::kNone || c.Expiry < GetTickCount())
    {
        c.Reset();
        return 0;
    }
    if (c.Progress == 0)
    {
        c.Progress = 1;
        c.Expiry = GetTickCount() + kStepWindowMs;
        c.SecondSkill = static_cast<uint16_t>(skill);
        return 0;
    }
    const uint16_t second = c.SecondSkill;
    c.Reset();
    return second == static_cast<uint16_t>(skill) ? 0 : 1;
}
