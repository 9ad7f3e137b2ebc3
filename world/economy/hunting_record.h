#pragma once
// The hunting record: while the helper macro plays, per map and day the time hunted, the level, the damage dealt
// and taken, the healing, the kills and the experience; kept by the storage service and shown in a window.
#include "world/data/economy/hunting_record_state.h"

#include <cstdint>
#include <ctime>
#include <string>

struct OBJECT_DATA;

constexpr int HUNTING_MAP_LIST = 50;
constexpr int HUNTING_MONSTER_LIST = 100;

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
