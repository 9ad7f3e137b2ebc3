#pragma once
// The castle siege of the castle-siege world: its data file, the stored castle data, the cycle of states,
// the guild lists and sides, the stored castle NPCs and the crown.
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "platform/critical_section.h"

#include <array>
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct OBJECT_DATA;

enum CASTLESIEGE_DATALOAD : int32_t
{
    CASTLESIEGE_DATALOAD_NONE = 0,
    CASTLESIEGE_DATALOAD_1 = 1,
    CASTLESIEGE_DATALOAD_2 = 2,
    CASTLESIEGE_DATALOAD_3 = 3,
    CASTLESIEGE_DATALOAD_4 = 4,
};

constexpr int CASTLESIEGE_LEFTTIME_ONSIGE = -1;
constexpr int CASTLESIEGE_LEFTTIME_ENDSIEGE = -2;
constexpr int CASTLESIEGE_LEFTTIME_NOTRUNNING = -3;

class _CS_SCHEDULE_DATA
{
public:
    virtual ~_CS_SCHEDULE_DATA() = default;
    int32_t bUsed = 0;
    int32_t iState = -1;
    int32_t iDay = 0;
    int32_t iHour = 0;
    int32_t iMinute = 0;
    int32_t iGAP_SEC = 0;
};

class _CS_NPC_DATA
{
public:
    virtual ~_CS_NPC_DATA() = default;
    int32_t bNPC_USED = 0;
    int32_t iNPC_NUM = -1;
    int32_t iNPC_INDEX = -1;
    int32_t bNPC_STORED = 0;
    int32_t iNPC_SIDE = 0;
    int32_t iNPC_OBJECT = -1;
    int32_t iNPC_DF_LEVEL = 0;
    int32_t iNPC_RG_LEVEL = 0;
    int32_t iNPC_MAXHP = 0;
    int32_t iNPC_HP = 0;
    int32_t iNPC_SX = -1;
    int32_t iNPC_SY = -1;
    int32_t iNPC_EX = -1;
    int32_t iNPC_EY = -1;
    int32_t iNPC_DIR = -1;
    int32_t iNPC_FILE_DF_LEVEL = 0;
    int32_t iNPC_FILE_RG_LEVEL = 0;
    int32_t iNPC_FILE_MAXHP = 0;
    int32_t iNPC_FILE_HP = 0;
    int32_t iNPC_FILE_SX = -1;
    int32_t iNPC_FILE_SY = -1;
    int32_t iNPC_FILE_EX = -1;
    int32_t iNPC_FILE_EY = -1;
    int32_t iNPC_FILE_DIR = -1;
    int32_t iNPC_LEVER = -1;
    int32_t iNPC_STAGE = 0;
    int32_t iNPC_SPARE = -1;
    int32_t iNPC_KEY = 0;
};

class _CS_REG_GUILD_DATA
{
public:
    virtual ~_CS_REG_GUILD_DATA() = default;
    int32_t bUsed = 0;
    std::string strGuild;
    int32_t iMarks = 0;
    int32_t iMembers = 0;
    int32_t iMasterLevel = 0;
    int32_t iSeqComplement = 0;
    int64_t i64RankKey = 0;
};

// The mini-map of one side: its guild master on the map and the cells of its other players.
class _CS_MINIMAP_DATA
{
public:
    virtual ~_CS_MINIMAP_DATA() = default;
    int32_t iMasterIndex = -1;
    char szGuild[16] = {};
    int32_t iPointCount = 0;
    std::array<std::array<uint8_t, 2>, 1000> btPoints{};
};

class _CS_TOTAL_GUILD_DATA
{
public:
    virtual ~_CS_TOTAL_GUILD_DATA() = default;
    int32_t bUsed = 0;
    int32_t iCSGUID = 0;
    int32_t bINVOLVED = 0;
    int32_t iSCORE = 0;
};

// One upgrade row: level or value, jewels of guardian, zen.
struct CsUpgradeRow
{
    int32_t value;
    int32_t jewels;
    int32_t zen;
};

// The upgrade and defence tables; the file may replace their rows.
struct CsUpgradeTables
{
    std::array<CsUpgradeRow, 3> gateDefense{{{1, 2, 3000000}, {2, 3, 3000000}, {3, 4, 3000000}}};
    std::array<CsUpgradeRow, 3> statueDefense{{{1, 3, 3000000}, {2, 5, 3000000}, {3, 7, 3000000}}};
    std::array<CsUpgradeRow, 3> gateLife{{{2500000, 2, 1000000}, {3500000, 3, 1000000}, {5200000, 4, 1000000}}};
    std::array<CsUpgradeRow, 3> statueLife{{{2200000, 3, 1000000}, {3400000, 5, 1000000}, {5000000, 7, 1000000}}};
    std::array<CsUpgradeRow, 3> statueRecovery{{{1, 3, 5000000}, {2, 5, 5000000}, {3, 7, 5000000}}};
    std::array<int32_t, 4> gateDefenseValue{100, 180, 300, 520};
    std::array<int32_t, 4> statueDefenseValue{80, 180, 340, 550};
};

// A row of the ranked registrations (answer 0x85), as the ranking reads it.
struct CsRegGuildRow
{
    std::string guild;
    int32_t marks;
    int32_t members;
    int32_t masterLevel;
    int32_t sequence;
};

class CCastleSiege : public CastleSiegeWorldState
{
public:
    virtual ~CCastleSiege() = default;

    // --- data and loading ---
    void Clear();
    // 0 for a negative group
    int PrepareLoad(int group);
    // "\\Events\\CastleSiege.xml"; nonzero on success
    int LoadData(const std::string& path);
    int LoadPreFixData(const std::string& path);
    // Asks the storage service for the castle data (every second while the load state is 2).
    void DataRequest();
    // The storage answer 0x81 (the whole frame, its size checked by the caller).
    void ApplyCastleInitData(const uint8_t* frame, int size);
    int SetCastleInitData(const uint8_t* frame);
    int SetCastleNpcData(const uint8_t* rows, int count);
    void FirstCreateDbNPC();
    int Init();
    int GetStateGapSeconds(int state);
    static std::time_t AddToSystemTime(std::time_t t, int days, int hours, int minutes, int seconds);

    // --- cycle and states ---
    void Run();
    int CheckSync();
    void SetState(int state, int computeRemain);
    int CalcCastleLeftSiegeDate();
    // The siege command of a game master's chat line (0 sets the owner guild by the word); answers him itself.
    void AdminCommand(int userIndex, int command, const char* word);
    void SendLeftTimeToUser(int index);
    void SendLeftTimeToAll();
    void BroadcastBattleFlag(uint8_t value);
    void SendNoticeToAllUsers(int messageNumber);
    void SendGroupNotice(const char* text);
    // 0 kept, 1 a new owner
    int DecideSiegeResult();

    // --- guilds and sides ---
    int CheckCastleOwnerGuild(const char* guildName) const;
    int CheckCastleOwnerMember(int index);
    int CheckCastleOwnerUnionMember(int index);
    int CheckUnionGuildMaster(int index);
    void RequestSiegeGuildLists();
    void SetCalcRegGuildList(const uint8_t* rows, int count);
    void RankRegisteredGuilds(const std::vector<CsRegGuildRow>& rows);
    void MakeCsTotalGuildInfo(const uint8_t* list, int count);
    void SaveCsTotalGuildInfo();
    void SetCsTotalGuildInfo(const uint8_t* list, int count);
    // Empties the two guild lists, each under its lock.
    void ClearGuildLists();
    // The storage answer to the cycle restart: the lists and the flags of the last siege.
    void ClearSiegeGuildLists();
    int LookupGuildSide(const char* guildName, uint8_t* side, uint8_t* involved);
    int FillSiegeGuildListEntries(uint8_t* out, int* count);
    void AssignAllPlayerSides();
    void ClearAllPlayerSides();
    // the side mark of the siege battle
    void ApplyJoinSideMark(int index);
    void RelocateBattlePlayers(int onStart);
    void CheckCrownCapture();
    void SwapDefendingSide(int side);
    // The guild of that side takes the castle: the sides swap and the crown starts anew.
    void HandOverCastle(int side, const char* guild, uint8_t broadcastValue);
    void BroadcastCrownHolderGuild(uint8_t value, const char* guildName);
    // Every 3 s of the battle: each side's guild master gets his side's players and the standing gates and statues.
    void SendSideMiniMaps();
    // the user's siege side flag
    int GetUserSide(int index) const;
    // a player died on the siege map during the battle: the siege's field of the player, when its switch is on
    void ClearUserDeathField(int index);

    // --- stored NPCs ---
    // Sets (open 0) or clears (open 1) the closed bit of the gate's 6 x 3 block of map 30.
    static void SetGateCellsBlocked(int x, int y, int open);
    // The owner's gate request: the gate record of that object and key opens or closes; 1 done.
    int OperateGate(int gateIndex, int key, int open);
    // C1 07 B2 13 to the users who see the gate.
    void SendGateStateToViewers(int gateIndex, uint8_t state);
    // The buy request: 1 and the storage service asked; 0 with result 0 (it stands) or 3 (zen), or no record.
    int CheckAddDbNPC(int userIndex, int npcClass, int npcIndex, uint8_t* result);
    // The upgrade's price (jewels of guardian and zen) taken before the storage service is asked; 1 paid.
    int PayForUpgradeDbNpc(int userIndex, int npcClass, int npcIndex, int upType, int upValue, int upIndex);
    // The price paid back when the storage service refused the upgrade.
    void RefundUpgradeDbNpc(int userIndex, int npcClass, int upType, int upIndex);
    // A copy of the record when it is in use, created and its object stands; 1 or 0 (out reset first).
    int GetDbNpcData(int npcClass, int npcIndex, _CS_NPC_DATA* out);
    // C2 B3: up to 50 records of the class for the user.
    void SendStoredNpcList(int userIndex, int npcClass);
    // The inventory positions holding a jewel of guardian.
    static int CountGuardianJewels(int userIndex);
    // Deletes `count` jewels of guardian (one position each, lowest first); 0 and nothing taken when fewer.
    static int TakeGuardianJewels(int userIndex, int count);
    // The upgrade row of the class and type (nullptr: no such upgrade).
    const std::array<CsUpgradeRow, 3>* UpgradeTable(int npcClass, int upType) const;
    // The live objects of the stored castle NPCs.
    void CreateDbNPC();
    // a dead siege NPC leaves the stored NPC list (flag: kind 1)
    void DeleteDbNPC(int index, int flag);
    void StoreDbNpc();
    // The storage answers to a purchase, a repair and an upgrade.
    int AddDbNPC(int npcClass, int npcIndex);
    int RepairDbNPC(int npcClass, int npcIndex, int hp, int maxHp);
    void UpgradeDbNPC(int userIndex, int npcClass, int npcIndex, int upType, int upValue, int upIndex);
    void DetectFallenStoredNpcs();
    void RemoveTemporaryNpcs();
    void RemoveTowerBarriers();
    void RemoveLifeStones();
    int AnyDefendStatueStanding();
    void CloseAllCastleGates();
    void CreateAllCsGateLever();
    void CreateBattleOnlyNpcs();
    void RefreshStoredNpcDefense();

    // --- crown ---
    void NotifyCrownState(uint8_t state);
    // C1 20 B2 1A: the switch and its holder to the holder and the switch's viewers
    void NotifyCrownSwitchInfo(int switchIndex);

    // --- tax and the lord mix ---
    void SendCastleStateSync();
    void ResetLordMixLimit();

    // Sends a frame to the storage service unless the group is negative.
    void SendToStorage(const void* frame, int size) const;

    // Load and run flags.
    int32_t Enabled = 1;
    int32_t FileDataLoadOK = 0;
    int32_t StorageDataLoadOK = 0;
    int32_t SiegeRunning = 0;
    int32_t MapSvrGroup = -1;
    int32_t DataLoadState = 0; // CASTLESIEGE_DATALOAD
    uint32_t DataRequestTick = 0;
    int32_t CastleSiegeCycle = 14;

    // State.
    int32_t StateLeftMsec = 0;
    uint32_t StateTick = 0;
    std::time_t StateEntered = 0;
    std::time_t BattleStartEstimate = 0;
    uint32_t DbNpcStoreTick = 0;
    uint32_t LeftTimeCalcTick = 0;
    uint32_t LeftTimeLogTick = 0;
    uint32_t NoticeTick = 0;
    uint32_t FallenNpcTick = 0;
    uint32_t JoinSideTick = 0;
    int32_t JoinSideCount = 0;
    uint32_t MiniMapTick = 0;
    uint32_t LeftTimeNoticeTick = 0;
    uint32_t LastMinutesNoticeTick = 0;

    // Cycle dates: local midnight of the first and last day; the next cycle's start moment.
    std::time_t CycleStartDate = 0;
    std::time_t CycleEndDate = 0;
    std::time_t NextCycleStart = 0;

    // Fixed dates of the file.
    int32_t FixedCycleStart = 0;
    int32_t FixedCycleYear = 0, FixedCycleMonth = 0, FixedCycleDay = 0;
    int32_t FixedStateStart = 0;
    int32_t FixedState = 0;
    int32_t FixedStateYear = 0, FixedStateMonth = 0, FixedStateDay = 0, FixedStateHour = 0, FixedStateMinute = 0;

    // Castle data of the storage service.
    uint8_t GuildListSaved = 0;
    uint8_t BattleEnded = 0;
    uint8_t CastleOwned = 0;
    char OwnerGuild[16] = {};
    int64_t CastleZen = 0;
    int32_t MixTaxRate = 0;
    int32_t ShopTaxRate = 0;

    std::vector<_CS_SCHEDULE_DATA> ScheduleRows;
    CriticalSection ScheduleLock;
    std::vector<_CS_NPC_DATA> NpcRecords;
    CriticalSection NpcLock;
    int32_t DbNpcCreated = 0; // the stored NPCs were created once
    // The storage service could not read the stored NPC list: none of it is created, and the list held here is
    // never stored over it, until a castle data load reads it.
    uint8_t NpcListUnread = 0;

    std::map<std::string, _CS_TOTAL_GUILD_DATA> BasicGuilds; // the fighting guilds
    CriticalSection BasicGuildLock;
    std::map<std::string, _CS_TOTAL_GUILD_DATA> TotalGuilds; // with their union members
    CriticalSection TotalGuildLock;
    int32_t BasicGuildInfoLoadOK = 0;
    int32_t TotalGuildInfoLoadOK = 0;
    std::vector<int> SideLeaders; // under TotalGuildLock
    std::map<int, _CS_MINIMAP_DATA> SideMiniMaps;
    CriticalSection MiniMapLock;

    // Crown and tower.
    // the crown NPC (class 216) of the castle-siege world, -1 none
    int32_t CastleCrownIndex = -1;
    uint8_t CrownCellX = 0;
    uint8_t CrownCellY = 0;
    int32_t SwitchHolder[2] = {-1, -1};
    char CrownHolderGuild[16] = {};

    // Settings of the file.
    int32_t TowerEntryWithoutAlliance = 0;
    int32_t LordMixDailyLimit = 0;
    std::time_t LordMixResetDay = 0;
    CsUpgradeTables Upgrades;
};

extern CCastleSiege g_CastleSiege;

// A monster object of the class at the cell of map 30 with the castle-NPC type; -1 when no slot or class is
// to be had.
int PlaceCastleObject(int monsterClass, int x, int y, int dir, uint8_t npcType);

// The record's object stands: playing, of the record's class, with the record's key.
bool CsNpcObjectStands(const _CS_NPC_DATA& n);

// The name of a state for the log ("IDLE_1" ... "ENDCYCLE", "NONE").
const char* CastleSiegeStateName(int state);

// A dead user of the siege field respawns at his guild's life stone, or at his side's gate.
std::optional<DueBackClaim> CastleSiegeOnRespawnPlace(OBJECT_DATA& obj, int deathMap);

// A character enters the world: on the siege field during the battle he is told of it and of its time left.
void CastleSiegeOnLogIn(OBJECT_DATA& obj);

// May a user go there: the castle entrance of the siege world (gate 97) lets on the battle's sides while it
// runs, else the owners and their union, or everyone while the entrance is open.
std::optional<MoveRefusal> CastleSiegeMayMoveThere(OBJECT_DATA& obj, int gate, int resolved, int destination);

// The death-penalty exemption: a death on the castle's field during the siege battle costs nothing.
std::optional<PenaltySpared> CastleSiegeSparesDeath(OBJECT_DATA& victim, OBJECT_DATA& killer);

// A user arrives on the siege field of the siege world: the battle's state (on a respawn or a map change), and
// while it runs his side's mark and the time left (a teleport's arrival: these only).
void CastleSiegeOnArrival(OBJECT_DATA& obj, int index);
void CastleSiegeOnTeleportArrival(OBJECT_DATA& obj, int index);
// A user stays on his cell after a refused gate move: on the siege field in the battle, his mark and the time left.
void CastleSiegeOnGateMoveRefused(OBJECT_DATA& obj);
