#pragma once
// The states of the events that the rest of the world server reads outside the event. Each event's part is a
// base of the event's own object: the event reads and writes the fields as its own, so they live in one place,
// and whatever resets the event object (a new object assigned, a store rebuilt) resets its part with it. The
// record names every part, so a reader includes this header, not the event's, and never changes a state.
#include <array>
#include <cstdint>

// --- castle siege ---

enum CastleSiegeState : int32_t
{
    CASTLESIEGE_STATE_NONE = -1,
    CASTLESIEGE_STATE_IDLE_1 = 0,
    CASTLESIEGE_STATE_REGSIEGE = 1,
    CASTLESIEGE_STATE_IDLE_2 = 2,
    CASTLESIEGE_STATE_REGMARK = 3,
    CASTLESIEGE_STATE_IDLE_3 = 4,
    CASTLESIEGE_STATE_NOTIFY = 5,
    CASTLESIEGE_STATE_READYSIEGE = 6,
    CASTLESIEGE_STATE_STARTSIEGE = 7,
    CASTLESIEGE_STATE_ENDSIEGE = 8,
    CASTLESIEGE_STATE_ENDCYCLE = 9,
};

struct CastleSiegeWorldState
{
    int32_t State = CASTLESIEGE_STATE_NONE; // 7 while the siege battle runs

    // Crown and tower.
    int32_t TowerOpen = 0;
    int32_t CrownOpen = 0;
    int32_t CrownRegistrant = -1; // the user registering at the crown, -1 none
    uint32_t CrownRegisterTick = 0;

    // Settings of the file.
    int32_t FriendlyFire = 0; // 0: no damage between users of one side; area skills also hit it
    int32_t ResetAccumulatedTimeAfterKill = 0;
    // Hits between users on map 30 while the siege battle runs: 100 less the file's reductions.
    int32_t SameSideDamageRate = 100;  // percent
    int32_t OtherSideDamageRate = 100; // percent

    // The hunting zone of the castle (stored castle data).
    int32_t HuntZoneTax = 0;
    uint8_t HuntZoneOpen = 0;

    // the castle entrance: sides other than 1 may enter during the battle, anyone outside it
    uint8_t SideEntryFlag = 0;
    uint8_t OpenEntryFlag = 0;

    // The lord's combinations left today (the file's daily limit at each day's reset).
    int32_t LordMixRemain = 0;
};

// The castle's owner and taxes as every world server of the group knows them.
struct CastleSiegeSyncWorldState
{
    int32_t CastleState = 0;
    int32_t TaxRateChaos = 0;
    int32_t TaxRateStore = 0;
    int32_t TaxHuntZone = 0;
};

// --- crywolf ---

enum CrywolfState : int32_t
{
    CRYWOLF_STATE_NONE = 0,
    CRYWOLF_STATE_NOTIFY_1 = 1,
    CRYWOLF_STATE_NOTIFY_2 = 2,
    CRYWOLF_STATE_READY = 3,
    CRYWOLF_STATE_START = 4,
    CRYWOLF_STATE_END = 5,
    CRYWOLF_STATE_ENDCYCLE = 6,
};
constexpr int CRYWOLF_STATE_COUNT = 7;

enum CrywolfOccupation : int32_t
{
    CRYWOLF_OCCUPATION_DEFENDED = 0,
    CRYWOLF_OCCUPATION_LOST = 1,
    CRYWOLF_OCCUPATION_WAR = 2,
};

enum CrywolfAltarState : int32_t
{
    CRYWOLF_ALTAR_OPEN = 0,
    CRYWOLF_ALTAR_VALID = 1,
    CRYWOLF_ALTAR_PENDING = 2,
    CRYWOLF_ALTAR_CLOSED = 3,
};

// One of the five altars (NPC classes 205-209) with its contract.
struct CrywolfAltarRecord
{
    int32_t State = CRYWOLF_ALTAR_OPEN;
    int32_t NpcIndex = -1;
    int32_t Contractor = -1;
    int32_t ContractCount = 0;
    uint32_t ContractTick = 0;
    uint32_t ValidTick = 0;
    uint32_t LastTick = 0;
};
constexpr int kCrywolfAltars = 5;

struct CrywolfWorldState
{
    int32_t EventState = CRYWOLF_STATE_NONE;
    int32_t OccupationState = CRYWOLF_OCCUPATION_DEFENDED;
    // The defence's result for the monsters of the world (from the synchronised values): their life in percent
    // of their base life at a respawn when set, and Kundun's refill switched off.
    uint8_t ScaleMonsterLife = 0;
    int32_t MonsterLifePercent = 100;
    uint8_t KundunRefillOff = 0;
};

// The crywolf result as every world server knows it (the values before the first synchronisation).
struct CrywolfSyncWorldState
{
    int32_t CrywolfEnable = 1;
    int32_t Benefit = 0;
    int32_t Penalty = 0;
    int32_t State = 0;
    int32_t Occupation = 1;
    int32_t PlusChaosRate = 0;
    int32_t GemDropPenaltyRate = 100;
    int32_t ExpPenaltyRate = 100; // percent of kill experience while the defence is lost with the penalty on
    int32_t MinusMonHPBenefitRate = 100;
    int32_t KundunHPRefillState = 1;
};

// --- obelisk war ---

constexpr int ARCA_OBELISKS = 5;
constexpr int ARCA_AURAS = 3;

// The obelisk and aura objects are the war's own (CArcaBattle::ObeliskObjects).
struct ArcaAuraState
{
    uint8_t Hold = 0; // 0 free, 1 a user stands on it, 2 its guild holds all three
    int32_t User = 0;
};

struct ArcaObeliskState
{
    int32_t OccupiedGroup = -1;
    int32_t AuraState = 0; // 0 nobody, 1 some or mixed, 2 one guild on all three
    int32_t HoldingGuild = -1;
    int32_t Occupied = 0;
    int32_t OwnerGuild = -1;
    char OwnerName[9] = {};
    std::array<ArcaAuraState, ARCA_AURAS> Auras{};
};

struct ArcaBattleWorldState
{
    int32_t WarFlag = 0;
    int32_t State = 0; // the war state (on other roles the storage service's relayed one)
    std::array<ArcaObeliskState, ARCA_OBELISKS> ObeliskStates{};
};

struct AcheronGuardianWorldState
{
    int32_t State = 1;
    uint8_t PlayFlag = 0; // on other roles set by the storage service's relay (F8 F1)
};

// --- Raklion ---

enum RaklionState : int32_t
{
    RAKLION_STATE_IDLE = 0,
    RAKLION_STATE_NOTIFY_1 = 1,
    RAKLION_STATE_STANDBY = 2,
    RAKLION_STATE_NOTIFY_2 = 3,
    RAKLION_STATE_READY = 4,
    RAKLION_STATE_START_BATTLE = 5,
    RAKLION_STATE_NOTIFY_3 = 6,
    RAKLION_STATE_CLOSE_DOOR = 7,
    RAKLION_STATE_ALL_USER_DIE = 8,
    RAKLION_STATE_NOTIFY_4 = 9,
    RAKLION_STATE_END = 10,
};

enum RaklionBattleState : int32_t
{
    RAKLION_BATTLE_NONE = 0,
    RAKLION_BATTLE_STANDBY = 1,
    RAKLION_BATTLE_PATTERN_1 = 2, // PATTERN_k is 1 + k
    RAKLION_BATTLE_PATTERN_7 = 8,
    RAKLION_BATTLE_DIE = 9,
};

struct RaklionWorldState
{
    int32_t State = RAKLION_STATE_IDLE;
    int32_t BossEggCount = 0; // the live boss eggs (classes 460-462 on map 58)
};

// The boss battle's own state (Raklion's detail state).
struct RaklionBattleWorldState
{
    int32_t DetailState = RAKLION_BATTLE_NONE;
};

// --- Ferea boss zone ---

constexpr int FEREA_MAP = 112;

struct FereaBossZoneWorldState
{
    int32_t ZoneState = 0; // 0 closed, 1 open (boss up)
};

// --- chaos castle ---

constexpr int CHAOS_CASTLE_COUNT = 7;

// --- chaos castle final ---

// The tournament's arena map: a user who leaves the world there drops its survival marks.
constexpr int CCF_MAP = 97;

// --- devil square ---

enum DevilSquareState : int32_t
{
    DS_STATE_CLOSED = 0,
    DS_STATE_OPEN = 1,
    DS_STATE_PLAYING = 2,
    DS_STATE_OFF = 3,
};

struct DevilSquareWorldState
{
    int32_t State = DS_STATE_OFF;
    // DevilSquareEnable of the event settings: the event and the ticket combinations run only while it is set.
    int32_t DevilSquareEnable = 0;
    int32_t RemainMinutes = 0; // minutes left in the current state
};

enum DsfState : uint8_t
{
    DSF_STATE_NONE = 0,
    DSF_STATE_READY = 1,
    DSF_STATE_PLAYING = 2,
    DSF_STATE_END = 3,
    DSF_STATE_ROUND_BREAK = 4,
};

struct DevilSquareFinalWorldState
{
    uint8_t State = DSF_STATE_NONE;
};

// --- last man standing ---

struct LastManStandingWorldState
{
    int32_t MapNumber = -1; // the arena map of the file
};

// --- experience event ---

struct ExpEventWorldState
{
    float ExpBonus = 0.0f; // of the file: the experience of kills on map 40 while it is set
};

// --- Kundun ---

// The settings of the boss's life refill that the boss's own step reads.
struct KundunWorldState
{
    int32_t LogSaveTime = 0; // 1: Kundun's status log
    int32_t HP = 0;          // "KundunRefill": the count of refills between extra refills
};

// --- blood castle ---

struct BloodCastleWorldState
{
    // BloodCastleMinLevel of the event settings: the lowest entry level of the castles.
    int32_t BloodCastleMinLevel = 0;
};

// --- imperial guardian ---

struct ImperialGuardianWorldState
{
    // CompleteSecromiconMixReqMoney of the settings: the zen of the ticket combination.
    int32_t CompleteSecromiconMixReqMoney = -1;
};

// The parts, each bound to its event's object.
struct WorldState
{
    const CastleSiegeWorldState& castleSiege;
    const CastleSiegeSyncWorldState& castleSiegeSync;
    const CrywolfWorldState& crywolf;
    const CrywolfSyncWorldState& crywolfSync;
    const std::array<CrywolfAltarRecord, kCrywolfAltars>& crywolfAltars; // altar 0-4 of classes 205-209
    const ArcaBattleWorldState& arcaBattle;
    const AcheronGuardianWorldState& acheronGuardian;
    const RaklionWorldState& raklion;
    const RaklionBattleWorldState& raklionBattle;
    const FereaBossZoneWorldState& fereaBossZone;
    const DevilSquareWorldState& devilSquare;
    const DevilSquareFinalWorldState& devilSquareFinal;
    const LastManStandingWorldState& lastManStanding;
    const ExpEventWorldState& expEvent;
    const KundunWorldState& kundun;
    const BloodCastleWorldState& bloodCastle;
    const ImperialGuardianWorldState& imperialGuardian;
};

extern const WorldState gWorldState;
