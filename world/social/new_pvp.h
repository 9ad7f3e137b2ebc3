#pragma once
// The duel system (section "DuelSystem" of Common.ini): waiting requests, four duel channels in the arena
// (map 64) and their watchers, driven by a 500 ms tick.
#include "platform/critical_section.h"
#include "world/data/moments.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

struct OBJECT_DATA;

constexpr int DUEL_CHANNEL_MAX = 4;
constexpr int DUEL_WATCHER_MAX = 10;

enum DUEL_CHANNEL_STATUS : uint8_t
{
    DC_IDLE = 0,
    DC_READY = 2,
    DC_FIGHT = 3,
    DC_BREAK = 4,
    DC_RESERVEDEND = 5,
};

// Result codes of the duel operations, sent to the client in byte 4 of the answers.
namespace ENEWPVP
{
constexpr int E_SUCCESS = 0;
constexpr int E_NOT_REQUESTED_USER = 10;
constexpr int E_INVALID_INDEX = 11;
constexpr int E_NO_FREE_CHANNEL = 16;
constexpr int E_INVALID_STATUS = 17;
constexpr int E_ALREADY_DUELREQUESTED = 18;
constexpr int E_ALREADY_DUELRESERVED = 19;
constexpr int E_ALREADY_DUELLING = 20;
constexpr int E_TARGET_DUELREQUESTED = 21;
constexpr int E_TARGET_DUELRESERVED = 22;
constexpr int E_TARGET_DUELLING = 23;
constexpr int E_INVALID_CHANNELID = 24;
constexpr int E_FAILED_ENTER = 25;
constexpr int E_NOT_EXIST_USER = 26;
constexpr int E_OBSERVER_MAX = 27;
constexpr int E_LIMIT_LEVEL = 28;
constexpr int E_NOT_FOUND_MOVEREQUESTDATA = 29;
constexpr int E_NOT_ENOUGH_MONEY = 30;
} // namespace ENEWPVP

struct DUEL_CHANNEL
{
    int32_t First = -1;
    int32_t Second = -1;
    char FirstName[11] = {};
    char SecondName[11] = {};
    uint8_t nStatus = DC_IDLE;
    uint32_t Tick = 0;
    int16_t Countdown = -1;
};

class CNewPVP
{
public:
    virtual ~CNewPVP() = default;

    void LoadData();
    int RequestDuel(OBJECT_DATA* requester, OBJECT_DATA* target);
    int AcceptDuel(OBJECT_DATA* requester, OBJECT_DATA* accepter);
    // drops a waiting request; with notify 1 both users get result 15
    void CancelRequest(int requester, int target, int notify);
    int LeaveDuel(int index);
    void AddDuelScore(OBJECT_DATA* killer);
    void CheckDuelWin(OBJECT_DATA* killer, OBJECT_DATA* victim);
    int JoinChannel(int channel, OBJECT_DATA* user);
    int LeaveChannel(int channel, OBJECT_DATA* user);
    void CancelOnExit(OBJECT_DATA* user);
    // the status of the duel channel in which that character duels, -1 none
    int FindChannelByName(const char* name) const;
    bool IsDuelWatcher(OBJECT_DATA* user);
    void SendToDuelChannel(OBJECT_DATA* user, const uint8_t* message, int length);
    bool IsVulcanusNoDropUser(int index) const;
    bool IsMurderer(const OBJECT_DATA* user) const;
    void Tick();
    // C1 5C AA 06: the channel list for a user who talks to the duel NPC
    void SendChannelList(int index) const;
    // the rectangle of the duel room on map 6 whose member list holds the user; false when none
    bool GetDuelRoomRect(int index, int& left, int& top, int& right, int& bottom) const;

    const DUEL_CHANNEL& Channel(int n) const { return m_DuelChannel[static_cast<size_t>(n)]; }
    int WatcherCount(int n) const { return watcherCount_[static_cast<size_t>(n)]; }

    int32_t m_bNewPVP = 0;
    int32_t DamageReduction = 60; // percent of the damage that remains in a duel

private:
    struct Waiting
    {
        int32_t requester;
        int32_t target;
        int32_t answered;
        uint32_t tick;
    };
    struct Watcher
    {
        int32_t channel;
        char name[10];
    };
    int ChannelOf(int index) const;
    std::vector<int> WatchersOf(int channel);
    void SendToWatchers(int channel, const void* message, int length);
    void SendToChannel(int channel, const void* message, int length);
    void SendLife(int channel);
    void SendScore(int channel, bool duellists, bool watchers);
    void Countdown(int channel, int text, int seconds);
    void Refill(int index);
    void EndWatching(OBJECT_DATA& user);
    void RemoveAllWatchers(int channel);
    void ClearChannel(int channel);
    bool BothInArena(int channel);
    void StartFight(int channel, uint32_t now);

    std::array<DUEL_CHANNEL, DUEL_CHANNEL_MAX> m_DuelChannel{};
    std::map<int, Waiting> m_Waiting;
    std::map<int, Watcher> watchers_;
    std::array<int32_t, DUEL_CHANNEL_MAX> watcherCount_{};
    CriticalSection waitingLock_;
    CriticalSection watcherLock_;
};

extern CNewPVP g_NewPVP;

// A user stands on his new place after a gate move: his duel request ends, and so does a duel away from the arena.
void DuelOnGateMoveDone(OBJECT_DATA& o, int destination);
// The duel room of map 6 whose member list holds the user.
std::optional<CellRect> DuelRoomOf(int index);
