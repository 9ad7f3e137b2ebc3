#pragma once
// The five altars of the crywolf defence (NPC classes 205-209) with their contracts, and the statue (class 204)
// whose shield the valid contracts raise.
#include "world/data/world_state.h"

#include <array>
#include <cstdint>

class CCrywolfAltar
{
public:
    static constexpr int kAltars = kCrywolfAltars;

    // altar 0-4 of classes 205-209; any other class is altar 0
    static int AltarNumber(int altarClass);
    static int GetAltarState(int altarClass);
    // the player contracted to the altar of that class (205-209), -1 none
    static int GetAltarUserIndex(int altarClass);
    // 1 when the contract was made
    static int AttemptContract(int altarIndex, int altarClass, int userIndex);
    // once a second per altar NPC while the defence is READY or START
    static void CheckContractUser(int altarIndex);
    static void BindAllAltarNpcs();
    static void OpenAltars();
    static void ResetAltars();
    static int CountContracted();
    // The contractors' score at the end; the item and coins when the war was won.
    static void RewardContractors(bool won);
    // bytes 8-12 of BD 02: state in the high four bits, contracts left in the low four
    static uint8_t InfoByte(int altar);
    static void LogContractors();

    static std::array<CrywolfAltarRecord, kAltars> Altars;

private:
    static void ConfirmContract(CrywolfAltarRecord& altar, int number);
    static void RemoveContract(CrywolfAltarRecord& altar, int number);
    static void SetLook(int npcIndex, int buff);
};

struct CrywolfStatueShield
{
    int32_t Maximum = 0;
    int32_t Life = 0;
    int32_t On = 0;
    int32_t ContractedCount = 0;
};

class CCrywolfStatue
{
public:
    // once a second for the statue NPC while the defence is READY or START
    static void UpdateShield(int statueIndex);
    // C1 10 BD 02 to map 34, with its log lines
    static void SendStatueAltarInfo();
    // shield life in percent of its maximum (0 without one)
    static int ShieldPercent();

    static CrywolfStatueShield Shield;

private:
    static void SetLook(int statueIndex, int count);
};

// The common step of the altar and statue NPCs that the per-second pass runs for classes 204-209.
void CrywolfNpcSecond(int index);
