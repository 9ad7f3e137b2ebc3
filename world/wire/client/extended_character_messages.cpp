#include "world/wire/client/extended_character_messages.h"

#include "world/base/client_engine.h"
#include "world/data/moments.h"
#include "world/data/object_table.h"

#include <cstring>

namespace
{
// Each base stat with its master bonus, then its added amount, all in 16 bits.
void FillStatPairs(const OBJECT_DATA& obj, const ExtendedCharacterFigures& f, uint16_t (&stats)[10])
{
    const int32_t base[5] = {obj.Strength, obj.Dexterity, obj.Vitality, obj.Energy, obj.Leadership};
    for (size_t i = 0; i < 5; ++i)
    {
        stats[i * 2] = static_cast<uint16_t>(base[i] + f.MasterStatBonus[i]);
        stats[i * 2 + 1] = static_cast<uint16_t>(f.AddedStat[i]);
    }
}

float RegenAmount(double total, int32_t factor, int16_t bonus, float divisor)
{
    float amount = static_cast<float>(total * 0.125 * factor + bonus);
    if (divisor > 0)
        amount = static_cast<float>(amount + total / divisor);
    return amount;
}

int32_t SumPositive(const std::array<int32_t, 7>& values)
{
    int32_t sum = 0;
    for (int32_t v : values)
    {
        if (v > 0)
            sum += v;
    }
    return sum;
}

void Send(OBJECT_DATA* lpObj, const void* frame, int length)
{
    ClientPacketSend(lpObj->m_Index, frame, length);
}
} // namespace

PMSG_CHARACTER_STAT_POINTS BuildCharacterStatPoints(const OBJECT_DATA& obj, const ExtendedCharacterFigures& f)
{
    PMSG_CHARACTER_STAT_POINTS frame{};
    frame.h.set(0xEC, 0x25, sizeof(frame));
    FillStatPairs(obj, f, frame.Stats);
    frame.ManaRecovery = f.ManaRecovery;
    return frame;
}

PMSG_CHARACTER_STATS BuildCharacterStats(const OBJECT_DATA& obj, const ExtendedCharacterFigures& f)
{
    PMSG_CHARACTER_STATS frame{};
    frame.h.set(0xEC, 0x29, sizeof(frame));
    std::memcpy(frame.Figures4, f.Figures4.data(), sizeof(frame.Figures4));
    frame.Figure10 = static_cast<uint16_t>(f.Figure10);
    FillStatPairs(obj, f, frame.Stats);
    std::memcpy(frame.Figures32, f.Figures32.data(), sizeof(frame.Figures32));
    frame.CombatSum = static_cast<uint16_t>(f.CombatPair[0] + f.CombatPair[1]);
    frame.Figure40 = f.Figure40;
    frame.LifeRecovery = f.LifeRecovery;
    frame.ManaRecovery = f.ManaRecovery;
    std::memcpy(frame.Block52, f.Block52.data(), sizeof(frame.Block52));

    const double life = obj.MaxLife + obj.AddLife;
    const double mana = obj.MaxMana + obj.AddMana;
    frame.LifeRegen = RegenAmount(life, f.LifeRecoveryFactor, f.LifeRecoveryBonus, f.LifeRecoveryDivisor);
    frame.ManaRegen = RegenAmount(mana, f.ManaRecoveryFactor, f.ManaRecoveryBonus, f.ManaRecoveryDivisor);
    frame.ShieldRegen = f.ShieldRecoveryDivisor > 0
                            ? static_cast<float>((obj.MaxShield + obj.AddShield) / f.ShieldRecoveryDivisor)
                            : 0.0f;
    frame.ShieldRecovery = f.ShieldRecovery;
    std::memcpy(frame.Figures84, f.Figures84.data(), sizeof(frame.Figures84));
    std::memcpy(frame.Block100, f.Block100.data(), sizeof(frame.Block100));
    std::memcpy(frame.Figures116, f.Figures116.data(), sizeof(frame.Figures116));
    std::memcpy(frame.Flags144, f.Flags144.data(), sizeof(frame.Flags144));
    frame.Zero = 0;
    return frame;
}

PMSG_CHARACTER_BONUS_INFO BuildCharacterBonusInfo(ExtendedCharacterFigures& f)
{
    PMSG_CHARACTER_BONUS_INFO frame{};
    frame.h.set(0xEC, 0x26, sizeof(frame));
    frame.DamageMin1 = f.ElementalDamageMin[0];
    frame.DamageMax1 = f.ElementalDamageMax[0];
    frame.DamageMin2 = f.ElementalDamageMin[1];
    frame.DamageMax2 = f.ElementalDamageMax[1];
    for (size_t i = 0; i < 2; ++i)
    {
        frame.AttackRate[i] = f.ElementalAttackRate[i];
        frame.Defense[i] = f.ElementalDefense[i];
        frame.DefenseRate[i] = f.ElementalDefenseRate[i];
        frame.Reduction[i] = f.ElementalReduction[i];
        frame.Absorption[i] = f.ElementalAbsorption[i];
    }
    std::memcpy(frame.Options44, f.ElementalOptions44.data(), sizeof(frame.Options44));
    std::memcpy(frame.Options96, f.ElementalOptions96.data(), sizeof(frame.Options96));

    f.ElementalBonusPoints = (f.ElementalFlags[0] == 1 ? 10 : 0) + (f.ElementalFlags[1] == 1 ? 5 : 0) +
                             (f.ElementalFlags[2] == 1 ? 25 : 0);
    frame.BonusPoints = f.ElementalBonusPoints;
    frame.Flag4Value = f.ElementalFlags[3] == 1 ? 5 : 0;
    frame.Flag5Value = f.ElementalFlags[4] == 1 ? 5 : 0;
    frame.SumA = SumPositive(f.ElementalSumA);
    frame.SumB = SumPositive(f.ElementalSumB);
    return frame;
}

PMSG_CHARACTER_RESPAWN BuildCharacterRespawn(const OBJECT_DATA& obj)
{
    PMSG_CHARACTER_RESPAWN frame{};
    frame.h.set(0xF3, 0x04, sizeof(frame), 0xC3);
    frame.X = static_cast<uint8_t>(obj.X);
    frame.Y = static_cast<uint8_t>(obj.Y);
    frame.MapNumber = obj.MapNumber;
    frame.Dir = obj.Dir;
    frame.Life = static_cast<uint16_t>(static_cast<int32_t>(obj.Life));
    frame.Mana = static_cast<uint16_t>(static_cast<int32_t>(obj.Mana));
    frame.Shield = static_cast<uint16_t>(obj.Shield);
    frame.BP = static_cast<uint16_t>(obj.BP);
    const bool master = obj.Type == OBJ_USER && obj.Level >= 400 && obj.ChangeUp >= 2;
    const uint64_t experience = master ? static_cast<uint64_t>(obj.mlExperience) : obj.Experience;
    for (int i = 0; i < 8; ++i)
        frame.Experience[i] = static_cast<uint8_t>(experience >> (56 - 8 * i));
    frame.Money = obj.Money;
    frame.Life32 = static_cast<int32_t>(obj.Life);
    frame.Mana32 = static_cast<int32_t>(obj.Mana);
    return frame;
}

void GCCharacterStatPointsSend(OBJECT_DATA* lpObj, const ExtendedCharacterFigures& figures)
{
    const PMSG_CHARACTER_STAT_POINTS frame = BuildCharacterStatPoints(*lpObj, figures);
    Send(lpObj, &frame, sizeof(frame));
}

void GCCharacterStatsSend(OBJECT_DATA* lpObj, const ExtendedCharacterFigures& figures)
{
    const PMSG_CHARACTER_STATS frame = BuildCharacterStats(*lpObj, figures);
    Send(lpObj, &frame, sizeof(frame));
}

void GCCharacterBonusInfoSend(OBJECT_DATA* lpObj, ExtendedCharacterFigures& figures)
{
    const PMSG_CHARACTER_BONUS_INFO frame = BuildCharacterBonusInfo(figures);
    // The points belong to the character, not to the figures of one recalculation.
    lpObj->ElementalBonusPoints = figures.ElementalBonusPoints;
    Send(lpObj, &frame, sizeof(frame));
}

void GCCharacterWindowRefresh(int index)
{
    if (!gObjIndexInRange(index) || gObj[index].Connected != PLAYER_PLAYING)
        return;
    OBJECT_DATA* lpObj = &gObj[index];
    ExtendedCharacterFigures figures;
    gMomentCharacterWindowFigures.Raise(*lpObj, figures);
    GCCharacterStatsSend(lpObj, figures);
    GCCharacterBonusInfoSend(lpObj, figures);
}

void GCCharacterRespawnSend(OBJECT_DATA* lpObj)
{
    lpObj->PathCount = 0;
    const PMSG_CHARACTER_RESPAWN frame = BuildCharacterRespawn(*lpObj);
    Send(lpObj, &frame, sizeof(frame));
}

void EventStateSendAll(int kind, int state, const EventStateSender& send)
{
    constexpr int kStates = static_cast<int>(sizeof(OBJECT_DATA::EventEntryStates));
    if (kind < 0 || kind >= kStates)
        return;
    PMSG_EVENT_ENTRY_STATE frame{};
    frame.h.set(0xF1, 0xFE, sizeof(frame));
    frame.Kind = static_cast<uint8_t>(kind);
    frame.State = static_cast<uint8_t>(state);
    const int end = ObjectTableCount();
    for (int i = ObjectFirstUserIndex(); gObj != nullptr && i < end; ++i)
    {
        OBJECT_DATA& obj = gObj[i];
        if (obj.Connected != PLAYER_PLAYING || obj.Type != OBJ_USER || obj.EventEntryStates[kind] == frame.State)
            continue;
        obj.EventEntryStates[kind] = frame.State;
        send(i, frame);
    }
}

void GCEventStateSendAll(int kind, int state)
{
    EventStateSendAll(kind, state,
                      [](int index, const PMSG_EVENT_ENTRY_STATE& frame)
                      { ClientPacketSend(index, &frame, sizeof(frame)); });
}
