#pragma once
// The two gens factions (\\Character\\GensSystem.xml).
// TODO(build): the loaders below are empty until the social systems and chat are built.
#include <cstdint>
#include <string>

struct OBJECT_DATA;

class GensSystem
{
public:
    virtual ~GensSystem() = default;

    // "\\Character\\GensSystem.xml"
    void LoadData(const std::string& path);
    // the user's faction: 0 none, 1 or 2
    int GetUserInfluence(OBJECT_DATA* obj);
    // C1 F8 07 to a playing user: his faction, figures and next-grade points
    void GCSendGensInfo(OBJECT_DATA* obj);
    // his C2 F8 05 faction record to every user who sees him
    void GCSendGensInfluenceViewport(OBJECT_DATA* obj);
    // true for a map of the faction battle zone
    bool IsMapBattleZone(int map);
    // true off the battle-zone maps, and on them for users whose factions allow the fight
    bool IsPkEnableInBattleZone(OBJECT_DATA* user, OBJECT_DATA* target);
    // a chat frame to the viewport users of the sender's faction
    void ViewportChatSend(OBJECT_DATA* obj, const uint8_t* frame, int size);
    // whether the user's faction may enter that battle-zone map
    bool IsMapAccessible(OBJECT_DATA* obj, int map);
    // takes the user out of his party as a battle zone requires
    void LeavePartyInBattleZone(OBJECT_DATA* obj);
    // true for a warp number of the file's warp list (warps into battle zones)
    bool IsBattleZoneWarp(int warp) const;
    // the seconds after a gens attack in which a gate move out of a battle zone is refused
    int32_t GensAttackWarpDelay = 0;
    // the contribution points of a player kill between faction members
    void CalcContributePoint(OBJECT_DATA* killer, OBJECT_DATA* victim);
    // the faction zen penalty of a dying player-killer
    void PkPenaltyDropZen(OBJECT_DATA* victim);
    // the outlaw buff of a killer whose PK level is above 4
    void SetOutlawBuff(OBJECT_DATA* killer);
    // the faction item loss of a dying player
    void UserDieItemDrop(OBJECT_DATA* victim);

    // The faction settings that let a party form on a battle-zone map, and across the two factions.
    int32_t CanCreatePartyOnBattleZone = 0;
    int32_t CanJoinPartyWhileOppositeGens = 0;
    // The faction settings' damage percent of hits between players in a battle zone; 100 until loaded.
    int32_t DamageReduction = 100;
};

extern GensSystem g_GensSystem;
