#pragma once
// The monster kill counts (\\Monsters\\MonsterKillCount.xml).
// TODO(build): the loaders below are empty until the monsters and monster AI are built.
#include <string>

struct OBJECT_DATA;

void LoadMonsterKillCount(const std::string& path);
// The report of one kill when the class is listed.
void GDReqMonsterKillCountSave(int monsterClass, const OBJECT_DATA* killer);
