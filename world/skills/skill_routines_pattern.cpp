// The pattern skills 723 to 739: each announces itself, walks the caster's seen-by list under its rule, and
// strikes the candidates that the skill pattern test places inside its cells, up to its count.
#include "platform/crt_random.h"
#include "world/objects/buff_operations.h"
#include "world/skills/skill_routine_common.h"
#include "world/skills/skill_use.h"

#include <iterator>

using namespace routine;

namespace
{
constexpr int kNoLimit = 0;
constexpr int kColumn = 0;
constexpr int kRow = 1;
constexpr int kFalling = 2;
constexpr int kRising = 3;
constexpr int kCircle = 6;
constexpr int kBand = 7;
constexpr int kFan = 8;

// Where the direction code comes from.
enum class Code
{
    None,         // code argument 0
    TowardTarget, // from the caster toward the target
    FromByte,     // the direction byte (255: toward the target)
    LineOfByte,   // 723 and 726: the type follows the byte's code, code argument 0
    HalfPlane,    // 736: a half-plane filter, then the type of the code with the code itself
};

struct PatternRow
{
    int skill;
    TargetRule rule; // null: the target alone
    int entries;
    bool fromCaster; // the pattern's origin: the caster, else the target
    int type;
    int length;
    Code code;
    int hits;
    int atMost; // kNoLimit: every candidate inside
};

// Rule A with its siege case and without the present-state test: skill 725.
bool Rule725(const OBJECT_DATA& k, const OBJECT_DATA& c, int kind, int target)
{
    return IsTargetRuleA(k, c, kind, target);
}

const PatternRow kPatterns[] = {
    {723, IsTargetRuleD, kAllEntries, false, kColumn, 1, Code::LineOfByte, 3, kNoLimit},
    {724, IsTargetRuleD, kShortWalk, false, kCircle, 1, Code::None, 3, 5},
    {725, Rule725, kShortWalk, true, kCircle, 6, Code::None, 2, 31},
    {726, IsTargetRuleD, kAllEntries, false, kColumn, 1, Code::LineOfByte, 3, kNoLimit},
    {727, nullptr, 0, false, kCircle, 0, Code::None, 4, 1},
    {728, IsTargetRuleD, kShortWalk, true, kCircle, 6, Code::None, 2, 8},
    {729, IsTargetRuleD, kAllEntries, false, kCircle, 1, Code::None, 3, 5},
    {730, IsTargetRuleD, kAllEntries, false, kCircle, 1, Code::None, 3, 5},
    {731, IsTargetRuleD, kAllEntries, true, kFan, 1, Code::TowardTarget, 3, 10},
    {732, IsTargetRuleD, kAllEntries, true, kFan, 1, Code::FromByte, 3, 10},
    {733, IsTargetRuleD, kAllEntries, false, kCircle, 1, Code::None, 3, kNoLimit},
    {734, IsTargetRuleD, kAllEntries, false, kCircle, 1, Code::None, 3, 5},
    {735, IsTargetRuleD, kAllEntries, false, kBand, 1, Code::TowardTarget, 3, 9},
    {736, IsTargetRuleD, kAllEntries, false, kColumn, 2, Code::HalfPlane, 3, kNoLimit},
    {737, IsTargetRuleD, kAllEntries, false, kCircle, 2, Code::None, 3, 9},
    {738, IsTargetRuleD, kAllEntries, false, kCircle, 1, Code::None, 3, 5},
    {739, IsTargetRuleD, kAllEntries, false, kCircle, 1, Code::None, 3, 3},
};

const PatternRow* RowOf(int skill)
{
    for (const PatternRow& r : kPatterns)
        if (r.skill == skill)
            return &r;
    return nullptr;
}

// The keypad code of a direction byte, toward the target for 255.
int CodeOfByte(int dir, const OBJECT_DATA& k, int target)
{
    const auto b = static_cast<uint8_t>(dir);
    return b == kNoDirection ? CObjUseSkill::GetDirectionCode(k.m_Index, target)
                             : CObjUseSkill::DirectionCodeOfByte(b);
}

// The line type of a code: 1 and 9 a column, 3 and 7 a row, 2 and 8 the falling, 4 and 6 the rising diagonal.
int LineTypeOf(int code)
{
    switch (code)
    {
    case 3:
    case 7:
        return kRow;
    case 2:
    case 8:
        return kFalling;
    case 4:
    case 6:
        return kRising;
    default:
        return kColumn;
    }
}

// The side of the caster that skill 736 keeps for its code.
bool OnSideOfCode(int code, const OBJECT_DATA& k, const OBJECT_DATA& c)
{
    switch (code)
    {
    case 1:
        return c.Y <= k.Y;
    case 9:
        return c.Y >= k.Y;
    case 3:
        return c.X >= k.X;
    case 7:
        return c.X <= k.X;
    case 2:
        return c.X >= k.X && c.Y <= k.Y;
    case 4:
        return c.X <= k.X && c.Y <= k.Y;
    case 6:
        return c.X >= k.X && c.Y >= k.Y;
    case 8:
        return c.X <= k.X && c.Y >= k.Y;
    default:
        return true;
    }
}

struct Shape
{
    int type;
    int length;
    int code;
};

Shape ShapeOf(const PatternRow& row, const OBJECT_DATA& k, int target, int dir)
{
    switch (row.code)
    {
    case Code::TowardTarget:
        return {row.type, row.length, CObjUseSkill::GetDirectionCode(k.m_Index, target)};
    case Code::FromByte:
        return {row.type, row.length, CodeOfByte(dir, k, target)};
    case Code::LineOfByte:
    {
        const int code = CodeOfByte(dir, k, target);
        const int type = LineTypeOf(code);
        return {type, type == kFalling || type == kRising ? 2 : 1, 0};
    }
    case Code::HalfPlane:
    {
        const int code = CodeOfByte(dir, k, target);
        return {LineTypeOf(code), row.length, code};
    }
    case Code::None:
        break;
    }
    return {row.type, row.length, 0};
}

// The slowing mark skill 739 leaves with a chance of one in ten.
void Mark739(OBJECT_DATA& c)
{
    if (platform::rand() % 100 >= 10)
        return;
    const int value = c.Type == OBJ_MONSTER ? 30 : c.Type == OBJ_USER ? 20 : 0;
    AddBuff(c, 132, 75, value, 0, 0, 10);
}

void Strike(const PatternRow& row, OBJECT_DATA& k, OBJECT_DATA& c, CMagicInf* slot)
{
    for (int hit = 0; hit < row.hits; ++hit)
        Hit(k, c, slot, 0, 0, hit);
    if (row.skill == 739)
        Mark739(c);
}

int RunPattern(const SkillCall& call, int dir)
{
    OBJECT_DATA* k = At(call.caster);
    const PatternRow* row = RowOf(SkillOf(call));
    if (k == nullptr || row == nullptr)
        return 0;
    Announce(*k, row->skill, call.target);
    if (row->rule == nullptr)
    {
        // The target alone, seen or not.
        if (OBJECT_DATA* t = At(call.target))
            Strike(*row, *k, *t, call.skill);
        return 1;
    }
    const Shape shape = ShapeOf(*row, *k, call.target, dir);
    const int origin = row->fromCaster ? k->m_Index : call.target;
    const bool combo = row->skill == 723 && call.combo != 0;
    int struck = 0;
    ForEachCandidate(*k, row->entries, call.target, row->rule, [&](OBJECT_DATA& c, const VIEWPORT_ENTRY&) {
        if (combo)
            Announce(*k, 59, c.m_Index);
        if (row->code == Code::HalfPlane && !OnSideOfCode(shape.code, *k, c))
            return true;
        if (!CObjUseSkill::IsTargetInSkillPattern(origin, c.m_Index, shape.length, shape.type, shape.code))
            return true;
        if (combo)
            Hit(*k, c, call.skill, 0, 1, 2);
        else
            Strike(*row, *k, c, call.skill);
        ++struck;
        return row->atMost == kNoLimit || struck < row->atMost;
    });
    return 1;
}
} // namespace

int SkillPatternTarget(const SkillCall& call)
{
    return RunPattern(call, kNoDirection);
}

int SkillPatternDuration(const SkillCall& call)
{
    return RunPattern(call, call.dir);
}
