#pragma once
// The extended storage answers of friends, friend mail and chat rooms.
#include <cstdint>

void QuorinAnsFriendList(const uint8_t* frame, int size);
void QuorinAnsWaitFriendList(const uint8_t* frame, int size);
void QuorinAnsFriendState(const uint8_t* frame, int size);
void QuorinAnsFriendAdd(const uint8_t* frame, int size);
void QuorinAnsWaitFriendAdd(const uint8_t* frame, int size);
void QuorinAnsFriendDel(const uint8_t* frame, int size);
void QuorinAnsChatRoomCreate(const uint8_t* frame, int size);
void QuorinAnsFriendMailSend(const uint8_t* frame, int size);
void QuorinAnsFriendMailList(const uint8_t* frame, int size);
void QuorinAnsFriendMailRead(const uint8_t* frame, int size);
void QuorinAnsFriendMailDel(const uint8_t* frame, int size);
void QuorinAnsChatRoomInvite(const uint8_t* frame, int size);
// A mail the login service delivers, passed on to the extended storage service as request 70.
void GDReqPellamMailSend(const uint8_t* frame, int size);
