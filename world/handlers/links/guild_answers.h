#pragma once
// The extended storage answers of guilds, and the guild, union and gens chat relays.
#include <cstdint>

void QuorinAnsGuildCreate(const uint8_t* frame, int size);
void QuorinAnsGuildDestroy(const uint8_t* frame, int size);
void QuorinAnsGuildMemberAdd(const uint8_t* frame, int size);
void QuorinAnsGuildMemberDel(const uint8_t* frame, int size);
void QuorinAnsGuildMemberInfo(const uint8_t* frame, int size);
void QuorinAnsGuildInfo(const uint8_t* frame, int size);
void QuorinAnsGuildNotice(const uint8_t* frame, int size);
void QuorinAnsGuildMemberAddWithoutIndex(const uint8_t* frame, int size);
void QuorinAnsGuildChat(const uint8_t* frame, int size);
void QuorinAnsUnionChat(const uint8_t* frame, int size);
void QuorinAnsGensChat(const uint8_t* frame, int size);
void QuorinAnsGuildAssignStatus(const uint8_t* frame, int size);
void QuorinAnsGuildAssignType(const uint8_t* frame, int size);
