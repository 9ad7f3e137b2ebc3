#pragma once
// The monster's own steps of its death message, between the events' (see gMomentMonsterDeathMessage).
struct MonsterDeathMessage;

// A user's kill: the quests' monster kills, the experience quests' kill and item, the hunting record; the drops
// that the death's conditions give.
void gObjMonsterKillCounts(MonsterDeathMessage& message);
// Lord Silvester's death, and the kill of one of his guards logged.
void gObjLordSilvesterDeathMessage(MonsterDeathMessage& message);
