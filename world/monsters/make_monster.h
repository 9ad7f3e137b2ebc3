#pragma once
// The purchasable companion monsters and bots (Custom\\MakeMonster.xml).
// TODO(build): the loaders below are empty until the monsters and monster AI are built.

void MakeMonsterInit();
