#pragma once
// Guild info, member status and union messages (66, E1, E2, E5, E6, E9, EB 01).
#include <cstdint>

void CGGuildViewportInfoRecv(const uint8_t* packet, int length, int index);
void CGGuildMemberStatusRecv(const uint8_t* packet, int length, int index);
void CGGuildTypeChangeRecv(const uint8_t* packet, int length, int index);
void CGUnionRequestRecv(const uint8_t* packet, int length, int index);
void CGUnionAnswerRecv(const uint8_t* packet, int length, int index);
void CGUnionListRecv(const uint8_t* packet, int length, int index);
void CGUnionKickRecv(const uint8_t* packet, int length, int index);
