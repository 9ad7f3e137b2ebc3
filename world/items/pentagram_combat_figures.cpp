// The figures the elemental steps of a hit read, from the errtel figures of the worn pentagram item: its element,
// one combat figure per errtel option, the option flags that raise or guard the pentagram's own figures, and the
// grade of each socket's errtel.
#include "world/data/items/item.h"
#include "world/items/pentagram_item.h"
#include "world/items/pentagram_records.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"

namespace
{
constexpr int32_t kUsers = 1;       // a kind selector
constexpr int32_t kMonsters = 2;
constexpr int32_t kOwnElement = -1; // the selector is the element of the socket's errtel

using ValueOf = int32_t* (*)(PentagramFigures&);
using PairOf = PentagramSelectorValue* (*)(PentagramFigures&);

// An errtel option and the figure it gives: socket 1-5, rank 1-5, option number (0: whatever the option, the main
// rank-1 value of sockets 1-4); a plain figure, or a selector-value figure with its selector. One socket's errtel
// holds one option a rank, so the rows of a socket and rank never meet.
struct FigureRule
{
    int socket;
    int rank;
    int option;
    ValueOf value;
    PairOf pair;
    int32_t selector;
};

#define VALUE(field) [](PentagramFigures& p) { return &p.field; }, nullptr, 0
#define PAIR(field, selector) nullptr, [](PentagramFigures& p) { return &p.field; }, selector

const FigureRule kRules[] = {
    // socket 1: attack
    {1, 1, 0, VALUE(FlatAttack[0])},
    {1, 2, 1, PAIR(AttackKind[0], kUsers)},
    {1, 2, 2, PAIR(AttackKind[1], kMonsters)},
    {1, 2, 3, VALUE(GeneralAttackPercent)},
    {1, 3, 1, PAIR(AttackPercentKind, kUsers)},
    {1, 3, 2, PAIR(AttackPercentKind, kMonsters)},
    {1, 4, 1, PAIR(CriticalChance, kUsers)},
    {1, 4, 2, PAIR(CriticalChance, kMonsters)},
    {1, 5, 1, PAIR(MaximumChance, kUsers)},
    {1, 5, 2, PAIR(MaximumChance, kMonsters)},
    // socket 2: defence
    {2, 1, 0, VALUE(FlatDefense[0])},
    {2, 2, 1, PAIR(DefenseKind[0], kUsers)},
    {2, 2, 2, PAIR(DefenseKind[1], kMonsters)},
    {2, 2, 3, VALUE(GeneralAbsorbPercent)},
    {2, 3, 1, PAIR(AttackChange, kUsers)},
    {2, 3, 2, PAIR(AttackChange, kMonsters)},
    {2, 4, 1, VALUE(DefenseSuccessPercent)},
    {2, 4, 2, VALUE(DefenseSuccessAgainstKind)},
    {2, 5, 1, VALUE(AbsorbAgainstKind)},
    {2, 5, 2, VALUE(FlatDefenseSuccess[0])},
    // socket 3: attack by class group and success
    {3, 1, 0, VALUE(FlatAttack[1])},
    {3, 2, 1, PAIR(AttackGroup[0], 1)},
    {3, 2, 2, PAIR(AttackGroup[1], 2)},
    {3, 3, 1, VALUE(AttackPercentByGroup)},
    {3, 3, 2, VALUE(AttackSuccessPercent)},
    {3, 4, 1, VALUE(SuccessAgainstKind)},
    {3, 4, 2, VALUE(FlatSuccess[0])},
    {3, 5, 1, VALUE(FlatSuccess[1])},
    {3, 5, 2, VALUE(BuffProc[2])},
    // socket 4: defence by class group and the element factors
    {4, 1, 0, VALUE(FlatDefense[1])},
    {4, 2, 1, PAIR(DefenseGroup[0], 1)},
    {4, 2, 2, PAIR(DefenseGroup[1], 2)},
    {4, 3, 1, PAIR(ElementAttackFactor[0], kOwnElement)},
    {4, 3, 2, PAIR(ElementAttackFactor[1], kOwnElement)},
    {4, 4, 1, PAIR(ElementDefenseFactor[0], kOwnElement)},
    {4, 4, 2, PAIR(ElementDefenseFactor[1], kOwnElement)},
    {4, 5, 1, VALUE(FlatDefenseSuccess[1])},
    {4, 5, 2, VALUE(BuffProc[3])},
    // socket 5: stats, the last flat figures and the procs
    {5, 1, 1, VALUE(StatBonus[0])},
    {5, 1, 2, VALUE(StatBonus[1])},
    {5, 1, 3, VALUE(StatBonus[2])},
    {5, 1, 4, VALUE(StatBonus[3])},
    {5, 1, 5, VALUE(FlatAttack[2])},
    {5, 1, 6, VALUE(FlatDefense[2])},
    {5, 2, 1, VALUE(StunChance)},
    {5, 2, 2, VALUE(DebuffChance)},
    {5, 2, 3, VALUE(PunishPercent)},
    {5, 3, 1, VALUE(ShieldAbsorb)},
    {5, 3, 2, VALUE(LifeAbsorb)},
    {5, 3, 3, VALUE(ShieldBuffDuration)},
    {5, 3, 4, VALUE(BuffProc[0])},
    {5, 3, 5, VALUE(BuffProc[1])},
};

#undef VALUE
#undef PAIR

// The option flags that the figure bonuses of the errtels leave free, in the order the elemental steps list
// their flags.
struct FlagRule
{
    int flag; // 1-17
    uint8_t* (*target)(PentagramFigures&);
};
const FlagRule kFlagRules[] = {
    {1, [](PentagramFigures& p) { return &p.DamageFlag; }},
    {2, [](PentagramFigures& p) { return &p.DefenseFlag; }},
    {3, [](PentagramFigures& p) { return &p.SharedFlag[0]; }},
    {4, [](PentagramFigures& p) { return &p.SharedFlag[1]; }},
    {5, [](PentagramFigures& p) { return &p.PhysicalShareFlag; }},
    {6, [](PentagramFigures& p) { return &p.DoubleDefenseFlag; }},
    {7, [](PentagramFigures& p) { return &p.NullifyFlag[0]; }},
    {8, [](PentagramFigures& p) { return &p.NullifyFlag[1]; }},
    {14, [](PentagramFigures& p) { return &p.MaximumBoostFlag[0]; }},
    {15, [](PentagramFigures& p) { return &p.MaximumBoostFlag[1]; }},
    {17, [](PentagramFigures& p) { return &p.MaximumBoostFlag[2]; }},
};

// The value of an errtel option of the worn item, 0 when the item holds no such option.
int32_t OptionValue(const PentagramErrtelFigures& f, int socket, int rank, int option)
{
    const auto byNumber = [option](const int32_t* values, int count) {
        return option >= 1 && option <= count ? values[option - 1] : 0;
    };
    if (socket == 5)
        return rank == 1 ? byNumber(f.Socket5Rank1, 6) : rank == 2 ? byNumber(f.Socket5Rank2, 3)
                                                     : rank == 3 ? byNumber(f.Socket5Rank3, 5)
                                                                 : 0;
    if (option == 0)
        return f.Value[socket - 1][rank - 1];
    return f.OptionNum[socket - 1][rank - 1] == option ? f.Value[socket - 1][rank - 1] : 0;
}
} // namespace

void CPentagramSystem::SetPentagramCombatFigures(int index, const CItem& item)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const PentagramErrtelFigures& f = o.PentagramErrtels;
    PentagramFigures p;
    for (const FigureRule& r : kRules)
    {
        const int32_t value = OptionValue(f, r.socket, r.rank, r.option);
        if (value == 0)
            continue;
        if (r.value != nullptr)
        {
            *r.value(p) += value;
            continue;
        }
        int32_t selector = r.selector;
        if (selector == kOwnElement)
        {
            const PentagramJewelRecord* errtel = SocketPentagramJewel(o, item.m_Socket[r.socket - 1]);
            selector = errtel != nullptr ? errtel->MainAttribute & 0x0F : 0;
        }
        *r.pair(p) = {selector, value};
    }
    for (const FlagRule& r : kFlagRules)
        *r.target(p) = f.OptionFlag[r.flag - 1];
    for (int s = 0; s < 5; ++s)
        if (const PentagramJewelRecord* errtel = SocketPentagramJewel(o, item.m_Socket[s]))
            p.ElementalGrade[s] = errtel->JewelLevel;
    o.Pentagram = p;
    if (o.Type == OBJ_USER)
        o.ElementNumber = f.MainAttribute;
}
