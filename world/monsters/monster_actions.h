#pragma once
// The life of a monster between its creation and its death: the 500 ms action tick with its messages, the
// mood decision, roaming, chasing and attacking through the same client requests players send, the
// hit-damage list that names the killer, and the respawn at a cell of its spawn spot.
#include "world/data/monsters/monster_act_flags.h"
#include "world/monsters/monster_bosses.h"
#include "world/objects/monster_hit_damage.h"
#include "world/objects/quest_npc_teleport.h"

#include <cstdint>

struct OBJECT_DATA;

// Monster messages (gObjMonsterMessageProc).
enum MonsterMessage
{
    MONSTER_MSG_ATTACKED = 0,
    MONSTER_MSG_DIED = 1,
    MONSTER_MSG_PUSH_BACK = 2,
    MONSTER_MSG_FORGET = 3,
    MONSTER_MSG_WAIT = 4,
    MONSTER_MSG_LEAVE = 5,
    MONSTER_MSG_PUSH_BACK_2 = 6,
    MONSTER_MSG_PUSH_BACK_3 = 7,
    MONSTER_MSG_SKILL_HIT = 50,
    MONSTER_MSG_PLAIN_HIT = 55,
    MONSTER_MSG_POISON = 56,
    MONSTER_MSG_PUSH_SENDER = 57,
    MONSTER_MSG_LIFE_STRIKE = 62,
    MONSTER_MSG_SHOCK = 65,
    MONSTER_MSG_AWAKEN_BUFF = 66,
    MONSTER_MSG_REVIVE = 67,
    MONSTER_MSG_HIDE = 68,
    MONSTER_MSG_SHOW_SKILL = 69,
    MONSTER_MSG_SKILL_UNIT = 70,
    MONSTER_MSG_FEREA = 72,
    MONSTER_MSG_NIXIE = 74,
    MONSTER_MSG_NIXIE_DEATH = 75,
};

// Target, attacking, moving and mood cleared, ActionDelay 1000.
void gObjMonsterResetAction(OBJECT_DATA& obj);
// The monster's reach: AttackRange, plus 2 for an AttackType of 100 or more.
int gObjMonsterReach(const OBJECT_DATA& obj);

// The per-tick entry (the object tick, every 500 ms); processes the object's immediate messages first.
void gObjMonsterActionTick(OBJECT_DATA* lpObj);
void gObjMonsterMessageProc(OBJECT_DATA* lpObj, int code, int sender, int parameter);
// The strikes of monster skill elements that wait in a monster's queue: 55 a plain hit on the sender, 57 the
// sender pushed away by the parameter in cells, 62 a hit for a fifth of the sender's maximum life.
void gObjMonsterStrikeMessage(OBJECT_DATA& o, int code, OBJECT_DATA* sender, int parameter);
// 1 when the dead monster is back in the world, 0 when it stays dead or was removed.
int gObjMonsterRespawn(int index);
// The mood decision of an ordinary monster.
void gObjMonsterBaseAct(OBJECT_DATA* lpObj);

// Movement: 1 when a walk toward the move target was started.
int gObjMonsterMoveStep(OBJECT_DATA* lpObj);
void gObjMonsterRoam(OBJECT_DATA* lpObj);
// 1 when (x, y) lies within the monster's roaming distance.
int gObjMonsterCheckMoveRange(OBJECT_DATA* lpObj, int x, int y);
// 1 when a move target toward the monster's target was set.
int gObjMonsterPickApproachCell(OBJECT_DATA* lpObj);
// The walk toward the move target when the line to it is clear (facing the target), else a random step and
// a held-back mood of 10 acts.
void gObjMonsterWalkTowardTarget(OBJECT_DATA& obj, const OBJECT_DATA& target);
// One act of a held-back monster: its mood counter runs down, it neither attacks nor moves for 400 ms.
void gObjMonsterWaitAct(OBJECT_DATA& obj);
// 1 with a free cell next to (x, y).
int gObjMonsterPickCellNear(OBJECT_DATA* lpObj, int x, int y, int& outX, int& outY);

// Targets: an index or -1. Type 1 users, 2 monsters.
int gObjMonsterFindNearestTarget(OBJECT_DATA* lpObj, int objectType);
int gObjMonsterFindNearestMurderer(OBJECT_DATA* lpObj);

// One attack of the monster on its target, by the request its class sends.
void gObjMonsterAttack(OBJECT_DATA* lpObj, OBJECT_DATA* lpTarget);
void gObjMonsterAreaMagicAttack(OBJECT_DATA* lpObj);

// A user attacked or attacking: his summoned illusion takes the other side when it has no target.
void gObjCallSummonToDefend(OBJECT_DATA* lpUser, int attacker);
