#pragma once
// The crywolf defence.
// TODO(build): the loaders below are empty until the castle siege and faction wars are built.
#include <cstdint>
#include <string>

class CCrywolf
{
public:
    virtual ~CCrywolf() = default;

    // "\\Events\\CryWolf.xml"
    void LoadData(const std::string& path);

    uint8_t Enable = 0;
    int32_t EventState = 0; // 0 none, then notices, ready, start, end
    // the crywolf kill step of a dying monster
    void MonsterDie(int monsterIndex, int killerIndex);
};

extern CCrywolf g_Crywolf;

// The crywolf result as every world server knows it (the values before the first synchronisation).
class CCrywolfSync
{
public:
    virtual ~CCrywolfSync() = default;

    int32_t CrywolfEnable = 1;
    int32_t Benefit = 0;
    int32_t Penalty = 0;
    int32_t State = 0;
    int32_t Occupation = 1;
    int32_t PlusChaosRate = 0;
    int32_t GemDropPenaltyRate = 100;
    int32_t ExpPenaltyRate = 100; // percent of kill experience while the defence is lost with the penalty on
    int32_t MinusMonHPBenefitRate = 100;
    int32_t KundunHPRefillState = 1;
};

extern CCrywolfSync g_CrywolfSync;
