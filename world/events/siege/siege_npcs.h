#pragma once
// The per-second and death steps of the siege world's NPCs.
#include "world/data/moments.h"

#include <cstdint>

struct OBJECT_DATA;

class CGuardianStatue
{
public:
    static void HealNearbyDefenders(int index);
};

class CGuardian
{
public:
    static void RecoverNearbyAllies(int index);
};

class CLifeStone
{
public:
    static void DeleteLifeStone(int index);
    // a guild life stone for the user's thrown item (13,11 level 1); 1 when it was made
    static int CreateLifeStone(int userIndex);
    // the cell of the finished life stone (state 5) of the user's guild on map 30; false when there is none
    static bool GetRespawnCell(int userIndex, int16_t& x, int16_t& y);
    static void Step(int index);
};

class CMercenary
{
public:
    static void DeleteMercenary(int index);
    // the mercenaries standing
    static int StandingCount();
    // a mercenary of the class at the cell for the user's thrown item (13,7); 1 when it was made
    static int CreateMercenary(int userIndex, int monsterClass, int x, int y);
    // the first user of another side in front of it within its range (5 for class 286, 3 for 287), -1 none
    static int FindTargetInFront(OBJECT_DATA& mercenary);
    // the mercenaries' act (classes 286 and 287) on the tick: attack what stands in front, else idle
    static void ChooseAction(int index);
};

class CCannonTower
{
public:
    static void FireAtNearbyPlayers(int index);
};

class CCastleCrown
{
public:
    static void ProcessRegister(int index);
    // the object index of the player registering at the crown, -1 none
    static int RegisteringUserIndex();
};

class CCastleCrownSwitch
{
public:
    static void ProcessPush(int index);
};

// A fallen mercenary or life stone goes with its record.
std::optional<DueBackClaim> SiegeNpcsOnDueBack(OBJECT_DATA& obj, int index);

// A siege object's death message on the siege server: the siege's records let it go, and it is deleted last.
void SiegeNpcsOnDeathMessage(MonsterDeathMessage& message);

// The siege world's guardian statue, life stone and guardian act each second, and its cannon tower fires.
std::optional<SecondPassed> SiegeNpcsOnMonsterSecond(OBJECT_DATA& obj, int index, uint32_t now);
std::optional<SecondPassed> CannonTowerOnMonsterSecond(OBJECT_DATA& obj, int index, uint32_t now);
// The castle's crown and its switches take their registration and their pushes each second.
std::optional<SecondPassed> CastleCrownOnNpcSecond(OBJECT_DATA& obj, int index);
