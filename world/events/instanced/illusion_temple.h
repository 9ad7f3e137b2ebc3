#pragma once
// The illusion temple: five temples (maps 45-49, one per temple level) on one daily schedule. Two parties
// register for a temple, wait in their bases, then fight over eleven stones: the cursed stone yields the relics
// item, which a carrier registers at a neutral occupied stone to win it for his team; each registration ends a
// round. When the play time runs out the team holding more occupied stones wins a reward box.
#include "world/data/moments.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct Death;
struct OBJECT_DATA;

constexpr int ITR_TEMPLE_COUNT = 5;
constexpr int ITR_FIRST_MAP = 45;
constexpr int ITR_USER_SLOTS = 10;
constexpr int ITR_NPC_ROWS = 66;
constexpr int ITR_OCCUPIED_STONES = 10;
constexpr int ITR_STONE_LIST = 11;
constexpr uint8_t ITR_TEAM_ALLIED = 0;
constexpr uint8_t ITR_TEAM_ILLUSION = 1;
constexpr uint8_t ITR_TEAM_NONE = 255;
constexpr int ITR_RELICS_CODE = 14 * 512 + 223;

enum ITR_STATE : uint8_t
{
    ITR_STATE_NONE = 0,
    ITR_STATE_READY = 1,
    ITR_STATE_PLAYING = 2,
    ITR_STATE_END = 3,
    ITR_STATE_ROUNDBREAK = 4,
};

struct ITR_START_TIME
{
    uint8_t Hour = 0;
    uint8_t Minute = 0;
};

struct ITR_NPC_POS
{
    uint16_t NpcClass = 0;
    uint8_t MapNumber = 0;
    uint8_t Distance = 0;
    uint8_t X = 0;
    uint8_t Y = 0;
    uint8_t Dir = 0;
    uint8_t Tag = 0;
};

struct ITR_USER_SLOT
{
    int32_t User = -1;
    uint8_t Team = ITR_TEAM_NONE;
    uint32_t ProtectionSeconds = 0;
    uint32_t RestraintSeconds = 0;
    uint8_t Kills = 0;
    uint8_t Occupations = 0;
    uint8_t Invalidations = 0;
    int32_t RewardTaken = 0;
    uint8_t Entered = 0;
    int32_t Party = -1;
    int32_t RelicsPosition = -1;
};

struct ITR_PARTY_SLOT
{
    int32_t Party = -1;
    int32_t Team = 0; // set at the start, read by nothing
};

struct ITR_STONE
{
    int32_t Index = -1;
    int16_t NpcClass = -1;
    int16_t ArrayNumber = -1;
    uint8_t State = 255;
    uint8_t Tag = 255;
};

class CIllusionTempleEvent_Renewal;

class CIllusionTempleProcess_Renewal
{
public:
    CIllusionTempleProcess_Renewal();
    virtual ~CIllusionTempleProcess_Renewal() = default;

    void ITR_ProcessInit(int templeNumber);
    void SetState(uint8_t state);
    void SyncOpenTime();
    uint8_t GetMinutesToNextStart();
    void Proc(uint32_t now);
    void SendState(uint8_t state, int user);
    void SendTeamScore(uint8_t team);

    // entry and membership
    int EnterUser(int user, int party);
    int LeaveUser(int user);
    void CountUsers();
    bool CanStartITRBattle(int& allied, int& illusion);
    void InitUserSlot(int slot);
    uint8_t GetUserTeam(int user) const;
    int FindRelicsItemPos(int user) const;

    // stones, relics and rounds
    void Check_GetRelics(int stone, int user, int stoneClass);
    void GetRelics(int stone, int user, int stoneClass);
    void Check_RegisterRelics(int stone, int user);
    void RegisterRelics(int stone, int user);
    void CancleStoneState(int stoneClass, uint8_t stoneState);
    void DropRelicsItem(int user);
    void DeleteAllRelicsItems();
    void CreateStones();
    void FirstRegen_OccupiedStone();
    void RegenCursedStoneStatus(uint8_t round);
    void RegenOccupiedStoneStatus();
    void RemoveAllStones();
    void ResetStoneRecords();
    void SendRelicsError(int stone, int user, uint8_t result, uint8_t act);
    void SendRelicsUserInfo(int user, uint8_t act);
    void Send_ITR_StoneInfo(int stoneClass, uint8_t state, int stoneIndex, uint8_t tag);
    void ResetUserFlag_DoingRelicsThing(int user);
    void SetRelicsInventoryPos(int user, int position);

    // skills, kills, result and reward
    void ITR_UseSkill(int user, int skill, int target);
    int UseSkillProtection(int user);
    int UseSkillRestraint(int user, int target);
    int UseSkillTeleport(int user);
    int UseSkillShieldBurn(int user, int target);
    void SendUseSkillResult(int user, int target, int skill, uint8_t success);
    void SendSkillEnd(int user, int skill);
    void CountDownSkillTime(int user);
    void ClearUserOnDie(int user);
    void EndUserSkills(int user);
    void TickSkills(int user, bool end);
    void IncreaseKillCount(int user);
    void CalcWarResult();
    void SendWarResult();
    void DropITR_RewardBox(int user);

    // The slot of this temple that holds the user, -1 none.
    int SlotOf(int user) const;
    int Map() const { return ITR_FIRST_MAP + TempleNumber; }

    std::array<ITR_USER_SLOT, ITR_USER_SLOTS> Users{};
    std::array<ITR_PARTY_SLOT, 2> Parties{};
    int32_t UserCount = 0;
    uint8_t TempleNumber = 255;
    uint8_t State = ITR_STATE_NONE;
    ITR_STONE CursedStone{};
    std::array<ITR_STONE, ITR_OCCUPIED_STONES> OccupiedStones{};
    int32_t EntryOpen = 0;
    uint8_t Round = 1;
    uint8_t StartFailed = 0;
    uint8_t Draw = 0;
    int32_t m_nRemainTimeMin = 0;
    int32_t m_nRemainTimeMSec = -1;
    uint32_t LastActTick = 0;
    uint32_t NextMinuteTick = 0;
    uint32_t RelicsVanishTick = 0; // now + 5000 ms when the relics item vanished from the temple's ground
    int32_t BreakSeconds = 0;
    uint8_t BreakEntered = 0;
    int32_t UsersMovedOut = 0;
    int32_t ClosingCountdownSent = 0;
    int32_t PlayCountdownSent = 0;
    int32_t AlliedMembers = 0;
    int32_t IllusionMembers = 0;
    uint8_t WinTeam = ITR_TEAM_NONE;
    uint8_t LoseTeam = ITR_TEAM_NONE;
    int32_t ResyncDone = 0;
    uint8_t IllusionScore = 0;
    uint8_t AlliedScore = 0;
    std::array<ITR_NPC_POS, ITR_STONE_LIST> StoneNpcs{};
    int32_t StoneNpcCount = 0;
    uint8_t StonesCreated = 0;
    uint8_t CursedStoneShown = 0;
    uint8_t OccupiedStonesShown = 0;
    int32_t ResultSent = 0;

private:
    // Once a second: true (and the remaining time lowered) when a second passed since the last act.
    bool Act(uint32_t now, bool onlyWhilePositive);
    void ProcState_None(uint32_t now);
    void ProcState_Ready(uint32_t now);
    void ProcState_Playing(uint32_t now);
    void ProcState_RoundBreak(uint32_t now);
    void ProcState_End(uint32_t now);
    void SetState_None();
    void SetState_Ready();
    void SetState_Playing();
    void SetState_End();
    void SetState_RoundBreak();
    void RoundBreak_Move2WaittingRoom();
    void ClearPartyAuthITR(int party);
    void SendToTemple(const void* frame, int size);
    // The minutes to the chosen start from now (steps 2 and 3 of the sync); false with an empty list.
    bool MinutesToStart(int& minutes, bool& abovePeriod) const;
    void DeleteRelicsAt(int slot, const char* what);
    bool IsTempleUser(int user) const;
    bool UserInReach(int stone, int user) const;
    // The stone's object made live and shown with its array number; nullptr when the stone has no object.
    OBJECT_DATA* ShowStone(const ITR_STONE& stone);

    // The slot table's lock; a copied temple (tests) gets a lock of its own.
    struct SlotLock
    {
        SlotLock() = default;
        SlotLock(const SlotLock&) {}
        SlotLock& operator=(const SlotLock&) { return *this; }
        std::mutex m;
    } lock_;
};

class CIllusionTempleEvent_Renewal
{
public:
    CIllusionTempleEvent_Renewal();
    virtual ~CIllusionTempleEvent_Renewal() = default;

    // the files of "\\Events\\IllusionTemple_Renewal\\"
    void LoadEventFiles();
    void LoadNpcFile(const std::string& path);
    void LoadInfoFile(const std::string& path);
    int IllusionTemple_EventInit();
    void Run();

    CIllusionTempleProcess_Renewal& Temple(int temple) { return temples_[temple]; }
    const CIllusionTempleProcess_Renewal& Temple(int temple) const { return temples_[temple]; }
    CIllusionTempleProcess_Renewal& FirstTemple() { return temples_[0]; }
    // The temple of a map 45-49, nullptr for any other map.
    CIllusionTempleProcess_Renewal* TempleOfMap(int map);
    const CIllusionTempleProcess_Renewal* TempleOfMap(int map) const;

    // entry and membership
    static int GetUserTempleLevel(const OBJECT_DATA& user);
    static bool IsTransformRingItem(int code);
    // the items that cannot be equipped on maps 45-50
    static bool IsForbiddenItem(int code);
    static bool IsWearingTransformRing(const OBJECT_DATA& user);
    int EnterUserToTemple(int templeLevel, int user);
    int ClearPartySlot(int party);
    // the temple 0-4 whose party slots hold the party, -1 none
    int FindPartyTemple(int party) const;
    // the member check of the entry and the agreement: a result code (0 passed) and the member it stopped at
    int ITRPartyEnterCheck(int user, int& stoppedAt);

    // the state of temple 0-4 (2 while playing), 0 for any other number
    int GetTempleState(int temple) const;
    // the user's team on a temple map (45-49), 255 none
    int GetUserTeam(int map, int index) const;

    // The hooks of the other subsystems on a temple map.
    void IncreaseKillCount(int map, int index);
    void DropRelicsItem(int map, int index);
    void ClearUserOnDie(int map, int index);
    void CountDownSkillTime(int map, int index);
    void LeaveUser(int temple, int index);
    void CancelUserStoneState(int stoneClass, uint8_t stoneState, int map);
    // The whole leave of a user from a temple map: relics dropped, the slot left, a running relic action undone.
    void UserLeavesTemple(OBJECT_DATA& o);
    bool CheckRelicsHolder(int index) const;
    // the slot of the temple of that map is taken and its restraint runs (no teleport meanwhile)
    bool IsUserSlotActive(int map, int slot) const;
    // 1 when that user slot of the temple of the map holds a user with protection seconds left
    int IsProtectedUser(int slot, int map) const;
    void SetRelicsInventoryPos(int map, int index, int position);
    void RelicsAction(int stone, int user, int map, uint8_t phase, uint8_t action, int stoneClass);
    // every temple's stone records (the monster reload)
    void ResetAllStoneRecords();

    uint8_t Enable = 0;
    std::array<ITR_NPC_POS, ITR_NPC_ROWS> NpcTable{};
    int32_t NpcCount = 0;
    int32_t TypeReward = 0;
    int32_t StartIn = 0;
    int32_t WaitingArea = 0;
    int32_t Duration = 0;
    int32_t TownSpawn = 0;
    std::vector<ITR_START_TIME> StartTimes;

private:
    // Each temple's stone list from the NPC table: the stones (658-668) of its map, in file order.
    void FillStoneLists();

    std::array<CIllusionTempleProcess_Renewal, ITR_TEMPLE_COUNT> temples_;
};

extern CIllusionTempleEvent_Renewal g_IllusionTempleEvent;

// A user's relic action runs: a deadline or stone class set, a stone state other than 99, or a flag set.
bool RelicActionRunning(const OBJECT_DATA& o);
// The running relic action of a user on a temple map is undone on the stone and its fields cleared.
void CancelRelicAction(OBJECT_DATA& o);
// The same for a user who was on that temple map (one respawned elsewhere after his death there).
void CancelRelicAction(OBJECT_DATA& o, int map);

// A user leaves the map he stands on (destination kLeavesTheWorld on a close).
void IllusionTempleOnLeaveMap(OBJECT_DATA& obj, int destination);

// A dead user leaves the temple through his team's gate, or for its town.
std::optional<DueBackClaim> IllusionTempleOnRespawnPlace(OBJECT_DATA& obj, int deathMap);

// A player dies: a player's kill in a running temple counts, and the dead one drops the relic he carries.
void IllusionTempleOnPlayerDies(Death& death);
// The death-penalty exemption: the temple lets the dead one go (he is not spared).
void IllusionTempleOnPenalty(OBJECT_DATA& victim, OBJECT_DATA& killer);

// A temple player's timed skills lose a second.
void IllusionTempleOnSkillTimeSecond(OBJECT_DATA& obj);

// A user on a blocked cell of a temple whose battle runs goes through his team's gate.
std::optional<int> IllusionTempleBlockedCellGate(const OBJECT_DATA& obj);
