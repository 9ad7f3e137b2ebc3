#pragma once
// The two wing tables: the attack raise of the attacker's wings and the share the wearer's wings absorb.
class CItem;

// value = trunc(value x F / 100), F by the wing code and level. Stands for CItem::ApplyWingAttackIncrease,
// which the item value object does not declare yet.
void ApplyWingAttackIncrease(const CItem& wing, int& value);
void gObjApplyWingAbsorb(const CItem& wing, int& value);

// The two percents F of the tables.
int WingAttackIncreasePercent(int code, int level);
int WingAbsorbPercent(int code, int level);
