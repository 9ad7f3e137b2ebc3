#pragma once
// The object record: one slot of the object table for every player, monster, NPC and summon, addressed
// by its object index. User and monster slots share the layout; pointers lead to per-user storage or to
// the shared empty storage of non-user slots. Blocks owned by other subsystems are marked where they
// stand; their owners add their fields there. A field that the slot reset puts back to its initial value
// goes into one of the field groups the record is built of (below), and is reset with its group.
#include "platform/critical_section.h"
#include "platform/relaxed_field.h"
#include "world/data/combat/attack_figures.h"
#include "world/data/combat/master_figure_values.h"
#include "world/data/combat/pentagram_figures.h"
#include "world/data/items/item_380_option_sums.h"
#include "world/data/items/socket_option_entry.h"
#include "world/data/monsters/bot_buff_entry.h"
#include "world/data/place_field.h"
#include "world/data/viewport_entry.h"
#include "world/data/skills/buff_slot.h"

#include <cstdint>

class CItem;
class CMagicInf;
class TMonsterAIAgro;
class CBombHuntInfo;
class USER_DATA;
struct GUILD_DATA;
struct ClientIoContext;
struct BuyBackEntry;

// Object kinds (`Type`).
constexpr uint16_t OBJ_EMPTY = 255; // a slot never used since start-up
constexpr uint16_t OBJ_USER = 1;
constexpr uint16_t OBJ_MONSTER = 2;
constexpr uint16_t OBJ_NPC = 3;

// Slot states (`Connected`).
constexpr int32_t PLAYER_EMPTY = 0;
constexpr int32_t PLAYER_CONNECTED = 1; // socket accepted / monster slot reserved
constexpr int32_t PLAYER_LOGGED = 2;    // account accepted
constexpr int32_t PLAYER_PLAYING = 3;   // character in play / monster placed

// Presence states (`STATE`).
constexpr int32_t OBJ_STATE_CREATED = 1;
constexpr int32_t OBJ_STATE_PRESENT = 2;
constexpr int32_t OBJ_STATE_DYING = 4;
constexpr int32_t OBJ_STATE_DEAD_OUT_OF_SIGHT = 8;
constexpr int32_t OBJ_STATE_EVENT_HELD = 16;
constexpr int32_t OBJ_STATE_LEAVING = 32;

// Sizes of the per-object lists and boxes.
constexpr int MAX_OBJECT_PATH = 15;
constexpr int MAX_SELF_DEFENSE = 5;
constexpr int MAX_HIT_DAMAGE = 40;
constexpr int MAX_CLASS_QUEST = 100;
constexpr int MAX_DURATION_KEYS_BYTES = 300;
constexpr int INVENTORY_SIZE = 237;
constexpr int INVENTORY_MAP_SIZE = 225;
constexpr int TRADE_BOX_SIZE = 32;
constexpr int WAREHOUSE_SIZE = 240;
constexpr int CHAOS_BOX_SIZE = 32;
constexpr int EVENT_INVENTORY_SIZE = 32;
constexpr int PEXI_INVENTORY_SIZE = 102;
constexpr int ERRTEL_RECORD_COUNT = 255;
constexpr int BUYBACK_RECORD_COUNT = 5;
constexpr int SHARED_EMPTY_BLOCK_BYTES = 4335;
constexpr int RESISTANCE_COUNT = 7; // ice, poison, lightning, fire and three more

// The open interface: use (bits 0-1, 1 = open), state (bits 2-5), type (bits 6-15).
struct InterfaceState
{
    uint32_t use : 2;
    uint32_t state : 4;
    uint32_t type : 10;
    uint32_t spare : 16;
};
static_assert(sizeof(InterfaceState) == 4);

// One top-damage entry of an object.
struct HitDamageEntry
{
    int16_t Index = -1; // attacker, -1 free
    int16_t Spare = 0;
    int32_t Damage = 0;
    uint32_t LastHitTick = 0;
    uint32_t Spare2 = 0;
};
static_assert(sizeof(HitDamageEntry) == 16);

#pragma pack(push, 1)
// One errtel record of subsystem 15 (17 bytes), in its empty state.
struct ErrtelRecord
{
    int16_t Slot = -1;
    int32_t Value = -1;
    int64_t Serial = static_cast<int64_t>(~0ULL << 8); // low byte 0, the rest 1-bits
    int16_t Code = -1;
    uint8_t Flag = 255;
};
#pragma pack(pop)
static_assert(sizeof(ErrtelRecord) == 17);

class CPexiInfo;

// The option state of one equipped companion slot (subsystem 14).
struct PEXI_OPTION_STATE
{
    int32_t InfoID = 0;
    int32_t ItemCode = 0;
    uint8_t Condition = 0;    // 1 while the companion's condition holds
    uint8_t OptionType = 0;
    int32_t Value = 0;        // the option value of the companion's level (slot 1: half of it)
    uint8_t AddOptionType = 0;
    int32_t AddOptionValue = 0;
    const CPexiInfo* Info = nullptr;
    int32_t BoostedValue = 0;
    int32_t SkillDelay = 0;   // ms between two firings of a combat option
    uint32_t CombatStamp = 0; // tick of the last firing
    uint8_t Fired = 0;        // a once-firing combat option fired
    int32_t Target = -1;      // the kept target of a combat option
    int32_t Progress = 0;     // kills or minutes of condition types 5 to 7
};

// The element block of a monster (ElementValues), as its set-up fills it from its attribute row.
enum MonsterElementValue : int
{
    ELEMENT_PATTERN = 0,
    ELEMENT_DEFENSE = 1,
    ELEMENT_DAMAGE_MIN = 2,
    ELEMENT_DAMAGE_MAX = 3,
    ELEMENT_ATTACK_RATE = 4,
    ELEMENT_DEFENSE_RATE = 5,
    ELEMENT_EXP_LEVEL = 6,
};

struct OBJECT_DATA;

// The record's fields that a slot reset (gObjResetRecord) puts back to the values they start with, in groups
// that the resets assign whole. A field stands in a group only when every reset that writes it gives it the
// group's initial value; fields a reset keeps, or writes otherwise, stand in OBJECT_DATA itself. Readers name
// them as members of the record, as any other field.

// What ObjectConnectionFields::OperatorKick holds: the operator's disconnect of the connection, named at its close.
enum OperatorKickKind : uint8_t
{
    OPERATOR_KICK_NONE = 0,
    OPERATOR_KICK_ACCOUNT = 1,
    OPERATOR_KICK_CHARACTER = 2,
};

// The connection: close state and the login block's timings (subsystem 3). The greeting
// writes ConnectTick; the anti-hack kick KickTick (64-bit tick); a deferred close of an offline user CloseTick.
struct ObjectConnectionFields
{
    uint64_t KickTick = 0;
    uint32_t ConnectTick = 0;
    uint32_t CloseTick = 0;
    uint32_t IdleStamp = 0; // the two idle stamps of the connection
    uint32_t IdleStamp2 = 0;
    int8_t CloseCount = -1;
    uint8_t CloseType = 255;
    uint8_t CloseStarted = 0; // the byte set beside the two when a close starts
    uint8_t WearSeconds = 0;  // counts the seconds of the wear over time
    uint8_t OperatorKick = OPERATOR_KICK_NONE;
};

// (chat, move and guard block, subsystem 3): the client handlers' stamps and counters, emptied by
// gObjResetClientHandlerFields.
struct ClientHandlerFields
{
    uint32_t ChatFloodTick = 0;          // the last accepted chat line
    uint32_t LastLiveTick = 0;           // the last live-client report
    int32_t CheckSumPending = 0;         // an executable checksum answer is awaited
    uint32_t LastAttackTick = 0;         // the attack-speed guard
    uint32_t TooFastSum = 0;             // sum and count of too-fast intervals, cleared together
    uint32_t TooFastCount = 0;
    int32_t HackDetectCount = 0;
    int32_t SpeedHackPenalty = 0;        // attacks still to be ignored
    int32_t SkillDistanceErrorCount = 0; // the skill-distance guard and its window
    uint32_t SkillDistanceWindowTick = 0;
    uint32_t LastActionTick = 0;         // the action guard
    uint32_t DurationCastTick = 0;       // the last paid duration-skill cast
    uint32_t PositionSetTick = 0;        // the 300 ms stamp of the position set
    uint32_t ChaosCastlePushTick = 0;
    uint32_t SurvivalPushTick = 0;
    uint32_t MoveKey = 0;                // the move-window key, renewed by every accepted request
    uint32_t LastAgilityReportTime = 0;  // the last accepted FA 08 report
    uint32_t FileCheckPendingTick = 0;   // 0: no client-file answer awaited
    // the currencies of an offline shop, 1 paid in that one
    int32_t OffTradeZen = 0;
    int32_t OffTradeQuellC = 0;
    int32_t OffTradeDuziriPoint = 0;
    int32_t OffTradeRuud = 0;
    uint16_t WhisperRelayCount = 0;      // answers of the group's servers to a relayed whisper
    uint16_t CheckSumTableIndex = 0;     // entry of the executable checksum table last asked for
    uint16_t PostureWord = 0;
    int16_t MultiHitSerial = 0;          // the highest multi-hit serial
    uint16_t ActionStateWord = 0;        // low byte: blocked on the castle-siege map; high byte: a further state
    int16_t PlayGuideLvL = 0;            // the play guide values of the option block
    uint8_t PlayGuideCheck = 0;
    uint8_t m_ChatFloodCOunt = 0;        // chat lines in quick succession
    uint8_t WhisperRelayState = 0;       // 1 while a whisper went to the other world servers
    uint8_t ClientTickReportCount = 0;   // live-client reports since ClientTickValue was taken
    uint8_t ActionCount = 0;
    uint8_t ActionNumber = 0;            // the last action
    uint8_t MultiHitCount = 0;           // multi-hit packets since the last duration-skill cast
    uint8_t WalkNoticePending = 0;       // the one-shot notice of language text 146
    uint8_t SurvivalMoveFlag = 0;        // the two chaos-castle-survival move flags
    uint8_t SurvivalMoveMark = 0;
    uint8_t MoveKind = 0;
    uint8_t FriendListState = 0; // 0 ready, 1 the extended storage service is down, 2 a list request is out
    // The illusion temple's relic action of a user: its 10-second deadline (0 none), the take or registration
    // flag, the stone's class (0 none) and the state the action gave the stone (99 none).
    uint32_t ITR_RelicsTick = 0;
    int16_t ITR_StoneClass = 0;
    int16_t ITR_StoneNumber = -1; // of a temple stone object: its array number while it is a live stone
    uint8_t m_bITR_GettingRelics = 0;
    uint8_t m_bITR_RegisteringRelics = 0;
    uint8_t ITR_StoneState = 99;
    // The chaos castle a user plays in: castle 0-6 and slot 0-69 (255 none), this game's kills.
    uint8_t ChaosCastleIndex = 255;
    uint8_t ChaosCastleSlot = 255;
    uint8_t ChaosCastleUserKills = 0;
    uint8_t ChaosCastleMonsterKills = 0;
    // The survival tournament's slot (-1 none) and the tick of the permission request; its kills are counted
    // in the two chaos castle kill counts (a user plays in one arena at a time).
    int32_t SurvivalSlot = -1;
    uint32_t SurvivalPermissionTick = 0;
    uint8_t PersonalShopOpen = 0;
    char PersonalShopTitle[37] = {}; // 36 characters and the terminator
};

// The character's level, stats, life, mana, shield and their potions (with the combat block of subsystem 8).
struct ObjectCharacterFields
{
    int64_t mlExperience = 0;
    int64_t mlNextExp = 0;
    double Life = 0;
    double MaxLife = 0;
    double LifePotionLeft = 0;
    double LifePotionTotal = 0;
    double Mana = 0;
    double MaxMana = 0;
    int32_t LevelUpPoint = 0;
    int32_t mlPoint = 0;
    int32_t Money = 0;
    int32_t ElementalBonusPoints = 0; // what the last EC 26 carried at offset 76
    int32_t BP = 0;
    int32_t MaxBP = 0;
    int32_t AddBP = 0;
    float VitalityToLife = 0;
    float EnergyToMana = 0;
    int32_t PkCount = 0;
    int32_t PkTime = 0;
    int32_t AddLife = 0;
    int32_t AddMana = 0;
    int32_t Shield = 0;
    int32_t MaxShield = 0;
    int32_t AddShield = 0;
    int32_t ShieldPotionTotal = 0;
    int32_t ShieldPotionLeft = 0;
    int32_t ShieldPotionSteps = 0;
    uint32_t ShieldRegenTick = 0;
    int16_t mLevel = 0;
    uint16_t Strength = 0;
    uint16_t Dexterity = 0;
    uint16_t Vitality = 0;
    uint16_t Energy = 0;
    int16_t Level = 0;
    uint16_t FruitAddPoint = 0;
    uint16_t FruitSubPoint = 0;
    uint16_t Leadership = 0;
    int16_t ChatLimitTime = 0;
    uint8_t Live = 0;
    uint8_t ChatLimitSeconds = 0;
    uint8_t PkLevel = 0;
    uint8_t Dir = 0;
    uint8_t DamageReflect = 0; // percent of the damage taken that is reflected back
};

// The cells the object starts from and occupies, its target and its walking path.
struct ObjectPathFields
{
    int32_t PathCount = 0;
    int32_t PathCur = 0;
    int16_t OccupiedX = 0;
    int16_t OccupiedY = 0;
    int16_t TX = 0;
    int16_t TY = 0;
    int16_t PathX[MAX_OBJECT_PATH] = {};
    int16_t PathY[MAX_OBJECT_PATH] = {};
    uint8_t StartX = 0;
    uint8_t StartY = 0;
    uint8_t PathWalking = 0;
    uint8_t PathDir[MAX_OBJECT_PATH] = {};
};

// Authority, penalties, the presence state and the buff list (subsystem 9).
struct ObjectStateFields
{
    int64_t BlockChatTime = 0;
    BuffSlot Buffs[MAX_BUFF_SLOT] = {};
    int32_t Authority = 0;
    int32_t AuthorityCode = 0;
    uint32_t Penalty = 0;
    int32_t ControlCode = 0;
    int32_t PenaltyMask = 0;
    int32_t STATE = 0;
    uint8_t Rest = 0;
    uint8_t AppearFlag = 0;
    uint8_t BuffCount = 0;
};

// Death and regeneration, the timed state, self-defence, party, summon and targets, the last death's place.
struct ObjectLifeFields
{
    OBJECT_DATA* DieCountdownKiller = nullptr;
    uint32_t TeleportTick = 0;
    uint32_t DieTick = 0;
    int32_t RegenDelay = 0;
    // (timed-state block): a timed state number and its end tick, and the lifetime of timed objects.
    int32_t TimedStateEnd = 0;
    int32_t LifeSeconds = 0; // lifetime in seconds of an illusion object (707) or attribute field (708)
    int16_t TimedState = 0;
    int32_t SelfDefense[MAX_SELF_DEFENSE] = {-1, -1, -1, -1, -1};
    uint32_t SelfDefenseTime[MAX_SELF_DEFENSE] = {};
    uint32_t LastFightTick = 0;
    int32_t PartyNumber = -1;
    int32_t PartyRequestPartner = -1; // partner of a pending party request
    int32_t SummonIndex = -1;
    int32_t SkinClass = -1;
    uint16_t RegenMapNumber = 0;
    int16_t PosNum = 0;
    int16_t TargetNumber = -1;
    int16_t TargetNpcNumber = -1;
    uint8_t DialogSeconds = 0;
    uint8_t DieRegen = 0;
    uint8_t RegenOk = 0;
    uint8_t RegenMapX = 0;
    uint8_t RegenMapY = 0;
    uint8_t PosInRaklionList = 0; // PosNum numbers a record of the Raklion monster list, not a spawn spot
    uint8_t SlowMove = 0;
    uint8_t DieCountdownKillerIsUser = 0; // that killer is a user
    uint8_t ReflectDeath = 0;
    uint8_t ManaRegenCount = 0;
    uint8_t PlusStatQuestClear = 0; // the plus-stat quest is done: one more level-up point per level
};

// The class figures of a monster or the base figures of a user, the open interface and the request tick.
struct ObjectFigureFields
{
    int32_t DamageMin = 0;
    int32_t DamageMax = 0;
    int32_t AttackRate = 0;
    int32_t AttackSpeed = 0;
    int32_t Defense = 0;
    int32_t MagicDefense = 0;
    int32_t BlockRate = 0;
    int32_t FrustumX[4] = {};
    int32_t FrustumY[4] = {};
    InterfaceState m_IfState = {0, 15, 1023, 0};
    uint32_t RequestTick = 0; // tick of the pending trade or party request
    // Pentagram skills 720, 721 and 722: their granting figures; each above 0 while the skill was granted. Those of
    // 721 and 722 are also the seconds of the buffs the two skills give.
    int32_t SkillGrant720 = 0;
    int32_t SkillGrant721 = 0;
    int32_t SkillGrant722 = 0;
    int16_t MoveDelay = 0;
    int16_t MoveRange = 0;
    int16_t AttackRange = 0;
    int16_t AttackType = 0;
    int16_t ViewRange = 0;
    int16_t Attribute = 0;
    int16_t ItemDropRate = 0;
    int16_t MoneyDropRate = 0;
    int16_t HitDamageCount = 0;
    uint8_t MagicCount = 0;
    uint8_t Resistance[RESISTANCE_COUNT] = {};
    uint8_t pTransaction = 0; // the inventory transaction state (subsystem 6)
};

// The warehouse window (subsystems 3 and 5), the combination window and shop marks, the two saved points.
struct ObjectBoxFields
{
    uint32_t WarehouseTick = 0;     // the talk that asked for the warehouse
    int16_t WarehousePW = 0;        // the lock code, below 1 none
    uint16_t WarehouseCount = 0;    // zen moves since the window opened
    // the two saved points of the return items (map 255 none); the second is the place of the last death
    uint16_t SavedPointMap = 255;
    int16_t SavedPointX = 0;
    int16_t SavedPointY = 0;
    uint16_t FirstSavedPointMap = 255;
    uint8_t WarehouseSave = 0;      // 1 once a storage answer filled the warehouse; a save needs it
    uint8_t WarehouseLock = 255;    // 1 locked, 0 unlocked, 255 not known yet
    uint8_t WarehouseEmpty = 0;     // the storage service held no warehouse yet
    uint8_t WarehouseRequested = 0; // from the talk until the storage service answers
    uint8_t ChaosMixRequested = 0;  // a recipe was dispatched while the combination window is open
    uint8_t CastleUpgradeMark = 0;  // a castle NPC upgrade was paid from the open combination window
    uint8_t ShopBuyCount = 0;       // purchases since the NPC talk
};

// The request options, the duel block (subsystem 13), the class quests (subsystem 16; the slot reset sets
// ClassQuest to 255 after the group), the event entries (subsystem 17) and the herd (subsystem 10).
struct ObjectDuelQuestFields
{
    void* Herd = nullptr;
    uint32_t m_Option = 3;
    int32_t DuelRequestTarget = -1; // the user he asked for a duel, -1 none
    int32_t DuelRequestedBy = -1;   // the user who asked him, -1 none
    int32_t DuelPartner = -1;
    int32_t DuelScore = 0;
    // the monster-kill slots of the storage service
    struct QuestMonsterKillInfo
    {
        int32_t Loaded = 0;
        int32_t QuestIndex = -1;
        int32_t Slot[5][2] = {{-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}, {-1, -1}}; // monster class, count
    } QuestMonsterKill;
    int32_t EventEntryIndex[11] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t ClassVitalityValue = 0;
    int32_t DieCountdown = 0;
    uint8_t ClassQuest[MAX_CLASS_QUEST] = {};
    uint8_t QuestStateListSent = 0; // the A0 list went out
    int8_t MoveProtectSeconds = 0;
    uint8_t IsInHerd = 0;
};

// (monster block, subsystem 10): what a monster does between its creation and its death; and the monster AI
// block, set up with the monster and driven by the monster AI. gObjResetMonsterBlock empties both.
struct MonsterBlockFields
{
    uint32_t ActionFlags = 0;        // bit 0 resting, 1 attacking, 2 moving; bits 4-7 the mood
    int32_t ActionDelay = 0;         // ms before the monster acts again
    int32_t ExtraActionDelay = 0;    // added to it by hits (ms; DelayLevel is its flag)
    uint32_t MonsterActionTick = 0;  // the monster's last action (LastActionTick is the user's action guard)
    int32_t BaseHP = 0;              // the class's life before any rescaling
    int32_t BossPhase = 0;           // life thresholds a boss has passed
    int32_t EscortIndex[3] = {-1, -1, -1}; // the escorts a boss called (skill 622 creates them)
    int32_t KundunRefillCount = 0;
    int32_t AIState = 0;
    int32_t AIGroupNumber = 0;
    int32_t AIGroupGuid = -1;
    int32_t AIRegenType = 0;
    uint32_t AILastTransitionTick = 0;
    int32_t AITransitionDelay = 0;   // DelayTime of the last transition taken (ms)
    uint32_t AILastUnitTick = 0;     // the last successful step of the unit
    int32_t ImperialGuardianZone = -1; // the imperial guardian zone (0-3) of a monster spawned for it
    int16_t SecondTargetIndex = -1;  // the last attacker, remembered
    int16_t MoveTargetX = 0;         // the cell the next move goes to
    int16_t MoveTargetY = 0;
    uint8_t MoodCounter = 0;         // acts left in the mood
    int8_t PauseTicks = 0;           // while above 0 no messages and no attacks
    uint8_t IsAggressive = 0;        // a herd member that attacks on sight
    uint8_t CsNpcType = 0;           // castle-NPC type: 1 stored NPC, 2 temporary, 3 life stone or weapon; 0 none
};

// The map-server leave, the AI kinds, the second and recuperation ticks, the special potion and the delayed
// move, the value block (subsystems 3 and 8; last among them `Blinded`), elements and the spawn ticks.
struct ObjectTimerFields
{
    uint32_t MapServerLeaveTick = 0;
    int32_t BasicAI = 0;
    int32_t CurrentAI = 0;
    uint32_t SecondTick = 0;
    uint32_t RecuperationTick = 0;
    int32_t ElementPair[2] = {};
    int32_t ElementOne = 1;
    uint32_t SpawnTick = 0;
    uint32_t SpawnTickLong = 0;
    int16_t SpecialPotionFlag = 0;
    int16_t SpecialPotionSeconds = 0;
    uint16_t DelayedMoveCountdown = 0;
    int16_t DelayedMoveMap = 0;
    int16_t DelayedMoveX = 0;
    int16_t DelayedMoveY = 0;
    uint8_t m_bMapSvrMoveQuit = 0;
    uint8_t MapServerMoveRequested = 0;
    uint8_t CastleGateState = 0;
    uint8_t Blinded = 0;
    uint8_t SpecialKind = 0;
    uint8_t DeleteOnDeath = 0;
};

// (event blocks, subsystem 17; companion, offline and doppelganger blocks): the event slots, the devil square
// tallies, the ride pet, the offline shop and levelling, the online seconds and the expansions. The slot reset
// sets HuntingRecordOpen to 255 after the group.
struct ObjectEventFields
{
    int32_t IllusionTempleSlot = -1;
    int32_t TournamentIndex = -1;
    // (devil square block): the kill score of the game, the experience its monsters gave, the ranking's zen.
    int32_t DevilSquareScore = 0;
    int32_t DevilSquareExp = 0;
    int32_t DevilSquareZen = 0;
    int32_t DsnIndex = -1;        // the user's record in a devil square battle room, -1 none
    int32_t CompanionPeriodIndex = -1;
    int32_t EvolutionOwner = -1; // the user an evolving or awakening monster belongs to; SpawnTick is its stage stamp
    int32_t OffTrade = 0;
    int32_t OffTradeSeconds = 0;
    int32_t GrandResets = 0;
    int32_t OnlineQuellSeconds = 0;
    int32_t OnlineDuziriSeconds = 0;
    int32_t OnlineRuudSeconds = 0;
    int32_t CustomQuestSeconds = 0;
    int32_t BuffFieldIndex = -1; // a summoned buff field, -1 none
    int32_t DoppelgangerRoom = -1;
    int32_t DoppelgangerSlot = -1;
    int32_t WarehouseOpen = 0;
    int32_t OffLevel = 0;          // offline levelling: 0 online, 1 offline (no client connection), 2 ending
    int32_t OffLevelCountdown = 0; // per-second passes left before an ending character is removed
    int32_t BossZoneSeconds = 0;
    int16_t CompanionCodes[2] = {-1, -1};
    int16_t RidePetBuffCode = -1;
    uint8_t EventByte = 0;        // the devil square ground and event byte cleared by the delete
    uint8_t RidePetSlot = 0;
    uint8_t OffTradeJewelDeliveries = 0; // jewel items created for the seller by jewel sales (wraps at 8 bits)
    uint8_t EventEntryStates[8] = {};
    uint8_t DarkSpiritSlot = 0;
    // hunting-record block (subsystem 14): two tables of 60 records of 88 bytes.
    uint8_t HuntingRecordWindow = 0; // the hunting-record window is open
    uint8_t HuntingRecordOpen = 0;   // the record is open to others (0 not open, 1 open)
    uint8_t InventoryExpansion = 0;  // open inventory expansion bands, 0-4
    uint8_t WarehouseExpansion = 0;  // open warehouse extensions, 0 or 1
};

// The equipped companions' state (subsystem 14) and the two inventories' loaded flags; the slot reset of a
// player whose boxes go empties it.
struct CompanionStateFields
{
    PEXI_OPTION_STATE CompanionOptions[2] = {};
    uint32_t PexiMinuteTick = 0;      // tick of the last per-minute companion pass
    uint16_t ShownCompanion = 0xFFFF;
    uint8_t CompanionLevels[2] = {};
    uint8_t CompanionLastSent[2] = {0xFF, 0xFF}; // the condition flag last sent, 0xFF none
    uint8_t PexiInventoryLoaded = 0;  // the stored companion inventory arrived; saved only then
    uint8_t PexiConditionLoaded = 0;  // the stored condition progress arrived
    uint8_t EventInventoryLoaded = 0; // the stored event inventory arrived; saved only then
};

// Skill figures (subsystem 9) that the character recalculation reads, the buff bot, and skill use: what the
// last cast paid, and the cast-speed check.
struct ObjectSkillFields
{
    int32_t CriticalBuffExtraValue = 0; // the value of master skill 522 at its last cast: the excellent chance
                                        // its buff 149 adds to the caster's hits
    float BuffChanceRate = 0;         // percent rolled by attack resolution while buff 221 holds (skill 703 + 10)
    int32_t ManaShieldPercent = 0;    // buff effect 21: the share of a damaging hit the mana shield takes
    int32_t AttackDamageLeft = 0;     // the per-attack hand damage figures, raised by buff effects 85 and 93
    int32_t AttackDamageRight = 0;
    uint32_t MoveDelayTime = 0;       // slowing and holding effects; removing buff 56 clears the two
    float CircleShieldRate = 0;       // percent chance of the circle-shield reduction (skill 272)
    int32_t BotBuffUser = -1;         // the user a buff bot casts for
    int32_t BotId = -1;               // the bot's Id in the bot table
    BOT_BUFF BotBuffList[BOT_MAX_BUFFS] = {};
    uint32_t LastSkillTick = 0;
    uint32_t ShieldDefenseUntil = 0;  // tick until which skill 18 holds
    uint32_t LastMagicCastTick = 0;
    uint32_t MagicFastSum = 0;        // sum and count of too-fast casts, cleared together
    uint32_t MagicFastCount = 0;
    uint16_t LifeRegenBonus2 = 0;
    uint16_t ManaRegenBonus2 = 0;
    int16_t PvPDamageBonus = 0;       // buff effect 101: flat damage a user adds when it hits a user
    uint16_t LastDispatchedSkill = 0; // the skill in use: skill 18 halves the hits taken while its tick runs
    uint8_t BPCostIncrease = 0;
    uint8_t ManaShieldDefenseRate = 0; // defence percent of the last mana-shield cast (skills 16, 403, 404, 406)
    uint8_t MoveDelayFlag = 0;
    uint8_t PentagramOptionCount = 0; // pentagram options of the worn items (the buff-244 item rule reads it)
    uint8_t LastSkillByte = 0;        // low byte of the last paid skill
};

// The custom quest's run (subsystem 16), the older events kept at the storage service (subsystem 5), the cash
// shop and lucky coin requests in flight (subsystem 14: one of each kind, cleared by its answer and by the
// reset), the personal-shop marks and the moves block's marks.
struct ObjectServiceFields
{
    int32_t CustomQuestActive = 0;    // the active flag kept with the character
    int32_t CustomQuestMonster = -1;  // the class hunted, -1 none
    int32_t CustomQuestKillsLeft = -1; // -1 not started
    int32_t LottoNumber = 0;
    int32_t EventStoneCount = 0;
    int32_t CashShopPointPending = 0;
    int32_t CashShopBuyPending = 0; // a purchase or a gift
    int32_t CashShopListPending = 0;
    int32_t CashShopUsePending = 0;
    int32_t LuckyCoinCountPending = 0;
    int32_t LuckyCoinPending = 0; // a register or an exchange
    uint16_t VpPShopPlayerCount = 0;
    int16_t EventChipCount = 0;   // chips registered
    int16_t EventChipNpc = -1;    // the event chip NPC talked to last
    uint8_t PersonalShopStockChanged = 0; // a sale: the viewers get the list again on the next pass
    uint8_t PersonalShopViewReset = 0;    // a warp or move: the next pass forgets the shops told about
    uint8_t PersonalShopPricesLoaded = 0; // the stored shop prices arrived; stored over only then
    uint8_t EventChipBusy = 0;    // a chip, stone or lotto request waits for the storage service
    uint8_t EventChipWindow = 0;  // the event chip window is open
    uint8_t DevilSquareInvitation = 0; // set by the devil square entry; the entrance gates take it
};

// The automatic attack (subsystem 14) and macro, the crywolf and castle-siege fields of a player and of a
// castle NPC, and the attack block (subsystem 8): what attack resolution keeps between hits.
struct ObjectSiegeFields
{
    GUILD_DATA* LifeStoneGuild = nullptr; // the guild of a life stone
    OBJECT_DATA* LastAttacker = nullptr;
    int32_t AutoAttackOn = 0;             // the automatic attack runs (economy)
    int32_t AutoAttackTicksLeft = 0;      // object ticks left; 0 no limit
    int32_t AutoAttackSkill = 0;          // the skill chosen at the start
    uint32_t AutoAttackLastTick = 0;      // the last attack attempt
    uint32_t AutoBuffLastTick = 0;        // the last buff cycle
    int32_t CrywolfMVPScore = 0;          // the player's MVP score of the running crywolf defence
    uint32_t CrownAccessTime = 0;         // accumulated crown registration time (ms)
    int32_t CsGateLeverIndex = -1;        // of a castle NPC: the linked lever or gate
    int32_t CsNpcKey = 0;                 // of a castle NPC: the key it shares with its stored record
    int32_t SiegeWeaponUser = -1;         // the player operating a siege weapon, -1 none
    int32_t OutlawWarnedUser = -1;        // the outlaw warning NPC's last listener, -1 none
    int32_t LifeStoneSeconds = 0;         // a life stone's growth counter
    int32_t AttackCount = 0;
    uint32_t DuelActivityTick = 0;        // the last hit between duel partners; the duel-pair reset clears it
    int32_t EvadeCount = 0;               // a monster's evade countdown
    int32_t SiegeHitCounter = 0;          // damage dealt to the siege gates and statues since the last wear
    uint8_t MacroActive = 0;              // the automatic-play macro runs; a move stops it
    uint8_t AttackMode = 0;               // 8: attack with the auto-attack skill, 9: show skill 3 after each hit
    uint8_t CastleSide = 0;               // the castle-siege side, 0 none
    uint8_t CastleInvolved = 0;           // his guild registered itself or owns the castle
    uint8_t LifeStoneCount = 0;           // life stones he placed
    uint8_t CsNpcDefenseLevel = 0;
    uint8_t CsNpcRecoveryLevel = 0;
    uint8_t SiegeWeaponUserState = 0;     // 2 while he operates it
    uint8_t LifeStoneStage = 0;           // 0-5; from 5 it heals and serves as its guild's respawn point
    uint8_t DelayLevel = 0;               // set with ExtraActionDelay by the stunning hits
    uint8_t EventMonsterFlag = 0;         // class 716: 1 while it cannot be hurt
};

// The timed effects of monster skill elements (monster AI), counted down once a second; emptied by
// gObjClearSkillElements.
struct SkillElementFields
{
    int32_t ElementDefenseMod = 0;
    int32_t ElementDefenseModTime = 0;
    int32_t ElementImmuneSkill = 0;
    int32_t ElementImmuneSkillTime = 0;
    int32_t ElementInvincibleTime = 0;
    int32_t ElementAttackMod = 0;
    int32_t ElementAttackModTime = 0;
    int32_t ElementLifeChange = 0;
    int32_t ElementLifeChangeMode = 0;
    int32_t ElementLifeChangeTime = 0;
};

struct OBJECT_DATA : ObjectConnectionFields,
                     ClientHandlerFields,
                     ObjectCharacterFields,
                     ObjectPathFields,
                     ObjectStateFields,
                     ObjectLifeFields,
                     ObjectFigureFields,
                     ObjectBoxFields,
                     ObjectDuelQuestFields,
                     MonsterBlockFields,
                     ObjectTimerFields,
                     ObjectEventFields,
                     CompanionStateFields,
                     ObjectSkillFields,
                     ObjectServiceFields,
                     ObjectSiegeFields,
                     SkillElementFields
{
    OBJECT_DATA() = default;
    OBJECT_DATA(const OBJECT_DATA&) = delete;
    OBJECT_DATA& operator=(const OBJECT_DATA&) = delete;

    int32_t m_Index = 0;
    // Raised each time the slot is freed: an index held together with it names one occupant of the slot.
    uint32_t SlotGeneration = 0;
    PlaceField<int32_t> Connected{PLAYER_EMPTY};
    uint8_t LoginRequested = 0;
    uint8_t LoginAttempts = 0;
    ClientIoContext* ConnectionContext = nullptr;
    int32_t Socket = -1;
    int32_t UserNumber = 0;
    int32_t DBNumber = 0;
    uint32_t SaveTick = 0;
    // A receiving thread may write these two without the world lock.
    RelaxedTick ResponseTick;        // the last read with a whole frame
    RelaxedField<uint8_t> FrameSeen; // a read with a whole frame came since the accept
    uint32_t AcceptTick = 0;         // the accept, whose greeting goes out in the same hold of the world lock

    // the log-in and character selection of the client (subsystem 3)
    uint32_t ClientTickValue = 0;    // the client's time value of its log-in
    uint8_t ClientTickCheck = 0;     // set at log-in: the client's time value is to be checked
    uint32_t LoginTick = 0;          // the last log-in request
    uint32_t LoginRequestTick = 0;   // the same, for the answer's time-out
    uint8_t AccountRestrictFlag = 0; // set by the login answer; blocks character deletion
    uint8_t ClassCreateFlags = 0;    // classes the account may create (1, 2, 4, 8, 16)
    uint8_t ClassLevelFlags = 0;     // the same level tests without the type conditions
    uint8_t CharDeleteAllowed = 0;   // the character list allows deletion; cleared by a selection
    uint8_t HackCheckCount = 0;      // client hack-check reports, held at 100
    uint8_t CharListMark = 0;        // adds 0x10 to the control codes of the character list
    uint64_t CharListTick = 0;       // when the character list was last sent (64-bit tick)
    uint32_t PacketCheckTick = 0;    // the last request that the 300 ms gate let through
    uint32_t PingSendTick = 0;       // when a ping request went to this user
    // the map-server move authentication: the client's value, the five move codes and a further value
    uint8_t MoveAuthClientValue[8] = {};
    uint32_t MoveAuthCodes[5] = {};
    uint32_t MoveAuthValue = 0;
    uint8_t MoveAuthLogin = 0;       // the log-in came by a map-server move

    uint8_t PersonalShopTransaction = 0; // a purchase or a shop move is under way (guarded by ObjectLock)
    uint8_t PersonalShopViewing = 0;     // looking at another user's personal shop
    int32_t PersonalShopViewIndex = -1;  // the seller looked at, -1 none
    char PersonalShopViewName[10] = {};  // the seller's name
    int32_t VpPShopPlayerIndex[MAX_VIEWPORT] = {}; // the open shops in sight the user was told about

    uint16_t Type = OBJ_EMPTY;
    char AccountID[11] = {};
    char Name[11] = {};
    uint16_t Class = 0;
    uint8_t CharSet[18] = {}; // the appearance block built from class and equipment (items subsystem)
    uint32_t Experience = 0;
    uint32_t NextExp = 0;
    int32_t MasterPointsSpent = 0;
    uint8_t StoredClass = 0;
    uint8_t ChangeUp = 0;

    // The attack and defence figures of a user, rebuilt by every character recalculation.
    int32_t DamageRightMin = 0;
    int32_t DamageRightMax = 0;
    int32_t DamageLeftMin = 0;
    int32_t DamageLeftMax = 0;
    int32_t MagicDamageMin = 0;
    int32_t MagicDamageMax = 0;
    int32_t CurseDamageMin = 0;
    int32_t CurseDamageMax = 0;
    int32_t AttackRating = 0;
    int32_t MagicSpeed = 0;
    int32_t AttackIntervalMs = 0; // least time between attacks
    int32_t DefenseSuccessRatePvM = 0;
    int32_t CriticalDamageRate = 0;
    int32_t ExcellentDamageRate = 0;
    uint8_t DamageDecrease = 0;
    int16_t MonsterZenBonus = 0;
    int32_t LifeOnKill = 0;
    int32_t ManaOnKill = 0;

    uint8_t LifePotionKind = 0;

    // (statistics block, subsystem 8; the socket-option block of the character lives here too).
    // The added stats: zeroed and summed again by every recalculation (items, sets, buffs, options).
    int32_t AddStrength = 0;
    int32_t AddDexterity = 0;
    int32_t AddVitality = 0;
    int32_t AddEnergy = 0;
    int32_t AddLeadership = 0;
    int8_t AddResistance[RESISTANCE_COUNT] = {};
    uint8_t RegenMode = 0; // picks the life regeneration rule; the life recovery figure follows it
    uint8_t FullSetActive = 0;
    uint8_t RightHandSkill66 = 0;
    int32_t BookCursePower = 0;
    int16_t MasteryShieldValue = 0;
    uint8_t DamageDecreaseSkill = 0;
    int32_t AccessoryBonus171 = 0;
    int32_t AccessoryBonus172 = 0;
    int32_t AccessoryBonus173 = 0;
    int32_t AccessoryBonus174 = 0;
    int32_t AccessoryBonus175 = 0;
    int32_t AccessoryBonus176 = 0;
    // Set-option figures; the socket options add to the named ones too.
    int16_t SetOption175 = 0;       // added to CriticalDamageRate
    int16_t CriticalDamageAdd = 0;  // 176
    int16_t SetOption177 = 0;       // added to ExcellentDamageRate
    int16_t ExcellentDamageAdd = 0; // 178
    int16_t SocketSum18 = 0;        // 179, damage addition
    uint8_t SocketSetSum44 = 0;     // 180, double-damage chance
    uint8_t SocketSetSum45 = 0;     // 181, ignore-defence chance
    uint8_t SetOption183 = 0;       // two-handed damage percent
    uint8_t SetOption169 = 0;       // attack-rate percent
    int16_t SetOption185 = 0;       // extra defence
    // The socket option block: the option list and the socket sums cleared with it.
    SocketOptionEntry SocketOptionList[MAX_SOCKET_OPTION_ENTRY];
    uint16_t LifeRecoveryAdd = 0;
    uint16_t ManaRecoveryAdd = 0;
    uint16_t LifeOnKillAdd = 0;
    uint16_t ManaOnKillAdd = 0;
    uint8_t BPCostDecrease = 0; // percent
    ::Item380OptionSums Item380OptionSums;
    // The window block of the extended character window.
    float StatCriticalRate = 0;
    int16_t StatCriticalDamageAdd = 0;
    float StatExcellentRate = 0;
    int16_t StatExcellentDamageAdd = 0;
    int16_t StatDamageAdd = 0;
    float StatIgnoreDefenseRate = 0;
    uint8_t StatDamageDecrease = 0;
    uint8_t StatDamageReflect = 0;
    float StatLifeRecovery = 0;
    float StatManaRecovery = 0;
    float StatDoubleDamageRate = 0;
    float StatStunRate = 0;
    float StatStunResistance = 0;
    float StatQuadDamageRate = 0;
    float StatBlockRate = 0;
    int16_t StatDefenseAdd = 0;
    float StatFullManaRate = 0;
    float StatFullLifeRate = 0;
    float StatBPRecovery = 0;
    float StatShieldRecovery = 0;
    float StatDamageAbsorb = 0;
    float StatShieldBlockRate = 0;
    float StatParryRate = 0;
    float StatLifeGainPerHit = 0;
    float StatShieldGainPerHit = 0;
    float StatFullReturnRate = 0;
    float StatWingDamageIncrease = 0;
    // The elemental block.
    int32_t ElementalAttackMinPvM = 0;
    int32_t ElementalAttackMaxPvM = 0;
    int32_t ElementalAttackMinPvP = 0;
    int32_t ElementalAttackMaxPvP = 0;
    int32_t ElementalAttackRatePvP = 0;
    int32_t ElementalAttackRatePvM = 0;
    int32_t ElementalDefensePvM = 0;
    int32_t ElementalDefensePvP = 0;
    int32_t ElementalDefenseRatePvP = 0;
    int32_t ElementalDefenseRatePvM = 0;
    int32_t ElementalDamagePercentPvM = 0;
    int32_t ElementalDamagePercentPvP = 0;
    int32_t ElementalAbsorbPercentPvM = 0;
    int32_t ElementalAbsorbPercentPvP = 0;

    PlaceField<int16_t> X;
    PlaceField<int16_t> Y;
    PlaceField<uint16_t> MapNumber;

    uint8_t LifeRegenRate = 0;
    uint32_t PathTime = 0;

    uint8_t Teleport = 0;
    uint8_t KillerType = 0;

    uint8_t LifeRegenCount = 0;

    // (misc block): interaction indexes and counters of other subsystems.
    char LastName[11] = {};           // the character name kept when it leaves the world

    // (Kalima gates): on a gate its summoner, creation tick and players carried; on a user his gate.
    int32_t KalimaGateOwner = -1;
    uint32_t KalimaGateTick = 0;
    uint8_t KalimaGateEnterCount = 0;
    uint8_t KalimaGateExist = 0;
    int32_t KalimaGateIndex = -1;
    int16_t LastTalkedNpc = -1; // the NPC whose entrance window the user opened last
    // (drop block, subsystem 11): what the zen drop and the no-drop rules read besides the above.
    float ExtraMoneyPercent = 0;  // a user's extra money percentage
    int32_t DevilSquareMoney = 0; // the devil square money tally that kills on maps 9 and 32 raise
    CMagicInf* MagicBackup = nullptr;
    CMagicInf* Magic = nullptr;
    VIEWPORT_ENTRY* SightList = nullptr;
    VIEWPORT_ENTRY* WatcherList = nullptr;
    int32_t SightCount = 0;
    int32_t WatcherCount = 0;
    HitDamageEntry* HitDamage = nullptr;

    // inventory block (subsystem 6): working pointers, transaction state, saved and transaction copies.
    CItem* pInventory = nullptr;
    uint8_t* pInventoryMap = nullptr;
    uint32_t LastPotionTick = 0; // tick of the last accepted potion (potion cool-down)
    CItem* Inventory1 = nullptr;
    uint8_t* InventoryMap1 = nullptr;
    CItem* Inventory2 = nullptr;
    uint8_t* InventoryMap2 = nullptr;

    // trade, warehouse and chaos-box blocks (subsystems 6 and 15)
    CItem* pTrade = nullptr;
    uint8_t* pTradeMap = nullptr;
    int32_t TradeMoney = 0;
    uint8_t TradeOk = 0;
    CItem* pWarehouse = nullptr;
    uint8_t* pWarehouseMap = nullptr;
    int32_t WarehouseMoney = 0;
    CItem* pChaosBox = nullptr;
    uint8_t* pChaosBoxMap = nullptr;
    int32_t ChaosMoney = 0;
    int32_t ChaosSuccessRate = 0;
    uint8_t ChaosLock = 0;
    int32_t ChaosMixCount = 0; // results of the running (mass) combination delivered so far, and its total
    int32_t ChaosMixTotal = 0;
    // the cell of the second saved point (its map is FirstSavedPointMap)
    int16_t FirstSavedPointX = 0;
    int16_t FirstSavedPointY = 0;

    uint32_t DuelStartTick = 0;

    CriticalSection ObjectLock; // personal-shop purchases and item moves

    // The AI's path bookkeeping beside the path record (PathWalking, PathCount, PathCur, PathX/Y/Dir, PathTime).
    uint32_t PathStartTick = 0;
    int16_t PathEndX = 0;
    int16_t PathEndY = 0;
    int16_t PathOriginX = 0;
    int16_t PathOriginY = 0;

    int32_t DirFrustumX[4] = {};
    int32_t DirFrustumY[4] = {};
    uint8_t* DurationKeys = nullptr;

    // (map-server move block)
    int16_t MapServerMoveServerCode = 0;
    uint16_t MapServerMoveMap = 0;
    uint8_t MapServerMoveX = 0;
    uint8_t MapServerMoveY = 0;
    uint8_t MapServerMoveFlag = 0;         // a move to another world server is under way
    uint8_t MapServerMoveAtEntry = 0;      // that move was asked at the entry: the character is not in the world yet
    uint8_t MapServerMoveSaved = 0;        // the character was saved for its move; no later save
    uint8_t MapServerMoveArrivedByte = 0;  // the companion byte of the arrived-by-move flag
    int16_t MapServerPreferredCode = -1;   // the server a move prefers for the character's map

    uint8_t KillCounter = 0;
    TMonsterAIAgro* AgroTable = nullptr;
    USER_DATA* lpUserData = nullptr;

    // (element block)
    int32_t ElementNumber = 0;
    int32_t ElementValues[7] = {}; // for a monster: by MonsterElementValue
    PentagramFigures Pentagram; // the pentagram figures of a user (pentagram system)
    PentagramErrtelFigures PentagramErrtels; // the errtel figures of the worn pentagram (pentagram system)
    uint32_t PentagramProcTick[5] = {}; // last shield buff, then the last of each of the four attacker procs

    uint8_t DelayedQueueFullLogged = 0; // the full delayed queue was logged; cleared when a message fits again
    int32_t SummonerDBNumber = 0; // of a monster summoned by a thrown item: the summoner's database number
    uint8_t SummonFlag = 0;       // of such a monster: 1 for the escort of a summon

    // companion block (subsystem 14)
    CItem* pPexiInventory = nullptr;
    CItem* PexiInventory1 = nullptr;
    CItem* PexiInventory2 = nullptr;

    // event-inventory block (subsystem 6)
    CItem* pEventInventory = nullptr;
    uint8_t* pEventInventoryMap = nullptr;
    CItem* EventInventory1 = nullptr;
    uint8_t* EventInventoryMap1 = nullptr;
    CItem* EventInventory2 = nullptr;
    uint8_t* EventInventoryMap2 = nullptr;

    // (harmony block, subsystem 15: 54 bytes)
    int16_t LifeRegenBonus = 0;
    int16_t ManaRegenBonus = 0;
    uint8_t HarmonyRest[50] = {};

    ErrtelRecord* ErrtelTable1 = nullptr;
    ErrtelRecord* ErrtelTable2 = nullptr;

    // (period and event blocks, subsystems 6, 14 and 17-19).

    CBombHuntInfo* lpBombHunt = nullptr;

    // Added, when positive, to the wear thresholds: of weapons and armour, and of wings and jewellery.
    float ArmorWearMargin = 0;
    float JewelryWearMargin = 0;

    // buy-back block (subsystem 14)
    BuyBackEntry* pBuyBackCurrent = nullptr;
    BuyBackEntry* pBuyBackList = nullptr;

    // master-skill block (subsystem 9)
    float LifeRegenPercentBonus = 0;
    float ManaRegenPercentBonus = 0;
    float BPRegenPercentBonus = 0;
    float ShieldRegenPercentBonus = 0;
    float ManaCostReduction = 0;
    float GuardianPetWearValue = 0; // slows the wear of guardian pet 6657
    // The master-skill stat bonuses: the second added amount of each stat.
    int32_t MasterStrengthBonus = 0;
    int32_t MasterDexterityBonus = 0;
    int32_t MasterVitalityBonus = 0;
    int32_t MasterEnergyBonus = 0;
    int32_t MasterLeadershipBonus = 0;
    MasterFigureValues MasterEffects; // the effect values the character recalculation reads

    // skill figures (subsystem 9) that the character recalculation reads
    uint8_t ManaShieldManaRate = 0; // mana percent of the last mana-shield cast (buff 140)
    int16_t AttackDamageBonus = 0;  // raised by buff effect type 102

    // (stored character block): values of other subsystems that the character load brings and the
    // character save writes back unchanged.
    uint8_t ClassStageFlags = 0; // 8 for evolution step 1, 12 for step 2
    char MarryName[11] = {};
    uint8_t Married = 0;
    // (marriage proposal block, social systems): the proposal waiting for this player
    uint8_t MarryRequested = 0;
    int16_t MarryRequestIndex = -1;
    uint32_t MarryRequestTime = 0;
    char MarryRequestName[11] = {}; // the proposer's name: the index must still be his at the acceptance
    int32_t WinDuels = 0;
    int32_t LoseDuels = 0;
    uint8_t PlayGuide = 0;
    int32_t GrandResetBonus[5] = {}; // strength, agility, life, mana, command
    // (custom quest block, subsystem 16): quests of the chain completed (from the storage service)
    int32_t CustomQuestStep = 0;
    uint8_t GiftItemFlag = 0;
    int32_t AutoReset = 0;
    int32_t DailyQuestNumber = 0;
    int32_t DailyQuestState = 0;
    int32_t DailyQuestKills = 0;
    int32_t GMAuthorityMask = 0;    // of the game-master record, with the days it still runs
    int16_t GMDaysLeft = 0;

    // play-time block (subsystem 14), cleared when the account is accepted.
    uint8_t PlayTimeLoaded = 0;
    uint32_t PlayTimeTick = 0;    // the last pass
    uint32_t PlayTime = 0;        // seconds played, as the storage service keeps it
    int32_t PlayTimeUnsaved = 0;  // seconds since the last save
    uint8_t PlayTimeGrade = 0;

    // (guild war and buff field block, world objects)
    uint8_t GuildWarMark = 0;    // the user takes part in his guild's war
    uint32_t UnionRequestTick = 0; // the last union request, answer, list or kick (300 ms apart)
    int32_t BuffFieldOwner = -1; // of a buff field (Attribute 65): the user who placed it, -1 none
    int32_t SiegeWeaponHits = 0;          // a siege weapon's hits resolved
    AttackOptionFigures AttackFigures;
    // (death and experience block)
    int32_t EventMapPoints = 0;     // the event-map point total (instanced events)
    // Today's entries into the event maps, the storage service's copy once Loaded; bytes that wrap at 255.
    struct EventMapEnterCount
    {
        uint8_t Loaded = 0;
        uint8_t Doppelganger = 0;
        uint8_t BloodCastle = 0;
        uint8_t ChaosCastle = 0;
        uint8_t DevilSquare = 0;
        uint8_t ImperialGuardian = 0;
        uint8_t IllusionTemple = 0;
        uint8_t Spare = 0;
    } EnterCount;
    // The recovery of a kill by the skills: (maximum + added) / factor, each above 0 when set.
    float LifeOnKillFactor = 0;
    float ManaOnKillFactor = 0;
    float ShieldOnKillFactor = 0;
};

// Puts each of the record's field groups named back to its initial values.
template <class... Groups>
void gObjResetFieldGroups(OBJECT_DATA& o)
{
    ((static_cast<Groups&>(o) = Groups{}), ...);
}

// The monster and monster AI blocks as a fresh record holds them.
inline void gObjResetMonsterBlock(OBJECT_DATA& o)
{
    gObjResetFieldGroups<MonsterBlockFields>(o);
}

// The object table, indexed by object index; sized at start-up (see object_table.h).
extern OBJECT_DATA* gObj;
