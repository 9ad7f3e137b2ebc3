#pragma once
// The last man standing (\\Events\\LastManStanding.xml): at each daily start registration opens at the NPC, each
// player joins the room of his reset count; rooms with enough players fight in their own area of the arena map
// a minute after registration closes, and the last one left wins; every survivor with a kill gets a bag.
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/objects/object_ref.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct OBJECT_DATA;

constexpr int LMS_ROOMS = 20;
constexpr int LMS_ROOM_PLAYERS = 50;
constexpr uint8_t LMS_NO_ROOM = 255;

// What the registration NPC asks: where it stands, whether the first room takes entries, the entry item and fee.
struct LmsRegistration
{
    bool active = false;
    int map = -1;
    int x = 0;
    int y = 0;
    bool open = false;
    int itemCode = -1;
    int itemCount = 0;
    int fee = 0;
};

struct LastManStandingPlayer
{
    int32_t Index = 0; // 0 free
    int32_t Kills = 0;
    uint8_t Rewarded = 0;
    int32_t Deaths = 0;
};

struct LastManStandingRoom
{
    int16_t MinReset = 0;
    int16_t MaxReset = 0;
    uint8_t MapNumber = 0;
    uint8_t StartX = 0, StartY = 0, EndX = 0, EndY = 0;
    int32_t Registered = 0;
    int32_t Alive = 0;
    int32_t EndCountdown = 260;
    uint8_t State = 0; // 0 idle, 1 registration, 2 moved in, 3 fighting, 4 won
    std::array<LastManStandingPlayer, LMS_ROOM_PLAYERS> Players{};
};

class CLastManStanding : public LastManStandingWorldState
{
public:
    virtual ~CLastManStanding() = default;

    // "\\Events\\LastManStanding.xml"
    void LoadData(const std::string& path);
    void AddRegistrationNpc();
    // the event tick (every 100 ms)
    void Run();

    // false while the event is not loaded
    bool GetRegistration(LmsRegistration& out) const;
    bool IsRegisteredUser(int index) const;
    // true when the user was registered (a refusal tells the user itself)
    bool RegisterUser(int index);
    // a player killed a player on the event's map
    void ProcessKill(OBJECT_DATA* victim, OBJECT_DATA* killer);
    // a registered player leaves the world on the arena map
    void UserQuit(int index);

    // the arena map, -1 before the event is loaded
    int GetMapNumber() const;
    int GetEventMap() const { return GetMapNumber(); }
    // the state byte of a room (3 playing), 0 outside the rooms
    int GetRoomState(int room) const;
    // the state of the room that lists the user, -1 none
    int GetUserRoomState(int index) const;
    // whether the room of roomUserIndex is moved in or fighting (state 2 or more) with the player on the arena map
    bool IsInRunningRoom(int index, int roomUserIndex) const;

    uint8_t Enable = 0;
    int32_t DieCount = 0;
    int32_t MinPlayers = 0;
    int32_t MaxPlayers = 0;
    int32_t Duration = 0;
    int32_t RegistrationTime = 0;
    int32_t NpcClass = 0;
    int32_t NpcMap = 0, NpcX = 0, NpcY = 0, NpcDir = 0;
    int32_t ReqSpecialItem = 0;
    int32_t ItemCode = -1;
    int32_t SpecialItemCount = 0;
    int32_t ReqMoney = 0;
    const LastManStandingRoom& Room(int room) const { return rooms_[static_cast<size_t>(room)]; }
    int RoomCount() const { return roomCount_; }

private:
    LastManStandingRoom* RoomOf(int index);
    // A player out of his room and sent through the leave gate; counted alive: the alive count drops too.
    void DelUser(int index, bool countedAlive = true);
    void EndRoom(int room);
    void MoveIn(int room);
    void RewardSurvivors(int room, int text);
    void NoticeToRegistered(const std::string& text) const;

    std::vector<std::pair<uint8_t, uint8_t>> schedule_;
    std::array<LastManStandingRoom, LMS_ROOMS> rooms_{};
    int roomCount_ = 0;
    HeldObject npcIndex_;
    int32_t startMinute_ = 0;
    bool started_ = false;
};

extern CLastManStanding g_LastManStanding;

// Log-out: a registered player leaves his room.
void LastManStandingOnLogOut(OBJECT_DATA& obj);

// The death-penalty exemption: a player's kill on the event's map counts (he is not spared).
void LastManStandingOnPenalty(OBJECT_DATA& victim, OBJECT_DATA& killer);

// A kill by a player whose room fights or has its winner is the room's.
std::optional<EventSaysYes> LastManStandingTakesKill(const OBJECT_DATA& killer, const OBJECT_DATA& victim);
// A registered player on the arena map fights while the room of the room user runs.
std::optional<EventSaysYes> LastManStandingFightsInRoom(const OBJECT_DATA& player, int roomUser);
