#pragma once
// The last-man-standing event.
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <cstdint>
#include <string>

struct OBJECT_DATA;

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

class CLastManStanding
{
public:
    virtual ~CLastManStanding() = default;

    // the event's map, -1 before the event is loaded
    int GetEventMap() const;
    // the state of the room that lists the user, -1 none
    int GetUserRoomState(int index) const;
    // a player killed a player on the event's map
    void ProcessKill(OBJECT_DATA* victim, OBJECT_DATA* killer);

    // "\\Events\\LastManStanding.xml"
    void LoadData(const std::string& path);
    void AddRegistrationNpc();
    // false while the event is not loaded
    bool GetRegistration(LmsRegistration& out) const;
    bool IsRegisteredUser(int index) const;
    // true when the user was registered (a refusal tells the user itself)
    bool RegisterUser(int index);
    // whether the event room of roomUserIndex fights (state 2 or more) with the player on the event's map
    bool IsInRunningRoom(int index, int roomUserIndex) const;
    uint8_t Enable = 0;
    // the event's map (from its data file), -1 before it is loaded
    int GetMapNumber() const;
    // the event's state (2 running)
    int GetState() const;
    // the state byte of a room (3 playing)
    int GetRoomState(int room) const;
};

extern CLastManStanding g_LastManStanding;
