#pragma once
// The steps of one character recalculation pass, in the order CObjCalCharacter::RunPass runs them.
#include "world/combat/character_figures.h"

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

void ResetFigures(OBJECT_DATA& obj, CharacterFigures& fig);
void SetEquipmentValid(OBJECT_DATA& obj);
void RunItemLoop(OBJECT_DATA& obj, CharacterFigures& fig);
void ApplyPentagram(OBJECT_DATA& obj, CharacterFigures& fig);
StatTotals TakeTotals(const OBJECT_DATA& obj, const CharacterFigures& fig);
void CalcPhysicalDamage(OBJECT_DATA& obj, CharacterFigures& fig, const StatTotals& t);
void AddWingDamage(OBJECT_DATA& obj, CharacterFigures& fig);
void AddHandDamage(OBJECT_DATA& obj, CharacterFigures& fig);
void CalcCriticalRates(OBJECT_DATA& obj, CharacterFigures& fig);
void CalcMagicDamage(OBJECT_DATA& obj, CharacterFigures& fig, const StatTotals& t, CLuaHost& script);
void CalcSpeeds(OBJECT_DATA& obj, CharacterFigures& fig, const StatTotals& t, CLuaHost& script);
void AddMasterStats(CharacterFigures& fig);
void ApplyRingsFirstGroup(OBJECT_DATA& obj, CharacterFigures& fig);
void CalcAttackInterval(OBJECT_DATA& obj, CharacterFigures& fig);
void CalcSuccessRates(OBJECT_DATA& obj, CharacterFigures& fig, const StatTotals& t, CLuaHost& script);
ArmourTally CheckArmourSet(OBJECT_DATA& obj, CharacterFigures& fig);
void AddMasterDefenseSuccess(CharacterFigures& fig);
void CalcDefense(OBJECT_DATA& obj, CharacterFigures& fig, const StatTotals& t, const ArmourTally& tally,
                 CLuaHost& script);
void ApplyRingsSecondGroup(OBJECT_DATA& obj, CharacterFigures& fig);
void ApplyAngelAndWingOptions(OBJECT_DATA& obj, CharacterFigures& fig);
void ApplyMountAndRaven(OBJECT_DATA& obj, CharacterFigures& fig);
void ApplyBookAndCompanions(OBJECT_DATA& obj, CharacterFigures& fig);
void ApplyJewelleryPercents(OBJECT_DATA& obj, CharacterFigures& fig);
void CalcResistances(OBJECT_DATA& obj, CharacterFigures& fig);
void ApplyItemSystems(OBJECT_DATA& obj, CharacterFigures& fig);
void ApplyMasterAdditions(OBJECT_DATA& obj, CharacterFigures& fig);
void ApplyExperienceAndBuff152(OBJECT_DATA& obj, CharacterFigures& fig);
void ApplyAmmunition(OBJECT_DATA& obj, CharacterFigures& fig);
void ApplyDualWield(OBJECT_DATA& obj, CharacterFigures& fig);
void ApplyPetsSecondGroup(OBJECT_DATA& obj, CharacterFigures& fig);
RefillValues TrimAndRefill(OBJECT_DATA& obj, CharacterFigures& fig);
void ClampDamage(CharacterFigures& fig);
void SendFigures(OBJECT_DATA& obj, CharacterFigures& fig, const RefillValues& refill);
}
