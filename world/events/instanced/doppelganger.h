#pragma once
// The doppelganger: a timed party event in seven rooms (maps 82-88). Each room takes up to four parties, one
// per party slot; every slot has its own path of 23 zones that monster groups walk towards the magic circle.
// A room goes NONE -> READY (registration) -> PLAY (10 minutes of waves) -> TeamBattle -> END -> NONE.
#include "platform/critical_section.h"
#include "world/data/moments.h"
#include "world/monsters/monster_herd.h"
#include "world/objects/object_ref.h"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct Death;
struct OBJECT_DATA;
struct MONSTER_ATTRIBUTE;

constexpr int DOPPELGANGER_ROOMS = 7;
constexpr int DOPPELGANGER_SLOTS = 4;
constexpr int DOPPELGANGER_ZONES = 23;
constexpr int DOPPELGANGER_HERDS = 200;
constexpr int DOPPELGANGER_TIMES = 48;
constexpr int DOPPELGANGER_MEMBERS = 5;

enum DoppelgangerState : uint8_t
{
    DG_STATE_NONE = 0,
    DG_STATE_READY = 1,
    DG_STATE_PLAY = 2,
    DG_STATE_END = 3,
    DG_STATE_TEAMBATTLE = 4,
};

struct DoppelgangerZone
{
    uint8_t StartX = 0, StartY = 0, EndX = 0, EndY = 0;
    // StartX < x <= EndX and StartY < y <= EndY
    bool Holds(int x, int y) const { return StartX < x && x <= EndX && StartY < y && y <= EndY; }
};

class CDoppelGangerPosInfo
{
public:
    virtual ~CDoppelGangerPosInfo() = default;
    void LoadFile(const std::string& path);

    int32_t Loaded = 0;
    DoppelgangerZone Path[DOPPELGANGER_SLOTS][DOPPELGANGER_ZONES] = {};
    DoppelgangerZone Waiting[DOPPELGANGER_SLOTS] = {};
};

struct DoppelgangerTime
{
    int32_t Valid = 0;
    int16_t NotifyHour = 0, NotifyMinute = 0, ReadyHour = 0, ReadyMinute = 0, StartHour = 0, StartMinute = 0;
};

struct DoppelgangerMonsterRow
{
    int32_t Room = 0;
    float LevelFactor = 0, LifeFactor = 0, AttackFactor = 0, DefenceFactor = 0;
    int32_t MiddleDraws = 0;
    int32_t MiddleBag[3] = {};
    int32_t MiddleRate[3] = {};
    int32_t LastDraws = 0;
    int32_t LastBag[6] = {};
    int32_t LastRate[6] = {};
    int32_t RewardExp = 0;
};

struct DoppelgangerEntryLevel
{
    int16_t Room = 0;
    int32_t Min = 0;
    int32_t Max = 0;
};

class CDoppelGangerEventInfo
{
public:
    virtual ~CDoppelGangerEventInfo() = default;
    void LoadFile(const std::string& path);
    // The row of the room, or null when the file has none for it.
    const DoppelgangerMonsterRow* Row(int room) const;

    DoppelgangerEntryLevel EntryLevels[DOPPELGANGER_ROOMS] = {};
    DoppelgangerTime Times[DOPPELGANGER_TIMES] = {};
    uint8_t Loaded = 0;
    std::map<int32_t, DoppelgangerMonsterRow> Rows;
    int32_t GensLevelCalcValue = 0;
    int32_t GensBaseContributePoint = 0;
    uint8_t Enabled = 0;
    int32_t SignDropRate = 0;
    int32_t SignMonsterMinLevelDrop = 0;
};

struct DoppelgangerBagItem
{
    uint16_t Category = 0;
    uint8_t Index = 0, MinLevel = 0, MaxLevel = 0, Skill = 0, Luck = 0, Option = 0, Excellent = 0, Spare = 0;
};

struct DoppelgangerBagSection
{
    int32_t Id = 0;
    int32_t SkillRate = 0, LuckRate = 0, OptionRate = 0, ExcRate = 0;
    std::vector<DoppelgangerBagItem> Items;
};

// One drawn reward: what DropItem hands on (the storage record or zen piles).
struct DoppelgangerDraw
{
    bool Zen = false;
    int Piles = 0;
    int Code = -1;
    int Level = 0, Durability = 0, Skill = 0, Luck = 0, Option = 0, Excellent = 0;
};

class CDoppelGangerItemBag
{
public:
    virtual ~CDoppelGangerItemBag() = default;
    void LoadFile(const std::string& path);
    // One draw for the user: zen on the ground or an item into his reward storage.
    void DropItem(int user, int sectionId, int dropRate, int kind);
    // The draw alone (no side effects); false when the section gives nothing.
    bool Draw(int sectionId, int dropRate, DoppelgangerDraw& out) const;

    int32_t Loaded = 0;
    std::map<int32_t, DoppelgangerBagSection> Sections;
    int32_t OptionWeights[7] = {};
    int32_t ExcCountWeights[6] = {};
    int32_t ExcOptionChances[6] = {};
};

// A monster group of one party slot: it walks the slot's path zone by zone (or, for the ice walkers, stays
// in the zone where it appeared).
class CDoppelGangerMonsterHerdRenewal : public MonsterHerd
{
public:
    int SetZoneArea(int map, int slot, int zone, int advancing);
    int AddMonsterEx(int room, int slot, int monsterClass, int seeksTargets, int level, int life, int damageMin,
                     int damageMax, int defence);
    int StepCentre(int slot);
    int PickSpawnCell(uint8_t& x, uint8_t& y) const override;
    void MemberTick(OBJECT_DATA* member) override;
    void AttackHook(OBJECT_DATA* member, OBJECT_DATA* target) override;
    // The zone hooks: current zone, return zone, set current zone, advancing.
    int Hook21() override { return CurrentZone; }
    int Hook22() override { return ReturnZone; }
    void Hook23(int value) override { CurrentZone = value; }
    int Hook24() override { return Advancing; }
    bool AnyMemberLive() const;
    void Deactivate() { active_ = 0; }

    int32_t CurrentZone = 0;
    int32_t StartZone = 0;
    int32_t ReturnZone = 0;
    int32_t Advancing = 0;
};

struct DoppelgangerMember
{
    int32_t Index = -1;
    int32_t Flag = 0;
};

struct DoppelgangerPartySlot
{
    DoppelgangerPartySlot();

    int32_t PartyNumber = -1;
    int32_t MemberCount = 0;
    int32_t Registered = 0;
    int32_t Entered = 0;
    int32_t KillCount = 0;
    int32_t Requester = -1;
    uint32_t CountdownTick = 0;
    int32_t Countdown = 5;
    uint8_t TicketPosition = 255;
    int32_t TotalLevel = 0;
    // The slot's ice walkers, larvae and foremost monster are held with their slots, as the boxes are.
    HeldObject IceWalkers[5];
    uint32_t IceWalkerTick = 0;
    uint8_t IceWalkerResolved = 1;
    uint8_t KillerState = 0;
    uint8_t AngerKillerState = 0;
    int32_t KillerLife = 0;
    int32_t AngerKillerLife = 0;
    HeldObject Larvae[15];
    // The boxes are held with their slots: a reload of the monsters frees them under the event.
    HeldObject MiddleBoxes[3];
    HeldObject LastBox = -1;
    int32_t MiddleBoxTaken = 1;
    uint32_t MiddleBoxTick = 0;
    int32_t MiddleBoxesOut = 0;
    int32_t LastBoxTaken = 1;
    int32_t CircleCount = 0;
    HeldObject ForemostMonster = -1;
    uint8_t ForemostZone = 0;
    int32_t Failed = 0;
    uint32_t FailTick = 0;
    int32_t FullStrength = 1;
    int32_t IceWalkerNoticeSent = 0;
    int32_t Wave = 0;
    uint32_t WaveTick = 0;
    std::array<CDoppelGangerMonsterHerdRenewal, DOPPELGANGER_HERDS> Herds;
    CriticalSection HerdLock;
    CriticalSection BoxLock;
    DoppelgangerMember Members[DOPPELGANGER_MEMBERS];
};

struct DoppelgangerRoom
{
    std::array<DoppelgangerPartySlot, DOPPELGANGER_SLOTS> Slots;
    uint8_t State = DG_STATE_NONE;
    int32_t UserCount = 0;
    int32_t PartyCount = 0;
    int32_t Winner = -1;
    uint32_t MessageTick = 0;
    uint32_t WaveTick = 0;
    uint32_t StateTick = 0;
    int32_t EndNoticeSent = 0;
    int32_t WinnerDecided = 0;
    uint32_t DecisionTick = 0;
    int32_t RegistrationClosed = 0;
    uint8_t WinnerPointsReady = 0;
    int32_t WinnerPointsSum = 0;
    int32_t WinnerPointsCount = 0;
    CriticalSection RoomLock;
};

class CDoppelGangerRenewal
{
public:
    virtual ~CDoppelGangerRenewal() = default;

    // Its files of "\\Events\\DoppelGanger_Renewal\\"; every room back to NONE.
    void Init();
    // every 100 ms (timer 1004), after MoveMosterProc
    void Run();
    void SetState(int room, int state);
    int GetState(int room) const;

    // Entry (C1 BF 0E), registration and the way out.
    int EnterDoppelganger(int user, int ticketOffset);
    int AddParty(int room, int partyNumber);
    int FindFreePartySlot(int room);
    int EnterRoom(int room, int requester, int ticketPosition);
    void MovePartyIn(int room, int partyNumber);
    int LeaveRoomUser(int room, int slot, int index);
    // The hook of a user who leaves the event maps (close, leaving the game, death, a gate to another map):
    // his slot loses him, and while the room plays he is told his party failed.
    void LeaveRoomUser(int index);
    // A user of the event maps asks to move to another map server: while his room plays and he still belongs to
    // his slot, he is told his party failed.
    void MapServerMoveRequested(int index);
    int DeleteParty(int room, int partyNumber);
    int RemovePartySlot(int room, int slot);
    int LeaveParty(int room, int slot);
    int KickDoppelgangerUser(int room);
    int RestoreTicket(int index);
    void GCEventFailSend(int index, int code);
    void PlatformLugardAct(int index);
    // the state of the user's doppelganger room (2 while it plays)
    int GetDoppelgangerState(int index) const;
    // The zone of the cell on the slot's path (0 when none holds it).
    int GetZoneIndex(int slot, int x, int y) const;

    // Monsters.
    void MonsterWaveProc(int room, uint32_t now);
    void IceWalkerProc(int room, int slot);
    void CheckMagicCircle(int index);
    void IceWalkerDie(int room, int slot, int index);
    void KillerSkillAttack(int killer, int skill, int target);
    void KillerAreaAttack(int killer);
    void MoveMosterProc();
    void PartyFailCleanup(int room, int slot);
    int FindFreeHerd(int room, int slot);
    int SpawnMonster(int room, int slot, int herd, int monsterClass, int seeksTargets);
    void AddRoomKill(int killerIndex);
    void SetKillerState(int room, int slot, int state);
    void SetAngerKillerState(int room, int slot, int state, int index);

    // Boxes and rewards.
    void CreateMiddleTreasureBoxes(int room, int slot, int x, int y);
    int CreateMiddleTreasureBox(int room, int slot, int x, int y);
    int CreateLastTreasureBox(int room, int slot);
    void MiddleTreasureBoxOpen(int box, int user);
    void LastTreasureBoxOpen(int box, int user);
    void DeleteTreasureBox(int index, int room, int slot, int monsterClass);
    void DeleteLarvae(int room, int slot);
    void GCResultSend(int room, int slot, int code);
    void GiveRewardExp(int user, int64_t experience);
    void AddGensContribution(int user, int points);
    void LogPartyResult(int room, int slot);
    int DecideWinner(int room);

    DoppelgangerRoom& Room(int room) { return rooms_[room]; }
    const DoppelgangerRoom& Room(int room) const { return rooms_[room]; }
    static bool ValidRoomSlot(int room, int slot);
    // A monster or box of the room's slot on its cell, filled from its class: true, or false with the object
    // deleted (no attribute row). The caller took the object with gObjAddMonster.
    static bool PlaceRoomObject(int index, int room, int slot, int monsterClass, int x, int y);
    // The event's figures on a placed object; regeneration delay 1000 ms.
    static void SetRoomObjectStats(OBJECT_DATA& o, int level, int life, int damageMin, int damageMax, int defence);

    CDoppelGangerPosInfo PosInfo;
    CDoppelGangerEventInfo EventInfo;
    CDoppelGangerItemBag ItemBag;
    const MONSTER_ATTRIBUTE* MonsterRows[11] = {};
    int32_t Notifying = 0;
    uint64_t LastNoticeTick = 0;
    CriticalSection EventLock;

private:
    void ProcDoppelgangerState_None(int room);
    void ProcDoppelgangerState_Ready(int room);
    void ProcDoppelgangerState_Play(int room);
    void ProcDoppelgangerState_End(int room);
    void ProcDoppelgangerState_TeamBattle(int room);
    void SetState_None(int room);
    void SetState_Ready(int room);
    void SetState_Play(int room);
    void SetState_End(int room);
    void SetState_TeamBattle(int room);
    void StopHerds(int room, int slot);
    void CancelRoom(int room);
    void WinnerRewards(int room, int winner);

    void GCStateSend(int room, int code);
    void GCRoomCodeSend(int room, int code);
    void GCLeaderZoneSend(int room, int slot);
    void GCPlayInfoSend(int room, int slot);
    void GCWaitingZoneSend(int index, int mode);
    void GCMagicCircleSend(int room, int slot);
    void GCIceWalkerSend(int room, int slot, int appeared, int zone);
    void GCPartyTextSend(int room, int slot, int message);
    void SendToSlot(int room, int slot, const void* frame, int size, bool onEventMap = false);
    // BF 0F and BF 12 to every slot of the room.
    void SendPlayMessages(int room);
    // The slot of a box the user stands within 3 cells of, or null.
    DoppelgangerPartySlot* BoxSlotInReach(int box, int user);
    void SendEnterResult(int index, int result, const char* name = nullptr);
    void FreeSlot(int room, DoppelgangerPartySlot& s);
    int StrengthOf(int room, int slot) const;
    void SpawnWaveMonsters(int room, int slot, int herd);
    void SpawnIceWalkers(int room, int slot, int herd);
    int CreateLarva(int room, int slot, int x, int y, int level, int life, int damageMin, int damageMax, int defence);
    int CreateBox(int room, int slot, int monsterClass, int x, int y);

    std::array<DoppelgangerRoom, DOPPELGANGER_ROOMS> rooms_;
};

extern CDoppelGangerRenewal g_DoppleganerEvent;

// A user leaves the map he stands on (destination kLeavesTheWorld on a close).
void DoppelgangerOnLeaveMap(OBJECT_DATA& obj, int destination);

// A monster dies on the doppelganger maps: the ice walker, and the killers whose fall leaves the middle boxes.
void DoppelgangerOnMonsterDies(Death& death);

// A monster's death message on the doppelganger maps: the room's kill, and the killer's mob-kill points.
void DoppelgangerOnDeathMessage(MonsterDeathMessage& message);

// An opened treasure box goes with its room's record; a dead user leaves the room for the town.
std::optional<DueBackClaim> DoppelgangerOnDueBack(OBJECT_DATA& obj, int index);
std::optional<DueBackClaim> DoppelgangerOnRespawnPlace(OBJECT_DATA& obj, int deathMap);
