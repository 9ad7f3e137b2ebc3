#pragma once
// The guild obelisk war of the world server of role 2: its settings file and state machine, the guild marks and
// the booty exchange, the obelisks with their auras and occupation, the joined players with their points, the
// monster groups and the placement on maps 92 and 96, and the winning guilds with their buffs. Every world server
// of the group holds it: the others mirror the state and keep the winning-guild table.
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/objects/object_ref.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct OBJECT_DATA;
struct GUILD_DATA;

// One member registered for the obelisk war, as the storage service lists them (E5).
struct ArcaBattleRegisteredMember
{
    char GuildName[9] = {};
    int32_t GuildNumber = 0;
    char Name[11] = {};
    uint16_t Gate = 0; // the gate through which the member last entered
};
constexpr int ARCA_BATTLE_REGISTERED_MEMBERS = 200;
constexpr int ARCA_MONSTER_GROUPS = 50;
constexpr int ARCA_GROUP_BOXES = 50;
constexpr int ARCA_GROUP_CLASSES = 19;
constexpr int ARCA_GROUP_MEMBERS = 255;
constexpr int ARCA_SPAWN_GROUPS = 5;
constexpr int ARCA_SPAWN_AREAS = 10;
constexpr int ARCA_JOINED_USERS = 300;
constexpr int ARCA_BOOTY_ROWS = 10;
constexpr int ARCA_BOOTY_ITEMS = 20;
constexpr int ARCA_MASTER_GATES = 10;
constexpr int ARCA_PRINTED_GUILDS = 10;
constexpr int ARCA_WINNER_BUFF_SECONDS = 604800;
constexpr int ARCA_MARK_ITEM = 7189;  // (14,21) at level 3
constexpr int ARCA_BOOTY_ITEM = 6803; // (13,147)

struct ArcaOpenTime
{
    int32_t Hour = 0;
    int32_t Minute = 0;
    uint8_t Unk = 0;
};

struct ArcaAura
{
    int32_t Group = -1;
    int32_t Map = -1;
    int32_t X = 0;
    int32_t Y = 0;
};

struct ArcaObeliskInfo
{
    int32_t Group = -1;
    int32_t Attribute = 0;
    int32_t Life = 0;
    int32_t OccupyLife = 0;
    int32_t Map = -1;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t MonsterClass = 0;
    uint64_t LastAliveTick = 0;
    int64_t RegenTime = 0; // ms
    std::array<ArcaAura, ARCA_AURAS> Auras{};
};

struct ArcaJoinedUser
{
    char Name[11] = {};
    int32_t Index = -1;
    uint8_t BootyDropped = 0;
    int32_t BootyCount = 0;
    int32_t ContributePoints = 0;
    int32_t KillPoints = 0;
};

struct ArcaBox
{
    int32_t StartX = 0;
    int32_t StartY = 0;
    int32_t EndX = 0;
    int32_t EndY = 0;
};

// The war's obelisks, their auras and its group monsters are held with their slots: a reload of the monsters
// frees them under the war, and the newcomers in those slots are none of its own.
struct ArcaObeliskObjects
{
    HeldObject Obelisk = -1;
    std::array<HeldObject, ARCA_AURAS> Auras{};
};

struct ArcaGroupMember
{
    HeldObject Object = -1;
    uint8_t BootyDropped = 0;
};

struct ArcaMonsterGroup
{
    int32_t Group = -1;
    int32_t Map = -1;
    int32_t Count = 0;
    int32_t RegenMinutes = 0;
    uint64_t NextRegen = 0;
    std::vector<ArcaBox> Boxes;
    std::vector<int32_t> Classes;
    std::array<ArcaGroupMember, ARCA_GROUP_MEMBERS> Members{};
};

struct ArcaSpawnArea
{
    int32_t Map = 0;
    ArcaBox Box;
};

struct ArcaBootyItem
{
    int32_t Row = 0;
    int32_t Cat = 0;
    int32_t Index = 0;
    int32_t Level = 0;
    int32_t Durability = 0;
    int32_t Probability = 0; // millionths
};

struct ArcaBootyReward
{
    int32_t Index = 0;
    int32_t MinCount = 0;
    int32_t MaxCount = 0;
    int32_t BaseRate = 0;
    int32_t AddRate = 0;
    int32_t ItemCount = 0;
    std::array<ArcaBootyItem, ARCA_BOOTY_ITEMS> Items{};
};

struct ArcaWinningGuild
{
    char Name[9] = {};
    int32_t Number = 0;
    uint16_t Attribute = 0;
    uint16_t Group = 0;
};

struct ArcaMasterGate
{
    int32_t Guild = -1;
    int32_t Gate = -1;
};

class CArcaBattle : public ArcaBattleWorldState
{
public:
    CArcaBattle();
    virtual ~CArcaBattle() = default;

    // settings and state machine
    void LoadData(const std::string& path);
    void Init();
    void SetState(int state);
    void ReqStateMulticast(int state);
    int IsActiveToday() const;
    void SyncStartTime();
    void Run();
    void ProcState_Standby();
    void ProcState_MasterReg();
    void ProcState_MemberReg();
    void ProcState_Ready();
    void ProcState_Party();
    void ProcState_Playing();
    void ProcState_Result();
    void ProcState_ChannelClose();
    void ResetWarData();

    // guild marks, registration checks and booty
    void LoadBootyMixData(const std::string& path);
    void CGReqMarkReg(int index);
    void DGAnsMarkReg(const uint8_t* frame, int size);
    void RegMarkItemMix(int index);
    void GDReqMarkReg(int index, int count);
    // rest: the storage service's 16-byte entries, restSize bytes of them.
    void DGAnsMarkRank(int index, uint8_t place, int32_t markCount, uint8_t guildCount, const uint8_t* rest,
                       int restSize);
    void NotifyCancelLessGuildMember(const uint8_t* frame, int size);
    void BootyExchange(int index);
    // 0 no row, 1 item chosen, 2 the rate roll failed
    int GetBootyRewardItem(int count, ArcaBootyItem& out);
    void AddBootyItemCount(int index);
    void PrintGuildMemberLog(const GUILD_DATA* guild);

    // obelisks, auras and occupation
    bool CanAttackObelisk(int attacker, int monsterClass);
    bool CanAttackPlayer(int attacker, int target);
    bool IsOccupyObelisk(OBJECT_DATA* killer, int monsterClass);
    void SendPlayData(int index);
    void SendStateToUser(int index);
    void SendStateToAll(int state);
    void GCArcaBattleCurrentStatusForReConnectUser(int index);
    void ShuffleObeliskAttributes();
    void CreateObelisks();
    void DeleteObelisks();
    void RegenObelisk();
    void ChkAuraUserHover();
    void SendObeliskLife();
    void SendObeliskState();
    void SendObeliskOccupy(int group, int attribute, int state, int guildNumber, const char* guildName, int target);
    // guildName null or empty: every playing user not closing
    void GCArcaBattleSendNotiMsg(int type, int value, const char* guildName);

    // result, winning guilds and buffs
    void ReqWinGuildInfoInsert();
    void SendPlayResult();
    void GiveRewardBuffWinningGuild();
    void AddWinningGuildInfo(const uint8_t* entries, int count);
    void AddRewardBuffToUser(int index, int attribute);
    void ReqRemoveAllRewardGuildBuff();
    void RemoveAllRewardGuildBuff();
    void RemoveGuildBuff(const char* guildName, int buff);
    void RemoveWinningGuildByName(const char* guildName);
    // F8 4C: that guild is gone.
    void DGAnsRewardGuildList(const uint8_t* frame, int size);
    void ReqDeleteRewardGuildBuff(const char* guildName);
    void RemoveRewardBuffFromMember(OBJECT_DATA* member, const char* guildName);
    void ReqDeleteRewardBuffByName(const char* characterName, const char* guildName);
    int IsWinnerGuildGate(OBJECT_DATA* obj, int gate);
    void SendGateOwnerGuild(OBJECT_DATA* obj, int gate);

    // players, points, monster groups and placement
    int AddJoinUser(int index);
    int GetGuildMasterSpawn(OBJECT_DATA* obj, int gate, int16_t& x, int16_t& y);
    void SetGuildMasterGate(int gate, int guildNumber);
    void SetMemberGate(OBJECT_DATA* obj, int gate);
    void AddContributePoint(OBJECT_DATA* killer, OBJECT_DATA* victim);
    void AddKillPoint(OBJECT_DATA* killer, OBJECT_DATA* victim);
    void CalcRewardExp(OBJECT_DATA* obj, int64_t& exp);
    void GCArcaBattleUserInfo(int index);
    void RegenMonsterGroups();
    void MonsterGroupRegen(int group);
    void DeleteGroupMonsters(int group);
    void DeleteAllGroupMonsters();
    void NoticeWarFinished();
    ArcaJoinedUser* FindJoinedUser(const char* name);

    // maps 92 and 96 with the war penalty on: period buff 184, stored, "[ArcaBattle] ArcaBattle Die Penalty [%s][%s]"
    void DiePenalty(int index);

    // settings
    uint8_t Enable = 0;
    int32_t MinGuildMember = 0;
    int32_t MasterRegTime = 0;
    int32_t MemberRegTime = 0;
    int32_t ProgressWait = 0;
    int32_t PartyWait = 0;
    int32_t Duration = 0;
    int32_t ChannelClose = 0;
    // the death penalty on the war maps (DiePenalty of the settings file; off when absent)
    uint8_t DiePenaltyOn = 0;
    std::array<int32_t, 7> ActiveDay{};
    std::vector<ArcaOpenTime> m_vtArcaBattleOpenTime;
    int32_t ObeliskCount = 0;
    std::array<ArcaObeliskInfo, ARCA_OBELISKS> Obelisks{};
    std::array<ArcaObeliskObjects, ARCA_OBELISKS> ObeliskObjects{};
    std::array<ArcaMonsterGroup, ARCA_MONSTER_GROUPS> Groups{};
    std::array<std::vector<ArcaSpawnArea>, ARCA_SPAWN_GROUPS> SpawnAreas{};
    std::vector<ArcaBootyReward> BootyRewards;

    // run time
    int64_t Remaining = 0;
    uint64_t LastTick = 0;
    int32_t LeftCounter = 0;
    uint64_t MinuteNoticeTick = 0;
    uint64_t StartNoticeTick = 0;
    int32_t StartNoticeWindow = 3;
    uint64_t UserInfoTick = 0;
    uint8_t CloseWindowSent = 0;
    uint8_t StateReported = 0;
    int32_t LeftOutObelisk = 0;
    std::vector<ArcaJoinedUser> JoinedUsers;
    std::array<ArcaBattleRegisteredMember, ARCA_BATTLE_REGISTERED_MEMBERS> RegisteredMembers{};
    int32_t RegisteredMemberCount = 0;
    std::array<ArcaMasterGate, ARCA_MASTER_GATES> MasterGates{};
    std::array<int32_t, ARCA_PRINTED_GUILDS> PrintedGuilds{};
    std::array<ArcaWinningGuild, ARCA_OBELISKS> WinningGuilds{};
    int32_t WinningGuildCount = 0;
    uint8_t WinningGuildsLoaded = 0;

private:
    bool SecondPassed();
    bool LeftOut(int slot) const { return slot == LeftOutObelisk; }
    void ResetObeliskStates();
    int PutUpObelisk(int slot, int life);
};

extern CArcaBattle g_ArcaBattle;

// Today is an active day of both the obelisk war and the Acheron guardian: neither may start.
bool ObeliskEventsShareToday();

// A monster dies in the obelisk war: the obelisks, the contribution and kill points; a kill by an obelisk owner
// that no player summoned is an error that ends the death.
std::optional<DeathEndsHere> ArcaBattleOnMonsterDies(Death& death);

// A dead user of the obelisk maps leaves by their gate, with the war's penalty on the obelisk world.
std::optional<DueBackClaim> ArcaBattleOnRespawnPlace(OBJECT_DATA& obj, int deathMap);

// The death-penalty exemption: a death in the obelisk war earns the killer his points, and nothing is lost.
std::optional<PenaltySpared> ArcaBattleSparesDeath(OBJECT_DATA& victim, OBJECT_DATA& killer);

// A gate move knows its destination: the winners' gates to the obelisk maps give the guild's buff with a war buff
// (and tell the gate's owner); any other map takes it.
void ArcaBattleOnGateDestination(OBJECT_DATA& obj, int gate, int destination);

// The war's own placement of users on the war maps 92 and 96 of the obelisk world: before the war he stays; in
// it the guild master's cell or the spawn area of his gate.
std::optional<MoveRefusal> ArcaBattleOnGateArrivalPlace(OBJECT_DATA& obj, int gate, int destination, int16_t& x,
                                                        int16_t& y);
