#pragma once
// The castle siege.
// TODO(build): the loaders below are empty until the castle siege and faction wars are built.
#include <cstdint>
#include <string>

struct OBJECT_DATA;

class CCastleSiege
{
public:
    virtual ~CCastleSiege() = default;

    // a player died on the siege map during the battle: the siege's field of the player, when its switch is on
    void ClearUserDeathField(int index);
    // The siege command of a game master's chat line (0 sets the owner guild by the word); answers him itself.
    void AdminCommand(int userIndex, int command, const char* word);

    void Clear();
    // 0 for a negative group
    int PrepareLoad(int group);
    // "\\Events\\CastleSiege.xml"; nonzero on success
    int LoadData(const std::string& path);
    void LoadPreFixData(const std::string& path);

    int32_t DataLoadState = 0; // 2 once the siege data is loaded at start-up
    // The castle lord's daily allowance of special mixes (LordMixDailyLimit of the siege data).
    int32_t LordMixDailyLimit = 0;
    int32_t State = 0; // 7 while the siege battle runs
    // The storage answers of the castle-siege world that the castle applies.
    void CreateDbNPC();
    // Empties the two guild lists, each under its lock.
    void ClearGuildLists();
    void MakeCsTotalGuildInfo(const uint8_t* list, int count);
    void SetCsTotalGuildInfo(const uint8_t* list, int count);

    int32_t DbNpcCreated = 0;        // the stored NPCs were created once
    int32_t TotalGuildInfoSaved = 0; // the storage service kept the total guild information
    // the side mark of the siege battle
    void ApplyJoinSideMark(int index);
    // the time left of the siege battle
    void SendLeftTimeToUser(int index);
    // the user's siege side flag
    int GetUserSide(int index) const;
    // the crown NPC (class 216) of the castle-siege world, -1 none
    int32_t CastleCrownIndex = -1;
    // a dead siege NPC leaves the stored NPC list (flag: kind 1)
    void DeleteDbNPC(int index, int flag);
    // 1 for members of the castle owner guild, or of its union
    int CheckCastleOwnerMember(int index);
    int CheckCastleOwnerUnionMember(int index);
    // the castle entrance: sides other than 1 may enter during the battle, anyone outside it
    uint8_t SideEntryFlag = 0;
    uint8_t OpenEntryFlag = 0;

    // Hits between users on map 30 while the siege battle runs.
    int32_t SameSideDamageRate = 100;  // percent
    int32_t OtherSideDamageRate = 100; // percent
    int32_t FriendlyFire = 0;          // 0: no damage between users of one side; area skills also hit it
};

extern CCastleSiege g_CastleSiege;
