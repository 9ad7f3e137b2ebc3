#pragma once
// The summoned pet a player buys or removes with a chat command.

struct OBJECT_DATA;

// number: the pet asked for, -1 when none was named.
void MakeMonsterSummonPet(OBJECT_DATA* user, int number);
