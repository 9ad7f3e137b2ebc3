#pragma once
// The steps of one character recalculation pass, in the order CObjCalCharacter::RunPass runs them.

class CLuaHost;
struct OBJECT_DATA;

namespace calc_steps
{
struct StatTotals
{
    int S = 0;
    int D = 0;
    int V = 0;
    int E = 0;
    int L = 0;
};

// The armour set check: complete set, the level tally and whether all tallied pieces share one index.
struct ArmourTally
{
    bool Complete = false;
    bool Tallied = false;
    bool SameIndex = false;
    int Count15 = 0; // 15 and above
    int Count14 = 0;
    int Count13 = 0;
    int Count12 = 0;
    int Count11 = 0;
    int Count10 = 0;
    int Pieces = 0;
};

struct RefillValues
{
    int Shield = 0;
    int Mana = 0;
    int Life = 0;
};

void ResetFigures(OBJECT_DATA& obj);
void SetEquipmentValid(OBJECT_DATA& obj);
void RunItemLoop(OBJECT_DATA& obj);
void ApplyPentagram(OBJECT_DATA& obj);
StatTotals TakeTotals(const OBJECT_DATA& obj);
void CalcPhysicalDamage(OBJECT_DATA& obj, const StatTotals& t);
void AddWingDamage(OBJECT_DATA& obj);
void AddHandDamage(OBJECT_DATA& obj);
void CalcCriticalRates(OBJECT_DATA& obj);
void CalcMagicDamage(OBJECT_DATA& obj, const StatTotals& t, CLuaHost& script);
void CalcSpeeds(OBJECT_DATA& obj, const StatTotals& t, CLuaHost& script);
void AddMasterStats(OBJECT_DATA& obj);
void ApplyRingsFirstGroup(OBJECT_DATA& obj);
void CalcAttackInterval(OBJECT_DATA& obj);
void CalcSuccessRates(OBJECT_DATA& obj, const StatTotals& t, CLuaHost& script);
ArmourTally CheckArmourSet(OBJECT_DATA& obj);
void AddMasterDefenseSuccess(OBJECT_DATA& obj);
void CalcDefense(OBJECT_DATA& obj, const StatTotals& t, const ArmourTally& tally,
                 CLuaHost& script);
void ApplyRingsSecondGroup(OBJECT_DATA& obj);
void ApplyAngelAndWingOptions(OBJECT_DATA& obj);
void ApplyMountAndRaven(OBJECT_DATA& obj);
void ApplyBookAndCompanions(OBJECT_DATA& obj);
void ApplyJewelleryPercents(OBJECT_DATA& obj);
void CalcResistances(OBJECT_DATA& obj);
void ApplyItemSystems(OBJECT_DATA& obj);
void ApplyMasterAdditions(OBJECT_DATA& obj);
void ApplyExperienceAndBuff152(OBJECT_DATA& obj);
void ApplyAmmunition(OBJECT_DATA& obj);
void ApplyDualWield(OBJECT_DATA& obj);
void ApplyPetsSecondGroup(OBJECT_DATA& obj);
RefillValues TrimAndRefill(OBJECT_DATA& obj);
void ClampDamage(OBJECT_DATA& obj);
void SendFigures(OBJECT_DATA& obj, const RefillValues& refill);
}
