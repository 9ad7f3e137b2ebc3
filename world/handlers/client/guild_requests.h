#pragma once
// Guild joining, member list, leaving and creation (heads 50-55).
#include <cstdint>

void CGGuildRequestRecv(const uint8_t* packet, int length, int index);
void CGGuildRequestResultRecv(const uint8_t* packet, int length, int index);
void CGGuildLeaveRecv(const uint8_t* packet, int length, int index);
void CGGuildMasterAnswerRecv(const uint8_t* packet, int length, int index);
void CGGuildCreateRecv(const uint8_t* packet, int length, int index);
// The guild member list to the user (head 52).
void GCGuildMemberListSend(int index);
