#pragma once
// The bosses that change phase as their life falls and that keep summoned escorts.
// TODO(build): the boss steps come with the bosses of the monsters and monster AI.

struct OBJECT_DATA;

// The next phase of the boss of class 673 (its phase count grows by one).
void gObjMonsterBossPhaseStep(OBJECT_DATA* lpBoss);
// Takes the summoned monster out of the boss's three escort slots.
void gObjMonsterBossReleaseSummon(int bossIndex, int summonIndex);
