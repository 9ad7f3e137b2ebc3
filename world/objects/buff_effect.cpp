#include "world/objects/buff_effect.h"

#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/data/object_data.h"
#include "world/objects/object_death.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/wire_bytes.h"
#include "world/objects/buff_operations.h"

#include <algorithm>
#include <initializer_list>

CBuffEffect gBuffEffect;

namespace
{
using Field = int32_t OBJECT_DATA::*;

constexpr int kBuffDrainBack = 137; // its second value names the object that drains the damage back

// The four hand figures, the "hand" ranges every damage buff raises.
constexpr Field kHands[] = {&OBJECT_DATA::DamageRightMin, &OBJECT_DATA::DamageRightMax, &OBJECT_DATA::DamageLeftMin,
                            &OBJECT_DATA::DamageLeftMax};

void LifeResend(OBJECT_DATA& o)
{
    GCReFillSend(o.m_Index, static_cast<int>(o.MaxLife + o.AddLife), 0xFE, 0, o.MaxShield + o.AddShield);
    GCReFillSend(o.m_Index, static_cast<int>(o.Life), 0xFF, 0, o.Shield);
}

void ManaResend(OBJECT_DATA& o)
{
    GCManaSend(o.m_Index, static_cast<int>(o.MaxMana + o.AddMana), 0xFE, 0, o.MaxBP + o.AddBP);
    GCManaSend(o.m_Index, static_cast<int>(o.Mana), 0xFF, 0, o.BP);
}

void AddTo(OBJECT_DATA& o, std::initializer_list<Field> fields, int value)
{
    for (Field f : fields)
        o.*f += value;
}

void AddHands(OBJECT_DATA& o, int value)
{
    for (Field f : kHands)
        o.*f += value;
}

void AddDamageRanges(OBJECT_DATA& o, int value)
{
    AddTo(o, {&OBJECT_DATA::AttackDamageLeft, &OBJECT_DATA::AttackDamageRight, &OBJECT_DATA::DamageMin,
              &OBJECT_DATA::DamageMax},
          value);
    AddHands(o, value);
}

void AddMagicAndCurse(OBJECT_DATA& o, int value)
{
    AddTo(o, {&OBJECT_DATA::MagicDamageMin, &OBJECT_DATA::MagicDamageMax, &OBJECT_DATA::CurseDamageMin,
              &OBJECT_DATA::CurseDamageMax},
          value);
}

// Stat bonus; the speed checks read the dexterity bonus with the time it last changed.
void AddDexterity(OBJECT_DATA& o, int value)
{
    if (o.lpUserData == nullptr)
    {
        o.AddDexterity += value;
        return;
    }
    CsLock lock(o.lpUserData->Lock1);
    o.lpUserData->DexterityChangeTick = GetTickCount();
    o.AddDexterity += value;
}

void AddMasterLevelScaled(OBJECT_DATA& o, Field field, int value)
{
    o.*field += value * (o.Level + o.mLevel);
}

int LostLifePart(const OBJECT_DATA& o, int value)
{
    float f = static_cast<float>(40 - value) / 100.0f;
    if (f <= 0.1f)
        f = 0.1f;
    return static_cast<int>(f * static_cast<float>(o.MaxLife));
}

int ManaPart(const OBJECT_DATA& o, int value)
{
    return static_cast<int>(static_cast<float>(o.MaxMana) * static_cast<float>(value) / 100.0f);
}

void CapLife(OBJECT_DATA& o)
{
    o.Life = std::min(o.Life, o.MaxLife + o.AddLife);
}

void SendMasterEffectEnd(OBJECT_DATA& o, int value)
{
    uint8_t frame[8] = {0xC1, 0x08, 0x2C, 0x12};
    PutLE16(frame + 4, value);
    frame[6] = 7;
    ClientPacketSend(o.m_Index, frame, sizeof(frame));
}

struct EffectRule
{
    int type;
    void (*apply)(OBJECT_DATA&, int);
    void (*revert)(OBJECT_DATA&, int);
};

void Nothing(OBJECT_DATA&, int)
{
}

// One row per effect type that changes a figure; every other type changes nothing.
const EffectRule kRules[] = {
    {1, [](OBJECT_DATA& o, int v) { AddTo(o, {&OBJECT_DATA::AttackSpeed, &OBJECT_DATA::MagicSpeed}, v); },
     [](OBJECT_DATA& o, int v) { AddTo(o, {&OBJECT_DATA::AttackSpeed, &OBJECT_DATA::MagicSpeed}, -v); }},
    {3, [](OBJECT_DATA& o, int v) { AddTo(o, {&OBJECT_DATA::Defense, &OBJECT_DATA::MagicDefense}, v); },
     [](OBJECT_DATA& o, int v) { AddTo(o, {&OBJECT_DATA::Defense, &OBJECT_DATA::MagicDefense}, -v); }},
    {4,
     [](OBJECT_DATA& o, int v) {
         o.AddLife += v;
         LifeResend(o);
     },
     [](OBJECT_DATA& o, int v) {
         o.AddLife = std::max(0, o.AddLife - v);
         // Life above the lowered maximum would outlast the buff.
         CapLife(o);
         LifeResend(o);
     }},
    {5,
     [](OBJECT_DATA& o, int v) {
         o.AddMana += v;
         ManaResend(o);
     },
     [](OBJECT_DATA& o, int v) {
         o.AddMana = std::max(0, o.AddMana - v);
         ManaResend(o);
     }},
    {9, [](OBJECT_DATA& o, int v) { o.AddStrength += v; }, [](OBJECT_DATA& o, int v) { o.AddStrength -= v; }},
    {10, [](OBJECT_DATA& o, int v) { AddDexterity(o, v); }, [](OBJECT_DATA& o, int v) { AddDexterity(o, -v); }},
    {11, [](OBJECT_DATA& o, int v) { o.AddVitality += v; }, [](OBJECT_DATA& o, int v) { o.AddVitality -= v; }},
    {12, [](OBJECT_DATA& o, int v) { o.AddEnergy += v; }, [](OBJECT_DATA& o, int v) { o.AddEnergy -= v; }},
    {13, [](OBJECT_DATA& o, int v) { o.AddLeadership += v; }, [](OBJECT_DATA& o, int v) { o.AddLeadership -= v; }},
    {14, [](OBJECT_DATA& o, int v) { AddHands(o, v); }, [](OBJECT_DATA& o, int v) { AddHands(o, -v); }},
    {15, [](OBJECT_DATA& o, int v) { AddTo(o, {&OBJECT_DATA::MagicDamageMin, &OBJECT_DATA::MagicDamageMax}, v); },
     [](OBJECT_DATA& o, int v) { AddTo(o, {&OBJECT_DATA::MagicDamageMin, &OBJECT_DATA::MagicDamageMax}, -v); }},
    // The shield percent is the held shield's; taking one away never leaves a negative percent.
    {21, [](OBJECT_DATA& o, int v) { o.ManaShieldPercent = v; },
     [](OBJECT_DATA& o, int v) { o.ManaShieldPercent = std::max(0, o.ManaShieldPercent - v); }},
    {22, [](OBJECT_DATA& o, int v) { o.MagicDefense += v; }, [](OBJECT_DATA& o, int v) { o.MagicDefense -= v; }},
    {24, [](OBJECT_DATA& o, int v) { o.DamageReflect = static_cast<uint8_t>(o.DamageReflect + v); },
     [](OBJECT_DATA& o, int v) { o.DamageReflect = static_cast<uint8_t>(o.DamageReflect - v); }},
    {26, [](OBJECT_DATA& o, int v) { o.AttackRate -= v; }, [](OBJECT_DATA& o, int v) { o.AttackRate += v; }},
    {28, Nothing, Nothing},
    {31,
     [](OBJECT_DATA& o, int v) {
         o.AddMana += ManaPart(o, v);
         ManaResend(o);
     },
     [](OBJECT_DATA& o, int v) {
         o.AddMana = std::max(0, o.AddMana - ManaPart(o, v));
         o.Mana = std::min(o.Mana, o.AddMana + o.MaxMana);
         ManaResend(o);
     }},
    {32,
     [](OBJECT_DATA& o, int v) {
         o.AddLife -= LostLifePart(o, v);
         o.Life = std::min(o.Life, o.AddLife + o.MaxLife);
         LifeResend(o);
     },
     [](OBJECT_DATA& o, int v) {
         o.AddLife += LostLifePart(o, v);
         LifeResend(o);
     }},
    {33, [](OBJECT_DATA& o, int v) { o.MagicDamageMin += v; }, [](OBJECT_DATA& o, int v) { o.MagicDamageMin -= v; }},
    {34, [](OBJECT_DATA& o, int v) { o.MagicDamageMax += v; },
     [](OBJECT_DATA& o, int v) {
         o.MagicDamageMax -= v;
         o.MasterEffects.Buff139Bonus = 0;
     }},
    {57,
     [](OBJECT_DATA& o, int v) {
         AddHands(o, v);
         AddMagicAndCurse(o, v);
     },
     [](OBJECT_DATA& o, int v) {
         AddHands(o, -v);
         AddMagicAndCurse(o, -v);
     }},
    {58, [](OBJECT_DATA& o, int v) { o.Defense += v; }, [](OBJECT_DATA& o, int v) { o.Defense -= v; }},
    {66,
     [](OBJECT_DATA& o, int v) {
         AddMasterLevelScaled(o, &OBJECT_DATA::AddBP, v);
         ManaResend(o);
     },
     [](OBJECT_DATA& o, int v) {
         AddMasterLevelScaled(o, &OBJECT_DATA::AddBP, -v);
         ManaResend(o);
     }},
    {67,
     [](OBJECT_DATA& o, int v) {
         AddMasterLevelScaled(o, &OBJECT_DATA::AddShield, v);
         LifeResend(o);
     },
     [](OBJECT_DATA& o, int v) {
         AddMasterLevelScaled(o, &OBJECT_DATA::AddShield, -v);
         LifeResend(o);
     }},
    {70,
     [](OBJECT_DATA& o, int v) {
         o.AddShield += v;
         LifeResend(o);
     },
     [](OBJECT_DATA& o, int v) {
         o.AddShield -= v;
         LifeResend(o);
     }},
    {71,
     [](OBJECT_DATA& o, int v) {
         o.AddBP += v;
         ManaResend(o);
     },
     [](OBJECT_DATA& o, int v) {
         o.AddBP -= v;
         ManaResend(o);
     }},
    {74, [](OBJECT_DATA& o, int v) { o.BlockRate += v; }, [](OBJECT_DATA& o, int v) { o.BlockRate -= v; }},
    {75, [](OBJECT_DATA& o, int v) { o.BlockRate = std::max(0, o.BlockRate - v); },
     [](OBJECT_DATA& o, int v) { o.BlockRate += v; }},
    {77, Nothing, SendMasterEffectEnd},
    {78, [](OBJECT_DATA& o, int) { o.Blinded = 1; }, [](OBJECT_DATA& o, int) { o.Blinded = 0; }},
    {79, [](OBJECT_DATA& o, int v) { o.AttackSpeed -= v; }, [](OBJECT_DATA& o, int v) { o.AttackSpeed += v; }},
    {85,
     [](OBJECT_DATA& o, int v) {
         AddDamageRanges(o, v);
         AddMagicAndCurse(o, v);
     },
     [](OBJECT_DATA& o, int v) {
         AddDamageRanges(o, -v);
         AddMagicAndCurse(o, -v);
     }},
    {86, [](OBJECT_DATA& o, int v) { o.DamageDecrease = static_cast<uint8_t>(o.DamageDecrease + v); },
     [](OBJECT_DATA& o, int v) { o.DamageDecrease = static_cast<uint8_t>(o.DamageDecrease - v); }},
    // The revert takes back the share the apply added (of the raised figure), so a figure ends where it began.
    {90,
     [](OBJECT_DATA& o, int v) {
         for (Field f : kHands)
             o.*f += o.*f * v / 100;
     },
     [](OBJECT_DATA& o, int v) {
         if (100 + v == 0)
             return;
         for (Field f : kHands)
             o.*f -= o.*f * v / (100 + v);
     }},
    {93, [](OBJECT_DATA& o, int v) { AddDamageRanges(o, v); }, [](OBJECT_DATA& o, int v) { AddDamageRanges(o, -v); }},
    {94, [](OBJECT_DATA& o, int v) { o.Defense -= v; }, [](OBJECT_DATA& o, int v) { o.Defense += v; }},
    {101, [](OBJECT_DATA& o, int v) { o.PvPDamageBonus = static_cast<int16_t>(o.PvPDamageBonus + v); },
     [](OBJECT_DATA& o, int v) { o.PvPDamageBonus = static_cast<int16_t>(o.PvPDamageBonus - v); }},
    {102, [](OBJECT_DATA& o, int v) { o.AttackDamageBonus = static_cast<int16_t>(o.AttackDamageBonus + v); },
     [](OBJECT_DATA& o, int v) { o.AttackDamageBonus = static_cast<int16_t>(o.AttackDamageBonus - v); }},
    {104, Nothing,
     [](OBJECT_DATA& o, int) {
         o.Life = 0;
         if (o.LastAttacker != nullptr)
             gObjLifeCheck(&o, o.LastAttacker, 100, 0, 0, 0, 0, 0, 0);
     }},
    {239, Nothing, [](OBJECT_DATA& o, int) { o.Blinded = 0; }},
};

const EffectRule* RuleOf(int type)
{
    for (const EffectRule& r : kRules)
        if (r.type == type)
            return &r;
    return nullptr;
}

bool Playing(const OBJECT_DATA* o)
{
    return o != nullptr && o->Connected >= PLAYER_PLAYING;
}

bool ShieldSplit(const OBJECT_DATA& o, const OBJECT_DATA* attacker)
{
    return o.Type == OBJ_USER && attacker != nullptr && attacker->Type == OBJ_USER;
}

// The shield's part of a hit between users: what it is asked for while it has more, else all it has.
int ShieldPart(OBJECT_DATA& o, int wanted)
{
    if (o.Shield - wanted > 0)
    {
        o.Shield -= wanted;
        return wanted;
    }
    const int had = o.Shield;
    o.Shield = 0;
    return had;
}

// A periodic hit credited to the last attacker; the life damage it dealt.
int TickDamage(OBJECT_DATA& o, int damage, int shieldWanted, int kind)
{
    OBJECT_DATA* attacker = o.LastAttacker;
    const int shieldDamage = ShieldSplit(o, attacker) ? ShieldPart(o, shieldWanted) : 0;
    const int lifeDamage = damage - shieldDamage;
    o.Life = std::max(0.0, o.Life - lifeDamage);
    if (attacker != nullptr)
        gObjLifeCheck(&o, attacker, lifeDamage, kind, 0, 0, 0, shieldDamage, 0);
    return lifeDamage;
}

// A flat hit of V, 90 % of it on the shield between users; nothing for the dead.
int FlatTickDamage(OBJECT_DATA& o, int value)
{
    return o.Live == 0 ? 0 : TickDamage(o, value, value * 90 / 100, 3);
}

// V percent (8 bits) of the current life, all of it on the shield between users while the shield holds.
void PercentTickDamage(OBJECT_DATA& o, int value)
{
    const int damage = static_cast<int>(static_cast<uint8_t>(value) * o.Life / 100.0);
    TickDamage(o, damage, damage, 2);
}

void DrainedTickDamage(OBJECT_DATA& o, int value)
{
    const int lifeDamage = FlatTickDamage(o, value);
    int drainer1 = 0;
    int drainer = -1;
    if (!gObjGetBuffEffectValue(&o, kBuffDrainBack, &drainer1, &drainer) || !gObjIndexInRange(drainer))
        return;
    o.Life = std::min(o.Life + lifeDamage, o.MaxLife + o.AddLife);
    GCReFillSend(o.m_Index, static_cast<int>(o.Life), 0xFF, 0, o.Shield);
}
} // namespace

void CBuffEffect::ApplyEffect(OBJECT_DATA* obj, int effectType, int value)
{
    if (!Playing(obj))
        return;
    if (const EffectRule* rule = RuleOf(effectType))
        rule->apply(*obj, value);
}

void CBuffEffect::RevertEffect(OBJECT_DATA* obj, int effectType, int value)
{
    if (!Playing(obj))
        return;
    if (const EffectRule* rule = RuleOf(effectType))
        rule->revert(*obj, value);
}

void CBuffEffect::ApplyTickEffect(OBJECT_DATA* obj, int effectType, int value)
{
    if (!Playing(obj))
        return;
    switch (effectType)
    {
    case 18:
    case 90:
        FlatTickDamage(*obj, value);
        break;
    case 19:
        PercentTickDamage(*obj, value);
        break;
    case 80:
        DrainedTickDamage(*obj, value);
        break;
    default:
        break;
    }
}
