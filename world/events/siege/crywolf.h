#pragma once
// The crywolf defence.
// TODO(build): the loaders below are empty until the castle siege and faction wars are built.
#include <array>
#include <cstdint>
#include <string>

class CCrywolf
{
public:
    virtual ~CCrywolf() = default;

    // "\\Events\\CryWolf.xml"
    void LoadData(const std::string& path);
    // The defence command of a game master's chat line (0-3).
    void AdminCommand(int userIndex, int command);

    uint8_t Enable = 0;
    int32_t EventState = 0; // 0 none, then notices, ready, start, end

    // The objects the monster placement lists on map 34 (castle-siege world): NPCs, altars (205-209),
    // monsters, and one list the defence fills itself; 300 indexes each, -1 free.
    static constexpr int kListSize = 300;
    std::array<int32_t, kListSize> NpcList = MakeList();
    int32_t NpcCount = 0;
    std::array<int32_t, kListSize> AltarList = MakeList();
    int32_t AltarCount = 0;
    std::array<int32_t, kListSize> MonsterList = MakeList();
    int32_t MonsterListCount = 0;
    std::array<int32_t, kListSize> DefenceList = MakeList();
    int32_t DefenceCount = 0;
    // The defence's result for the monsters of the world: their life in percent of their base life at a
    // respawn when set, and Kundun's refill switched off.
    uint8_t ScaleMonsterLife = 0;
    int32_t MonsterLifePercent = 100;
    uint8_t KundunRefillOff = 0;

    static std::array<int32_t, kListSize> MakeList()
    {
        std::array<int32_t, kListSize> list{};
        list.fill(-1);
        return list;
    }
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
