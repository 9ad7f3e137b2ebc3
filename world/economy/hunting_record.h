#pragma once
// The hunting record: while the helper macro plays, per map and day the time hunted, the level, the damage dealt
// and taken, the healing, the kills and the experience; kept by the storage service and shown in a window.
#include <cstdint>
#include <ctime>
#include <string>

struct OBJECT_DATA;

constexpr int HUNTING_ENTRIES = 60;
constexpr int HUNTING_MAP_LIST = 50;
constexpr int HUNTING_MONSTER_LIST = 100;

#pragma pack(push, 1)
// One day of one map, in memory and in the storage messages (which carry the map in the first byte).
struct HuntingRecordEntry
{
    int32_t MapIndex = -1; // -1 free
    int32_t Year = 0;
    uint8_t Month = 0;
    uint8_t Day = 0;
    uint8_t pad10[2] = {};
    int32_t Level = 0; // level plus master level
    int32_t Second = 0;
    uint8_t pad20[4] = {};
    int64_t NormalDamage = 0;
    int64_t PentagramDamage = 0;
    int32_t HealValue = 0;
    int32_t MonsterKillCount = 0;
    int64_t GainExp = 0;
    int32_t Class = 0; // filled only in the save message
    int32_t MaxNormalDamage = 0;
    int32_t MinNormalDamage = 0; // 0 none yet
    int32_t MaxPentagramDamage = 0;
    int32_t MinPentagramDamage = 0;
    int32_t GetNormalAccrueDamage = 0;
    int32_t GetPentagramAccrueDamage = 0;
    int32_t ViewFlag = 0; // 0 the user's own record, 1 another character's being viewed
};
#pragma pack(pop)
static_assert(sizeof(HuntingRecordEntry) == 88);

// What the running entry gained since it was made in this log-in.
struct HuntingSummary
{
    int32_t Seconds = 0;
    int64_t NormalDamage = 0;
    int64_t PentagramDamage = 0;
    int32_t Heal = 0;
    int32_t Kills = 0;
    int64_t Exp = 0;
};

// The per-user state, kept in the user record and cleared with it.
struct HuntingRecordState
{
    HuntingRecordEntry Today[HUNTING_ENTRIES];
    HuntingRecordEntry View[HUNTING_ENTRIES];
    HuntingSummary Summary;
    uint16_t RecordMap = 0; // the map of the running record
    uint16_t WindowMap = 0; // the map the window shows
    uint8_t Active = 0;     // 1 while the record is written
    int32_t SecondsBase = 0; // today's seconds loaded from storage
    uint32_t StartTick = 0;
    uint32_t LastTick = 0;
};

// The local day, month (1-12) and year of a moment; 0 when the conversion fails.
int GetTimeDay(std::time_t t);
int GetTimeMonth(std::time_t t);
int GetTimeYear(std::time_t t);

class CHuntingRecord
{
public:
    virtual ~CHuntingRecord() = default;

    // "Character\\HuntingRecord.xml"
    void LoadData(const std::string& path);
    bool IsRecordedMap(int map) const;
    bool IsIgnoredMonster(int monsterClass) const;

    // Hooks of the fights; each does nothing unless the user plays and his record runs.
    void AddHuntingExp(int user, int monsterClass, int64_t experience);
    void AddHealingAmount(int user, int amount);
    void AddKillCount(int user, int monster);
    void AddAttackDamage(int user, int monster, int damage);
    void AddElementalDamage(int user, int monster, int damage);
    void AddDamageTaken(int user, int monster, int damage);
    void AddElementalDamageTaken(int user, int monster, int damage);
    // The per-second pass, at most once per 1000 ms.
    void SecondTick(int user);

    // The helper macro starts and ends.
    void MacroStart(int user);
    void MacroEnd(int user);

    // Client messages EC 50, EC 52, EC 54.
    static void CGReqWindow(const uint8_t* packet, int length, int index);
    static void CGReqSetOpen(const uint8_t* packet, int length, int index);
    static void CGReqGetOpen(const uint8_t* packet, int length, int index);

    // Storage requests: the save of the running entries (BC 11), the open flag's load (BC 12) and save (BC 13).
    void GDReqHuntingRecordInfoSave(int user);
    static void GDReqHuntingRecordInfoUserOpen(int user);
    static void GDReqHuntingRecordInfoUserOpenSave(int user);
    // Storage answers BC 10 and BC 14.
    void DGAnsHuntingRecordInfo(const uint8_t* frame, int size);
    void DGAnsHuntingRecordInfo_Current(const uint8_t* frame, int size);

    int MapList[HUNTING_MAP_LIST];
    int MonsterList[HUNTING_MONSTER_LIST];

    CHuntingRecord();
};

extern CHuntingRecord g_HuntingRecord;
