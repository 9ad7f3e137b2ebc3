#pragma once
// The monster kill counts (\\Monsters\\MonsterKillCount.xml).
// TODO(build): the loaders below are empty until the monsters and monster AI are built.
#include <string>

void LoadMonsterKillCount(const std::string& path);
