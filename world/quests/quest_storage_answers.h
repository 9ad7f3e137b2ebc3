#pragma once
// The storage answers of the quests: monster-kill counters and episode-quest progress.
#include <cstdint>

void DGQuestMonKillInfoRecv(const uint8_t* frame, int size);
void DGAnsQuestExpUserInfo(const uint8_t* frame, int size);
