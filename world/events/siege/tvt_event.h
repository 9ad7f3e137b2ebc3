#pragma once
// The team-versus-team arenas (Events\\TvTEvent.xml): up to ten arenas, each with its schedule, map, gates,
// entry limits and rewards; players register at an NPC, are split into a blue and a red team and fight for kills.
#include "world/data/moments.h"
#include "world/objects/scheduled_event.h"

#include <array>
#include <cstdint>
#include <string>

struct OBJECT_DATA;

enum TvTArenaState : int32_t
{
    TVT_STATE_OFF = 0,
    TVT_STATE_CLOSED = 1,
    TVT_STATE_STANDING = 2,
    TVT_STATE_PLAYING = 3,
    TVT_STATE_CLOSING = 4,
};

constexpr int TVT_TEAM_BLUE = 1;
constexpr int TVT_TEAM_RED = 2;

struct TvTPlayerSlot
{
    int32_t Index = -1;
    int32_t Team = -1;
    int32_t Kills = 0;
    int32_t Deaths = 0;
};

struct TvTArena
{
    static constexpr int kSlots = 20;

    int32_t Number = 0;
    // State, seconds left, target time, last tick and the schedule.
    ScheduledEventFrame Frame;
    int32_t RegistrationOpen = 0;
    int32_t MinutesLeft = -1;
    int32_t LastAnnouncedMinutes = -1;
    int32_t PlayerCount = 0;
    int32_t BlueScore = 0;
    int32_t RedScore = 0;
    std::string Name;
    int32_t AlarmTime = 0;
    int32_t StandTime = 0;
    int32_t EventTime = 0;
    int32_t CloseTime = 0;
    int32_t ReqItemCount = 0;
    int32_t ReqItemID = 0;
    int32_t ReqItemLvl = 0;
    int32_t EventMap = 0;
    int32_t WaitingGate = 0;
    int32_t BlueGate = 0;
    int32_t RedGate = 0;
    std::array<int32_t, 3> Coins{}; // QuellC, QuellP, QuellG
    // MinLevel, MaxLevel, MinReset, MaxReset, MinGrandReset, MaxGrandReset; -1 none
    std::array<int32_t, 6> Limits{-1, -1, -1, -1, -1, -1};
    std::array<TvTPlayerSlot, kSlots> Players{};

    TvTPlayerSlot* Find(int index);
};

class CTvTEvent
{
public:
    static constexpr int kArenas = 10;

    CTvTEvent();
    virtual ~CTvTEvent() = default;

    void Init();
    // "Events\\TvTEvent.xml"
    void LoadData(const std::string& path);
    // every 100 ms on every server
    void Run();
    // true when the user was registered at the arenas' NPC
    bool NpcTalk(int userIndex);
    // whether the NPC stands on the cell of the arenas' registration NPC
    bool IsRegistrationNpc(const OBJECT_DATA& npc) const;
    // 1 when the player belongs to a playing arena (state 3) on his map
    int IsPlayingTvTUser(int index);
    // the same for an arena in any state but 0
    bool IsActiveTvTUser(int index);
    // true refuses the fight: two members of one team of a playing arena; pairs that no playing arena holds
    // are left to the other rules
    bool CheckTeamAttack(int a, int b);
    // a player died in a playing match: the room's scores
    void ProcessUserDie(OBJECT_DATA* victim, OBJECT_DATA* killer);
    // the gate of the team side of the player's arena, -1 none
    int GetRespawnGate(int index);

    void SetArenaState(TvTArena& arena, int state);
    bool AddPlayer(TvTArena& arena, int userIndex);

    uint8_t Enable = 0;
    int32_t NpcClass = 0;
    int32_t NpcMap = 0;
    int32_t NpcX = 0;
    int32_t NpcY = 0;
    int32_t NpcDir = 0;
    int32_t UseBlockZone = 0;
    int32_t UseEventItemBag = 0;
    int32_t TypeRewardPlayer = 0;
    HeldObject NpcIndex;
    std::array<TvTArena, kArenas> Arenas{};

private:
    void TickClosed(TvTArena& arena);
    void TickStand(TvTArena& arena);
    void TickPlaying(TvTArena& arena);
    void DropAbsentPlayers(TvTArena& arena);
    int ValidPlayers(const TvTArena& arena) const;
    void CreateNpc();
    void SplitTeams(TvTArena& arena);
    void FinishMatch(TvTArena& arena);
    void GiveBagReward(int userIndex);
    void ResetArena(TvTArena& arena);
    void SendBlockZone(const TvTArena& arena, uint8_t remove) const;
    void SendScores(const TvTArena& arena) const;
    void ToPlayers(const TvTArena& arena, int number, uint8_t type, int team = -1) const;
};

extern CTvTEvent g_TvTEvent;

// A dead player of a running match respawns through his team's gate.
std::optional<DueBackClaim> TvTOnRespawnPlace(OBJECT_DATA& obj, int deathMap);

// A dying player's penalties are due: a player of the team match dies in it.
void TvTOnPenaltyDue(OBJECT_DATA& victim, OBJECT_DATA& killer);

// A kill between two players of a running match is the match's.
std::optional<EventSaysYes> TvTTakesKill(const OBJECT_DATA& killer, const OBJECT_DATA& victim);
// A player of a running match fights in it.
std::optional<EventSaysYes> TvTFightsInMatch(const OBJECT_DATA& player, int roomUser);
