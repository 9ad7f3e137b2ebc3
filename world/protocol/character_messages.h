#pragma once
// Character, skill and option requests of the client (F3 06, F3 30).
#include <cstdint>

void CGLevelUpPointAdd(const uint8_t* packet, int length, int index);
void GCSkillKeyRecv(const uint8_t* packet, int length, int index);
// The skill list of the user (C1 F3 11).
void GCSkillListSend(int index);
