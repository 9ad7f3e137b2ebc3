#pragma once
// The client's friend, friend mail and chat room requests, each turned into a request of the extended
// storage service's friend service. A request of a user who is not playing, or closing, is logged and
// dropped.
#include <cstdint>

void CGFriendListRequest(int index);
void CGFriendListRequest(const uint8_t* packet, int length, int index);
void CGFriendStateRequest(const uint8_t* packet, int length, int index);
void CGFriendAddRequest(const uint8_t* packet, int length, int index);
void CGWaitFriendAddRequest(const uint8_t* packet, int length, int index);
void CGFriendDelRequest(const uint8_t* packet, int length, int index);
void CGChatRoomCreateRequest(const uint8_t* packet, int length, int index);
void CGFriendMailSend(const uint8_t* packet, int length, int index);
void CGFriendMailListRequest(const uint8_t* packet, int length, int index);
void CGFriendMailReadRequest(const uint8_t* packet, int length, int index);
void CGFriendMailDeleteRequest(const uint8_t* packet, int length, int index);
void CGChatRoomInviteRequest(const uint8_t* packet, int length, int index);

// The mail fee, taken after the service reported the mail sent; nothing with less money.
constexpr int32_t kFriendMailFee = 1000;
constexpr int kFriendMailMaxText = 1000;
void FriendMailPayMoney(int index);
