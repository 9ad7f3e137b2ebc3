#pragma once
// The guild obelisk war.
// TODO(build): the loaders below are empty until the castle siege and faction wars are built.
#include <array>
#include <cstdint>
#include <string>

struct OBJECT_DATA;

// One member registered for the obelisk war, as the storage service lists them (E5).
struct ArcaBattleRegisteredMember
{
    char GuildName[9] = {};
    int32_t GuildNumber = 0;
    char Name[11] = {};
};
constexpr int ARCA_BATTLE_REGISTERED_MEMBERS = 200;

class CArcaBattle
{
public:
    virtual ~CArcaBattle() = default;

    // "\\Events\\ArcaBattle\\ArcaBattle.xml"
    void LoadData(const std::string& path);
    // the user picked up an obelisk-war booty item (13,147)
    void AddBootyItemCount(int index);
    // "\\Events\\ArcaBattle\\ArcaBattle_BootyMix.xml"
    void LoadBootyMixData(const std::string& path);
    // the day table's entry for today's weekday
    int IsActiveToday() const;
    void Init();

    // maps 92 and 96 with the war penalty on: period buff 184, stored, "[ArcaBattle] ArcaBattle Die Penalty [%s][%s]"
    void DiePenalty(int index);
    uint8_t Enable = 0;
    // 1 while the obelisk war runs
    int32_t WarFlag = 0;
    // The storage answers of the obelisk war that the war applies.
    void AddWinningGuildInfo(const uint8_t* list, int count);
    void NotifyCancelLessGuildMember(const uint8_t* frame, int size);
    void RemoveAllRewardGuildBuff();
    // the combination-box recipes 54 (booty exchange) and 55 (mark registration)
    void BootyExchange(int index);
    void RegMarkItemMix(int index);
    void DGAnsRewardGuildList(const uint8_t* frame, int size);
    void DGAnsMarkReg(const uint8_t* frame, int size);
    // rest: the bytes from offset 16 of the answer, restSize of them.
    void DGAnsMarkRank(int index, uint8_t result, int32_t markCount, uint8_t rank, const uint8_t* rest, int restSize);
    // An arriving user on the obelisk guild-war world gets the war's play data and state.
    void SendPlayData(int index);
    void SendStateToUser(int index);
    // outside war state 7: true only for users of different guilds
    bool CanAttackUser(int attacker, int target);
    // whether a monster of that class may be damaged (obelisks only while the war runs)
    bool CanAttackObelisk(int attacker, int monsterClass);

    int32_t State = 0; // the war state of the storage service's group
    std::array<ArcaBattleRegisteredMember, ARCA_BATTLE_REGISTERED_MEMBERS> RegisteredMembers{};
    int32_t RegisteredMemberCount = 0;
    void SetState(int state);
    // the war's gate acceptance for the user's guild (gates 418, 422, 435) and the entry notice
    bool IsGuildGateAllowed(OBJECT_DATA* obj, int gate);
    void SendGateEntry(OBJECT_DATA* obj, int gate);
    // the placement of a user on maps 92 and 96: placed already, a free cell of a random box of the gate
    bool IsMemberPlaced(int index) const;
    void PlaceUserInBox(int gate, int16_t& x, int16_t& y);
    void SetMemberPlaced(int index, int gate);
    int32_t SubState = 0; // the war's sub-state; the entry gates place players from 7 on
    // The obelisk war's scoring of a kill.
    void IsOccupyObelisk(OBJECT_DATA* killer, int monsterClass);
    void AddContributePoint(OBJECT_DATA* killer, OBJECT_DATA* victim);
    void AddKillPoint(OBJECT_DATA* killer, OBJECT_DATA* victim);
    // The obelisk-war winner buff goes with a dismissed guild, a removed member and a member who leaves.
    void ReqDeleteRewardGuildBuff(const char* guildName);
    void RemoveKickedMemberRewardBuff(const char* guildName, const char* member);
    void RemoveMemberRewardBuff(OBJECT_DATA* obj);
};

extern CArcaBattle g_ArcaBattle;
