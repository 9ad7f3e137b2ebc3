#pragma once
// The guild union and rival table.
// TODO(build): the loaders below are empty until the social systems and chat are built.
#include <cstdint>

class TUnion
{
public:
    virtual ~TUnion() = default;

    // under the table's lock; -1
    int DelAllUnion();
    // Removes the union record of a master guild; -1 when there is none.
    int DelUnion(int32_t masterNumber);
    // Creates or refreshes the union record of a master guild.
    void AddUnion(int32_t masterNumber, const char* name);
    // Replace the record's member or rival list, under the table's lock.
    void SetUnionMemberList(int32_t masterNumber, int count, const int32_t* list);
    void SetRivalList(int32_t masterNumber, int count, const int32_t* list);
    // The member guild numbers of a union (at most 100) into list; 1 on success.
    int GetGuildUnionMemberList(int32_t unionNumber, int& count, int32_t* list);
    // the relation of a guild to a union (or guild) number: 0 none, 1 member, 2 rival
    int GetGuildRelation(int32_t unionNumber, int32_t guildNumber);
    // the first 8 bytes of the name of the union of a master guild; false without a record
    bool GetUnionName(int32_t masterNumber, char (&name)[8]);
};

extern TUnion UnionManager;
