#pragma once
// The VIP level table of ".//Data//VipSettings.xml": whether VIP levels are in force (LevelType), the
// night-window messages, and one record per VIP type with its name, night window and chaos-box rates. One
// process-wide object; every look-up of a type holds VipLock.
#include "platform/critical_section.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <string>

struct OBJECT_DATA;

struct VIP_TYPE_DATA
{
    uint8_t Type = 0;
    std::string Name;
    uint16_t NightStartHour = 0;
    uint16_t NightStartMinute = 0;
    uint16_t NightEndHour = 0;
    uint16_t NightEndMinute = 0;
    uint8_t WeaponChaosItem = 0;
    uint8_t FirstWing = 0;
    uint8_t SecondWing = 0;
    uint8_t MonsterWing = 0;
    uint8_t ThirdWing = 0;
    uint8_t CapeLord = 0;
    uint8_t FeatherOfCondor = 0;
};

// Whether the minute of the day (hour x 60 + minute) lies in the type's night window; start inclusive, end
// exclusive, no wrap past midnight.
bool VipNightWindowHas(const VIP_TYPE_DATA& type, int minuteOfDay);

class VipSystem
{
public:
    static constexpr const char* kSettingsPath = ".//Data//VipSettings.xml";

    VipSystem();
    virtual ~VipSystem();
    VipSystem(const VipSystem&) = delete;
    VipSystem& operator=(const VipSystem&) = delete;

    // Empties the table; LevelType, the switch and the texts stay.
    void Clear();
    // Reads the settings file; a file that cannot be read or parsed shows a box and changes nothing.
    void LoadVipSettings();
    bool LoadVipSettingsFrom(const std::string& path);
    // Once a second: tells each VIP user in play when his night window begins or ends.
    void CheckNightRates();
    // The type of the bill-check answer for the user, when the table knows it (type 0 changes nothing).
    void SetUserVipType(int index, int type);
    // The type's name, "Error" for a type the table does not hold (a copy: a reload may follow).
    std::string GetVipName(uint8_t type) const;

    // The chaos-box rates of a user's type; 0 for a type the table does not hold.
    int GetWeaponChaosItemMixBonus(uint8_t type) const;
    int GetFirstWingMixBonus(uint8_t type) const;
    int GetSecondWingMixBonus(uint8_t type) const;
    int GetMonsterWingMixBonus(uint8_t type) const;
    int GetThirdWingMixBonus(uint8_t type) const;
    int GetCapeLordMixBonus(uint8_t type) const;
    int GetFeatherOfCondorMixBonus(uint8_t type) const;

    size_t TypeCount() const;
    std::string DayText() const;
    std::string NightText() const;

    // Read without the lock by the status datagram, the experience of a kill and the registration at the
    // login service; only a load writes them.
    std::atomic<int32_t> LevelType{0};
    std::atomic<bool> SendRatesChangeMessage{false};

private:
    int MixRate(uint8_t type, uint8_t VIP_TYPE_DATA::*field) const;

    std::string DayMessage;
    std::string NightMessage;
    std::map<int32_t, VIP_TYPE_DATA> VipTypes;
    mutable CriticalSection VipLock;
};

extern VipSystem g_VipSystem;
