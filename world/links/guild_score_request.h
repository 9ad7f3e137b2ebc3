#pragma once
// Stores a guild's total war points through the extended storage service ("Guild Score send: %s %d").
#include <cstdint>

void GDReqSaveGuildScore(const char* guildName, int32_t score);
