#pragma once
// The battle-soccer ground.
// TODO(build): the loaders below are empty until the castle siege and faction wars are built.

void CreateBattleSoccerGround();
// at shutdown
void DeleteBattleSoccerGround();
