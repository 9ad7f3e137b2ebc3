#pragma once
// The messages of the client's extended character windows and event buttons: stat points (EC 25), the
// extended statistics (EC 29), the elemental figures (EC 26), the respawn information (C3 F3 04) and the
// entry state of three instanced events (F1 FE).
#include "common/packet_frame.h"

#include <array>
#include <cstdint>
#include <functional>

struct OBJECT_DATA;

// The figures of the character recalculation that the messages carry besides the object record, in the
// order the messages hold them. The recalculation fills one and hands it to the senders.
struct ExtendedCharacterFigures
{
    // Strength, dexterity, vitality, energy, leadership.
    std::array<int32_t, 5> MasterStatBonus{};
    std::array<int32_t, 5> AddedStat{};

    float ManaRecovery = 0;
    float LifeRecovery = 0;
    float ShieldRecovery = 0;
    int32_t LifeRecoveryFactor = 0;
    int32_t ManaRecoveryFactor = 0;
    int16_t LifeRecoveryBonus = 0;
    int16_t ManaRecoveryBonus = 0;
    float LifeRecoveryDivisor = 0;
    float ManaRecoveryDivisor = 0;
    float ShieldRecoveryDivisor = 0;

    // EC 29, by offset.
    std::array<uint16_t, 3> Figures4{};
    int32_t Figure10 = 0; // sent in 16 bits
    std::array<uint16_t, 3> Figures32{};
    std::array<uint16_t, 2> CombatPair{}; // sent as their 16-bit sum
    float Figure40 = 0;
    std::array<uint8_t, 16> Block52{}; // four figures copied as they lie
    std::array<float, 4> Figures84{};
    std::array<uint8_t, 16> Block100{};
    std::array<float, 7> Figures116{};
    std::array<uint8_t, 3> Flags144{};

    // EC 26: first and second bonus kind.
    std::array<int32_t, 2> ElementalDamageMin{};
    std::array<int32_t, 2> ElementalDamageMax{};
    std::array<int32_t, 2> ElementalAttackRate{};
    std::array<int32_t, 2> ElementalDefense{};
    std::array<int32_t, 2> ElementalDefenseRate{};
    std::array<int32_t, 8> ElementalOptions44{};
    std::array<uint8_t, 5> ElementalFlags{};
    std::array<int32_t, 2> ElementalReduction{};
    std::array<int32_t, 2> ElementalAbsorption{};
    std::array<int32_t, 7> ElementalOptions96{};
    std::array<int32_t, 7> ElementalSumA{}; // the positive ones are summed at offset 132
    std::array<int32_t, 7> ElementalSumB{}; // and at offset 136
    int32_t ElementalBonusPoints = 0;        // written back by the EC 26 sender
};

#pragma pack(push, 1)
struct PMSG_CHARACTER_STAT_POINTS // C1 1C EC 25
{
    PBMSG_HEAD2 h;
    uint16_t Stats[10]; // each stat with its master bonus, then the added amount
    float ManaRecovery;
};
static_assert(sizeof(PMSG_CHARACTER_STAT_POINTS) == 28);

struct PMSG_CHARACTER_STATS // C1 94 EC 29
{
    PBMSG_HEAD2 h;
    uint16_t Figures4[3];
    uint16_t Figure10;
    uint16_t Stats[10];
    uint16_t Figures32[3];
    uint16_t CombatSum;
    float Figure40;
    float LifeRecovery;
    float ManaRecovery;
    uint8_t Block52[16];
    float LifeRegen;
    float ManaRegen;
    float ShieldRegen;
    float ShieldRecovery;
    float Figures84[4];
    uint8_t Block100[16];
    float Figures116[7];
    uint8_t Flags144[3];
    uint8_t Zero;
};
static_assert(sizeof(PMSG_CHARACTER_STATS) == 148);

struct PMSG_CHARACTER_BONUS_INFO // C1 8C EC 26
{
    PBMSG_HEAD2 h;
    int32_t DamageMin1;
    int32_t DamageMax1;
    int32_t DamageMin2;
    int32_t DamageMax2;
    int32_t AttackRate[2];
    int32_t Defense[2];
    int32_t DefenseRate[2];
    int32_t Options44[8];
    int32_t BonusPoints;
    int32_t Reduction[2];
    int32_t Absorption[2];
    int32_t Options96[7];
    int32_t Flag4Value;
    int32_t Flag5Value;
    int32_t SumA;
    int32_t SumB;
};
static_assert(sizeof(PMSG_CHARACTER_BONUS_INFO) == 140);

struct PMSG_CHARACTER_RESPAWN // C3 28 F3 04
{
    PBMSG_HEAD2 h;
    uint8_t X;
    uint8_t Y;
    uint16_t MapNumber;
    uint8_t Dir;
    uint8_t Zero1;
    uint16_t Life;
    uint16_t Mana;
    uint16_t Shield;
    uint16_t BP;
    uint8_t Experience[8]; // big-endian
    uint8_t Zero2[2];
    int32_t Money;
    int32_t Life32;
    int32_t Mana32;
};
static_assert(sizeof(PMSG_CHARACTER_RESPAWN) == 40);

struct PMSG_EVENT_ENTRY_STATE // C1 06 F1 FE
{
    PBMSG_HEAD2 h;
    uint8_t Kind;  // 1 chaos castle, 2 blood castle, 3 devil square
    uint8_t State; // 1 entry open, 0 closed
};
static_assert(sizeof(PMSG_EVENT_ENTRY_STATE) == 6);
#pragma pack(pop)

constexpr uint8_t EVENT_ENTRY_CHAOS_CASTLE = 1;
constexpr uint8_t EVENT_ENTRY_BLOOD_CASTLE = 2;
constexpr uint8_t EVENT_ENTRY_DEVIL_SQUARE = 3;

PMSG_CHARACTER_STAT_POINTS BuildCharacterStatPoints(const OBJECT_DATA& obj, const ExtendedCharacterFigures& f);
PMSG_CHARACTER_STATS BuildCharacterStats(const OBJECT_DATA& obj, const ExtendedCharacterFigures& f);
// Also computes the bonus points of offset 76 into f.ElementalBonusPoints.
PMSG_CHARACTER_BONUS_INFO BuildCharacterBonusInfo(ExtendedCharacterFigures& f);
PMSG_CHARACTER_RESPAWN BuildCharacterRespawn(const OBJECT_DATA& obj);

void GCCharacterStatPointsSend(OBJECT_DATA* lpObj, const ExtendedCharacterFigures& figures);
void GCCharacterStatsSend(OBJECT_DATA* lpObj, const ExtendedCharacterFigures& figures);
void GCCharacterBonusInfoSend(OBJECT_DATA* lpObj, ExtendedCharacterFigures& figures);
// The client's EC 27 request: a playing slot gets EC 29, then EC 26.
void GCCharacterWindowRefresh(int index);
// Drops any walk in progress and sends F3 04.
void GCCharacterRespawnSend(OBJECT_DATA* lpObj);

// Every playing user whose stored state of that kind differs gets F1 FE once; the state is stored.
void GCEventStateSendAll(int kind, int state);
using EventStateSender = std::function<void(int index, const PMSG_EVENT_ENTRY_STATE& frame)>;
void EventStateSendAll(int kind, int state, const EventStateSender& send);
