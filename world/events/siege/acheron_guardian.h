#pragma once
// The Acheron guardian event of the obelisk-war world: at a start time of an active day one obelisk of three
// goes up with the monsters of its element; the player who does it the most damage when it falls gets an item
// of event bag 92 and a notice on every world server of the group. It never shares a day with the obelisk war.
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/events/siege/arca_battle.h"
#include "world/objects/object_ref.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct OBJECT_DATA;

constexpr int ACHERON_OBELISKS = 5;
constexpr int ACHERON_GROUPS = 5;
constexpr int ACHERON_GROUP_BOXES = 50;
constexpr int ACHERON_GROUP_KINDS = 19;
constexpr int ACHERON_GROUP_MEMBERS = 50;
constexpr int ACHERON_REWARD_BAG = 92;

struct AcheronObelisk
{
    int32_t Group = -1;
    int32_t Attribute = 0;
    int32_t Map = -1;
    int32_t X = 0;
    int32_t Y = 0;
    int32_t MonsterClass = 0;
    HeldObject Object = -1; // the obelisk and the group's monsters are held with their slots, as the war's are
};

struct AcheronMemberKind
{
    int32_t Class = 0;
    int32_t SpawnSeq = 0;
    int32_t Element = 0;
};

struct AcheronMonsterGroup
{
    int32_t Group = -1;
    int32_t Map = -1;
    int32_t Count = 0;
    int32_t Created = 0;
    int32_t RegenMinutes = 0;
    uint64_t NextRegen = 0;
    std::array<HeldObject, ACHERON_GROUP_MEMBERS> Members{};
    std::vector<ArcaBox> Boxes;
    std::vector<AcheronMemberKind> Kinds;
};

class CAcheronGuardianEvent : public AcheronGuardianWorldState
{
public:
    CAcheronGuardianEvent();
    virtual ~CAcheronGuardianEvent() = default;

    // "\\Events\\AcheronGuardian.xml"
    void LoadData(const std::string& path);
    // the day table's entry for today's weekday
    int IsActiveToday() const;
    void Run();
    void SyncStartTime();
    void ProcState_Start();
    void ProcState_Playing();
    void ProcState_ChannelClose();
    void ProcState_End();
    void ShuffleObeliskAttributes();
    void CreateObelisk(int group);
    void DeleteObelisks();
    void MonsterGroupRegen(int group, int spawnSeq, int count);
    void RegenMonsterGroup();
    void DeleteDeadGroupMonsters(int group);
    void DeleteAllGroupMonsters();
    // the destroyer's reward and announcement of a destroyed obelisk
    void DestroyObelisk(OBJECT_DATA* destroyer);
    // F8 4B: the client's entry request
    void EnterEvent(int index);
    // C1 08 F8 F0 with the play flag to the storage service
    void SendPlayFlag(int flag);

    uint8_t Enable = 0;
    int32_t ChosenGroup = 0;
    int32_t Duration = 0;
    int32_t ChannelClose = 0;
    std::array<int32_t, 7> ActiveDay{};
    std::vector<ArcaOpenTime> OpenTimes; // Unk unused
    int64_t Remaining = 0;
    uint64_t LastTick = 0;
    uint8_t CloseWindowSent = 0;
    int32_t StateReported = 0;
    std::array<AcheronObelisk, ACHERON_OBELISKS> Obelisks{};
    std::array<AcheronMonsterGroup, ACHERON_GROUPS> Groups{};

private:
    bool SecondPassed();
};

extern CAcheronGuardianEvent g_AcheronGuardianEvent;

// The death-penalty exemption: nothing is lost while the event plays.
std::optional<PenaltySpared> AcheronGuardianSparesDeath(OBJECT_DATA& victim, OBJECT_DATA& killer);
