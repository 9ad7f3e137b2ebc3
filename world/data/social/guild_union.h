#pragma once
// The union and rival table: one record per union master guild, with the numbers of its member guilds and
// of the guilds of its rival union. The extended storage service's union answers fill it.
#include "platform/critical_section.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class TUnionInfo
{
public:
    virtual ~TUnionInfo() = default;

    // Stores number and name under the record's lock; 1.
    int SetUnionMaster(int32_t masterNumber, const char* name);

    int32_t MasterGuildNumber = 0;
    char UnionName[9] = {};
    std::vector<int32_t> MemberList;
    std::vector<int32_t> RivalList;
    CriticalSection Lock;
    std::atomic<int32_t> InUse{0};
};

class TUnion
{
public:
    virtual ~TUnion() = default;

    // The record of the master guild, or null; use it only while holding the table's lock.
    TUnionInfo* SearchUnion(int32_t masterNumber);
    // 1 after creating the record; 0 when it existed (its number and name are then refreshed).
    int AddUnion(int32_t masterNumber, const char* name);
    // 1 after removing the record; -1 when there is none.
    int DelUnion(int32_t masterNumber);
    // Replace the record's member or rival list; 1, or -1 without a record.
    int SetUnionMembers(int32_t masterNumber, int count, const int32_t* list);
    int SetUnionRivals(int32_t masterNumber, int count, const int32_t* list);
    // 0 none, 1 the guild belongs to the union, 2 to its rival union (a guild in both lists is a member).
    int GetGuildRelation(int32_t masterNumber, int32_t guildNumber);
    // Appends the member guild numbers (list of 100) at count; 1 when the count is then 1 to 99, else -1.
    int GetGuildUnionMemberList(int32_t masterNumber, int& count, int32_t* list);
    // The first 8 bytes of the union's name; false without a record.
    bool GetUnionName(int32_t masterNumber, char (&name)[8]);
    // Destroys every record (shutdown); -1.
    int DelAllUnion();

    CriticalSection& Lock() { return lock_; }

private:
    std::map<int32_t, std::unique_ptr<TUnionInfo>> unions_;
    CriticalSection lock_;
    std::atomic<int32_t> inUse_{0};
};

extern TUnion UnionManager;
