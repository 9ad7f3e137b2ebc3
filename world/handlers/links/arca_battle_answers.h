#pragma once
// The storage answers of the arca battle registrations and entry, and the two registration requests they lead to.
#include <cstdint>

struct OBJECT_DATA;

// C1 20 F8 30 and C1 20 F8 32: character name, guild name, guild number, object index.
void GDReqArcaBattleGuildJoin(OBJECT_DATA* obj);
void GDReqArcaBattleGuildMemberJoin(OBJECT_DATA* obj);

// The answers by head F8 and sub 2B, 33, 35 and 42.
void DGAnsArcaBattleIsTopRank(const uint8_t* frame, int size);
void DGAnsArcaBattleGuildMemberJoin(const uint8_t* frame, int size);
void DGAnsArcaBattleEnter(const uint8_t* frame, int size);
void DGAnsArcaBattleJoinMemberUnder(const uint8_t* frame, int size);

// The client answers the registration and entry refusals share with the storage answers.
void GCArcaBattleGuildJoinResult(int index, uint8_t result);
void GCArcaBattleMemberJoinResult(int index, uint8_t result);
void GCArcaBattleEnterResult(int index, uint8_t result);
