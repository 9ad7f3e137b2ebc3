#pragma once
// The castle-siege answers to a client that follow storage answers of the castle-siege world (head B2).
#include <cstdint>

// B2 00 for the owner guild and master answer.
void GCCastleOwnerGuildMasterSend(int index, const char* ownerGuild, const char* ownerMaster, uint8_t result);
// B2 03 with the guild's stored registration.
void GCCastleRegisterInfoSend(int index, const uint8_t* frame, int size, uint8_t result);
// B2 01, the siege registration result.
void GCCastleSiegeRegisterSend(int index, int32_t result, const char* guildName);
// B2 04, the guild-mark registration result.
void GCCastleMarkRegisterResultSend(int index, int32_t result, const uint8_t* frame, int size);
// B2 02, the give-up result.
void GCCastleSiegeGiveUpSend(int index, int32_t result, int32_t giveUp, int32_t markCount, const char* guildName);
