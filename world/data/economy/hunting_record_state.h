#pragma once
// The per-user hunting record as the user record holds it: the days of the maps hunted and the running entry's
// gains; the record's rules and messages are the hunting record's own.
#include <cstdint>

constexpr int HUNTING_ENTRIES = 60;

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
