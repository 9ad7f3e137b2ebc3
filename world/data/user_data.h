#pragma once
// The per-player record owned by every user slot of the object table: what only a player has. Created
// once per user slot at start-up; a new player in the slot gets it after a figure reset. Blocks owned by
// other subsystems are marked where they stand; their owners add their fields there.
#include "platform/critical_section.h"
#include "world/data/combat/combo_attack.h"
#include "world/data/economy/hunting_record_state.h"
#include "world/data/economy/restore_item_data.h"
#include "world/data/economy/vuziruv_case_data.h"
#include "world/data/items/item.h"
#include "world/data/monsters/evolution_monster_info.h"
#include "world/data/quests/user_quest_info.h"
#include "world/data/skills/skill_delay.h"

#include <cstdint>
#include <memory>

class CVyrRummyInfo;
struct GUILD_DATA;

constexpr int MAX_CHAR_ALIASES = 5;
constexpr int PENTAGRAM_MIX_BOX_SIZE = 32;

// One character of the account as the cross-server battlefield lists it: its key name and its own name.
struct CharAliasEntry
{
    char ChName[11] = {};
    char RealName[11] = {};
    int16_t ServerCode = 0;
};
static_assert(sizeof(CharAliasEntry) == 24);

constexpr int MAX_STAT_SPEC_SLOT = 5;

// One stat-specialisation slot: code (0 free) and two values.
struct StatSpecSlot
{
    uint16_t Code = 0;
    uint16_t Value1 = 0;
    uint16_t Value2 = 0;
};

struct DrainSkillState
{
    uint8_t Active = 0;
    uint8_t Stage = 0; // 0-12
    uint32_t StartTick = 0;
};

// (client handler block, subsystem 3): the chat, option, anti-hack and party fields of a user that
// gObjResetClientHandlerFields empties with the object's; the record names them as its own members.
struct UserClientHandlerFields
{
    uint64_t HitHackTick = 0;       // the last FA 15 report
    uint32_t StatChangeTick = 0;
    uint32_t AgilityReportTick = 0; // the last FA 08 report and the speed-hack strikes
    uint32_t RecvHeaderTick = 0;    // the last FA 11 report
    int32_t HitHackCursor = 0;      // the two rings of the FA 15 figures
    int32_t HitHackRingA[7] = {};
    int32_t HitHackRingB[7] = {};
    int32_t GuildStatus = -1;       // 128 master, 64 assistant, 32 battle master, 0 member, -1 none
    // (party-matching block, subsystem 5)
    int32_t PartyMatchingNumber = -1;
    int32_t PartyMatchingCount = 0;
    uint8_t PartyMatchingRegistered = 0;
    uint8_t PartyMatchingLeader = 0;
    uint8_t GuildMatchingState = 0; // the guild-matching state, cleared when the extended storage link drops
    int16_t BattleCoreServerCode = 0; // the home server code shown on the battlefield world
    uint16_t RageTargetCount = 0;   // the chained-strike target list (10000 = none)
    uint16_t RageTargets[5] = {10000, 10000, 10000, 10000, 10000};
    int8_t SwearCount = 0;          // prohibited words said
    uint8_t EnableUseChangeSkin = 0;
    uint8_t XMasVisitCount = 0;
    uint8_t SpeedHackStrikes = 0;
    uint8_t AntiHackExempt = 0;     // 1: FA 08 is not judged
    uint8_t PartyPositionDisplay = 0; // the party's positions are shown on the minimap
};

class USER_DATA : public UserClientHandlerFields
{
public:
    USER_DATA();
    virtual ~USER_DATA();
    USER_DATA(const USER_DATA&) = delete;
    USER_DATA& operator=(const USER_DATA&) = delete;

    // Puts the feature values back to empty; full (constructor only) also resets the VIP kind.
    void UserDataResetFigures(bool full);

    char IpAddress[16] = {};
    char MachineID[100] = {}; // 16 + 8 + 1 bytes used; cleared on logout
    GUILD_DATA* lpGuild = nullptr;

    int32_t GuildNumber = 0;
    char GuildName[9] = {};
    int32_t ListedServerCode = -1; // from the friend list answer (255 there is -1 here); the party list shows it
    int32_t Resets = 0;
    uint8_t VipType = 0;
    uint8_t VipNight = 255;

    // (event block)
    uint8_t LastManStandingEntry = 0;
    uint8_t LastManStandingRoom = 0;
    int32_t KanturuInBattle = 0; // 1 while the player is inside a Kanturu battle through the core gate
    uint32_t KnockBackTick = 0; // the last hit taken with the knock-back flag (the anti-refresh check)

    int32_t QuellC = 0;
    int32_t QuellP = 0;
    int32_t DuziriPoint = 0;
    uint8_t IsBot = 0;
    uint16_t BotId = 0; // copy of the bot's Id
    uint8_t SerialCheckFailed = 0; // the serial check sweep found and deleted copies
    DrainSkillState DrainSkillA;
    DrainSkillState DrainSkillB; // the charge of master skill 392
    // Percent the elf's attack and defence buffs (master skills 417 to 423) gain: set options 188 and 189,
    // zeroed in every pass of the recalculation.
    uint8_t ElfAttackBuffBonus = 0;
    uint8_t ElfDefenseBuffBonus = 0;

    // Flat BP that each BP step adds.
    int16_t BPRegenBonus = 0;

    uint8_t KeepBoxes = 0; // 1: the slot reset leaves boxes and inventories alone

    char PersonalCode[20] = {}; // cleared on logout
    uint8_t AccountUnlocked = 0; // 1: the account has no security code, or it was entered
    int32_t SecurityCode = 0;    // the account's security code from the character list (0 none)
    uint32_t LoginRandom = 0;    // the random number the client got when its character entered

    // (feature block, subsystems 13 and 14)
    // (gens block, subsystem 13)
    int32_t GensInfluence = 0;  // 0 none, 1 and 2 the two factions
    int32_t GensRegistered = 0; // 1 once the storage service reported or accepted a membership
    int32_t GensRanking = 0;
    int32_t GensClass = 0;      // ranking class 1-14, 0 none
    int32_t ContributePoint = 0;
    char KillListName[10][11] = {}; // the last opponents killed in battle zones
    int32_t KillListCount[10] = {};
    int32_t KillListNext = 0;   // the next kill-list slot to fill (0-9)
    uint64_t KillListTime = 0;  // when the kill list was last emptied
    uint8_t MiningFlag = 0;  // 1 while the user holds a twinkle in a successful stage
    // (hunting record block, subsystem 14)
    HuntingRecordState Hunting;
    // (helper macro block, subsystem 14): the running flag is OBJECT_DATA::MacroActive.
    uint16_t HelperStage = 0;    // minutes of running, at most 1000; told to the client
    int32_t HelperMinutes = 0;   // minutes since the start, for the zen charge
    uint32_t HelperLastTick = 0; // the last minute step

    uint32_t EnterTick = 0;
    CriticalSection Lock1;
    CriticalSection Lock2;
    CriticalSection Lock3;
    uint8_t BagBuffItemPos[4] = {};

    UserQuestInfo QuestInfo[MAX_QUEST_EPISODE];
    int32_t QuestDataLoaded = 0; // 1 once the first episode-quest load answer was applied; saved only then

    // Stored records of the character that are saved back only once they were loaded.
    uint8_t CustomQuestLoaded = 0;  // the custom quest step arrived
    uint8_t LuckyItemsLoaded = 0;   // the lucky durability of the pieces arrived
    uint8_t GensKillListLoaded = 0; // the gens kill list arrived
    // The storage could not read these: what the client holds of them is its defaults, never saved over them.
    uint8_t OptionDataUnread = 0;
    uint8_t HelperDataUnread = 0;
    uint8_t GensInfoUnread = 0; // the gens membership: no join or leave as if in no faction

    std::unique_ptr<CItem[]> PentagramMixItems;
    std::unique_ptr<uint8_t[]> PentagramMixMap;
    uint8_t PentagramMixLock = 0; // 1 while a second-box mix waits for its result
    uint8_t PentagramBusy = 0;    // set when a pentagram refine or upgrade request starts

    // Cleared on logout; at 1 it holds back the end of a delayed warp.
    uint8_t LogoutByte1 = 0;

    CVyrRummyInfo* lpRummy = nullptr;

    int32_t BattleCoreValue = -1;
    uint8_t BattleCoreWindow = 0; // the battlefield window is open (client AF 03 opens, AF 08 closes)
    char BattleCoreName[10] = {};
    CharAliasEntry CharAliasList[MAX_CHAR_ALIASES];
    CSkillDelay SkillDelay;

    int32_t Ruud = 0;

    // (statistics block, subsystem 8): the per-user figures of the character recalculation.
    int32_t AttackSuccessRatePvM = 0;
    double AttackSuccessRatePvP = 0;
    double DefenseSuccessRatePvP = 0;
    uint32_t DexterityChangeTick = 0; // when a set item last changed the added dexterity
    uint8_t RavenSuppressed = 0;      // 1 keeps the raven's figures as they are
    StatSpecSlot StatSpecSlots[MAX_STAT_SPEC_SLOT];
    // The set sums, zeroed in every pass of the recalculation.
    int16_t SetDamage = 0;
    int16_t SetDamageMin = 0;
    int16_t SetDamageMax = 0;
    int16_t SetMagicPercent = 0;
    int16_t SetMagic = 0;
    int16_t SetDefense = 0;
    int16_t SetOption168 = 0;
    int16_t SocketSum26 = 0;    // set option 174 and socket kind 26: BP recovery
    float SetShieldDefense = 0; // 182, per mille
    uint8_t SetOption190 = 0;
    int16_t DefensePercent = 0; // filled by other systems
    int16_t ExtraDamage = 0;    // filled by other systems
    uint16_t SocketSum12 = 0;   // socket kind 12
    std::unique_ptr<CEvolutionMonsterInfo> lpEvolutionMonster;
    std::unique_ptr<CVyrRummyInfo> rummy; // owns lpRummy

    // (client handler block, subsystem 3): the fields its reset keeps; the others are UserClientHandlerFields.
    uint32_t PostTick = 0;          // the last post of the two post commands, 0 none
    uint32_t WarehouseSwitchTick = 0; // the last warehouse switch by command, 0 none
    uint8_t WarehouseSwitching = 0;   // a switch asked of the storage service is under way
    uint8_t WarehouseByCommand = 0;   // the warehouse was opened by the chat command
    uint8_t CharTransferInProgress = 0; // a transfer to another server group waits for its answer
    CriticalSection StatLock;       // the spending of level-up points
    uint8_t PartyPasswordOn = 0;      // whispering the password joins this user's party
    char PartyPassword[21] = {};
    uint8_t PartyPasswordBlock = 0;   // this user may not join by password

    // (buy-back block, subsystem 14): the last sold items that may be bought back.
    RESTORE_ITEM_DATA RestoreItemList[RESTORE_ITEM_SLOTS];
    uint8_t RestoreListLoaded = 0;  // the stored list was taken in
    uint8_t RestoreWindowOpen = 0;  // the client shows the list
    uint8_t RestoreRequestBusy = 0; // a restore request runs

    // (reward storage block, subsystem 14): storage type 1 in [0], type 2 in [1].
    uint8_t VuziruvCaseLoaded = 0;
    VUZIRUV_CASE_ENTRY VuziruvCase[VUZIRUV_CASE_STORAGES][VUZIRUV_CASE_ENTRIES];
    uint8_t BattlefieldRegistered = 0; // registered for the cross-server battlefield
    uint8_t BattlefieldJoinedUnread = 0; // the storage could not read that: no registration on it


    // (moves block, world objects)
    int16_t LastGateUsed = -1;      // the last gate a move took the user through
    uint32_t GensAttackTick = 0;    // the last gens attack; a move out of a battle zone waits for it
    int32_t GuildRelationVersion = 0; // the user's copy of his guild's union-change counter
    // (skill-use block, subsystem 9)
    ComboState Combo;            // the running combo chain and the permission of the quest rules
    uint64_t LastCastTime = 0;   // the last cast the cast-interval rule accepted (64-bit tick)
    uint32_t FastCastCount = 0;  // too-fast casts since then
    uint8_t BPCostReduction2 = 0; // percent taken off a skill's stamina cost on the target road
};
