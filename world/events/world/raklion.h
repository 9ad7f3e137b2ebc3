#pragma once
// The Raklion boss zone of maps 57 and 58.
// TODO(build): the loaders below are empty until the boss zones and scheduled events are built.
#include <cstdint>
#include <string>

class CRaklion
{
public:
    virtual ~CRaklion() = default;

    // "\\Events\\Raklion\\RaklionHatchery.xml"
    void LoadData(const std::string& path);
    void SetState_END();
    int GetRaklionState() const;
    int GetRaklionDetailState() const;

    uint8_t Enable = 0;
    int32_t BossEggCount = 0; // the live boss eggs (classes 460-462 on map 58)
    // the Raklion step after a boss egg died, with the live count
    void BossEggDieStep(int count);
};

extern CRaklion g_Raklion;

class CRaklionUtil
{
public:
    virtual ~CRaklionUtil() = default;

    void NotifyRaklionState(int state, int detailState);
};

extern CRaklionUtil g_RaklionUtil;

// The users of the Raklion battle.
class CRaklionBattleUserMng
{
public:
    static void DeleteUser(int index);
    static void AddUser(int index);
};
