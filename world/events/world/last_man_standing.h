#pragma once
// The last-man-standing event.
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <cstdint>
#include <string>

class CLastManStanding
{
public:
    virtual ~CLastManStanding() = default;

    // "\\Events\\LastManStanding.xml"
    void LoadData(const std::string& path);
    void AddRegistrationNpc();
    // whether the event room of roomUserIndex fights (state 2 or more) with the player on the event's map
    bool IsInRunningRoom(int index, int roomUserIndex) const;
    uint8_t Enable = 0;
};

extern CLastManStanding g_LastManStanding;
