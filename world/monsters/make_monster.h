#pragma once
// The purchasable pets (Custom\\MakeMonster.xml), bought with a chat command for zen, coins, Ruud and goblin
// points; the feature is named "MakeMonster" in logs and files.
#include <cstdint>
#include <vector>

struct MAKE_MONSTER_DATA
{
    int32_t Index = 0;
    int32_t NpcNumber = 0;
    int32_t Level = 0;
    int32_t Reset = 0;
    int32_t Money = 0;
    int32_t QuellC = 0;
    int32_t GPoints = 0;
    int32_t Ruud = 0;
    char Name[30] = {};
};

extern std::vector<MAKE_MONSTER_DATA> gMakeMonsterList;

void MakeMonsterInit();
void MakeMonsterLoad();
// The pet command: number -1 removes the user's pet, any other number buys the pet of that number.
void MakeMonsterSummonPet(int userIndex, int number);
bool MakeMonsterCheck(int userIndex, const MAKE_MONSTER_DATA& pet);
void MakeMonsterPay(int userIndex, const MAKE_MONSTER_DATA& pet);
