#pragma once
// The crywolf defence of map 34 on the castle-siege world: its settings file, the state machine, the terrain and
// NPC looks of the occupation, the monster groups and Balgass, the client and storage messages; the copy of its
// result that every world server of the group keeps; and its notice senders.
#include "world/data/world_state.h"
#include "world/base/language_system.h"
#include "world/data/moments.h"
#include "world/objects/object_ref.h"

#include <array>
#include <cstdint>
#include <string>

struct Death;

constexpr int kCrywolfMapNumber = 34;

// One start time (month, day, weekday with 0 Sunday, exact hour and minute) or one state's duration.
struct CrywolfTimeRow
{
    int32_t Valid = 0;
    int32_t State = -1;
    int32_t Month = -1;
    int32_t Day = -1;
    int32_t DayOfWeek = -1;
    int32_t Hour = -1;
    int32_t Minute = -1;
    int32_t Duration = 0; // ms
    uint32_t StartTick = 0;
};

// MVP kill scores, in the order of the file's MvP_ScoreKillReward attributes.
enum CrywolfScoreKind
{
    CRYWOLF_SCORE_BALGASS = 0,
    CRYWOLF_SCORE_DARK_ELF = 1,
    CRYWOLF_SCORE_BALRAM = 2,
    CRYWOLF_SCORE_SORAM = 3,
    CRYWOLF_SCORE_DEATH_SPIRIT = 4,
    CRYWOLF_SCORE_TANKER = 5,
    CRYWOLF_SCORE_CONTRACTOR = 6,
};
constexpr int CRYWOLF_SCORE_KINDS = 7;
constexpr int CRYWOLF_RANKS = 5;

class CCrywolf : public CrywolfWorldState
{
public:
    virtual ~CCrywolf() = default;

    static constexpr int kListSize = 300;
    static constexpr int kMaxStartRows = 20;
    static constexpr int kMaxGroups = 20;

    // "\\Events\\CryWolf.xml"
    void LoadData(const std::string& path);
    // every 100 ms on the castle-siege world
    void Run();
    // every second on the castle-siege world
    void SendStateToStorage();
    void SaveStateToStorage();
    void SetState(int state);
    void ChangeMapAttribute(int set);
    void ApplyNpcOccupationBuff(int mode);
    // The defence command of a game master's chat line (0-3).
    void AdminCommand(int userIndex, int command);
    // the crywolf kill step of a dying monster
    void MonsterDie(int monsterIndex, int killerIndex);
    // The stored occupation from the storage service (the castle-siege world only).
    void ApplyStoredOccupation(int occupation);
    // The storage service could not read the stored states: they stay unloaded, so none is saved over them, and
    // the next pass asks again.
    void StoredOccupationUnread();

    // The entry steps of a state (without the state message and the save).
    void EnterState(int state);
    void EnterEnd();
    void TickStart();
    void CheckStateTime();
    bool IsStartTimeDue(const CrywolfTimeRow& row) const;
    static bool InRangeState(int state);

    void RemoveMapMonsters();
    void RespawnMapMonsters();
    void SummonBalgass();

    // C1 06 BD 00 to map 34.
    void SendStateToMap() const;
    void SendLeftTime(uint32_t now) const;
    void SendBossInfo() const;
    // The score of the monster's class (kind 6: the contractor points), added to the user; -1 for no user.
    int AddMvpScore(int userIndex, int monsterIndex, int kind);
    void GiveRankRewards();
    void GiveRewardExp(int userIndex, int experience);
    int AddRewardExp(int userIndex, int amount);
    void SendHeroList();
    void ResetUserScores();

    // The settings and running values.
    uint8_t Enable = 0; // mirrors CCrywolfSync::CrywolfEnable on this server
    uint8_t DbLoaded = 0;
    uint8_t DbRequested = 0;
    int32_t CycleMode = 0;
    std::array<CrywolfTimeRow, kMaxStartRows> StartRows{};
    int32_t StartRowCount = 0;
    std::array<CrywolfTimeRow, CRYWOLF_STATE_COUNT> StateRows{};
    uint32_t LastNoticeTick = 0;
    uint32_t WarStartTick = 0;
    uint8_t BalgassSummoned = 0;
    uint8_t MonsterRushStarted = 0;
    std::array<int32_t, kMaxGroups> Groups = MakeGroups();
    int32_t GroupCount = 0;
    int32_t MonsterRushDelay = 0; // seconds
    HeldObject BalgassIndex = -1; // while its slot still holds it: a newcomer's death is no defence
    int32_t BalgassGroup = 0;
    int32_t BalgassDelay = 0; // seconds
    std::array<int32_t, CRYWOLF_SCORE_KINDS> KillScores{};
    std::array<int32_t, CRYWOLF_RANKS> RankScores{};
    std::array<int32_t, CRYWOLF_RANKS> RankExp{};
    // the periodic messages of READY and START
    uint32_t StatueInfoTick = 0;
    uint32_t BossInfoTick = 0;
    uint32_t LeftTimeTick = 0;

    // The objects the monster placement lists on map 34: NPCs, altars (205-209) and monsters; 300 indexes each.
    std::array<int32_t, kListSize> NpcList = MakeList();
    int32_t NpcCount = 0;
    std::array<int32_t, kListSize> AltarList = MakeList();
    int32_t AltarCount = 0;
    std::array<int32_t, kListSize> MonsterList = MakeList();
    int32_t MonsterListCount = 0;

    // Appends the index while the list has room (further entries are not stored).
    static void Append(std::array<int32_t, kListSize>& list, int32_t& count, int index)
    {
        if (count < kListSize)
            list[static_cast<size_t>(count++)] = index;
    }
    static std::array<int32_t, kListSize> MakeList()
    {
        std::array<int32_t, kListSize> list{};
        list.fill(-1);
        return list;
    }
    static std::array<int32_t, kMaxGroups> MakeGroups()
    {
        std::array<int32_t, kMaxGroups> list{};
        list.fill(-1);
        return list;
    }

private:
    void ResetData();
    void SetStateTick(int state);
    void AnnounceTimeLeft(int minutesText, int secondsText, uint32_t now);
};

extern CCrywolf g_Crywolf;

class CCrywolfSync : public CrywolfSyncWorldState
{
public:
    virtual ~CCrywolfSync() = default;

    // The monster-life and Kundun-refill rules of the world from the values.
    void ApplyWorldRules() const;

};

extern CCrywolfSync g_CrywolfSync;

// The defence's notices: to every world server of the group (through the storage service) or to map 34.
class CCrywolfUtil
{
public:
    static void SendGroupNotice(const char* format, ...);
    static void SendMapNotice(const char* format, ...);
    // The language text of the number with its values, to every playing user on map 34 or to the group.
    template <class... Values>
    static void SendMapText(int number, const Values&... values)
    {
        SendMapNotice("%s", FormatLanguageText(number, values...).c_str());
    }
    template <class... Values>
    static void SendGroupText(int number, const Values&... values)
    {
        SendGroupNotice("%s", FormatLanguageText(number, values...).c_str());
    }
};

// The jewel of blessing at the user's cell, owned by him, with its log line and the event coins of the kind.
void CrywolfGemReward(int userIndex, const char* logFormat, int coinEvent);

// What the monster AI elements call with their element names.
void EmptyDebugOutput(const char* format, ...);

// A monster dies on the castle-siege world: the defence's scores and texts.
void CrywolfOnMonsterDies(Death& death);

// Crywolf keeps its dead monsters while its battle runs; after it a dead user of the siege world leaves by gate.
std::optional<DueBackClaim> CrywolfOnDueBack(OBJECT_DATA& obj, int index);
std::optional<DueBackClaim> CrywolfOnRespawnPlace(OBJECT_DATA& obj, int deathMap);
