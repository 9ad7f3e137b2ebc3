#pragma once
// The Acheron guardian event.
// TODO(build): the loaders below are empty until the castle siege and faction wars are built.
#include <cstdint>
#include <string>

struct OBJECT_DATA;

class CAcheronGuardianEvent
{
public:
    virtual ~CAcheronGuardianEvent() = default;

    // "\\Events\\AcheronGuardian.xml"
    void LoadData(const std::string& path);
    // the day table's entry for today's weekday
    int IsActiveToday() const;
    // the destroyer's reward and announcement of a destroyed obelisk
    void DestroyObelisk(OBJECT_DATA* destroyer);

    uint8_t Enable = 0;
    uint8_t PlayFlag = 0; // set by the storage service's play answer (F8 F1)
};

extern CAcheronGuardianEvent g_AcheronGuardianEvent;
