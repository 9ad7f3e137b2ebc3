#pragma once
// The bonus-rate event (\\Events\\BonusEvent.xml).
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <string>

class CBonusEvent
{
public:
    virtual ~CBonusEvent() = default;

    // "\\Events\\BonusEvent.xml"
    void LoadData(const std::string& path);
    // the experience multipliers of the running bonus event, 0 when none
    float GetExpMultiplier() const;
    float GetMasterExpMultiplier() const;
};

extern CBonusEvent g_BonusEvent;
