// The summoning skills: a user's summoned monster (30 to 36), a monster calling its kin (200) and the escorts
// of a boss (622).
#include "common/log.h"
#include "platform/crt_random.h"
#include "world/base/client_engine.h"
#include "world/objects/cell_queries.h"
#include "world/data/monsters/monster_act_flags.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/guild_war_summons.h"
#include "world/wire/client/character_messages.h"
#include "world/skills/skill_routine_common.h"

#include <iterator>

using namespace routine;

namespace
{
struct ClassPair
{
    int from;
    int to;
};

// The monster each summon skill calls.
constexpr ClassPair kSummonClasses[] = {{30, 26}, {31, 32}, {32, 21}, {33, 20}, {34, 10}, {35, 150}, {36, 151}};
// The kin a monster of these classes calls with skill 200 (the class or the next one).
constexpr ClassPair kKinClasses[] = {{161, 147}, {181, 177}, {189, 185}, {197, 193}, {267, 263}, {275, 271}};
constexpr int kEscortClasses[] = {678, 679, 680};

int Lookup(const ClassPair* first, const ClassPair* last, int from, int none)
{
    for (const ClassPair* p = first; p != last; ++p)
        if (p->from == from)
            return p->to;
    return none;
}

bool SummonForbiddenOn(int map)
{
    return map == 10 || IsSelfOnlySupportMap(map);
}

// C1 05 F3 20 with 0 percent: the summon is gone.
void SendSummonGone(int user)
{
    const uint8_t frame[5] = {0xC1, 0x05, 0xF3, 0x20, 0};
    ClientPacketSend(user, frame, sizeof(frame));
}

void Raise(double& figure, float percent)
{
    figure = figure + figure * percent / 100;
}

void Raise(int32_t& figure, float percent)
{
    figure = static_cast<int32_t>(static_cast<float>(figure) * percent / 100 + static_cast<float>(figure));
}

// Places a new monster of the map's range on its cell (also its start cell) and fills it by class; false (and
// the slot freed) when the class cannot be filled.
bool PlaceNewMonster(int index, int map, int x, int y, int dir, int monsterClass)
{
    OBJECT_DATA& m = gObj[index];
    m.PosNum = -1;
    m.MapNumber = static_cast<uint16_t>(map);
    m.X = m.TX = static_cast<int16_t>(x);
    m.Y = m.TY = static_cast<int16_t>(y);
    m.StartX = static_cast<uint8_t>(x);
    m.StartY = static_cast<uint8_t>(y);
    m.Dir = static_cast<uint8_t>(dir);
    if (gObjInitMonsterByClass(index, monsterClass) == 0)
    {
        // A class without attributes would leave a half-made monster in the world.
        gObjDel(index);
        return false;
    }
    return true;
}
} // namespace

int SkillSummonMonster(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr || !IsUser(*k) || SummonForbiddenOn(k->MapNumber))
        return 0;
    const int monsterClass = Lookup(std::begin(kSummonClasses), std::end(kSummonClasses), SkillOf(call), -1);
    if (monsterClass < 0)
        return 0;
    // A second cast dismisses the summon.
    if (gObjIndexInRange(k->SummonIndex))
    {
        gObjDismissSummons(k->m_Index);
        SendSummonGone(k->m_Index);
        return 0;
    }
    const int index = gObjAllocSummonSlot();
    if (index < 0)
        return 0;
    if (!PlaceNewMonster(index, k->MapNumber, k->X - 1, k->Y + 1, 2, monsterClass))
        return 0;
    k->SummonIndex = index;
    OBJECT_DATA& s = gObj[index];
    const MasterFigureValues& boost = k->MasterEffects;
    if (boost.MasterEffect415 > 0)
    {
        Raise(s.Life, boost.MasterEffect415);
        Raise(s.MaxLife, boost.MasterEffect415);
    }
    if (boost.MasterEffect419 > 0)
        Raise(s.Defense, boost.MasterEffect419);
    if (boost.MasterEffect428 > 0)
    {
        Raise(s.DamageMin, boost.MasterEffect428);
        Raise(s.DamageMax, boost.MasterEffect428);
    }
    s.ActionFlags &= ~(MONSTER_ACT_ATTACKING | MONSTER_ACT_MOOD_MASK); // neither attacking nor in a mood
    s.Attribute = 100;
    s.TargetNumber = -1;
    s.SummonIndex = k->m_Index;
    s.MoodCounter = 0;
    s.PathCount = 0;
    s.MoveRange = 15;
    if (static_cast<int>(s.MaxLife) > 0)
        GCSummonLifePercentSend(k->m_Index, static_cast<int>(s.MaxLife), static_cast<int>(s.Life));
    return 1;
}

int SkillMonsterSummon(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr)
        return 0;
    const int kin = Lookup(std::begin(kKinClasses), std::end(kKinClasses), k->Class, 0);
    int monsterClass = kin;
    if (kin != 0)
    {
        monsterClass += platform::rand() % 2;
        if (platform::rand() % 15 != 0)
            return 0;
    }
    uint8_t x = static_cast<uint8_t>(k->X);
    uint8_t y = static_cast<uint8_t>(k->Y);
    const int index = GetRandomEmptyCell(k->MapNumber, x, y, 2, 2) != 0 ? gObjAddMonster(k->MapNumber) : -1;
    if (index < 0 || !PlaceNewMonster(index, k->MapNumber, x, y, 1, monsterClass))
    {
        Announce(*k, 200, 0, 0);
        return 0;
    }
    OBJECT_DATA& m = gObj[index];
    m.Attribute = 60;
    m.RegenDelay = 0;
    m.Dir = static_cast<uint8_t>(platform::rand() % 8);
    Announce(*k, 200, y * 256 + x, 1);
    return 1;
}

int SkillEscorts(const SkillCall& call)
{
    OBJECT_DATA* k = At(call.caster);
    if (k == nullptr)
        return 0;
    for (int i = 0; i < 3; ++i)
    {
        uint8_t x = static_cast<uint8_t>(k->X);
        uint8_t y = static_cast<uint8_t>(k->Y);
        if (GetRandomEmptyCell(k->MapNumber, x, y, 5, 5) == 0)
            continue;
        const int index = gObjAddMonster(k->MapNumber);
        if (index < 0 || !PlaceNewMonster(index, k->MapNumber, x, y, 1, kEscortClasses[i]))
            continue;
        OBJECT_DATA& e = gObj[index];
        e.Attribute = 100;
        e.RegenDelay = 0;
        e.Dir = static_cast<uint8_t>(platform::rand() % 8);
        e.SummonIndex = k->m_Index;
        k->EscortIndex[i] = index;
        // Its element is drawn; its elemental figures came with its class.
        e.ElementNumber = platform::rand() % 5 + 1;
        gLog.LogAdd("[LORDSILVESTER]Create %s MAP(%d)/X(%d)/Y(%d)", e.Name, e.MapNumber.Value(), e.X.Value(),
                    e.Y.Value());
    }
    return 1;
}
