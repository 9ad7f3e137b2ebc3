#pragma once
// What the object passes ask of the monsters: their messages, action tick, respawn, skill countdowns,
// the Kundun refill and the wandering quest NPCs.
// TODO(build): the bodies come with the monsters and monster AI.

struct OBJECT_DATA;

void gObjMonsterMessageProc(OBJECT_DATA* lpObj, int code, int sender, int subCode);
// processes the object's immediate messages first
void gObjMonsterActionTick(OBJECT_DATA* lpObj);
// places a dead monster or NPC again by its spawn entry; 0 when refused
int gObjMonsterRespawn(int index);
void gObjMonsterSkillCountdowns(OBJECT_DATA* lpObj);
// resolves the pending monster-skill effects once per object tick
void MonsterSkillPendingPass();
void KundunHpRefill(int index, int lifePerSecond);
// points the user's class-707 summon at a target when it has none
void gObjSetSummonTarget(OBJECT_DATA* user, int target);
// The attacker with the largest damage of the hit-damage list (the first of equal ones), -1 when none.
int gObjMonsterGetTopHitDamageUser(const OBJECT_DATA* lpObj);
// Sets the monster's action mood (1: regenerating in place and chasing) and its counter.
void gObjMonsterSetMood(OBJECT_DATA& obj, int mood, int counter);

class QuestNpcTeleport
{
public:
    // moves a wandering quest NPC on when its time has come
    static void Step(int index);
};

// sends the user the positions of the wandering quest NPCs
void GCQuestNpcPositionSend(int index);
