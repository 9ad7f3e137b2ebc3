#pragma once
// The Nixie lake boss zone of map 113 (Events\\NixieLake.xml): at each scheduled start the boss (class 746)
// stands in the zone for EventTime minutes; one player, or one party whose members all carry the entry item,
// stand near the leader and accept an invitation within 60 seconds, holds the zone at a time.
#include "world/data/moments.h"
#include "world/objects/scheduled_event.h"
#include "world/data/object_grid.h"

#include <cstdint>
#include <mutex>
#include <string>

struct OBJECT_DATA;

// The zone box of map 113 (bounds included).
constexpr int NIXIE_MAP = 113;
constexpr CellBox kNixieZoneBox{14, 202, 47, 236};
bool InNixieZoneBox(int x, int y);

// Entry states of the zone.
enum NixieEntryState : uint8_t
{
    NIXIE_ENTRY_OPEN = 0,
    NIXIE_ENTRY_TAKEN = 1,
    NIXIE_ENTRY_CLOSED = 2, // no boss up
};

class CNixiesLakeBossZone : public ScheduledEventFrame
{
public:
    CNixiesLakeBossZone();
    virtual ~CNixiesLakeBossZone() = default;

    // "Events\\NixieLake.xml"
    void LoadData(const std::string& path);
    void Init();
    // the frame's tick, and the invitation's time-out
    void Run();
    void ProcState_Waiting();
    void ProcState_Running();
    void SpawnBoss();
    // every monster standing in the zone box deleted
    void ClearZoneMonsters();

    // 1 while the zone is active and the object is a user in the zone box of map 113
    int IsUserInZoneArea(OBJECT_DATA* obj);
    // 1 when a playing user stands in the zone box
    bool IsAnyUserInZone();
    // the boss was placed: the entry opens, or is taken when a user already stands inside
    void CheckUsersInZone();
    // the boss (746) died
    void BossDie(int index);
    // moves the users out once no next start exists
    void LeaveBossZone();

    // The client's requests (C1 76 01, 02, 03).
    void EnterBossZone(int index);
    void ConfirmEnter(int index);
    void AnswerEnterInvite(const uint8_t* packet, int index);
    // The entry-check result of one player (sub 0x01's byte 4).
    uint8_t CheckEnter(int index);
    uint8_t CheckPartyMembers(int leader);
    void SendInviteResult(uint8_t result);

    uint8_t ZoneActive = 0;
    uint8_t EntryState = NIXIE_ENTRY_CLOSED;
    int32_t Applicants[5] = {-1, -1, -1, -1, -1};
    uint8_t Answered[5] = {}; // the applicant answered the running invitation
    int32_t MemberCount = 0;
    int32_t Accepted = 0;
    uint32_t InviteDue = 0;

private:
    void SendInvitations(int leader);
    void EnterParty();
    bool VerifyParty(int leader);
    // false when the player was not moved (no item, or the gate refused)
    bool MoveIntoZone(int index);
    std::mutex entryLock_;
};

extern CNixiesLakeBossZone g_NixiesLakeBossZone;

struct NixieSquare
{
    uint8_t Number = 0;
    uint8_t X = 0;
    uint8_t Y = 0;
    int16_t Target = -1;
};

// The boss's fighting on the monster timers: its one-time life triggers, the immune phase of its two restrict
// stones (747), the ice breath the clients report hits of, the ice-boom waves, the safe squares with their
// instant death, its self-cure and its reset when the zone is empty. One record for the server.
class CNixiesLakeBoss
{
public:
    virtual ~CNixiesLakeBoss() = default;

    // the record cleared and every monster in the zone but the zone's boss deleted
    static void ResetBossRecord();
    // the boss's tick before its ordinary behaviour; true when the tick ends here
    static bool ProcBoss(int bossIndex);
    // the boss's own attack on its target
    static void Attack(int bossIndex, int targetIndex);
    // monster message 74: the ice-boom squares explode
    static void MessageProc(int bossIndex, int sender, int parameter);
    // monster message 75: whoever stands off the safe squares dies
    static void ApplyDebuffInstanceDeath(int bossIndex, int sender);
    // the ice breath on a target, and whether the safe squares stand
    static void SkillIceBreath(int bossIndex, int targetIndex);
    static bool IsIceSquarePhase();
    // the ice breath's hit report of a client (C1 76 10)
    static void ApplyDebuffMovingSpeedDown(const uint8_t* packet, int length, int index);
    // a restrict stone (747) died
    static void RemoveRestrictStone(int stoneIndex);

    uint32_t SkillDue = 0;
    uint8_t Triggers[6] = {}; // safe squares at 80, 50, 5; knowledge absorb at 90, 30, 10
    uint8_t Immune = 0;
    uint32_t ImmuneSkillDue = 0;
    uint32_t IdleDue = 0;
    uint8_t BreathActive = 0;
    int32_t BreathStep = -1;
    uint8_t BoomPending = 0;
    uint8_t BoomSet = 0;
    int16_t BoomCount = 0;
    int32_t BoomWaves = 0;
    NixieSquare BoomSquares[5] = {};
    uint32_t ImmuneDue = 0;
    int32_t StoneCount = 0;
    int32_t Stones[2] = {-1, -1};
    uint8_t SafeActive = 0;
    NixieSquare SafeSquares[3] = {};
};

extern CNixiesLakeBoss g_NixiesLakeBoss;

// Once a minute of a user's, the boss zone sends its users out when its boss's time ran out.
void NixiesLakeOnUserSecond(OBJECT_DATA& obj);

// A user inside the boss zone while it is open.
std::optional<EventSaysYes> NixiesLakeInBossZone(OBJECT_DATA& obj);

// The boss's own messages: the ice bombs, and the death debuff outside the safe squares.
void NixiesLakeOnEventMessage(OBJECT_DATA& obj, int code, int sender, int parameter);

// The death message of the restrict stone or the boss.
void NixiesLakeOnDeathMessage(MonsterDeathMessage& message);
