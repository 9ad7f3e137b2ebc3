#pragma once
// The experience bonus of worn items, experience buffs, seals, elemental monsters and some maps, applied
// to every experience amount a user earns from a kill or an event reward.
#include <cstdint>

struct OBJECT_DATA;

// killed may be null. eventReward 1 (chaos castle and devil square ground rewards) counts no items.
void gObjApplyExpBonusItems(OBJECT_DATA* user, OBJECT_DATA* killed, uint32_t* experience, int eventReward);
// The step factor: 100 up to 100 %, then 10 more for every further 50 %, 250 from 801 %.
int gObjGetExpBonusScale(int percent);
